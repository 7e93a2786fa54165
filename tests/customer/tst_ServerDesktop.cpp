#include "DesktopProbe.h"
#include "PasswordFile.h"
#include "PgConnection.h"
#include "ServerChoice.h"
#include "Store.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <functional>

// The real BriloPro on a desktop, its tables on the server tests/with-server.sh
// starts, logging in as a role that needs a password, driven with xdotool as
// a user would. Each start has a home folder of its own, where libpq looks
// for its password file.
namespace {

const QString MainTitle = QStringLiteral("BriloPro 1.1");
const QString PromptTitle = QStringLiteral("Sunucu şifresi");
const QString ReminderTitle = QStringLiteral("Hatırlatıcı");
// A ':' and a '\' that the password file must escape.
const QString Password = QStringLiteral("ka:sa\\9");
const QString Superuser = QStringLiteral("dbname=magaza");

// Where a toolbar button is, from the window's top left: the buttons' widths
// are fixed (97, 64, 64, 80, a gap of 8, 112, 56, 64), and the bar is 46 high.
const QStringList YeniEkle = {"48", "23"};
const QStringList Bul = {"193", "23"};
const QStringList KiminDogumGunu = {"369", "23"};
const QStringList Kaydet = {"453", "23"};
// The search box "Bul" shows over the names, and the name on the card's first tab.
const QStringList SearchBox = {"80", "57"};
const QStringList NameField = {"360", "100"};

mode_t modeOf(const QString& path)
{
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

} // namespace

class tst_ServerDesktop : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void passwordAsked_data();
    void passwordAsked();
    void everydayWorkOnTheServer();

private:
    bool eventually(const std::function<bool()>& condition) const
    {
        return DesktopProbe::eventually(m_deadline, condition);
    }
    void start();
    // The program's visible window of that title once it shows; empty when it does not.
    QString shownWindow(const QString& title);
    bool activate(const QString& window);
    bool clickAt(const QString& window, const QStringList& at);
    bool type(const QString& text);
    bool endsWithin();
    QString passwordFile() const { return m_home->filePath(QStringLiteral(".pgpass")); }
    // How many customers of that name the server holds.
    int customersNamed(const QString& name) const;

    static constexpr int BudgetMs = 40000;
    QDeadlineTimer m_deadline;
    QTemporaryDir m_folder;
    std::unique_ptr<QTemporaryDir> m_home;
    QProcess m_program;
};

// A shop's server as the README sets it up: the tables made by the setup
// program, then a counter's role with only the rights everyday work needs,
// named in Baglanti.ini over the network, without its password.
void tst_ServerDesktop::initTestCase()
{
    data::PgConnection(QString()).exec(QStringLiteral("CREATE DATABASE magaza"));
    customer::Store::createServerTables(Superuser, m_folder.path());
    data::PgConnection server(Superuser);
    data::PgParams password;
    password.add(Password, data::FieldKind::String);
    data::PgResult quoted = server.exec(QStringLiteral("SELECT quote_literal($1::text)"), password);
    quoted.step();
    server.exec(QStringLiteral("CREATE ROLE kasa LOGIN PASSWORD %1").arg(QString::fromUtf8(quoted.text(0))));
    server.exec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON veri, ayar TO kasa"));
    QVERIFY(QFile::remove(QDir(m_folder.path()).filePath(customer::ServerChoice::FileName)));
    customer::ServerChoice::write(
        m_folder.path(),
        QStringLiteral("host=127.0.0.1 port=%1 dbname=magaza user=kasa").arg(qEnvironmentVariable("PGPORT")));
}

void tst_ServerDesktop::init()
{
    m_deadline.setRemainingTime(BudgetMs);
    m_home = std::make_unique<QTemporaryDir>();
}

void tst_ServerDesktop::cleanup()
{
    if (m_program.state() != QProcess::NotRunning) {
        m_program.kill();
        m_program.waitForFinished(5000);
    }
}

void tst_ServerDesktop::start()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), m_home->path());
    m_program.setProcessEnvironment(environment);
    m_program.setWorkingDirectory(m_folder.path());
    m_program.start(QStringLiteral(PROJECT_BIN_DIR "/BriloPro"), {});
    QVERIFY(m_program.waitForStarted(int(m_deadline.remainingTime())));
}

QString tst_ServerDesktop::shownWindow(const QString& title)
{
    QString window;
    eventually([&] {
        return !(window = DesktopProbe::visibleWindow(m_program.processId(), QStringLiteral("BriloPro"), title))
                    .isEmpty();
    });
    return window;
}

bool tst_ServerDesktop::activate(const QString& window)
{
    return DesktopProbe::xdotool({"windowactivate", window})
           && eventually([&] { return DesktopProbe::xdotoolOutput({"getactivewindow"}) == window; });
}

bool tst_ServerDesktop::clickAt(const QString& window, const QStringList& at)
{
    return DesktopProbe::xdotool(QStringList {"mousemove", "--window", window} + at + QStringList {"click", "1"});
}

bool tst_ServerDesktop::type(const QString& text)
{
    return DesktopProbe::xdotool({"type", "--delay", "30", text});
}

bool tst_ServerDesktop::endsWithin()
{
    return m_program.waitForFinished(int(m_deadline.remainingTime())) && m_program.exitStatus() == QProcess::NormalExit
           && m_program.exitCode() == 0;
}

int tst_ServerDesktop::customersNamed(const QString& name) const
{
    data::PgParams params;
    params.add(name, data::FieldKind::String);
    data::PgResult rows =
        data::PgConnection(Superuser).exec(QStringLiteral("SELECT count(*) FROM veri WHERE isim = $1"), params);
    rows.step();
    return int(rows.id(0));
}

