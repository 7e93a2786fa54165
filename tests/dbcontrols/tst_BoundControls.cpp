/*
 * Drives edits, a memo and a check box with real key presses, clicks and focus changes, and
 * compares what they show with what the table holds. A change by the user puts the table into
 * Edit, leaving a control writes its text into the row, and post() stores the row. init() gives
 * each test a fresh two-row fixture and an active window, and cleanup() takes both down again.
 * Message boxes are answered by the test support, which keeps what was asked for the tests to
 * compare.
 */
#include "DBCheckBox.h"
#include "DBEdit.h"
#include "DBMemo.h"
#include "Dialogs.h"
#include "KeyInput.h"
#include "TableFixture.h"
#include "WindowsLeftOpen.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTabWidget>
#include <QVBoxLayout>

using dbcontrols::DBCheckBox;
using dbcontrols::DBEdit;
using dbcontrols::DBMemo;
using support::Dialogs;
using State = data::Table::State;

// A window with an edit per column, shown and active so that focus moves.
class tst_BoundControls : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void typingEntersEditing_data();
    void typingEntersEditing();
    void focusLossWritesWithoutPosting();
    void postWritesTheFocusedControl();
    void escapeRestoresStoredValue();
    void stringColumnStopsAtItsSize_data();
    void stringColumnStopsAtItsSize();
    void numberColumnTakesNumberCharactersOnly();
    void rejectedNumberKeepsFocusAndSelects();
    void amountDisplay_data();
    void amountDisplay();
    void calculatedAmountIsReadOnly();
    void checkBoxStates();
    void maskedBirthday_data();
    void maskedBirthday();
    void suspendedControlsDoNotFollow();
    void hiddenPageCatchesUpWhenShown();

private:
    DBEdit* edit(const QString& column) const;
    void focus(QWidget* widget);

    // Declared before the window, so that it is also destroyed after it: the controls are bound to
    // the fixture's table.
    std::unique_ptr<TableFixture> m_fixture;
    std::unique_ptr<QWidget> m_window;
    // The plain pointers from here on belong to m_window through its layout and are valid only
    // between init() and cleanup().
    QList<DBEdit*> m_edits;
    DBMemo* m_memo = nullptr;
    DBCheckBox* m_checkBox = nullptr;
    DBEdit* m_birthday = nullptr;
};

void tst_BoundControls::init()
{
    // Comes first, because a real message box would wait for a user and block the run.
    Dialogs::answerInstead(true);
    m_fixture = std::make_unique<TableFixture>(QStringList {QStringLiteral("Ahmet"), QStringLiteral("Ayşe")});
    data::Table* table = &m_fixture->table();
    m_window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(m_window.get());
    m_edits.clear();
    for (const QString& column : {CardColumn::Isim, CardColumn::Tutar, CardColumn::Sayi, CardColumn::Fark}) {
        auto* control = new DBEdit;
        // The column name doubles as the object name, by which edit() finds the control again.
        control->setObjectName(column);
        control->bind(table, column);
        layout->addWidget(control);
        m_edits << control;
    }
    m_birthday = new DBEdit;
    m_birthday->useShortDateMask();
    m_birthday->bind(table, CardColumn::Dogum);
    layout->addWidget(m_birthday);
    m_memo = new DBMemo;
    m_memo->bind(table, CardColumn::Not);
    layout->addWidget(m_memo);
    m_checkBox = new DBCheckBox;
    m_checkBox->bind(table, CardColumn::Aktif);
    layout->addWidget(m_checkBox);
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    // Keyboard focus moves only inside an active window. If this fails, Qt Test skips the test
    // function instead of running it without focus.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void tst_BoundControls::cleanup()
{
    // The window goes before the fixture, so no control outlives the table it is bound to. The
    // check for open windows comes last, when the test's own window is gone.
    m_window.reset();
    m_fixture.reset();
    Dialogs::answerInstead(false);
    support::verifyNoWindowLeftOpen();
}

// Finds only the four edits named in init(); the birthday, memo and check box have no object name
// and are reached through their members.
DBEdit* tst_BoundControls::edit(const QString& column) const
{
    return m_window->findChild<DBEdit*>(column);
}

// Waits until the widget has the focus. A control that was left and rejects its text may take the
// focus back after that, so callers check for this themselves.
void tst_BoundControls::focus(QWidget* widget)
{
    widget->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(widget->hasFocus());
}

void tst_BoundControls::typingEntersEditing_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::newRow("letter into the name") << CardColumn::Isim << int(Qt::Key_X);
    QTest::newRow("Backspace into the name") << CardColumn::Isim << int(Qt::Key_Backspace);
    QTest::newRow("digit into an amount") << CardColumn::Tutar << int(Qt::Key_5);
    QTest::newRow("letter into the memo") << "memo" << int(Qt::Key_X);
}

