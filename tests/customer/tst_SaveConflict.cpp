/*
 * Plays a conflict through from the click to the stored rows. init() stores two customers,
 * openWindow() puts the card on the first, and runElsewhere() changes the file over a second
 * connection behind the window's back. A click on the toolbar does not return while a box is open,
 * so answerBoxes() has to be called before it; its timer then presses the buttons from inside the
 * box's event loop. On the way it notes each box's text and the rows stored at that moment, which
 * the tests compare with the rows and the card afterwards.
 */
#include "GuardedApplication.h"
#include "KeyInput.h"
#include "Menu.h"
#include "SqliteConnection.h"
#include "SqliteStatement.h"
#include "Store.h"
#include "WindowsLeftOpen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using customer::TMenu1;
using State = data::Table::State;

// Two counters on one customer, on a real screen: BriloPro's window shows
// or edits Ayşe Yılmaz while another program changes or deletes her, and
// "Kaydet" or "Sil" asks in the real box, with nothing written until the
// user answers; then each answer does what its button says.
class tst_SaveConflict : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void conflictingSaveAsks_data();
    void conflictingSaveAsks();
    void deleteOfChangedCustomerAsks_data();
    void deleteOfChangedCustomerAsks();
    void questionShowsBothValues_data();
    void questionShowsBothValues();

private:
    void openWindow();
    // Answers the boxes as they come, each with the button of that caption,
    // noting what each said and what was stored while it asked.
    void answerBoxes(QStringList answers);
    // Read from the edits, not from the table, so it proves what the user sees.
    QString card() const; // name and phone as the card shows them
    void runElsewhere(const QString& sql) const;
    // "name phone" of every stored customer, in id order.
    QStringList storedCustomers() const;
    QString veriPath() const { return m_dir->filePath(customer::Store::VeriFile); }

    // The folder is declared before the window so that it also outlives it; cleanup() keeps the
    // same order.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TMenu1> m_menu;
    // This list and the next two grow together: the same index in each belongs to the same box, 0
    // being the first.
    QStringList m_questions;
    QList<Qt::TextFormat> m_textFormats;
    QList<QStringList> m_storedWhileAsking;
};

void tst_SaveConflict::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    customer::Store::createTables(m_dir->path());
    // Written by SQL before there is a window. Ayşe is inserted first, so she has the lower id and
    // is the row the tests work on; Mehmet is the one left when she goes.
    runElsewhere(QStringLiteral("INSERT INTO Veri (Isim, Tel1) VALUES ('Ayşe Yılmaz', '0216 000'),"
                                " ('Mehmet Kaya', '0312 111')"));
}

void tst_SaveConflict::openWindow()
{
    m_menu = std::make_unique<TMenu1>(m_dir->path());
    // Made before show(), so that a scan that ends early is not missed; the check below waits only
    // if no signal has come yet.
    QSignalSpy scanned(m_menu.get(), &TMenu1::birthdaysScanned);
    m_menu->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_menu.get()));
    QVERIFY(!scanned.isEmpty() || scanned.wait());
    m_menu->Table1()->first(); // the birthday scan after the first showing ends on the last row
}

QString tst_SaveConflict::card() const
{
    return m_menu->findChild<QLineEdit*>(customer::VeriColumn::Isim)->text() + u' '
           + m_menu->findChild<QLineEdit*>(customer::VeriColumn::Tel1)->text();
}

// Handles one box per call and calls itself for the remaining answers. It returns at once; the
// work is done when an event loop runs, which is the one of the box that the following click
// opens.
void tst_SaveConflict::answerBoxes(QStringList answers)
{
    if (answers.isEmpty())
        return;
    // The list is captured by value because the caller's is gone when the timer fires; mutable
    // allows the first answer to be taken off that copy.
    QTimer::singleShot(0, this, [this, answers]() mutable {
        // The box before this one may still be on its way out.
        QMessageBox* box = nullptr;
        // Waits for a message box whose text differs from the last one noted, so two boxes in a
        // row must not say the same thing.
        QTRY_VERIFY((box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) != nullptr
                    && (m_questions.isEmpty() || box->text() != m_questions.last()));
        m_questions << box->text();
        m_textFormats << box->textFormat();
        // Read over a separate connection before the button is pressed, so a write made too early
        // would show here.
        m_storedWhileAsking << storedCustomers();
        const QString answer = answers.takeFirst();
        // Queued before the click, since the lambda ends with it. For "Evet" followed by "Silme",
        // the second timer fires while the first box closes or once the next has opened, and waits
        // as needed.
        answerBoxes(answers);
        // The '&' that marks a button's shortcut key is taken out first, so a caption such as
        // "&Evet" matches "Evet".
        for (QAbstractButton* button : box->buttons())
            if (button->text().remove(u'&') == answer)
                return button->click();
        QFAIL(qPrintable(QStringLiteral("no button '%1'").arg(answer)));
    });
}