void tst_ServerDesktop::passwordAsked_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("remember");
    QTest::addColumn<bool>("opens");
    QTest::newRow("remembered") << Password << true << true;
    QTest::newRow("for this run only") << Password << false << true;
    QTest::newRow("wrong password") << "yanlis" << true << false;
    QTest::newRow("Vazgeç") << QString() << false << false;
}

// Asked once, in a masked box; the password reaches the password file only
// when the box was ticked and the server took it. A wrong one: the error box
// once and the end. "Vazgeç": the end, without a word.
void tst_ServerDesktop::passwordAsked()
{
    QFETCH(QString, typed);
    QFETCH(bool, remember);
    QFETCH(bool, opens);
    start();
    const QString prompt = shownWindow(PromptTitle);
    QVERIFY2(!prompt.isEmpty(), "the password is asked");
    QVERIFY(activate(prompt));
    if (typed.isEmpty()) {
        QVERIFY(DesktopProbe::xdotool({"key", "Escape"}));
        QVERIFY2(endsWithin(), "the program ends");
        QVERIFY(!QFile::exists(passwordFile()));
        return;
    }
    QVERIFY(type(typed));
    if (remember)
        QVERIFY(DesktopProbe::xdotool({"key", "Tab", "space"}));
    QVERIFY(DesktopProbe::xdotool({"key", "Return"}));

    if (!opens) {
        const QString box = shownWindow(QStringLiteral("BriloPro"));
        QVERIFY2(!box.isEmpty(), "the error box shows");
        QVERIFY(activate(box));
        QVERIFY(DesktopProbe::xdotool({"key", "Return"}));
        QVERIFY2(endsWithin(), "the program ends");
        QVERIFY(!QFile::exists(passwordFile()));
        return;
    }
    // The box is asked no more.
    QVERIFY2(!shownWindow(MainTitle).isEmpty(), "the main window shows");
    QVERIFY(DesktopProbe::visibleWindow(m_program.processId(), QStringLiteral("BriloPro"), PromptTitle).isEmpty());
    QCOMPARE(QFile::exists(passwordFile()), remember);
    if (!remember)
        return;
    QCOMPARE(modeOf(passwordFile()), mode_t(0600));
    QFile file(passwordFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(),
             QStringLiteral("127.0.0.1:%1:magaza:kasa:ka\\:sa\\\\9\n").arg(qEnvironmentVariable("PGPORT")).toUtf8());
    // The next start finds it there.
    m_program.kill();
    m_program.waitForFinished(5000);
    start();
    QVERIFY2(!shownWindow(MainTitle).isEmpty(), "the next start opens without asking");
    QVERIFY(DesktopProbe::visibleWindow(m_program.processId(), QStringLiteral("BriloPro"), PromptTitle).isEmpty());
}

// A day at the counter with the tables on the server: today's birthday at
// the start, a new customer, a customer found by name and changed, and the
// reminder asked for; each write is on the server once.
void tst_ServerDesktop::everydayWorkOnTheServer()
{
    data::PgConnection(Superuser).exec(
        QStringLiteral("INSERT INTO veri (isim, dogumgunu) VALUES ('Mehmet Şükrü Öztürk', '%1')")
            .arg(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))));
    const data::PgLogin login {"127.0.0.1", qEnvironmentVariable("PGPORT"), "magaza", "kasa", passwordFile()};
    customer::PasswordFile::remember(login, Password);
    start();
    QString reminder = shownWindow(ReminderTitle);
    QVERIFY2(!reminder.isEmpty(), "today's birthday is shown at the start");
    QVERIFY(DesktopProbe::answeredBeforeMainShows(m_program.processId(), QStringLiteral("BriloPro"), ReminderTitle,
                                                  MainTitle, m_deadline));
    const QString window = shownWindow(MainTitle);
    QVERIFY2(!window.isEmpty(), "the main window shows");
    QVERIFY(activate(window));

    QVERIFY(clickAt(window, YeniEkle));
    QVERIFY(type(QStringLiteral("Ayşe Yılmaz")));
    QVERIFY(clickAt(window, Kaydet));
    QVERIFY2(eventually([&] { return customersNamed(QStringLiteral("Ayşe Yılmaz")) == 1; }),
             "the new customer is saved");

    QVERIFY(clickAt(window, Bul));
    QVERIFY(clickAt(window, SearchBox));
    QVERIFY(type(QStringLiteral("meh")));
    QVERIFY(clickAt(window, NameField));
    QVERIFY(DesktopProbe::xdotool({"key", "End"}));
    QVERIFY(type(QStringLiteral(" Bey")));
    QVERIFY(clickAt(window, Kaydet));
    QVERIFY2(eventually([&] { return customersNamed(QStringLiteral("Mehmet Şükrü Öztürk Bey")) == 1; }),
             "the customer found is changed");
    QCOMPARE(customersNamed(QStringLiteral("Ayşe Yılmaz")), 1);
    QCOMPARE(customersNamed(QStringLiteral("Mehmet Şükrü Öztürk")), 0);

    QVERIFY(clickAt(window, KiminDogumGunu));
    reminder = shownWindow(ReminderTitle);
    QVERIFY2(!reminder.isEmpty(), "the reminder shows when asked");
    QVERIFY(activate(reminder));
    QVERIFY(DesktopProbe::xdotool({"key", "Return"}));
}

QTEST_GUILESS_MAIN(tst_ServerDesktop)
#include "tst_ServerDesktop.moc"