void tst_BoundControls::typingEntersEditing()
{
    QFETCH(QString, control);
    QFETCH(int, key);
    QWidget* widget = control == "memo" ? static_cast<QWidget*>(m_memo) : edit(control);
    focus(widget);
    QSignalSpy afterEdit(&m_fixture->table(), &data::Table::afterEdit);
    // End only moves the caret, so the table must still be in Browse. It also drops the selection
    // and leaves a character before the caret for Backspace to delete.
    QTest::keyClick(widget, Qt::Key_End);
    QCOMPARE(m_fixture->table().state(), State::Browse);
    QTest::keyClick(widget, Qt::Key(key));
    QCOMPARE(m_fixture->table().state(), State::Edit);
    // One signal only: the key press must not start the edit twice.
    QCOMPARE(afterEdit.count(), 1);
}

void tst_BoundControls::focusLossWritesWithoutPosting()
{
    focus(edit(CardColumn::Isim));
    edit(CardColumn::Isim)->selectAll();
    typeText(edit(CardColumn::Isim), QStringLiteral("Şükrü"));
    // The typed text lives in the control alone until the focus leaves it, so the table still
    // reads the old name.
    QCOMPARE(m_fixture->table().asString(CardColumn::Isim), QStringLiteral("Ahmet"));
    focus(edit(CardColumn::Sayi));
    QCOMPARE(m_fixture->table().asString(CardColumn::Isim), QStringLiteral("Şükrü"));
    QCOMPARE(m_fixture->table().state(), State::Edit);
}

// The memo is never left here, so the text can reach the row only because post() first has the
// focused control write it.
void tst_BoundControls::postWritesTheFocusedControl()
{
    focus(m_memo);
    typeText(m_memo, QStringLiteral("ığü"));
    m_fixture->table().post();
    QCOMPARE(m_fixture->table().asString(CardColumn::Not), QStringLiteral("ığü"));
    QVERIFY(m_memo->hasFocus());
}

// Escape gives up the text of this one control and not the edit of the row: the table stays in
// Edit, and leaving the control afterwards writes the old name, not the typed one.
void tst_BoundControls::escapeRestoresStoredValue()
{
    focus(edit(CardColumn::Isim));
    typeText(edit(CardColumn::Isim), QStringLiteral("xyz"));
    QTest::keyClick(edit(CardColumn::Isim), Qt::Key_Escape);
    QCOMPARE(edit(CardColumn::Isim)->text(), QStringLiteral("Ahmet"));
    QCOMPARE(m_fixture->table().state(), State::Edit);
    focus(edit(CardColumn::Sayi));
    QCOMPARE(m_fixture->table().asString(CardColumn::Isim), QStringLiteral("Ahmet"));
}

void tst_BoundControls::stringColumnStopsAtItsSize_data()
{
    QTest::addColumn<bool>("paste");
    QTest::newRow("typed") << false;
    QTest::newRow("pasted") << true;
}

void tst_BoundControls::stringColumnStopsAtItsSize()
{
    QFETCH(bool, paste);
    DBEdit* name = edit(CardColumn::Isim);
    focus(name);
    name->selectAll();
    // 19 characters for a column of 10: both ways of entering it must leave "Çağlayanoğ". The
    // limit counts characters, not UTF-8 bytes, or the Turkish letters would shorten it further.
    const QString longText = QStringLiteral("Çağlayanoğlu Gülşen");
    if (paste) {
        QGuiApplication::clipboard()->setText(longText);
        QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    } else {
        typeText(name, longText);
    }
    QCOMPARE(name->text(), longText.left(10));
    QCOMPARE(m_fixture->table().state(), State::Edit);
    m_fixture->table().post();
    QCOMPARE(m_fixture->table().asString(CardColumn::Isim), longText.left(10));
}

void tst_BoundControls::numberColumnTakesNumberCharactersOnly()
{
    DBEdit* number = edit(CardColumn::Sayi);
    focus(number);
    number->selectAll();
    QTest::keyClick(number, Qt::Key_Delete);
    // The filter looks at each character alone: a, ;, the space and ş are dropped, while digits,
    // point, comma, signs and both cases of E stay. The result need not be a number; that is
    // checked when the control is left.
    typeText(number, QStringLiteral("1a.2;,5 E+-eş"));
    QCOMPARE(number->text(), QStringLiteral("1.2,5E+-e"));
}

