#include "PasswordFile.h"
#include "PgConnection.h"

#include "ErrorOf.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using customer::PasswordFile::lineFor;
using customer::PasswordFile::remember;
using data::PgLogin;
using support::errorOf;

namespace {

mode_t modeOf(const QString& path)
{
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// libpq's password file as the program adds to it, read back by libpq itself
// on the server tests/with-server.sh starts, in a home folder of the test's own.
class tst_PasswordFile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void lines_data();
    void lines();
    void lineBreakRefused();
    void rememberedPasswordLetsLibpqIn();
    void existingFile_data();
    void existingFile();

private:
    QString passwordFile() const { return m_home->filePath(QStringLiteral(".pgpass")); }
    // A role that logs in over the loopback port with `password` only.
    PgLogin addRole(const QString& user, const QString& password) const;

    std::unique_ptr<QTemporaryDir> m_home;
};

void tst_PasswordFile::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    qputenv("HOME", QFile::encodeName(m_home->path()));
}

void tst_PasswordFile::lines_data()
{
    QTest::addColumn<PgLogin>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("line");
    const PgLogin plain {"192.168.1.10", "5432", "magaza", "kasa1", {}};
    QTest::newRow("plain") << plain << "gizli" << QByteArray("192.168.1.10:5432:magaza:kasa1:gizli\n");
    QTest::newRow("escapes in every field") << PgLogin {"/tmp/a:b", "5432", "ma\\za", "ka:sa", {}} << "a:b\\c"
                                            << QByteArray("/tmp/a\\:b:5432:ma\\\\za:ka\\:sa:a\\:b\\\\c\n");
    QTest::newRow("Turkish letters") << plain << "şİğ:ü" << QByteArray("192.168.1.10:5432:magaza:kasa1:şİğ\\:ü\n");
}

void tst_PasswordFile::lines()
{
    QFETCH(PgLogin, login);
    QFETCH(QString, password);
    QFETCH(QByteArray, line);
    QCOMPARE(lineFor(login, password), line);
}

// A line break would end the line and start another of the password's rest.
void tst_PasswordFile::lineBreakRefused()
{
    const PgLogin login {"localhost", "5432", "magaza", "kasa1", passwordFile()};
    QVERIFY(!errorOf([&] { remember(login, QStringLiteral("bir\nlocalhost:5432:*:*:iki")); }).isEmpty());
    QVERIFY(!QFile::exists(passwordFile()));
}

PgLogin tst_PasswordFile::addRole(const QString& user, const QString& password) const
{
    data::PgParams given;
    given.add(password, data::FieldKind::String);
    data::PgConnection server {QString()};
    data::PgResult quoted = server.exec(QStringLiteral("SELECT quote_literal($1::text)"), given);
    quoted.step();
    const QString quotedPassword = QString::fromUtf8(quoted.text(0));
    server.exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD %2").arg(user, quotedPassword));
    try {
        data::PgConnection(QStringLiteral("host=127.0.0.1 dbname=postgres user=%1").arg(user));
    } catch (const data::PasswordNeeded& asked) {
        return asked.login();
    }
    return {};
}

// The program's line, in a file it made, is the one libpq reads: the next
// connection needs no password from anyone.
void tst_PasswordFile::rememberedPasswordLetsLibpqIn()
{
    const QString password = QStringLiteral("ş:if\\re");
    const PgLogin login = addRole(QStringLiteral("hatirlanan"), password);
    QCOMPARE(login.passwordFile, passwordFile());
    remember(login, password);
    QCOMPARE(modeOf(passwordFile()), mode_t(0600));
    data::PgConnection(QStringLiteral("host=127.0.0.1 dbname=postgres user=hatirlanan"));
}

void tst_PasswordFile::existingFile_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("added");
    const QByteArray other = "otherhost:5432:*:biri:baska";
    QTest::newRow("owner's only, ends open") << 0600 << other << true;
    QTest::newRow("owner's only, ends closed") << 0600 << other + '\n' << true;
    QTest::newRow("empty") << 0600 << QByteArray() << true;
    QTest::newRow("others read it") << 0644 << other + '\n' << false;
    QTest::newRow("group writes it") << 0620 << other + '\n' << false;
}

// The user's other lines stay as they were, and so does the file's mode: a
// file others can read gets no password (libpq would not read it either).
void tst_PasswordFile::existingFile()
{
    QFETCH(int, mode);
    QFETCH(QByteArray, before);
    QFETCH(bool, added);
    QFile file(passwordFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(before);
    file.close();
    QVERIFY(::chmod(QFile::encodeName(passwordFile()).constData(), mode_t(mode)) == 0);
    const PgLogin login {"localhost", "5432", "magaza", "kasa1", passwordFile()};

    const QString error = errorOf([&] { remember(login, QStringLiteral("gizli")); });
    QCOMPARE(error.isEmpty(), added);
    QCOMPARE(modeOf(passwordFile()), mode_t(mode));
    const QByteArray separator = before.isEmpty() || before.endsWith('\n') ? "" : "\n";
    QCOMPARE(contentsOf(passwordFile()), added ? before + separator + lineFor(login, QStringLiteral("gizli")) : before);
    if (!added)
        QVERIFY2(error.contains(QStringLiteral("chmod 600")), qPrintable(error));
}

QTEST_GUILESS_MAIN(tst_PasswordFile)
#include "tst_PasswordFile.moc"
