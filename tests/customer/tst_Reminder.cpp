/*
 * Drives the reminder dialog, the settings dialog and the main window over tables in a temporary
 * folder that is new for each test. A test first writes its customers through a table of its own,
 * then openMenu() builds the windows on the same folder with today fixed at 15.04.2026. Showing
 * the main window starts the birthday scan, whose reminders are modal, so a polling timer started
 * beforehand reads and closes them from inside their event loop. Message boxes are collected by
 * Dialogs, and the tests count them. What was really stored is read through a second table on the
 * same file.
 */
#include "Birthday.h"
#include "Briloayar.h"
#include "Dialogs.h"
#include "Hatirlat.h"
#include "KeyInput.h"
#include "Menu.h"
#include "Store.h"
#include "WindowsLeftOpen.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

using namespace customer;
using support::Dialogs;

namespace {

// Searches the dialog's whole widget tree, so the label may sit in any nested panel; a QLabel of
// that object name has to exist.
QString labelText(const QWidget* dialog, const char* name)
{
    return dialog->findChild<QLabel*>(QLatin1String(name))->text();
}

// What one reminder showed, copied while it was up: the same dialog object serves the next
// customer, so its labels cannot be read afterwards.
struct Seen {
    QString name, phone, birthday, days;
    bool mainWindowOnScreen;
};

} // namespace

class tst_Reminder : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void reminderShowsTheCustomer();
    void startUpScanRemindsBeforeTheWindowShows();
    void startUpScanErrorStillShowsTheWindow();
    void startUpScanDoesNotWaitForTheWholeList_data();
    void startUpScanDoesNotWaitForTheWholeList();
    void brokenPictureShownByReminderAndCardOnly();
    void settingsAreSavedByKaydet();
    void settingsLeftPendingWhenClosedOtherwise();
    void nonNumberDaysKeepTheDialogOpen();

private:
    void addCustomers(const QList<QPair<QString, QString>>& namesAndBirthdays);
    void openMenu();
    void answerReminders(QTimer& poll, QList<Seen>& seen);
    QList<Seen> answerRemindersWhileOpening();
    QString storedFirstName() const;
    std::unique_ptr<data::Table> reopenedSettings() const;
    void openSettingsAndTypeDays(const QString& days);

    // Declared in the order of dependence: the settings dialog works on a table of m_menu, and
    // m_menu on the files in m_dir. cleanup() lets them go in the reverse order.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TMenu1> m_menu;
    std::unique_ptr<TAyarlar1> m_ayarlar;
    std::unique_ptr<THatirlat1> m_hatirlat;
};

void tst_Reminder::init()
{
    // Has to come before any window exists, so that an error box is recorded for Dialogs::asked()
    // and no test stops at it waiting for a user.
    Dialogs::answerInstead(true);
    m_dir = std::make_unique<QTemporaryDir>();
    Store::createTables(m_dir->path());
}

void tst_Reminder::cleanup()
{
    // The dialogs go before the menu whose table and pointers they share, and the folder goes
    // last, when no window works on its files.
    m_hatirlat.reset();
    m_ayarlar.reset();
    m_menu.reset();
    m_dir.reset();
    // The list of boxes is shared by the tests; without this, a test expecting exactly one box
    // would also count those of the test before it.
    Dialogs::clearAsked();
    Dialogs::answerInstead(false);
    support::verifyNoWindowLeftOpen();
}

// Stores one row per pair, in the given order. The phone ends in the first two letters of the
// name, "Ahmet Yılmaz" getting "0212 555 Ah", so a phone label shown with the wrong customer is
// noticed.
void tst_Reminder::addCustomers(const QList<QPair<QString, QString>>& namesAndBirthdays)
{
    // Created without a parent, so the unique_ptr is its one owner and the table is gone when the
    // function returns, before a test opens the windows.
    std::unique_ptr<data::Table> veri(Store::createTable1(nullptr, m_dir->path()));
    veri->open();
    for (const auto& [name, birthday] : namesAndBirthdays) {
        veri->append();
        veri->setAsString(VeriColumn::Isim, name);
        veri->setAsString(VeriColumn::Tel1, QStringLiteral("0212 555 ") + name.left(2));
        veri->setAsString(VeriColumn::DogumGunu, birthday);
        veri->post();
    }
}

// Creates the window set as the program does, with a fixed today.
void tst_Reminder::openMenu()
{
    m_menu = std::make_unique<TMenu1>(m_dir->path());
    // Set before the window is shown, because showing it starts the scan. A birthday of 15.04 in
    // whatever year is then 0 days away, and 16.04 is one day away.
    m_menu->setClock([] { return QDate(2026, 4, 15); });
    m_ayarlar = std::make_unique<TAyarlar1>(*m_menu->Table2());
    m_hatirlat = std::make_unique<THatirlat1>();
    // The menu gets plain pointers; the fixture keeps the ownership and so must keep both dialogs
    // alive as long as a scan can run.
    m_menu->setReminderDialogs(m_ayarlar.get(), m_hatirlat.get());
}

