/*
 * Drives a real main window with clicks and keystrokes over tables in a temporary folder, and
 * checks the table's state, the widgets and the message boxes that were asked for. init() makes
 * the folder and its empty tables; openWindow() then fills them through a first, unshown window
 * and shows a second one, on which the test works. Boxes are answered from a queue, so an answer
 * has to be queued before the action that asks. Tests about what was stored destroy the window and
 * read the same folder through a new one. cleanup() takes the window down before the folder.
 */
#include "DatePicker.h"
#include "Dialogs.h"
#include "KeyInput.h"
#include "Menu.h"
#include "Store.h"
#include "WindowsLeftOpen.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

using customer::TMenu1;
using support::Dialogs;
using State = data::Table::State;

// QTest runs init() and cleanup() around each data row as well as around each plain test, so two
// rows do not share a folder or a window.
class tst_Menu : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void toolbarFollowsEditingState();
    void typingOneLetterEntersEditing();
    void deleteAsks_data();
    void deleteAsks();
    void deleteOnEmptyTableExplains();
    void closeWhileEditingAsks_data();
    void closeWhileEditingAsks();
    void closeUntouchedNewRowAsksNothing();
    void cancelDropsOpenCellEdit();
    void rejectedValueShowsOneBox_data();
    void rejectedValueShowsOneBox();
    void amountsShowInCurrencyFormat();
    void calendarStoresPickedDate();
    void typingAfterEachNewCustomerNamesIt();
    void calendarReadsBirthdayText_data();
    void calendarReadsBirthdayText();
    void statusBarFollowsGridClicksOnly();
    void layoutAsDesigned();

private:
    void openWindow(const QStringList& names);
    QToolButton* button(const char* name) const;
    QLineEdit* edit(const QString& column) const;
    void showCardTab(int tab);
    void clickName(int row);
    // Goes through m_menu, so it must not be called after m_menu.reset(); the tests that destroy
    // the window read the table of the reopened one instead.
    data::Table& table1() const { return *m_menu->Table1(); }

    // Declared before m_menu and therefore destroyed after it: the folder outlives the window
    // whose tables lie in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TMenu1> m_menu;
};

void tst_Menu::init()
{
    // From here on message boxes are recorded and answered from the queue, so that no modal box
    // holds up the test.
    Dialogs::answerInstead(true);
    m_dir = std::make_unique<QTemporaryDir>();
    customer::Store::createTables(m_dir->path());
}

void tst_Menu::cleanup()
{
    // The window goes before the folder that holds its open tables. The check for windows left
    // open comes last, when the test's own window is gone and cannot be counted.
    m_menu.reset();
    m_dir.reset();
    Dialogs::answerInstead(false);
    support::verifyNoWindowLeftOpen();
}

void tst_Menu::openWindow(const QStringList& names)
{
    {
        // The filling window is never shown, and the block ends its life before the second one
        // opens on the same folder. The rows are thus posted and the first table closed by the
        // time the window under test reads them.
        TMenu1 filler(m_dir->path());
        for (const QString& name : names) {
            filler.Table1()->append();
            filler.Table1()->setAsString(QStringLiteral("Isim"), name);
            filler.Table1()->post();
        }
    }
    m_menu = std::make_unique<TMenu1>(m_dir->path());
    // A fixed day keeps the birthday scan independent of the date on which the test runs. It is
    // set before show(), since the scan follows the first showing.
    m_menu->setClock([] { return QDate(2026, 3, 1); });
    // The spy has to exist before show(). The scan may end while the test is still waiting for the
    // window to become active, and wait() counts just the signals that come after its own call;
    // that is why the check below looks at the spy's list first.
    QSignalSpy scanned(m_menu.get(), &TMenu1::birthdaysScanned);
    m_menu->show();
    QApplication::setActiveWindow(m_menu.get());
    // Widgets of an inactive window do not report hasFocus(), so the tests that type or move the
    // focus depend on this wait.
    QVERIFY(QTest::qWaitForWindowActive(m_menu.get()));
    QVERIFY(!scanned.isEmpty() || scanned.wait());
    table1().first(); // the birthday scan after the first showing ends on the last row
}

QToolButton* tst_Menu::button(const char* name) const
{
    return m_menu->findChild<QToolButton*>(QLatin1String(name));
}