void tst_SaveConflict::cleanup()
{
    // The window goes first, while the files it works on are still there.
    m_menu.reset();
    m_dir.reset();
    // The same test object runs every data row, so the notes of one row would otherwise be counted
    // in the next.
    m_questions.clear();
    m_textFormats.clear();
    m_storedWhileAsking.clear();
    support::verifyNoWindowLeftOpen();
}

// What another program does, on a connection of its own.
void tst_SaveConflict::runElsewhere(const QString& sql) const
{
    // Opened for one statement and closed on return. Outside a transaction SQLite commits the
    // statement by itself, so the change is in the file before the window tries to save.
    data::SqliteConnection file(veriPath(), data::SqliteConnection::Mode::ReadWrite);
    data::SqliteStatement::exec(file.handle(), sql);
}

QStringList tst_SaveConflict::storedCustomers() const
{
    data::SqliteConnection file(veriPath(), data::SqliteConnection::Mode::ReadOnly);
    // The order by id is part of what is checked: a customer saved anew gets a new id and comes
    // after Mehmet.
    data::SqliteStatement rows(file.handle(), QStringLiteral("SELECT Isim, Tel1 FROM Veri ORDER BY Id"));
    QStringList customers;
    while (rows.step())
        customers << QString::fromUtf8(rows.text(0)) + u' ' + QString::fromUtf8(rows.text(1));
    return customers;
}

// The phone tells whose value won: it starts as 000, the other program writes AAA, and the user
// has typed BBB.
void tst_SaveConflict::conflictingSaveAsks_data()
{
    QTest::addColumn<QString>("elsewhere");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("storedAfter");
    QTest::addColumn<QString>("cardAfter"); // name and phone on the card
    QTest::addColumn<bool>("editingAfter");
    const QString change = QStringLiteral("UPDATE Veri SET Tel1 = '0216 AAA' WHERE Isim = 'Ayşe Yılmaz'");
    const QString remove = QStringLiteral("DELETE FROM Veri WHERE Isim = 'Ayşe Yılmaz'");
    const QString other = QStringLiteral("Mehmet Kaya 0312 111");
    QTest::newRow("changed: mine over it")
        << change << "Benimkini Kaydet" << QStringList({"Ayşe Yılmaz 0216 BBB", other}) << "Ayşe Yılmaz 0216 BBB"
        << false;
    QTest::newRow("changed: show what is stored")
        << change << "Kayıtlı Olanı Göster" << QStringList({"Ayşe Yılmaz 0216 AAA", other}) << "Ayşe Yılmaz 0216 AAA"
        << false;
    // The one answer that leaves the conflict open: AAA stays stored, BBB stays on the card, and
    // the table is still being edited.
    QTest::newRow("changed: back to editing")
        << change << "Düzenlemeye Dön" << QStringList({"Ayşe Yılmaz 0216 AAA", other}) << "Ayşe Yılmaz 0216 BBB"
        << true;
    // Her old row is gone, so the save inserts a new one, and she is expected after Mehmet instead
    // of before him.
    QTest::newRow("deleted: saved as a new customer")
        << remove << "Yeni Müşteri Olarak Kaydet" << QStringList({other, "Ayşe Yılmaz 0216 BBB"})
        << "Ayşe Yılmaz 0216 BBB" << false;
    // With nothing left to show for Ayşe, the card moves on to the remaining customer.
    QTest::newRow("deleted: the card dropped") << remove << "Kartı Bırak" << QStringList({other}) << other << false;
}

