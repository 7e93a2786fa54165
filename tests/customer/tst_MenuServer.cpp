/*
 * Checks that an edit survives the loss of the PostgreSQL server and can be saved once it returns.
 * init() makes a schema with its tables, the test posts one row through a first window and edits
 * through a second, and controlServer() runs an outside program to stop and start the server
 * between the two saves. rowsNamed() counts over a connection of its own, so its result does not
 * rest on what the window holds. cleanup() destroys the window before it drops the schema.
 */
#include "Dialogs.h"
#include "KeyInput.h"
#include "Menu.h"
#include "PgConnection.h"
#include "Store.h"
#include "WindowsLeftOpen.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using customer::TMenu1;
using support::Dialogs;
using State = data::Table::State;

// The main window on tables kept on the server tests/with-server.sh starts,
// each test in a schema of its own; the server itself is stopped and started
// again under the window, as a server lost on the network comes back.
class tst_MenuServer : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void serverLostWhileEditing_data();
    void serverLostWhileEditing();

private:
    // The search_path makes unqualified names, such as veri in rowsNamed(), resolve in this test's
    // schema.
    QString address() const { return QStringLiteral("options='-csearch_path=%1'").arg(m_schema); }
    static void controlServer(const QString& action);
    int rowsNamed(const QString& name) const;
    QToolButton* button(const char* name) const { return m_menu->findChild<QToolButton*>(QLatin1String(name)); }

    QString m_schema;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TMenu1> m_menu;
};

void tst_MenuServer::init()
{
    // init() runs before each data row, so the counter has to outlive the call: in process 4711
    // the two rows get m_4711_1 and m_4711_2.
    static int made = 0;
    m_schema = QStringLiteral("m_%1_%2").arg(QCoreApplication::applicationPid()).arg(++made);
    data::PgConnection(QString()).exec(QStringLiteral("CREATE SCHEMA %1").arg(m_schema));
    m_dir = std::make_unique<QTemporaryDir>();
    customer::Store::createServerTables(address(), m_dir->path());
    Dialogs::answerInstead(true);
}

void tst_MenuServer::cleanup()
{
    m_menu.reset();
    Dialogs::answerInstead(false);
    Dialogs::clearAsked();
    // PostgreSQL refuses to drop a schema that still holds tables unless CASCADE is given.
    data::PgConnection(QString()).exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(m_schema));
    support::verifyNoWindowLeftOpen();
}

void tst_MenuServer::controlServer(const QString& action)
{
    // execute() waits for the program to end and returns its exit code, so the test goes on only
    // after the command has finished.
    QCOMPARE(QProcess::execute(qEnvironmentVariable("SERVER_CONTROL"), {action}), 0);
}

int tst_MenuServer::rowsNamed(const QString& name) const
{
    data::PgParams params;
    params.add(name, data::FieldKind::String);
    data::PgResult rows =
        data::PgConnection(address()).exec(QStringLiteral("SELECT count(*) FROM veri WHERE isim = $1"), params);
    rows.step();
    return int(rows.id(0));
}

void tst_MenuServer::serverLostWhileEditing_data()
{
    QTest::addColumn<bool>("newCustomer");
    QTest::newRow("a customer's card") << false;
    QTest::newRow("a new customer") << true;
}

// "Kaydet" while the server is down fails with one message and leaves the
// card in editing with what was typed; once the server is back, the next
// "Kaydet" connects again and writes the row once.
void tst_MenuServer::serverLostWhileEditing()
{
    QFETCH(bool, newCustomer);
    {
        // The block destroys this window before the one under test is built; the posted row stays
        // as the only one in the table.
        TMenu1 filler(m_dir->path());
        filler.Table1()->append();
        filler.Table1()->setAsString(QStringLiteral("Isim"), QStringLiteral("Ahmet"));
        filler.Table1()->post();
    }
    m_menu = std::make_unique<TMenu1>(m_dir->path());
    m_menu->show();
    QApplication::setActiveWindow(m_menu.get());
    QVERIFY(QTest::qWaitForWindowActive(m_menu.get()));
    data::Table& table1 = *m_menu->Table1();
    if (newCustomer)
        button("SpeedButton1")->click();
    auto* name = m_menu->findChild<QLineEdit*>(QStringLiteral("Isim"));
    // With the old text selected, typing replaces Ahmet instead of adding to it.
    name->selectAll();
    typeText(name, QStringLiteral("Ayşe Yılmaz"));
    const State editing = newCustomer ? State::Insert : State::Edit;
    QCOMPARE(table1.state(), editing);

    controlServer(QStringLiteral("stop"));
    button("SpeedButton3")->click(); // "Kaydet"
    QCOMPARE(Dialogs::asked().size(), 1);
    const QString message = Dialogs::asked().constFirst().text;
    QVERIFY2(message.contains(QStringLiteral("Sunucuyla bağlantı koptu")), qPrintable(message));
    QCOMPARE(table1.state(), editing);
    QCOMPARE(name->text(), QStringLiteral("Ayşe Yılmaz"));
    QCOMPARE(table1.asString(QStringLiteral("Isim")), QStringLiteral("Ayşe Yılmaz"));

    controlServer(QStringLiteral("start"));
    Dialogs::clearAsked();
    button("SpeedButton3")->click();
    // value(0) gives a default entry on an empty list, which is the passing case; constFirst()
    // needs at least one entry.
    QVERIFY2(Dialogs::asked().isEmpty(), qPrintable(Dialogs::asked().value(0).text));
    QCOMPARE(table1.state(), State::Browse);
    QCOMPARE(rowsNamed(QStringLiteral("Ayşe Yılmaz")), 1);
    QCOMPARE(rowsNamed(QStringLiteral("Ahmet")), newCustomer ? 1 : 0);
    // The bool counts as 0 or 1: an edit leaves 2 - 1 = 1 row, with Ahmet renamed, and a new
    // customer 2 - 0 = 2.
    QCOMPARE(table1.recordCount(), 2 - !newCustomer);
}

QTEST_MAIN(tst_MenuServer)
#include "tst_MenuServer.moc"