QLineEdit* tst_Menu::edit(const QString& column) const
{
    // The edits carry their column's name as object name, so one string such as "Isim" finds both
    // the widget and the table's field.
    return m_menu->findChild<QLineEdit*>(column);
}

void tst_Menu::showCardTab(int tab)
{
    // Tabs count from 0. The tests use tab 0 for the DogumGunu edit and tab 3 for the amounts; an
    // edit on a hidden tab cannot take the focus.
    m_menu->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(tab);
}

void tst_Menu::clickName(int row)
{
    auto* grid = m_menu->findChild<QTableView*>(QStringLiteral("DBGrid1"));
    // visualRect() gives viewport coordinates, so the click must go to the viewport and not to the
    // grid. The row counts the rows the grid shows at the moment: under a filter, row 1 is the
    // second match, not the second record.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 0)).center());
}

void tst_Menu::toolbarFollowsEditingState()
{
    openWindow({"Ahmet"});
    // This and the next lambda are not each other's negation. Both ask the same four buttons to
    // agree, so a toolbar that has switched halfway satisfies neither.
    const auto browsing = [this] {
        return button("SpeedButton1")->isEnabled() && button("SpeedButton2")->isEnabled()
               && !button("SpeedButton3")->isVisible() && !button("SpeedButton4")->isVisible();
    };
    const auto editing = [this] {
        return !button("SpeedButton1")->isEnabled() && !button("SpeedButton2")->isEnabled()
               && button("SpeedButton3")->isVisible() && button("SpeedButton4")->isVisible();
    };
    QVERIFY(browsing());
    for (const char* alwaysOn : {"SpeedButton5", "SpeedButton6", "SpeedButton8"})
        QVERIFY(button(alwaysOn)->isEnabled());
    QCOMPARE(button("SpeedButton1")->size(), QSize(97, 39));
    QCOMPARE(button("SpeedButton8")->text(), QStringLiteral("Kimin Doğum Günü?"));

    // Adding and cancelling must leave the one record there was; adding, typing and saving must
    // make it two, with the new one current.
    button("SpeedButton1")->click(); // "Yeni Ekle"
    QTRY_VERIFY(editing()); // the toolbar lays out shown buttons on its next turn
    QCOMPARE(table1().state(), State::Insert);
    button("SpeedButton4")->click(); // "Vazgeç"
    QTRY_VERIFY(browsing());
    QCOMPARE(table1().recordCount(), 1);

    button("SpeedButton1")->click();
    edit("Isim")->setFocus();
    typeText(edit("Isim"), QStringLiteral("Gülşen"));
    button("SpeedButton3")->click(); // "Kaydet"
    QTRY_VERIFY(browsing());
    QCOMPARE(table1().recordCount(), 2);
    QCOMPARE(table1().asString("Isim"), QStringLiteral("Gülşen"));
}

void tst_Menu::typingOneLetterEntersEditing()
{
    openWindow({"Ahmet"});
    edit("Isim")->setFocus();
    QTRY_VERIFY(edit("Isim")->hasFocus());
    typeText(edit("Isim"), QStringLiteral("ş"));
    // The table is in Edit as soon as the letter is typed and is checked without waiting. The
    // buttons are laid out later, hence the waiting check after it.
    QCOMPARE(table1().state(), State::Edit);
    QTRY_VERIFY(button("SpeedButton3")->isVisible());
    QVERIFY(!button("SpeedButton1")->isEnabled());
}

void tst_Menu::deleteAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("currentAfter");
    // After "No" both records stay and Ahmet is current. After "Yes" Ahmet, the first row, is gone
    // with the letter typed into it, one record is left and Ayşe moves up as the current one.
    QTest::newRow("No") << int(QMessageBox::No) << false << "Ahmet";
    QTest::newRow("Yes while editing") << int(QMessageBox::Yes) << true << "Ayşe";
}