// Every reminder that comes up while poll runs is read into seen and closed
// with "OK".
void tst_Reminder::answerReminders(QTimer& poll, QList<Seen>& seen)
{
    // seen is captured by reference, so it must outlive poll. The caller declares it first, and
    // poll, destroyed first, takes the connection with it.
    connect(&poll, &QTimer::timeout, this, [this, &seen] {
        // A tick with no reminder in front does nothing. The next customer's reminder is picked up
        // by a later tick.
        if (QApplication::activeModalWidget() != m_hatirlat.get())
            return;
        // Read before the click below, which lets the scan go on to the next customer. The window
        // handle is null until the native window has been created, hence the test before
        // isExposed().
        seen.append({labelText(m_hatirlat.get(), "Label2"), labelText(m_hatirlat.get(), "DBText3"),
                     labelText(m_hatirlat.get(), "Label3"), labelText(m_hatirlat.get(), "Label4"),
                     m_menu->windowHandle() && m_menu->windowHandle()->isExposed()});
        m_hatirlat->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    });
    poll.start(10);
}

// Shows the main window and answers the reminders until the start-up scan
// is over.
QList<Seen> tst_Reminder::answerRemindersWhileOpening()
{
    // The spy must be in place before show(), as the scan may be over by the time show() returns.
    QSignalSpy scanned(m_menu.get(), &TMenu1::birthdaysScanned);
    QList<Seen> seen;
    QTimer poll;
    // Started before show(): a reminder holds up the scan in its own event loop, and only a timer
    // that is already running can close it there.
    answerReminders(poll, seen);
    m_menu->show();
    // wait() waits for a further signal, so it is called only when none has come yet. A timeout
    // just warns, and the caller's comparisons decide on the reminders seen so far.
    if (scanned.isEmpty() && !scanned.wait())
        qWarning("the start-up scan did not run");
    return seen;
}

// A separate table on the same file reads what has been stored, where m_menu's own Table2 would
// also show values that are still pending.
std::unique_ptr<data::Table> tst_Reminder::reopenedSettings() const
{
    std::unique_ptr<data::Table> ayar(Store::createTable2(nullptr, m_dir->path()));
    ayar->open();
    return ayar;
}

QString tst_Reminder::storedFirstName() const
{
    std::unique_ptr<data::Table> veri(Store::createTable1(nullptr, m_dir->path()));
    veri->open();
    return veri->asString(VeriColumn::Isim);
}

// Opens the window set and the settings dialog, and types over the days.
void tst_Reminder::openSettingsAndTypeDays(const QString& days)
{
    openMenu();
    m_ayarlar->show();
    // A widget gets the real keyboard focus only in the active window; the focus is what later
    // makes leaving the edit write its value.
    QApplication::setActiveWindow(m_ayarlar.get());
    auto* daysEdit = m_ayarlar->findChild<QLineEdit*>(QStringLiteral("DBEdit1"));
    daysEdit->setFocus();
    // With the old value selected the typed text replaces it; otherwise the digits would be added
    // to it.
    daysEdit->selectAll();
    typeText(daysEdit, days);
}

void tst_Reminder::reminderShowsTheCustomer()
{
    THatirlat1 reminder;
    QCOMPARE(reminder.windowTitle(), QStringLiteral("Hatırlatıcı"));
    // Before the first customer these three labels hold just a colon, which showReminder() then
    // replaces.
    for (const char* label : {"Label2", "Label3", "Label4"})
        QCOMPARE(labelText(&reminder, label), QStringLiteral(":"));

    reminder.showReminder({QStringLiteral("2,5 Gün sonra!"), QStringLiteral("Ayşe Çelik"),
                           QStringLiteral("0532 111 22 33"), QStringLiteral("17.04.1980"), QByteArray("not a bitmap")});
    QCOMPARE(labelText(&reminder, "Label4"), QStringLiteral("2,5 Gün sonra!"));
    QCOMPARE(labelText(&reminder, "Label2"), QStringLiteral("Ayşe Çelik"));
    QCOMPARE(labelText(&reminder, "DBText3"), QStringLiteral("0532 111 22 33"));
    QCOMPARE(labelText(&reminder, "Label3"), QStringLiteral("17.04.1980"));
    // A stored picture that is not a bitmap: its error, and an empty picture.
    QCOMPARE(Dialogs::asked().size(), 1);
    QCOMPARE(Dialogs::asked().first().text, QStringLiteral("Bitmap image is not valid."));
    QVERIFY(reminder.findChild<QLabel*>(QStringLiteral("DBImage1"))->pixmap().isNull());
}

