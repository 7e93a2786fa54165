#include "SingleRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

// One run per file or folder, without a screen: the lock, the knock on the
// first run's socket, the take-over of a lock nobody holds and the way past
// a runtime folder that cannot hold one.
class tst_SingleRun : public QObject {
    Q_OBJECT

private slots:
    void init();
    void secondRun_data();
    void secondRun();
    void leftLockIsTakenOver_data();
    void leftLockIsTakenOver();
    void unusableRuntimeFolderFallsBack_data();
    void unusableRuntimeFolderFallsBack();

private:
    QString settings(const QString& name) const;
    QString runtime() const;
    static qint64 deadProcess();

    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

const QString Program = QStringLiteral("Reklam");

} // namespace

void tst_SingleRun::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("config/sub")));
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("run")));
    QFile file(settings(QStringLiteral("Reklam.INI")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(QFile::link(file.fileName(), settings(QStringLiteral("Link.INI"))));
}

QString tst_SingleRun::settings(const QString& name) const
{
    return m_dir->filePath(QStringLiteral("config/") + name);
}

QString tst_SingleRun::runtime() const
{
    return m_dir->filePath(QStringLiteral("run"));
}

qint64 tst_SingleRun::deadProcess()
{
    QProcess gone;
    gone.start(QStringLiteral("true"));
    gone.waitForStarted();
    const qint64 pid = gone.processId();
    gone.waitForFinished();
    return pid;
}

void tst_SingleRun::secondRun_data()
{
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("sameRun");
    QTest::newRow("same path") << "Reklam.INI" << true;
    QTest::newRow("through ..") << "sub/../Reklam.INI" << true;
    QTest::newRow("through a link") << "Link.INI" << true;
    QTest::newRow("another file") << "Other.INI" << false;
    QTest::newRow("the folder") << "." << false;
}

// The second run for the same path is told no and knocks once on the first;
// another path gets a run of its own.
void tst_SingleRun::secondRun()
{
    QFETCH(QString, second);
    QFETCH(bool, sameRun);
    support::SingleRun first(Program, settings(QStringLiteral("Reklam.INI")), {runtime()});
    QSignalSpy raised(&first, &support::SingleRun::raiseRequested);
    QVERIFY(first.claim());

    support::SingleRun later(Program, settings(second), {runtime()});
    QCOMPARE(later.claim(), !sameRun);
    if (sameRun)
        QTRY_COMPARE(raised.count(), 1);
    QTest::qWait(100);
    QCOMPARE(raised.count(), sameRun ? 1 : 0);
}

void tst_SingleRun::leftLockIsTakenOver_data()
{
    QTest::addColumn<QByteArray>("lockText");
    QTest::newRow("holder gone") << QByteArray::number(deadProcess()) + "\nReklam\n"
                                        + QSysInfo::machineHostName().toUtf8() + '\n';
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("garbled") << QByteArray("\x97\x00 kilit\n\n", 10);
}

// A lock nobody holds, as a killed run or a full disk leaves it together with
// the socket file, is taken over; the run that took it is the one later runs
// knock on.
void tst_SingleRun::leftLockIsTakenOver()
{
    QFETCH(QByteArray, lockText);
    QString lockPath;
    {
        support::SingleRun crashed(Program, settings(QStringLiteral("Reklam.INI")), {runtime()});
        QVERIFY(crashed.claim());
        const QStringList locks = QDir(runtime()).entryList({QStringLiteral("*.lock")}, QDir::Files);
        QCOMPARE(locks.size(), 1);
        lockPath = QDir(runtime()).filePath(locks.constFirst());
    }
    QFile lock(lockPath);
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.write(lockText);
    lock.close();
    QFile socketFile(lockPath.chopped(int(qstrlen(".lock"))));
    QVERIFY(socketFile.open(QIODevice::WriteOnly));
    socketFile.close();

    support::SingleRun next(Program, settings(QStringLiteral("Reklam.INI")), {runtime()});
    QSignalSpy raised(&next, &support::SingleRun::raiseRequested);
    QVERIFY(next.claim());
    support::SingleRun later(Program, settings(QStringLiteral("Reklam.INI")), {runtime()});
    QVERIFY(!later.claim());
    QTRY_COMPARE(raised.count(), 1);
}

void tst_SingleRun::unusableRuntimeFolderFallsBack_data()
{
    QTest::addColumn<QString>("unusable");
    QTest::addColumn<bool>("needsPermissions");
    QTest::newRow("missing") << "nowhere" << false;
    QTest::newRow("a file in its place") << "config/Reklam.INI" << false;
    QTest::newRow("read-only") << "read-only" << true;
}

// Both runs pass the folder that cannot hold a lock and meet in the next one:
// still one run per file.
void tst_SingleRun::unusableRuntimeFolderFallsBack()
{
    QFETCH(QString, unusable);
    QFETCH(bool, needsPermissions);
    if (needsPermissions && ::getuid() == 0)
        QSKIP("permissions do not stop the superuser");
    const QString readOnly = m_dir->filePath(QStringLiteral("read-only"));
    QVERIFY(QDir().mkpath(readOnly));
    QVERIFY(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner));
    const QStringList folders {m_dir->filePath(unusable), runtime()};

    support::SingleRun first(Program, settings(QStringLiteral("Reklam.INI")), folders);
    QSignalSpy raised(&first, &support::SingleRun::raiseRequested);
    QVERIFY(first.claim());
    support::SingleRun later(Program, settings(QStringLiteral("Reklam.INI")), folders);
    QVERIFY(!later.claim());
    QTRY_COMPARE(raised.count(), 1);
    QCOMPARE(QDir(runtime()).entryList({QStringLiteral("*.lock")}, QDir::Files).size(), 1);
}

QTEST_GUILESS_MAIN(tst_SingleRun)
#include "tst_SingleRun.moc"