void tst_BoundControls::rejectedNumberKeepsFocusAndSelects()
{
    DBEdit* amount = edit(CardColumn::Tutar);
    focus(amount);
    amount->selectAll();
    // Each of these characters is allowed, yet together they are no number, so the text gets past
    // the key filter and fails on leaving.
    typeText(amount, QStringLiteral("1-2"));
    focus(edit(CardColumn::Isim));
    // focus() has just seen the name edit take the focus; the amount gets it back only afterwards,
    // hence the wait.
    QTRY_VERIFY(amount->hasFocus());
    QCOMPARE(amount->selectedText(), QStringLiteral("1-2"));
    QCOMPARE(Dialogs::asked().size(), 1);
    QCOMPARE(Dialogs::asked().first().icon, QMessageBox::Critical);
    QCOMPARE(Dialogs::asked().first().text, QStringLiteral("'1-2', 'Tutar' alanı için geçerli bir sayı değil."));
    // The rejected text never reached the row.
    QCOMPARE(m_fixture->table().asFloat(CardColumn::Tutar), 1234.5);
    // The same rejection stops a post, and the row stays in editing.
    QVERIFY_THROWS_EXCEPTION(data::DatabaseError, m_fixture->table().post());
    QCOMPARE(m_fixture->table().state(), State::Edit);
}

void tst_BoundControls::amountDisplay_data()
{
    QTest::addColumn<QString>("typed"); // into Tutar, then leave it
    QTest::addColumn<QString>("unfocused");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("difference"); // Fark = Tutar - 2000
    QTest::newRow("grouped") << "1234,5" << QStringLiteral("₺1.234,50") << "1234,50" << QStringLiteral("-₺765,50");
    // An empty amount counts as 0 in the calculation: 0 - 2000 gives -2000, while the control
    // itself stays blank and shows no zero.
    QTest::newRow("empty") << ""
                           << ""
                           << "" << QStringLiteral("-₺2.000,00");
    QTest::newRow("above") << "2012,5" << QStringLiteral("₺2.012,50") << "2012,50" << QStringLiteral("₺12,50");
    // With a comma behind it the point only groups, so 1250 - 2000 gives -750. In the next row the
    // point stands alone and is the decimal separator: 12.5 - 2000 gives -1987.5.
    QTest::newRow("point grouping thousands")
        << "1.250,00" << QStringLiteral("₺1.250,00") << "1250,00" << QStringLiteral("-₺750,00");
    QTest::newRow("point as the separator")
        << "12.50" << QStringLiteral("₺12,50") << "12,50" << QStringLiteral("-₺1.987,50");
}

void tst_BoundControls::amountDisplay()
{
    QFETCH(QString, typed);
    QFETCH(QString, unfocused);
    QFETCH(QString, focused);
    QFETCH(QString, difference);
    DBEdit* amount = edit(CardColumn::Tutar);
    focus(amount);
    amount->selectAll();
    QTest::keyClick(amount, Qt::Key_Delete);
    typeText(amount, typed);
    focus(edit(CardColumn::Isim));
    QCOMPARE(amount->text(), unfocused);
    // Fark follows as soon as the amount is left, without a post.
    QCOMPARE(edit(CardColumn::Fark)->text(), difference);
    // Back in the control, the currency sign and the grouping are gone but the two decimals stay,
    // so "1234,5" comes back as "1234,50".
    focus(amount);
    QCOMPARE(amount->text(), focused);
}

void tst_BoundControls::calculatedAmountIsReadOnly()
{
    DBEdit* difference = edit(CardColumn::Fark);
    QVERIFY(difference->isReadOnly());
    QCOMPARE(difference->text(), QStringLiteral("-₺765,50"));
    focus(difference);
    // A key on a read-only control must neither change its text nor put the table into Edit.
    QTest::keyClick(difference, Qt::Key_1);
    QCOMPARE(difference->text(), QStringLiteral("-₺765,50"));
    QCOMPARE(m_fixture->table().state(), State::Browse);
}

// The partial state only stands for an empty value. The first click leaves it for Checked, and
// further clicks switch between Checked and Unchecked without coming back to it. Three clicks
// therefore end on Checked, which is what the post stores.
void tst_BoundControls::checkBoxStates()
{
    QCOMPARE(m_checkBox->checkState(), Qt::PartiallyChecked); // empty value
    m_checkBox->click();
    QCOMPARE(m_checkBox->checkState(), Qt::Checked);
    QCOMPARE(m_fixture->table().state(), State::Edit);
    m_checkBox->click();
    QCOMPARE(m_checkBox->checkState(), Qt::Unchecked);
    m_checkBox->click();
    QCOMPARE(m_checkBox->checkState(), Qt::Checked);
    m_fixture->table().post();
    QCOMPARE(m_fixture->table().isNull(CardColumn::Aktif), false);
    QCOMPARE(m_fixture->table().asBoolean(CardColumn::Aktif), true);
}