void tst_Menu::deleteAsks()
{
    QFETCH(int, answer);
    QFETCH(bool, editing);
    QFETCH(QString, currentAfter);
    openWindow({"Ahmet", "Ayşe"});
    if (editing) {
        edit("Isim")->setFocus();
        typeText(edit("Isim"), QStringLiteral("x"));
    }
    // Queued ahead, because the question is asked and answered within click().
    Dialogs::queueAnswer(QMessageBox::StandardButton(answer));
    button("SpeedButton5")->click(); // "Sil"
    // One box in both rows: with an edit pending, deleting must not bring a second question about
    // saving it.
    QCOMPARE(Dialogs::asked().size(), 1);
    const support::MessageRequest& question = Dialogs::asked().first();
    QCOMPARE(question.text, QStringLiteral("Bu Kayıt Silinecek Eminmisiniz?"));
    QCOMPARE(question.caption, QStringLiteral("Mesaj"));
    QCOMPARE(question.icon, QMessageBox::NoIcon);
    QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(question.defaultButton, QMessageBox::Yes);
    QCOMPARE(table1().asString("Isim"), currentAfter);
    QCOMPARE(table1().recordCount(), answer == QMessageBox::Yes ? 1 : 2);
    // Both rows expect the button hidden: in the first nothing was edited, in the second the
    // edited record no longer exists. The expression also covers a row that answers "No" while
    // editing, where the edit has to go on.
    QTRY_COMPARE(button("SpeedButton3")->isVisible(), editing && answer != QMessageBox::Yes);
}

void tst_Menu::deleteOnEmptyTableExplains()
{
    openWindow({});
    Dialogs::queueAnswer(QMessageBox::Yes);
    button("SpeedButton5")->click();
    // Even an empty table is asked about first; the explanation follows the "Yes" as the second
    // box. One queued answer is enough for the two, since the second offers nothing but Ok.
    QCOMPARE(Dialogs::asked().size(), 2);
    const support::MessageRequest& message = Dialogs::asked().at(1);
    // Compared character by character, with \r and not \n between the lines.
    QCOMPARE(message.text,
             QStringLiteral("Silinecek Kayıt Buluamadı!\rOlmayan Kayıt nasıl silinir söylermisiniz!\rEhüehüehü  :->"));
    QCOMPARE(message.caption, QCoreApplication::applicationName());
    QCOMPARE(message.icon, QMessageBox::NoIcon);
    QCOMPARE(message.buttons, QMessageBox::Ok);
}

void tst_Menu::closeWhileEditingAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("Evet") << int(QMessageBox::Yes) << true << "Ahmetş";
    QTest::newRow("Hayır") << int(QMessageBox::No) << true << "Ahmet";
    // "Cancel" keeps the window open and the row in editing. The test then destroys the window
    // with the edit still pending, which must store nothing, so "Ahmet" is what the disk holds.
    QTest::newRow("İptal") << int(QMessageBox::Cancel) << false << "Ahmet";
}

void tst_Menu::closeWhileEditingAsks()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(QString, stored);
    openWindow({"Ahmet"});
    edit("Isim")->setFocus();
    // Puts the cursor behind the text with nothing selected. With the text selected on focus, the
    // letter would replace the name instead of turning "Ahmet" into "Ahmetş".
    edit("Isim")->end(false);
    typeText(edit("Isim"), QStringLiteral("ş"));
    Dialogs::queueAnswer(QMessageBox::StandardButton(answer));
    m_menu->close();
    QCOMPARE(Dialogs::asked().size(), 1);
    const support::MessageRequest& question = Dialogs::asked().first();
    QCOMPARE(question.text, QStringLiteral("Değişiklikler kaydedilsin mi?"));
    QCOMPARE(question.defaultButton, QMessageBox::Yes);
    QCOMPARE(question.buttonTexts.value(QMessageBox::Yes), QStringLiteral("Evet"));
    QCOMPARE(question.buttonTexts.value(QMessageBox::No), QStringLiteral("Hayır"));
    QCOMPARE(question.buttonTexts.value(QMessageBox::Cancel), QStringLiteral("İptal"));
    QCOMPARE(m_menu->isVisible(), !closed);
    // Covers "No" as well as "Yes": a window that closes must have ended the edit, by dropping or
    // by posting it.
    QCOMPARE(table1().isEditing(), !closed);
    // The first window is destroyed before the second opens, so the value read below comes from
    // the files and not from a table still held in memory.
    m_menu.reset();
    TMenu1 reopened(m_dir->path()); // what reached the disk
    QCOMPARE(reopened.Table1()->asString("Isim"), stored);
}