void tst_Reminder::startUpScanRemindsBeforeTheWindowShows()
{
    // The stored number of days is 0 in new tables, so only 15.04 counts: Ahmet and Şule are due
    // despite their different years, and Fatma, one day later, is left out.
    addCustomers({{"Ahmet Yılmaz", "15.04.1975"}, {"Fatma Öz", "16.04.1975"}, {"Şule Kaya", "15.04.2001"}});
    openMenu();
    const QList<Seen> seen = answerRemindersWhileOpening();
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[0].name, QStringLiteral("Ahmet Yılmaz"));
    QCOMPARE(seen[0].phone, QStringLiteral("0212 555 Ah"));
    QCOMPARE(seen[0].birthday, QStringLiteral("15.04.1975"));
    QCOMPARE(seen[0].days, QStringLiteral("0 Gün sonra!"));
    QCOMPARE(seen[1].name, QStringLiteral("Şule Kaya"));
    // Recorded while each reminder was up; the window's being visible is checked only now, after
    // the scan.
    QVERIFY(!seen[0].mainWindowOnScreen && !seen[1].mainWindowOnScreen);
    QVERIFY(m_menu->isVisible());

    // "Kimin Doğum Günü?" runs the same scan again.
    QList<QString> again;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        if (QApplication::activeModalWidget() == m_hatirlat.get()) {
            again << labelText(m_hatirlat.get(), "Label2");
            m_hatirlat->accept();
        }
    });
    poll.start(10);
    // The click returns when the scan is over, with the reminders closed by poll in between, so
    // the names can be compared at once.
    m_menu->findChild<QToolButton*>(QStringLiteral("SpeedButton8"))->click();
    QCOMPARE(again, (QList<QString> {"Ahmet Yılmaz", "Şule Kaya"}));
}

// The last customer's birthday is either today or one day later, which gives the scan one reminder
// or none at the far end of the list.
void tst_Reminder::startUpScanDoesNotWaitForTheWholeList_data()
{
    QTest::addColumn<QString>("lastBirthday");
    QTest::addColumn<int>("reminders");
    QTest::newRow("the last customer reminded") << "15.04.2001" << 1;
    QTest::newRow("no one reminded") << "16.04.2001" << 0;
}

// The scan reads the birthdays and the customers it found, not the whole
// list: the window then opens on the last customer, with the last rows read
// first, and the rest of the list follows beside it.
void tst_Reminder::startUpScanDoesNotWaitForTheWholeList()
{
    QFETCH(QString, lastBirthday);
    QFETCH(int, reminders);
    QList<QPair<QString, QString>> customers;
    // 149 customers born on 01.01, none of them due, and the one appended below make 150, enough
    // for the list not to be read in one go.
    for (int customer = 1; customer < 150; ++customer)
        customers.append({QStringLiteral("Müşteri %1").arg(customer), QStringLiteral("01.01.1980")});
    customers.append({QStringLiteral("Şule Kaya"), lastBirthday});
    addCustomers(customers);
    openMenu();
    // The rest proves something only if the list is still incomplete before the window shows.
    QVERIFY(!m_menu->Table1()->listComplete());

    const QList<Seen> seen = answerRemindersWhileOpening();
    QCOMPARE(seen.size(), reminders);
    if (reminders > 0) {
        QCOMPARE(seen[0].name, QStringLiteral("Şule Kaya"));
        QCOMPARE(seen[0].phone, QStringLiteral("0212 555 Şu"));
        QCOMPARE(seen[0].birthday, lastBirthday);
    }
    const auto* name = m_menu->findChild<QLineEdit*>(VeriColumn::Isim);
    QCOMPARE(name->text(), QStringLiteral("Şule Kaya"));
    const QAbstractItemModel* grid = m_menu->findChild<QAbstractItemView*>(QStringLiteral("DBGrid1"))->model();
    if (reminders == 0) // no reminder let the event loop run: nothing more read yet
        QVERIFY(grid->rowCount() < 150);
    // Lets the event loop run until the remaining rows are in. Rows added ahead of the current one
    // must not move the card: it stays on record 150, the last.
    QTRY_VERIFY(m_menu->Table1()->listComplete());
    QCOMPARE(grid->rowCount(), 150);
    QCOMPARE(m_menu->Table1()->recNo(), 150);
    QCOMPARE(name->text(), QStringLiteral("Şule Kaya"));
}

