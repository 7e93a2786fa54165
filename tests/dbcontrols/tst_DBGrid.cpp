/*
 * Sends key presses and mouse clicks to a grid bound to a table, then checks the table's state and
 * current card against the rows the grid's model shows. Each test starts from the three names set
 * up in init(), with the grid's window active and the first row current; some then bind an empty
 * table or a list still being read instead. Typing inside a cell goes to the line edit the grid
 * opens, which the tests look up as its child. Tester, grid and tables build on one another, so
 * cleanup() takes them down in a fixed order.
 */
#include "DBGrid.h"
#include "Dialogs.h"
#include "KeyInput.h"
#include "TableFixture.h"
#include "WindowsLeftOpen.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>

using dbcontrols::DBGrid;
using support::Dialogs;
using State = data::Table::State;

class tst_DBGrid : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void selectingARowMakesItCurrent();
    void typingEditsTheCellInPlace();
    void cellStopsAtTheColumnSize();
    void escapeDropsCellEditThenRowChanges();
    void insertPlacesANewRowBeforeTheCurrent();
    void downOnLastRowAppendsAndUpCancelsIt();
    void downOnLastRowEndsOpenCellEdit();
    void downPastTheRowsReadGoesOn();
    void scrollToTheEndOfTheRowsReadKeepsThePlace();
    void typingIntoEmptyGridInsertsARow();
    void ctrlDeleteAsks_data();
    void ctrlDeleteAsks();
    void ctrlDeleteOnEmptyGridAsksNothing();

private:
    data::Table& table() const { return m_fixture->table(); }
    QStringList shownNames() const;
    void bindEmptyTable();
    // A table whose list is still being read beside it, bound instead.
    void bindListStillComing();
    void testModel();

    // Each member below uses the ones above it, so the reverse order of destruction matches
    // cleanup().
    std::unique_ptr<TableFixture> m_fixture;
    // Null except in the tests that call bindListStillComing().
    std::unique_ptr<data::Table> m_besideTable;
    std::unique_ptr<DBGrid> m_grid;
    std::unique_ptr<QAbstractItemModelTester> m_modelTester;
};

void tst_DBGrid::init()
{
    // Set before the grid exists, so that no message box can stop a test waiting for a user;
    // cleanup() turns it off again.
    Dialogs::answerInstead(true);
    m_fixture = std::make_unique<TableFixture>(QStringList {"Ahmet", "Ayşe", "Fatma"});
    m_grid = std::make_unique<DBGrid>();
    m_grid->bind(&m_fixture->table(), CardColumn::Isim, CardColumn::Isim);
    testModel();
    m_grid->show();
    QApplication::setActiveWindow(m_grid.get());
    // Qt gives a widget the keyboard focus only in the active window, so the focus is set after
    // this wait.
    QVERIFY(QTest::qWaitForWindowActive(m_grid.get()));
    m_grid->setFocus();
}

void tst_DBGrid::cleanup()
{
    // The tester watches the grid's model, the grid works on a table, and the second table comes
    // from the fixture: users go before what they use.
    m_modelTester.reset();
    m_grid.reset();
    m_besideTable.reset();
    m_fixture.reset();
    Dialogs::answerInstead(false);
    // Comes after the grid is gone, because the grid is itself an open top-level window until
    // then.
    support::verifyNoWindowLeftOpen();
}

void tst_DBGrid::bindEmptyTable()
{
    // The tester is dropped before the table changes, and testModel() puts a new one on whatever
    // model the grid has after bind().
    m_modelTester.reset();
    m_fixture = std::make_unique<TableFixture>(QStringList {});
    m_grid->bind(&m_fixture->table(), CardColumn::Isim, CardColumn::Isim);
    testModel();
}

void tst_DBGrid::bindListStillComing()
{
    m_modelTester.reset();
    QStringList names;
    // Three padded digits make row N show "Ad N": row 0 is "Ad 000" and row 249 is "Ad 249".
    for (int i = 0; i < 250; ++i)
        names << QStringLiteral("Ad %1").arg(i, 3, 10, QChar(u'0'));
    m_fixture = std::make_unique<TableFixture>(names);
    m_besideTable = m_fixture->cardTable();
    // Set before open(), so that the opening itself reads only the first part of the list.
    m_besideTable->setListReadBeside(true);
    m_besideTable->open();
    // No model tester here: its own checks would ask for the whole list.
    m_grid->bind(m_besideTable.get(), CardColumn::Isim, CardColumn::Isim);
    // The tests that call this rely on 100 of the 250 rows being there at first, which makes row
    // 99 the last one read.
    QCOMPARE(m_grid->model()->rowCount(), 100);
}

// Every change the grid's model tells its view is checked as it happens.
void tst_DBGrid::testModel()
{
    m_modelTester = std::make_unique<QAbstractItemModelTester>(m_grid->model(),
                                                               QAbstractItemModelTester::FailureReportingMode::QtTest);
}

QStringList tst_DBGrid::shownNames() const
{
    // Read from the model, not the table, so a new row not yet posted is listed too, as an empty
    // string.
    QStringList names;
    for (int row = 0; row < m_grid->model()->rowCount(); ++row)
        names << m_grid->model()->index(row, 0).data().toString();
    return names;
}