void tst_Menu::closeUntouchedNewRowAsksNothing()
{
    openWindow({"Ahmet"});
    button("SpeedButton1")->click(); // "Yeni Ekle"
    // The added row has had nothing typed into it, so closing drops it without a question and the
    // reopened table counts the one record it had before.
    m_menu->close();
    QVERIFY(Dialogs::asked().isEmpty());
    QVERIFY(!m_menu->isVisible());
    m_menu.reset();
    TMenu1 reopened(m_dir->path());
    QCOMPARE(reopened.Table1()->recordCount(), 1);
}

// A name clicked, F2, a letter typed, "Vazgeç": the cell shows the stored
// name again, and moving on stores nothing.
void tst_Menu::cancelDropsOpenCellEdit()
{
    openWindow({"Ahmet", "Ayşe"});
    clickName(1);
    auto* grid = m_menu->findChild<QTableView*>(QStringLiteral("DBGrid1"));
    QTest::keyClick(grid, Qt::Key_F2);
    auto* editor = grid->findChild<QLineEdit*>();
    QVERIFY(editor);
    // Moves the cursor to the end and drops the selection, so that "V" is added to the name. The
    // text then differs from the stored one and the table enters Edit.
    QTest::keyClick(editor, Qt::Key_End);
    typeText(editor, QStringLiteral("V"));
    QCOMPARE(table1().state(), State::Edit);
    button("SpeedButton4")->click(); // "Vazgeç"
    QCOMPARE(table1().state(), State::Browse);
    QVERIFY(!grid->indexWidget(grid->currentIndex())); // the cell editor is closed
    QCOMPARE(grid->model()->index(1, 0).data().toString(), QStringLiteral("Ayşe"));
    // Leaving the row would be the moment for a leftover cell text to reach the table; Browse
    // here, and the stored name read below, show that none did.
    clickName(0);
    QCOMPARE(table1().state(), State::Browse);
    m_menu.reset();
    TMenu1 reopened(m_dir->path());
    reopened.Table1()->last();
    QCOMPARE(reopened.Table1()->asString("Isim"), QStringLiteral("Ayşe"));
}

void tst_Menu::rejectedValueShowsOneBox_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("amount, quoted as typed") << 3 << "Ucret"
                                             << "1.25,00"
                                             << "'1.25,00', 'Ucret' alanı için geçerli bir sayı değil.";
    // Seven digits for a date of eight: the text is incomplete, and the message is the edit's own,
    // without the text quoted in it.
    QTest::newRow("birthday without its last digit") << 0 << "DogumGunu"
                                                     << "0504197"
                                                     << "Invalid input value.  Use escape key to abandon changes.";
}

// The rejected value's focus loss and the move that caused it are one fault.
void tst_Menu::rejectedValueShowsOneBox()
{
    QFETCH(int, tab);
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    openWindow({"Ahmet", "Ayşe"});
    showCardTab(tab);
    edit(column)->setFocus();
    QTRY_VERIFY(edit(column)->hasFocus());
    edit(column)->selectAll();
    // The old text is deleted and the cursor sent home before typing, so that the digits of a date
    // fill the edit from its first position on.
    QTest::keyClick(edit(column), Qt::Key_Delete);
    edit(column)->home(false);
    typeText(edit(column), typed);
    // One click does two things: it takes the focus from the edit and asks the table to move to
    // Ayşe. Both run into the rejected value, yet one box may come, the focus must be back in the
    // edit and the row still be Ahmet's.
    clickName(1);
    QTest::qWait(50); // the box of the focus loss comes on the next turn
    QCOMPARE(Dialogs::asked().size(), 1);
    QCOMPARE(Dialogs::asked().first().text, message);
    QVERIFY(edit(column)->hasFocus());
    QCOMPARE(table1().asString("Isim"), QStringLiteral("Ahmet"));
}

