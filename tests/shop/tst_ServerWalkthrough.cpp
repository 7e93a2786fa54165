#include "ServerChoice.h"
#include "Store.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace customer;

// The README's walkthrough of a shop's server, run as its block stands, in
// order, against the server tests/with-server.sh starts: the administrator's
// commands as that server's superuser, the shop's server address as this
// server's, each "cd ~/BriloPro" into the counter the walkthrough is at, and
// the passwords it gives the roles in ~/.pgpass, as the questions would take
// them.
class tst_ServerWalkthrough : public QObject {
    Q_OBJECT
private slots:
    void readmeWalkthroughSetsUpTwoCounters();
};

namespace {

const QString ShopServer = QStringLiteral("192.168.1.10");

QString walkthrough()
{
    QFile readme(QStringLiteral(PROJECT_README));
    if (!readme.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression block(
        QStringLiteral("<!-- server walkthrough: begin -->\n```sh\n(.*)```\n<!-- server walkthrough: end -->"),
        QRegularExpression::DotMatchesEverythingOption);
    return block.match(QString::fromUtf8(readme.readAll())).captured(1);
}

// The lines of libpq's password file for the roles the walkthrough makes.
QByteArray passwordLines(const QString& script)
{
    static const QRegularExpression role(QStringLiteral("CREATE ROLE (\\w+) LOGIN PASSWORD '([^']+)'"));
    QByteArray lines;
    for (const QRegularExpressionMatch& made : role.globalMatch(script))
        lines += QStringLiteral("*:*:*:%1:%2\n").arg(made.captured(1), made.captured(2)).toUtf8();
    return lines;
}

// The first counter's folder with its customers, as the move finds it.
void fillFirstCounter(const QString& folder)
{
    Store::createTables(folder);
    std::unique_ptr<data::Table> veri(Store::createTable1(nullptr, folder));
    std::unique_ptr<data::Table> ayar(Store::createTable2(nullptr, folder));
    Store::openTables(*veri, *ayar);
    veri->append();
    veri->setAsString(VeriColumn::Isim, QStringLiteral("Gülşen Çağlar"));
    veri->post();
}

} // namespace

void tst_ServerWalkthrough::readmeWalkthroughSetsUpTwoCounters()
{
    QString script = walkthrough();
    QVERIFY2(script.contains(QStringLiteral("--baglan")), "the README's walkthrough block was not found");
    QTemporaryDir home, first, second;
    const QString pgpass = QDir(home.path()).filePath(QStringLiteral(".pgpass"));
    QFile passwords(pgpass);
    QVERIFY(passwords.open(QIODevice::WriteOnly) && passwords.write(passwordLines(script)) > 0);
    passwords.close();
    QVERIFY(QFile::setPermissions(pgpass, QFile::ReadOwner | QFile::WriteOwner));
    fillFirstCounter(first.path());

    const QString server = QStringLiteral("127.0.0.1:%1").arg(qEnvironmentVariable("PGPORT"));
    script.replace(QStringLiteral("sudo -u postgres psql"), QStringLiteral("psql")).replace(ShopServer, server);
    // The first counter sets up, then joins with its own role; then the second joins.
    for (const QString& counter : {first.path(), first.path(), second.path()}) {
        const qsizetype cd = script.indexOf(QStringLiteral("cd ~/BriloPro\n"));
        QVERIFY(cd >= 0);
        script.replace(cd, qstrlen("cd ~/BriloPro"), QStringLiteral("cd '%1'").arg(counter));
    }
    QVERIFY2(!script.contains(QStringLiteral("~/BriloPro")), qPrintable(script));

    QProcess shell;
    QStringList environment = QProcess::systemEnvironment();
    environment << QStringLiteral("HOME=") + home.path()
                << QStringLiteral("PATH=" PROJECT_BIN_DIR ":") + qEnvironmentVariable("PATH");
    shell.setEnvironment(environment);
    shell.start(QStringLiteral("bash"), {QStringLiteral("-euxc"), script});
    shell.closeWriteChannel();
    QVERIFY(shell.waitForFinished(30000));
    const QString printed = QString::fromUtf8(shell.readAllStandardOutput() + shell.readAllStandardError());
    QVERIFY2(shell.exitCode() == 0, qPrintable(printed));

    QCOMPARE(ServerChoice::serverAddress(first.path()), QStringLiteral("postgresql://kasa1@%1/magaza").arg(server));
    QCOMPARE(ServerChoice::serverAddress(second.path()), QStringLiteral("postgresql://kasa2@%1/magaza").arg(server));
    // The second counter, with its own role, works on the customers the first moved.
    qputenv("PGPASSFILE", QFile::encodeName(pgpass));
    std::unique_ptr<data::Table> veri(Store::createTable1(nullptr, second.path()));
    std::unique_ptr<data::Table> ayar(Store::createTable2(nullptr, second.path()));
    Store::openTables(*veri, *ayar);
    QCOMPARE(veri->asString(VeriColumn::Isim), QStringLiteral("Gülşen Çağlar"));
    veri->edit();
    veri->setAsString(VeriColumn::Tel1, QStringLiteral("0555 111 22 33"));
    veri->post();
}

QTEST_GUILESS_MAIN(tst_ServerWalkthrough)
#include "tst_ServerWalkthrough.moc"