void tst_BoundControls::maskedBirthday_data()
{
    QTest::addColumn<QString>("typed"); // over the whole mask, from its start
    QTest::addColumn<QString>("stored"); // empty: rejected
    // Only the digits are typed; the mask supplies the points. One digit fewer leaves the last
    // place of the year blank, and the date is refused.
    QTest::newRow("whole date") << "05041975"
                                << "05.04.1975";
    QTest::newRow("year digit blank") << "0504197"
                                      << "";
}

void tst_BoundControls::maskedBirthday()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QCOMPARE(m_birthday->displayText(), QStringLiteral("15.04.1975"));
    focus(m_birthday);
    m_birthday->selectAll();
    QTest::keyClick(m_birthday, Qt::Key_Delete);
    // Typing in a masked edit fills the places from the caret on, so it has to stand at the first
    // one.
    m_birthday->home(false);
    typeText(m_birthday, typed);
    focus(edit(CardColumn::Isim));
    if (stored.isEmpty()) {
        QTRY_VERIFY(m_birthday->hasFocus());
        QCOMPARE(Dialogs::asked().size(), 1);
        QCOMPARE(Dialogs::asked().first().text,
                 QStringLiteral("Invalid input value.  Use escape key to abandon changes."));
        // Escape brings the stored date back, as the message promises, and the row has kept it all
        // along.
        QTest::keyClick(m_birthday, Qt::Key_Escape);
        QCOMPARE(m_birthday->displayText(), QStringLiteral("15.04.1975"));
        QCOMPARE(m_fixture->table().asString(CardColumn::Dogum), QStringLiteral("15.04.1975"));
    } else {
        QVERIFY(Dialogs::asked().isEmpty());
        QCOMPARE(m_fixture->table().asString(CardColumn::Dogum), stored);
    }
}

void tst_BoundControls::suspendedControlsDoNotFollow()
{
    data::Table& table = m_fixture->table();
    table.disableControls();
    // The table is on the second row now, while the edit still shows the first. enableControls()
    // alone must bring it up to date, with no further move.
    table.next();
    QCOMPARE(edit(CardColumn::Isim)->text(), QStringLiteral("Ahmet"));
    table.enableControls();
    QCOMPARE(edit(CardColumn::Isim)->text(), QStringLiteral("Ayşe"));
}

// Another page of a window on screen follows the moves only once it is
// shown, and then shows the current row and writes what is typed into it.
void tst_BoundControls::hiddenPageCatchesUpWhenShown()
{
    data::Table& table = m_fixture->table();
    // A local window with controls of its own on the same table; it is destroyed at the end of the
    // test, before cleanup() resets the fixture.
    QTabWidget tabs;
    auto* hiddenPage = new QWidget;
    auto* layout = new QVBoxLayout(hiddenPage);
    auto* name = new DBEdit;
    name->bind(&table, CardColumn::Isim);
    auto* memo = new DBMemo;
    memo->bind(&table, CardColumn::Not);
    layout->addWidget(name);
    layout->addWidget(memo);
    tabs.addTab(new QWidget, QStringLiteral("shown"));
    tabs.addTab(hiddenPage, QStringLiteral("hidden"));
    tabs.show();
    // Being on screen is enough for this part; the window need not be active until keys are typed.
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));

    QSignalSpy memoChanges(memo, &QPlainTextEdit::textChanged);
    table.next();
    table.edit();
    table.setAsString(CardColumn::Not, QStringLiteral("Ayşe'nin notu"));
    // Moving off the edited row keeps its new memo text, as the value read after coming back
    // shows. next() then makes Ayşe's row current again.
    table.prior();
    table.next();
    // Neither the moves nor the new value touched the hidden memo.
    QCOMPARE(memoChanges.count(), 0);

    tabs.setCurrentWidget(hiddenPage);
    QCOMPARE(name->text(), QStringLiteral("Ayşe"));
    QCOMPARE(memo->toPlainText(), QStringLiteral("Ayşe'nin notu"));

    // Until now the window from init() may be the active one, and focus() would fail in this one.
    QApplication::setActiveWindow(&tabs);
    QVERIFY(QTest::qWaitForWindowActive(&tabs));
    focus(memo);
    // Puts the caret behind the existing text, so that the typing adds to it.
    QTest::keyClick(memo, Qt::Key_End);
    typeText(memo, QStringLiteral(" çok"));
    focus(name);
    QCOMPARE(table.asString(CardColumn::Not), QStringLiteral("Ayşe'nin notu çok"));
}

// Widgets need a QApplication, which this macro creates; the guiless variant would not do.
QTEST_MAIN(tst_BoundControls)
#include "tst_BoundControls.moc"