void tst_DBGrid::selectingARowMakesItCurrent()
{
    QCOMPARE(m_grid->currentIndex().row(), 0);
    // visualRect() answers in viewport coordinates, so the click has to go to the viewport and not
    // to the grid.
    const QRect cell = m_grid->visualRect(m_grid->model()->index(2, 0));
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(table().asString(CardColumn::Isim), QStringLiteral("Fatma"));
    QTest::keyClick(m_grid.get(), Qt::Key_Up);
    QCOMPARE(table().asString(CardColumn::Isim), QStringLiteral("Ayşe"));
    // The other direction: a move made on the table has to take the grid's current row along.
    table().first();
    QCOMPARE(m_grid->currentIndex().row(), 0);
}

void tst_DBGrid::typingEditsTheCellInPlace()
{
    QSignalSpy afterEdit(&table(), &data::Table::afterEdit);
    QTest::keyClick(m_grid.get(), Qt::Key_F2);
    QCOMPARE(table().state(), State::Browse); // opening the editor changes nothing yet
    auto* editor = m_grid->findChild<QLineEdit*>();
    QVERIFY(editor);
    // With the old name selected, the first letter typed replaces it instead of being added to
    // "Ahmet".
    editor->selectAll();
    typeText(editor, QStringLiteral("Ümit"));
    QCOMPARE(table().state(), State::Edit);
    // Four letters are typed but only the first one starts the edit, so the signal comes once.
    QCOMPARE(afterEdit.count(), 1);
    QTest::keyClick(editor, Qt::Key_Return); // the delegate commits on its next turn
    QTRY_COMPARE(table().asString(CardColumn::Isim), QStringLiteral("Ümit"));
    QTest::keyClick(m_grid.get(), Qt::Key_Down); // leaving the row posts it
    QCOMPARE(table().state(), State::Browse);
    QCOMPARE(shownNames(), (QStringList {"Ümit", "Ayşe", "Fatma"}));
}

void tst_DBGrid::cellStopsAtTheColumnSize()
{
    typeText(m_grid.get(), QStringLiteral("Ç")); // opens the editor over the old name
    auto* editor = m_grid->findChild<QLineEdit*>();
    QVERIFY(editor);
    // The first letter went to the grid; the rest is typed only when the editor has taken over the
    // focus.
    QTRY_VERIFY(editor->hasFocus());
    typeText(editor, QStringLiteral("ağlayanoğlu"));
    // "Ç" and the eleven letters after it make twelve; the cell keeps the first ten and drops
    // "lu".
    QCOMPARE(editor->text(), QStringLiteral("Çağlayanoğ"));
    table().post(); // the open cell's text is written first
    QCOMPARE(table().asString(CardColumn::Isim), QStringLiteral("Çağlayanoğ"));
}

void tst_DBGrid::escapeDropsCellEditThenRowChanges()
{
    QTest::keyClick(m_grid.get(), Qt::Key_F2);
    auto* editor = m_grid->findChild<QLineEdit*>();
    QVERIFY(editor);
    typeText(editor, QStringLiteral("x"));
    QTest::keyClick(editor, Qt::Key_Escape);
    // The first Escape throws away the "x" only. The row stays in editing, and it takes a second
    // Escape, sent to the grid, to cancel that.
    QCOMPARE(table().state(), State::Edit);
    QCOMPARE(table().asString(CardColumn::Isim), QStringLiteral("Ahmet"));
    QTest::keyClick(m_grid.get(), Qt::Key_Escape);
    QCOMPARE(table().state(), State::Browse);
}

void tst_DBGrid::insertPlacesANewRowBeforeTheCurrent()
{
    QTest::keyClick(m_grid.get(), Qt::Key_Down);
    QSignalSpy afterInsert(&table(), &data::Table::afterInsert);
    QTest::keyClick(m_grid.get(), Qt::Key_Insert);
    QCOMPARE(afterInsert.count(), 1);
    QCOMPARE(table().state(), State::Insert);
    QCOMPARE(shownNames(), (QStringList {"Ahmet", "", "Ayşe", "Fatma"}));
    // "Ayşe" was current on row 1; the new row takes that place and pushes her to row 2.
    QCOMPARE(m_grid->currentIndex().row(), 1);
}

void tst_DBGrid::downOnLastRowAppendsAndUpCancelsIt()
{
    table().last();
    QSignalSpy afterInsert(&table(), &data::Table::afterInsert);
    QTest::keyClick(m_grid.get(), Qt::Key_Down);
    QCOMPARE(afterInsert.count(), 1);
    // Rows 0 to 2 hold the names, so the appended row is row 3.
    QCOMPARE(m_grid->currentIndex().row(), 3);
    QTest::keyClick(m_grid.get(), Qt::Key_Down); // an untouched new row gets no second one
    QCOMPARE(m_grid->model()->rowCount(), 4);
    // Leaving the new row untouched cancels it rather than posting an empty card, and the last
    // name is current again.
    QTest::keyClick(m_grid.get(), Qt::Key_Up);
    QCOMPARE(table().state(), State::Browse);
    QCOMPARE(shownNames(), (QStringList {"Ahmet", "Ayşe", "Fatma"}));
    QCOMPARE(table().asString(CardColumn::Isim), QStringLiteral("Fatma"));
}