void tst_Menu::amountsShowInCurrencyFormat()
{
    openWindow({"Ahmet", "Ayşe"});
    showCardTab(3); // the amounts' page follows the row only while it is shown
    QCOMPARE(edit("Ucret")->text(), QString());
    QCOMPARE(edit("Alinan")->text(), QString());
    // Empty amounts show as empty text, while the read-only Kalan shows a formatted zero.
    QCOMPARE(edit("Kalan")->text(), QStringLiteral("₺0,00"));
    QVERIFY(edit("Kalan")->isReadOnly());

    edit("Ucret")->setFocus();
    typeText(edit("Ucret"), QStringLiteral("100"));
    edit("Alinan")->setFocus();
    typeText(edit("Alinan"), QStringLiteral("112,5"));
    // An amount takes its currency form when it loses the focus, so Ucret is checked after Alinan
    // has it, and Alinan after Isim has it. Kalan is then 100 - 112.5 = -12.5, with the minus sign
    // in front of the currency sign.
    QCOMPARE(edit("Ucret")->text(), QStringLiteral("₺100,00"));
    edit("Isim")->setFocus();
    QCOMPARE(edit("Alinan")->text(), QStringLiteral("₺112,50"));
    QCOMPARE(edit("Kalan")->text(), QStringLiteral("-₺12,50"));
    edit("Alinan")->setFocus();
    // With the focus back, the text is plain again for typing: no currency sign, but still two
    // decimals.
    QCOMPARE(edit("Alinan")->text(), QStringLiteral("112,50"));
}

void tst_Menu::calendarStoresPickedDate()
{
    openWindow({"Ahmet"});
    auto* picker = m_menu->findChild<customer::DatePicker*>(QStringLiteral("DateTimePicker1"));
    QCOMPARE(picker->date(), QDate(2005, 4, 28));
    picker->click(); // an empty birthday opens the calendar where it was
    QVERIFY(Dialogs::asked().isEmpty());
    QCOMPARE(picker->calendar()->selectedDate(), QDate(2005, 4, 28));

    const QDate picked(1975, 4, 5);
    picker->calendar()->setSelectedDate(picked);
    // setSelectedDate() does not emit clicked(), which a user's click would; the test sends the
    // signal itself.
    emit picker->calendar()->clicked(picked);
    // A picked date starts an edit and does not post it. The table's text and the edit's text must
    // agree already.
    QCOMPARE(table1().state(), State::Edit);
    QCOMPARE(table1().asString("DogumGunu"), QStringLiteral("05.04.1975"));
    QCOMPARE(edit("DogumGunu")->displayText(), QStringLiteral("05.04.1975"));

    picker->click(); // now the text converts
    QVERIFY(Dialogs::asked().isEmpty());
    QCOMPARE(picker->date(), picked);
    // The calendar's popup is hidden here so that it is not open when cleanup() looks for leftover
    // windows.
    picker->calendar()->parentWidget()->hide();
}

// Yeni Ekle, type, Kaydet, again and again, the keyboard never leaving the
// window: each new customer gets the name typed after its "Yeni Ekle".
void tst_Menu::typingAfterEachNewCustomerNamesIt()
{
    openWindow({});
    const QStringList names {QStringLiteral("Şule"), QStringLiteral("İsmail"), QStringLiteral("Ayşe"),
                             QStringLiteral("Gülten")};
    for (const QString& name : names) {
        // A mouse click sends press and release, so the button may take the focus as it would from
        // a user; click() would not move it and would pass over what this test is about.
        QTest::mouseClick(button("SpeedButton1"), Qt::LeftButton); // "Yeni Ekle"
        for (const QChar letter : name) { // each key to where the keyboard's focus is now
            QVERIFY(QApplication::focusWidget());
            typeText(QApplication::focusWidget(), letter);
        }
        QTRY_VERIFY(button("SpeedButton3")->isVisible());
        QTest::mouseClick(button("SpeedButton3"), Qt::LeftButton); // "Kaydet"
        QCOMPARE(table1().state(), State::Browse);
    }
    m_menu.reset();
    TMenu1 reopened(m_dir->path());
    QStringList saved;
    for (reopened.Table1()->first(); !reopened.Table1()->eof(); reopened.Table1()->next())
        saved.append(reopened.Table1()->asString("Isim"));
    // Sorted on both sides, since the order in which the table yields the names does not matter
    // here. A name typed into the wrong row would show as a missing or a changed entry.
    saved.sort();
    QStringList expected = names;
    expected.sort();
    QCOMPARE(saved, expected);
}

