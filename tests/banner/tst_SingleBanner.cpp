#include "SingleBanner.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// One banner per settings file, without a screen: the lock, the knock on the
// first run's socket and the take-over of a crashed run's lock.
class tst_SingleBanner : public QObject {
    Q_OBJECT

private slots:
    void init();
    void secondRun_data();
    void secondRun();
    void crashedRunDoesNotBlock();

private:
    QString settings(const QString& name) const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_SingleBanner::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("config/sub")));
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("run")));
    QFile file(settings(QStringLiteral("Reklam.INI")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(QFile::link(file.fileName(), settings(QStringLiteral("Link.INI"))));
}

QString tst_SingleBanner::settings(const QString& name) const
{
    return m_dir->filePath(QStringLiteral("config/") + name);
}

void tst_SingleBanner::secondRun_data()
{
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("sameBanner");
    QTest::newRow("same path") << "Reklam.INI" << true;
    QTest::newRow("through ..") << "sub/../Reklam.INI" << true;
    QTest::newRow("through a link") << "Link.INI" << true;
    QTest::newRow("another file") << "Other.INI" << false;
}

// The second run for the same file is told no and knocks once on the first;
// another file gets a banner of its own.
void tst_SingleBanner::secondRun()
{
    QFETCH(QString, second);
    QFETCH(bool, sameBanner);
    const QString runtime = m_dir->filePath(QStringLiteral("run"));
    SingleBanner first(settings(QStringLiteral("Reklam.INI")), runtime);
    QSignalSpy raised(&first, &SingleBanner::raiseRequested);
    QVERIFY(first.claim());

    SingleBanner later(settings(second), runtime);
    QCOMPARE(later.claim(), !sameBanner);
    if (sameBanner)
        QTRY_COMPARE(raised.count(), 1);
    QTest::qWait(100);
    QCOMPARE(raised.count(), sameBanner ? 1 : 0);
}

// A lock whose holder is gone, as a killed run leaves it together with its
// socket file, is taken over.
void tst_SingleBanner::crashedRunDoesNotBlock()
{
    const QString runtime = m_dir->filePath(QStringLiteral("run"));
    QProcess gone;
    gone.start(QStringLiteral("true"));
    QVERIFY(gone.waitForStarted());
    const qint64 deadPid = gone.processId();
    QVERIFY(gone.waitForFinished());

    QByteArray lockBytes;
    QString lockPath;
    {
        SingleBanner crashed(settings(QStringLiteral("Reklam.INI")), runtime);
        QVERIFY(crashed.claim());
        const QStringList locks = QDir(runtime).entryList({QStringLiteral("*.lock")}, QDir::Files);
        QCOMPARE(locks.size(), 1);
        lockPath = QDir(runtime).filePath(locks.constFirst());
        QFile lock(lockPath);
        QVERIFY(lock.open(QIODevice::ReadOnly));
        lockBytes = lock.readAll();
    }
    // What the killed run leaves: its lock naming it, and its socket file.
    QFile lock(lockPath);
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(deadPid) + lockBytes.mid(lockBytes.indexOf('\n')));
    lock.close();
    QFile socketFile(lockPath.chopped(int(qstrlen(".lock"))));
    QVERIFY(socketFile.open(QIODevice::WriteOnly));
    socketFile.close();

    SingleBanner next(settings(QStringLiteral("Reklam.INI")), runtime);
    QSignalSpy raised(&next, &SingleBanner::raiseRequested);
    QVERIFY(next.claim());
    SingleBanner later(settings(QStringLiteral("Reklam.INI")), runtime);
    QVERIFY(!later.claim());
    QTRY_COMPARE(raised.count(), 1);
}

QTEST_GUILESS_MAIN(tst_SingleBanner)
#include "tst_SingleBanner.moc"