void tst_Reminder::startUpScanErrorStillShowsTheWindow()
{
    // February has no 31st, so the scan fails on this row and no reminder comes up.
    addCustomers({{"Ahmet", "31.02.1975"}});
    openMenu();
    QVERIFY(answerRemindersWhileOpening().isEmpty());
    QVERIFY(m_menu->isVisible());
    QCOMPARE(Dialogs::asked().size(), 1);
    QCOMPARE(Dialogs::asked().first().text, QStringLiteral("'31.02.1975' is not a valid date."));
    // A scan that breaks off must still enable the table's controls again.
    QVERIFY(!m_menu->Table1()->controlsDisabled());
}

// Not by the card's control while it is hidden: once in the reminder, once
// when the card shows the customer.
void tst_Reminder::brokenPictureShownByReminderAndCardOnly()
{
    addCustomers({{"Ahmet", "15.04.1975"}});
    {
        // The inner scope ends this table before the windows open the same file.
        std::unique_ptr<data::Table> veri(Store::createTable1(nullptr, m_dir->path()));
        veri->open();
        veri->setBlob(VeriColumn::Resim, QByteArray("not a bitmap"));
        veri->post();
    }
    openMenu();
    QCOMPARE(answerRemindersWhileOpening().size(), 1);
    QApplication::setActiveWindow(m_menu.get()); // back from the reminder
    QVERIFY(QTest::qWaitForWindowActive(m_menu.get()));
    QTest::qWait(50); // the card's box comes on the next turn
    // One box from the reminder and one from the card; a third would mean that the hidden card had
    // tried to load the picture too.
    QCOMPARE(Dialogs::asked().size(), 2);
    for (const support::MessageRequest& box : Dialogs::asked())
        QCOMPARE(box.text, QStringLiteral("Bitmap image is not valid."));
}

void tst_Reminder::settingsAreSavedByKaydet()
{
    openMenu();
    m_ayarlar->show();
    QCOMPARE(m_ayarlar->windowTitle(), QStringLiteral("Ayarlar"));
    // The comparison is exact: the double space and the space at the end belong to the caption.
    QCOMPARE(labelText(m_ayarlar.get(), "Label1"), QStringLiteral("Doğum günü  hatırlatma ayarları. "));
    auto* save = m_ayarlar->findChild<QPushButton*>(QStringLiteral("Button1"));
    QApplication::setActiveWindow(m_ayarlar.get());
    // The dialog puts the focus on its button when it opens. Waiting for that keeps a late focus
    // change from taking the edit's focus during typing.
    QTRY_VERIFY(save->hasFocus());

    auto* days = m_ayarlar->findChild<QLineEdit*>(QStringLiteral("DBEdit1"));
    days->setFocus();
    days->selectAll();
    typeText(days, QStringLiteral("2,5"));
    // click() does not move the focus, so the edit is never left and the save itself must take
    // over the typed text. The comma is the decimal sign: "2,5" is stored as 2.5.
    save->click();

    QVERIFY(!m_ayarlar->isVisible());
    QCOMPARE(reopenedSettings()->asFloat(AyarColumn::Gun), 2.5);
}

// Closing without "Kaydet" keeps the 3 in the row of the table in memory, while the file still
// holds the 0 it was created with.
void tst_Reminder::settingsLeftPendingWhenClosedOtherwise()
{
    openSettingsAndTypeDays(QStringLiteral("3"));
    m_ayarlar->findChild<QCheckBox*>(QStringLiteral("DBCheckBox1"))->setFocus(); // leaving the edit writes it
    m_ayarlar->reject();

    QCOMPARE(m_menu->Table2()->asFloat(AyarColumn::Gun), 3.0); // later scans of this run use it
    QCOMPARE(reopenedSettings()->asFloat(AyarColumn::Gun), 0.0); // but it is not stored
}

// A mouse click on "Kaydet" takes the focus first: that rejection and the
// save's own are one fault, one box.
void tst_Reminder::nonNumberDaysKeepTheDialogOpen()
{
    // The edit lets these characters through one by one, as the message quotes them all, but
    // together they make no number.
    openSettingsAndTypeDays(QStringLiteral("5,+-eE7"));
    // Unlike click(), a mouse click moves the focus to the button first, so the bad text is met
    // twice: on leaving the edit and on saving.
    QTest::mouseClick(m_ayarlar->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    QTest::qWait(50); // the focus loss's box comes on the next turn

    QVERIFY(m_ayarlar->isVisible());
    QCOMPARE(Dialogs::asked().size(), 1);
    QCOMPARE(Dialogs::asked().last().text, QStringLiteral("'5,+-eE7', 'Gun' alanı için geçerli bir sayı değil."));
    QCOMPARE(reopenedSettings()->asFloat(AyarColumn::Gun), 0.0);
}

QTEST_MAIN(tst_Reminder)
#include "tst_Reminder.moc"