void tst_SaveConflict::conflictingSaveAsks()
{
    openWindow();
    auto* phone = m_menu->findChild<QLineEdit*>(customer::VeriColumn::Tel1);
    phone->setFocus();
    phone->selectAll();
    typeText(phone, QStringLiteral("0216 BBB"));
    QFETCH(QString, elsewhere);
    // Comes after the typing, so the edit began from the 000 row and the stored row has changed
    // since then.
    runElsewhere(elsewhere);
    // Taken after the other program's change, so it already holds AAA or lacks Ayşe; the box must
    // find exactly this state.
    const QStringList storedBefore = storedCustomers();

    QFETCH(QString, answer);
    answerBoxes({answer});
    // Returns only after the box has been answered and the answer carried out, so the checks below
    // need no wait for the stored rows.
    m_menu->findChild<QToolButton*>(QStringLiteral("SpeedButton3"))->click(); // "Kaydet"

    QCOMPARE(m_questions.size(), 1);
    QVERIFY2(m_questions[0].contains(QStringLiteral("“Ayşe Yılmaz”")), qPrintable(m_questions[0]));
    // Only a changed row has a field to name; for a deleted one the question is about the customer
    // as a whole.
    if (elsewhere.startsWith(u"UPDATE"))
        QVERIFY2(m_questions[0].contains(QStringLiteral("1. Telefon alanı")), qPrintable(m_questions[0]));
    QCOMPARE(m_storedWhileAsking[0], storedBefore);
    QFETCH(QStringList, storedAfter);
    QCOMPARE(storedCustomers(), storedAfter);
    QFETCH(QString, cardAfter);
    // The card may follow the table on a later turn of the event loop, so this check is repeated
    // for a while.
    QTRY_COMPARE(card(), cardAfter);
    QFETCH(bool, editingAfter);
    QCOMPARE(m_menu->Table1()->isEditing(), editingAfter);
    // The list must agree with the file as well: one row after "Kartı Bırak", two after the other
    // answers.
    QCOMPARE(m_menu->Table1()->viewRowCount(), storedAfter.size());
}

// "Evet" answers the usual question before a delete. The second answer is for the conflict, which
// is raised only if the row still exists with other values.
void tst_SaveConflict::deleteOfChangedCustomerAsks_data()
{
    QTest::addColumn<QString>("elsewhere");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("storedAfter");
    QTest::addColumn<QString>("cardAfter");
    const QString change = QStringLiteral("UPDATE Veri SET Tel1 = '0216 AAA' WHERE Isim = 'Ayşe Yılmaz'");
    const QString other = QStringLiteral("Mehmet Kaya 0312 111");
    QTest::newRow("changed: deleted all the same")
        << change << QStringList({"Evet", "Yine de Sil"}) << QStringList({other}) << other;
    QTest::newRow("changed: kept, as stored now")
        << change << QStringList({"Evet", "Silme"}) << QStringList({"Ayşe Yılmaz 0216 AAA", other})
        << "Ayşe Yılmaz 0216 AAA";
    QTest::newRow("deleted: just leaves the list") << QStringLiteral("DELETE FROM Veri WHERE Isim = 'Ayşe Yılmaz'")
                                                   << QStringList({"Evet"}) << QStringList({other}) << other;
}

void tst_SaveConflict::deleteOfChangedCustomerAsks()
{
    openWindow();
    QCOMPARE(card(), QStringLiteral("Ayşe Yılmaz 0216 000"));
    QFETCH(QString, elsewhere);
    // Nothing is being edited here: the card simply goes on showing 000, which is no longer what
    // is stored.
    runElsewhere(elsewhere);
    const QStringList storedBefore = storedCustomers();

    QFETCH(QStringList, answers);
    answerBoxes(answers);
    m_menu->findChild<QToolButton*>(QStringLiteral("SpeedButton5"))->click(); // "Sil"

    // Also catches a box too few, such as a changed customer deleted after "Evet" alone.
    QCOMPARE(m_questions.size(), answers.size());
    if (answers.size() > 1) {
        QVERIFY2(m_questions[1].contains(QStringLiteral("“Ayşe Yılmaz” kartının 1. Telefon alanı")),
                 qPrintable(m_questions[1]));
        // The "Evet" given by now must not have deleted anything yet.
        QCOMPARE(m_storedWhileAsking[1], storedBefore);
    }
    QFETCH(QStringList, storedAfter);
    QCOMPARE(storedCustomers(), storedAfter);
    QFETCH(QString, cardAfter);
    QTRY_COMPARE(card(), cardAfter);
    QCOMPARE(m_menu->Table1()->viewRowCount(), storedAfter.size());
}

