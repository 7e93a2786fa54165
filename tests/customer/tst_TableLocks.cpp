#include "BitmapDecoder.h"
#include "SqliteConnection.h"
#include "SqliteStatement.h"
#include "Store.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using data::SqliteConnection;
using data::SqliteStatement;

// SQLite's locks belong to the process, and closing any descriptor of a file
// drops every lock the process holds on it. The whole program, used through
// every dialog, is watched by strace: only SQLite may open the tables, their
// logs and their copies. Then another program opens and closes the file, a
// customer is saved and the program is killed: the customer must be there.
class tst_TableLocks : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void onlySqliteOpensTheTables();
    void customerSavedBeforeCrashIsKept();
    void cleanupTestCase();

private:
    QString readLine();
    QString veriPath() const;

    QTemporaryDir m_folder;
    QTemporaryDir m_traceDir;
    QProcess m_traced;
};

namespace {

constexpr int ScenarioPatienceMs = 60000;

QStringList names(const QString& path, SqliteConnection::Mode mode = SqliteConnection::Mode::ReadOnly)
{
    QStringList found;
    SqliteConnection connection(path, mode);
    SqliteStatement select(connection.handle(), QStringLiteral("SELECT Isim FROM Veri ORDER BY Id"));
    while (select.step())
        found << QString::fromUtf8(select.text(0));
    return found;
}

// The file an open names, when it is one of the tables or their logs,
// beside the program or in a copy under Yedek (a lock is the file's own:
// other files there, such as a copy's marker, hold none).
bool isTableFile(const QString& path)
{
    static const QRegularExpression tableFile(QStringLiteral("/(Veri|Ayar)\\.db(-wal|-shm|-journal)?$"));
    return tableFile.match(path).hasMatch();
}

// The opens of the table files in a log of strace -f -k whose stack shows
// no SQLite. A call another thread interrupts comes in two lines,
// "<unfinished ...>" and "<... openat resumed>", its stack after the second.
QStringList foreignOpens(QFile& trace, int& tableOpens)
{
    static const QRegularExpression call(QStringLiteral("^(\\d+)\\s+(open|openat|creat)\\(.*?\"([^\"]*)\""));
    static const QRegularExpression resumed(QStringLiteral("^(\\d+)\\s+<\\.\\.\\. (open|openat|creat) resumed>"));
    QHash<QString, QString> unfinished; // by thread
    QStringList foreign;
    QString pending; // a table file's open whose stack is being read
    bool fromSqlite = false;
    const auto settle = [&] {
        if (!pending.isEmpty() && !fromSqlite)
            foreign << pending;
        pending.clear();
        fromSqlite = false;
    };
    while (!trace.atEnd()) {
        const QString line = QString::fromUtf8(trace.readLine());
        if (line.startsWith(QStringLiteral(" > "))) {
            fromSqlite = fromSqlite || line.contains(QStringLiteral("libsqlite3"));
            continue;
        }
        settle();
        if (const QRegularExpressionMatch again = resumed.match(line); again.hasMatch()) {
            pending = unfinished.take(again.captured(1));
            continue;
        }
        const QRegularExpressionMatch open = call.match(line);
        // A folder's listing holds no lock and drops none.
        if (!open.hasMatch() || !isTableFile(open.captured(3)) || line.contains(QStringLiteral("O_DIRECTORY")))
            continue;
        ++tableOpens;
        if (line.contains(QStringLiteral("<unfinished ...>")))
            unfinished.insert(open.captured(1), line.trimmed());
        else
            pending = line.trimmed();
    }
    settle();
    return foreign;
}

} // namespace

QString tst_TableLocks::veriPath() const
{
    return m_folder.filePath(customer::Store::VeriFile);
}

QString tst_TableLocks::readLine()
{
    QDeadlineTimer patience(ScenarioPatienceMs);
    while (!m_traced.canReadLine() && !patience.hasExpired() && m_traced.state() == QProcess::Running)
        m_traced.waitForReadyRead(500);
    return QString::fromUtf8(m_traced.readLine()).trimmed();
}

void tst_TableLocks::initTestCase()
{
    customer::Store::createTables(m_folder.path());
    {
        SqliteConnection veri(veriPath(), SqliteConnection::Mode::ReadWrite);
        SqliteStatement::exec(veri.handle(), QStringLiteral("INSERT INTO Veri(Isim) VALUES('Ahmet')"));
    }
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QFile bitmap(m_folder.filePath(QStringLiteral("resim.bmp")));
    QVERIFY(bitmap.open(QIODevice::WriteOnly));
    bitmap.write(data::BitmapDecoder::encodeBitmapFile(picture));
    bitmap.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_traceDir.path());
    m_traced.setProcessEnvironment(environment);
    m_traced.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The scenario ends within the suite's time even when it hangs.
    m_traced.start(QStringLiteral("strace"),
                   {"-f", "-k", "-e", "trace=open,openat,creat", "-o", m_traceDir.filePath(QStringLiteral("trace")),
                    "--", "timeout", "-s", "KILL", "150", QStringLiteral(LOCK_SCENARIO), m_folder.path()});
    QVERIFY(m_traced.waitForStarted());
    const QString ready = readLine();
    QVERIFY2(ready.startsWith(QStringLiteral("ready ")), qPrintable(ready));
    const qint64 scenarioPid = ready.section(u' ', 1).toLongLong();

    // Another program opens and closes the file; had the program dropped its
    // locks, this would fold and delete the log that holds its next save.
    QCOMPARE(names(veriPath(), SqliteConnection::Mode::ReadWrite).value(0), QStringLiteral("Ahmet"));
    m_traced.write("Ayşe Işık\n");
    QCOMPARE(readLine(), QStringLiteral("saved"));
    ::kill(pid_t(scenarioPid), SIGKILL);
    QVERIFY(m_traced.waitForFinished(ScenarioPatienceMs));
}

void tst_TableLocks::onlySqliteOpensTheTables()
{
    QFile trace(m_traceDir.filePath(QStringLiteral("trace")));
    QVERIFY(trace.open(QIODevice::ReadOnly | QIODevice::Text));
    int tableOpens = 0;
    const QStringList foreign = foreignOpens(trace, tableOpens);
    QVERIFY2(tableOpens > 0, "the trace shows the tables opened");
    QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join(u'\n')));
}

void tst_TableLocks::customerSavedBeforeCrashIsKept()
{
    QVERIFY(names(veriPath()).contains(QStringLiteral("Ayşe Işık")));
}

void tst_TableLocks::cleanupTestCase()
{
    m_traced.kill();
    m_traced.waitForFinished();
}

QTEST_GUILESS_MAIN(tst_TableLocks)
#include "tst_TableLocks.moc"