void tst_Menu::calendarReadsBirthdayText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: none
    QTest::addColumn<QDate>("calendar");
    QTest::newRow("blank") << ""
                           << "" << QDate(2005, 4, 28);
    QTest::newRow("a date") << "05041975"
                            << "" << QDate(1975, 4, 5);
    // The edit fills the missing year with four blanks, and the message quotes the text with them.
    // Here, and for 31 February below, the calendar still opens, on the date it had before.
    QTest::newRow("year left blank") << "0504"
                                     << "'05.04.    ' is not a valid date." << QDate(2005, 4, 28);
    QTest::newRow("no such day") << "31021975"
                                 << "'31.02.1975' is not a valid date." << QDate(2005, 4, 28);
}

void tst_Menu::calendarReadsBirthdayText()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QDate, calendar);
    openWindow({"Ahmet"});
    button("SpeedButton1")->click(); // "Yeni Ekle"
    edit("DogumGunu")->setFocus();
    QTRY_VERIFY(edit("DogumGunu")->hasFocus());
    // The first digit has to land in the first position: "0504" must become day 05 and month 04.
    edit("DogumGunu")->home(false);
    typeText(edit("DogumGunu"), typed);
    auto* picker = m_menu->findChild<customer::DatePicker*>(QStringLiteral("DateTimePicker1"));
    picker->click();
    QCOMPARE(Dialogs::asked().size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QCOMPARE(Dialogs::asked().first().text, message);
    QCOMPARE(picker->calendar()->selectedDate(), calendar);
    picker->calendar()->parentWidget()->hide();
}

void tst_Menu::statusBarFollowsGridClicksOnly()
{
    openWindow({"Ahmet", "Ayşe", "Ayla", "Aynur", "Bora", "Cem", "Deniz", "Ece", "Fatma", "Gül", "Hakan", "İpek"});
    auto* records = m_menu->findChild<QLabel*>(QStringLiteral("StatusPanel1"));
    auto* count = m_menu->findChild<QLabel*>(QStringLiteral("StatusPanel2"));
    QCOMPARE(count->text(), QString());
    // The pattern ignores case and matches Ayşe, Ayla and Aynur. Filtering alone leaves the count
    // panel blank; the click on row 1 then gives "2", the position counted from 1, and "3", the
    // number of matches.
    table1().setFilter(QStringLiteral("[Isim]='ay*'"));
    table1().setFiltered(true);
    QCOMPARE(count->text(), QString());
    clickName(1);
    QCOMPARE(records->text(), QStringLiteral("2"));
    QCOMPARE(count->text(), QStringLiteral("3"));
    button("SpeedButton1")->click(); // adding leaves the panels as they were
    QCOMPARE(records->text(), QStringLiteral("2"));
}

void tst_Menu::layoutAsDesigned()
{
    openWindow({QStringLiteral("Ayşe Çelik")});
    // Outer size and centring count the frame.
    QTRY_COMPARE(m_menu->frameGeometry().size(), QSize(670, 474));
    // Half pixels are rounded when centres are computed, so up to two pixels, horizontal and
    // vertical offsets added, are allowed.
    const QPoint offCentre = m_menu->frameGeometry().center() - m_menu->screen()->availableGeometry().center();
    QVERIFY2(offCentre.manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1, %2").arg(offCentre.x()).arg(offCentre.y())));
    QCOMPARE(m_menu->findChild<QToolBar*>(QStringLiteral("ToolBar1"))->height(), 46);
    for (const char* name : {"SpeedButton3", "SpeedButton4"})
        QVERIFY(QFontInfo(button(name)->font()).bold());

    // The search box covers the grid's title row and leaves the first name free.
    auto* grid = m_menu->findChild<QTableView*>(QStringLiteral("DBGrid1"));
    // Header, first cell and search box have different parents. The first two are mapped to the
    // window here; the search box's geometry() is relative to its own parent and compares with
    // them as long as that parent starts at the window's corner.
    const QRect titleRow(grid->horizontalHeader()->mapTo(m_menu.get(), QPoint(0, 0)), grid->horizontalHeader()->size());
    const QRect firstName =
        grid->visualRect(grid->model()->index(0, 0)).translated(grid->viewport()->mapTo(m_menu.get(), QPoint(0, 0)));
    const QRect searchBox = m_menu->findChild<QLineEdit*>(QStringLiteral("Edit1"))->geometry();
    QCOMPARE(searchBox.topLeft(), QPoint(13, 47));
    QVERIFY(titleRow.contains(searchBox));
    QVERIFY(!searchBox.intersects(firstName));
}

QTEST_MAIN(tst_Menu)
#include "tst_Menu.moc"