void tst_SaveConflict::questionShowsBothValues_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("mine"); // as typed
    // Put into the UPDATE as it stands, so text carries its own quotes, and NULL or an expression
    // with char(13) can be used too.
    QTest::addColumn<QString>("theirs"); // as SQL writes it elsewhere
    QTest::addColumn<QString>("shown"); // the lines about that field
    using namespace customer::VeriColumn;
    QTest::newRow("a phone") << Tel1 << "0216 BBB"
                             << "'0216 AAA'"
                             << "1. Telefon\nSizinki: 0216 BBB\nKayıtlı olan: 0216 AAA";
    QTest::newRow("emptied elsewhere") << Tel1 << "0216 BBB"
                                       << "NULL"
                                       << "1. Telefon\nSizinki: 0216 BBB\nKayıtlı olan: (boş)";
    // A memo of several lines is shortened to its first line and an ellipsis, whether its lines
    // end in a line feed, as typed here, or in a carriage return and line feed, as stored
    // elsewhere.
    QTest::newRow("memos: their first lines")
        << Detay << "Boya yapıldı\nCam değişti"
        << "'Tamir edildi' || char(13) || char(10) || 'Parça bekleniyor'"
        << "Yapılan İşlemler\nSizinki: Boya yapıldı…\nKayıtlı olan: Tamir edildi…";
    QTest::newRow("a one-line memo whole") << Adres << "Moda Cad. 5"
                                           << "'Bahariye Cad. 12'"
                                           << "1. Adres\nSizinki: Moda Cad. 5\nKayıtlı olan: Bahariye Cad. 12";
    // Both are formatted alike although they arrive differently: the typed "150,00" is shown as
    // ₺150,00, and the stored number 1250.5 as ₺1.250,50.
    QTest::newRow("amounts as the card shows them") << Ucret << "150,00"
                                                    << "1250.5"
                                                    << "Ücret\nSizinki: ₺150,00\nKayıtlı olan: ₺1.250,50";
    // Of the 120 letters the first 100 are shown, followed by an ellipsis; the short stored value
    // stays whole.
    QTest::newRow("a long note cut") << Not1 << QString(120, u'a') << "'kısa'"
                                     << "1. Not\nSizinki: " + QString(100, u'a') + "…\nKayıtlı olan: kısa";
    QTest::newRow("markup shown as typed") << Not1 << "<b>acil</b>"
                                           << "'<i>değil</i>'"
                                           << "1. Not\nSizinki: <b>acil</b>\nKayıtlı olan: <i>değil</i>";
}

// A save that meets a change made elsewhere to the same field shows both
// values, each on one line, and keeps its three ways on.
void tst_SaveConflict::questionShowsBothValues()
{
    openWindow();
    QFETCH(QString, field);
    QFETCH(QString, mine);
    m_menu->Table1()->edit();
    // Set through the table instead of by typing, so the same steps serve phones, memos, amounts
    // and notes.
    m_menu->Table1()->setAsString(field, mine);
    QFETCH(QString, theirs);
    runElsewhere(QStringLiteral("UPDATE Veri SET %1 = %2 WHERE Isim = 'Ayşe Yılmaz'").arg(field, theirs));

    answerBoxes({QStringLiteral("Düzenlemeye Dön")});
    m_menu->findChild<QToolButton*>(QStringLiteral("SpeedButton3"))->click(); // "Kaydet"

    QCOMPARE(m_questions.size(), 1);
    QFETCH(QString, shown);
    // The blank lines on both sides make the match strict: the field's three lines must be a
    // paragraph of their own, with no further line of a memo after them.
    QVERIFY2(m_questions[0].contains(QStringLiteral("\n\n") + shown + QStringLiteral("\n\n")),
             qPrintable(m_questions[0]));
    // Without plain text Qt could take "<b>acil</b>" for markup and show it in bold with the tags
    // gone.
    QCOMPARE(m_textFormats[0], Qt::PlainText);
    QVERIFY(m_menu->Table1()->isEditing());
    // Going back to editing keeps the full value, including what the question had cut short.
    QCOMPARE(m_menu->Table1()->asString(field), mine);
}

// Written out because the test runs under GuardedApplication, which has to exist before the first
// widget. The result of qExec() becomes the exit code, 0 when nothing failed.
int main(int argc, char* argv[])
{
    support::GuardedApplication application(argc, argv);
    tst_SaveConflict test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_SaveConflict.moc"
