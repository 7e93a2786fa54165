#include "UnseededRandom.h"

#include <QTest>

class tst_UnseededRandom : public QObject {
    Q_OBJECT
private slots:
    void drawsRepeatFromRunToRun();
    void emptyRangeDrawsZero_data();
    void emptyRangeDrawsZero();
};

void tst_UnseededRandom::drawsRepeatFromRunToRun()
{
    support::RandomDraw first = support::unseededRandom();
    support::RandomDraw second = support::unseededRandom();
    for (int draw = 0; draw < 20; ++draw) {
        const int value = first(1080);
        QCOMPARE(second(1080), value);
        QVERIFY(value >= 0 && value < 1080);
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

QTEST_GUILESS_MAIN(tst_UnseededRandom)
#include "tst_UnseededRandom.moc"