void tst_DBGrid::downOnLastRowEndsOpenCellEdit()
{
    table().last();
    QTest::keyClick(m_grid.get(), Qt::Key_F2);
    auto* editor = m_grid->findChild<QLineEdit*>();
    QVERIFY(editor);
    // Drops any selection and puts the cursor behind "Fatma", so that the letter typed is added to
    // the name.
    editor->end(false);
    typeText(editor, QStringLiteral("ş"));
    // Sent to the editor, not the grid: this one key has to store the cell, post the row and
    // append the next. The checks follow without waiting, so all of it must be done when the key
    // returns.
    QTest::keyClick(editor, Qt::Key_Down);
    QCOMPARE(table().state(), State::Insert);
    QCOMPARE(shownNames(), (QStringList {"Ahmet", "Ayşe", "Fatmaş", ""}));
    QCOMPARE(m_grid->currentIndex().row(), 3);
}

// The list is handed over through the event loop, which the test does not
// run: the grid ends at the last row read when the keys come.
void tst_DBGrid::downPastTheRowsReadGoesOn()
{
    bindListStillComing();
    // Rows count from 0: the first Down reaches row 99, the last one read, and the second has to
    // bring in the rest to reach row 100. State Browse shows that it did not append a new row
    // there instead.
    m_besideTable->moveTo(98);
    QTest::keyClick(m_grid.get(), Qt::Key_Down);
    QTest::keyClick(m_grid.get(), Qt::Key_Down);
    QCOMPARE(m_besideTable->state(), State::Browse);
    QCOMPARE(m_besideTable->asString(CardColumn::Isim), QStringLiteral("Ad 100"));
    QCOMPARE(m_grid->currentIndex().row(), 100);
    QCOMPARE(m_grid->model()->rowCount(), 250);
}

void tst_DBGrid::scrollToTheEndOfTheRowsReadKeepsThePlace()
{
    bindListStillComing();
    QScrollBar* scrollBar = m_grid->verticalScrollBar();
    const int endOfRowsRead = scrollBar->maximum();
    // Reaching the end makes the view ask its model for more rows. The range grows with them, but
    // the position must stay where it was rather than follow the new end.
    scrollBar->setValue(endOfRowsRead);
    QCOMPARE(m_grid->model()->rowCount(), 250);
    QCOMPARE(scrollBar->value(), endOfRowsRead);
    QCOMPARE(m_grid->currentIndex().row(), 0);
    // recNo() counts from 1, so this is the same card as grid row 0.
    QCOMPARE(m_besideTable->recNo(), 1);
}

void tst_DBGrid::typingIntoEmptyGridInsertsARow()
{
    bindEmptyTable();
    // One key does two things here: it inserts the row and opens the editor, and the letter must
    // not be lost on the way.
    typeText(m_grid.get(), QStringLiteral("Ş"));
    QCOMPARE(table().state(), State::Insert);
    auto* editor = m_grid->findChild<QLineEdit*>();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("Ş"));
    typeText(editor, QStringLiteral("ule"));
    table().post();
    QCOMPARE(shownNames(), QStringList {"Şule"});
}

void tst_DBGrid::ctrlDeleteAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("left");
    // The first row is current when the key comes, so "Ahmet" is the one to go.
    QTest::newRow("OK") << int(QMessageBox::Ok) << QStringList {"Ayşe", "Fatma"};
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << QStringList {"Ahmet", "Ayşe", "Fatma"};
}

void tst_DBGrid::ctrlDeleteAsks()
{
    QFETCH(int, answer);
    QFETCH(QStringList, left);
    // Queued beforehand, because the question is asked and answered while keyClick() is still
    // running.
    Dialogs::queueAnswer(QMessageBox::StandardButton(answer));
    QTest::keyClick(m_grid.get(), Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(Dialogs::asked().size(), 1);
    const support::MessageRequest& box = Dialogs::asked().first();
    QCOMPARE(box.caption, QStringLiteral("Confirm"));
    QCOMPARE(box.text, QStringLiteral("Delete record?"));
    QCOMPARE(box.icon, QMessageBox::Question);
    QCOMPARE(box.buttons, QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(box.defaultButton, QMessageBox::Ok);
    QCOMPARE(shownNames(), left);
}

void tst_DBGrid::ctrlDeleteOnEmptyGridAsksNothing()
{
    // No answer is queued here, since the grid must not get as far as asking.
    bindEmptyTable();
    QTest::keyClick(m_grid.get(), Qt::Key_Delete, Qt::ControlModifier);
    QVERIFY(Dialogs::asked().isEmpty());
}

// The class is declared in this source file, so its moc output has to be included below.
QTEST_MAIN(tst_DBGrid)
#include "tst_DBGrid.moc"
