#include "UnseededRandom.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <cstdio>
#include <cstring>

namespace {

// Run with this argument, the test program prints the first draws of its own
// fresh generator and exits: the second process the draws are compared with.
constexpr char printDrawsArgument[] = "--print-first-draws";

QString firstDraws()
{
    support::RandomDraw random = support::unseededRandom();
    QStringList draws;
    for (int draw = 0; draw < 20; ++draw)
        draws << QString::number(random(1080));
    return draws.join(u' ');
}

} // namespace

class tst_UnseededRandom : public QObject {
    Q_OBJECT
private slots:
    void drawsRepeatFromRunToRun();
    void drawsStayInRange();
    void emptyRangeDrawsZero_data();
    void emptyRangeDrawsZero();
};

// "Unseeded" means what a fresh program draws first is the same in every
// run. Another process started now checks the run-to-run part (a seed
// from the process id or the address space would differ), and the draws
// of a run made when this test was written pin it against a seed from the
// clock, which two runs within the same second would share.
void tst_UnseededRandom::drawsRepeatFromRunToRun()
{
    QProcess second;
    second.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(printDrawsArgument)});
    QVERIFY2(second.waitForFinished(20000), qPrintable(second.errorString()));
    QCOMPARE(second.exitCode(), 0);
    const QString drawsOfSecond = QString::fromLatin1(second.readAllStandardOutput()).trimmed();

    QCOMPARE(firstDraws(), drawsOfSecond);
    QCOMPARE(firstDraws(), QStringLiteral("879 146 978 901 137 1046 986 238 682 332 105 590 300 203 590 1072 1034 1076 "
                                          "1042 1045"));
}

void tst_UnseededRandom::drawsStayInRange()
{
    support::RandomDraw random = support::unseededRandom();
    for (int draw = 0; draw < 1000; ++draw) {
        const int value = random(1080);
        QVERIFY2(value >= 0 && value < 1080, qPrintable(QString::number(value)));
    }
}

void tst_UnseededRandom::emptyRangeDrawsZero_data()
{
    QTest::addColumn<int>("n");
    QTest::newRow("0") << 0;
    QTest::newRow("negative") << -5;
}

void tst_UnseededRandom::emptyRangeDrawsZero()
{
    QFETCH(int, n);
    QCOMPARE(support::unseededRandom()(n), 0);
}

int main(int argc, char* argv[])
{
    if (argc == 2 && std::strcmp(argv[1], printDrawsArgument) == 0) {
        std::printf("%s\n", qPrintable(firstDraws()));
        return 0;
    }
    QCoreApplication app(argc, argv);
    tst_UnseededRandom test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_UnseededRandom.moc"
