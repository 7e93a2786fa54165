/*
 * Types into the main window's search box and checks the rows the grid keeps, the filter set on
 * the table and the card beside it. init() stores a fixed list of names, opens the window on it,
 * waits for the start-up scan and opens the search box with "Bul", so each test begins with the
 * box empty and visible. search() replaces the box's text by key strokes, and gridNames() reads
 * back what is left.
 */
#include "Dialogs.h"
#include "KeyInput.h"
#include "Menu.h"
#include "Store.h"
#include "WindowsLeftOpen.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

using customer::TMenu1;

class tst_Search : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void typedTextNarrowsTheList_data();
    void typedTextNarrowsTheList();
    void emptyingTheBoxShowsEveryone();
    void bulTogglesWithoutClearing();
    void typingWhileEditingStoresTheRowFirst();

private:
    // Looked up at each call because every test has a window of its own; a stored pointer would be
    // left over from the last one.
    QLineEdit* searchBox() const { return m_menu->findChild<QLineEdit*>(QStringLiteral("Edit1")); }
    QToolButton* bul() const { return m_menu->findChild<QToolButton*>(QStringLiteral("SpeedButton2")); }
    QStringList gridNames() const;
    void search(const QString& text);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TMenu1> m_menu;
};

// In the order stored, which is also the order the grid shows. The names cover upper and lower
// case, the Turkish i and ı pairs, an apostrophe, and stars that belong to the name.
const QStringList everyone {"Ahmet", "ayşe", "Fatma", "O'Neil", "İsmail", "Işık", "a*b Ltd", "ab*c", "Ayten"};

void tst_Search::init()
{
    support::Dialogs::answerInstead(true);
    m_dir = std::make_unique<QTemporaryDir>();
    customer::Store::createTables(m_dir->path());
    {
        // A window that is never shown, used for its table; the scope ends it before the tested
        // window opens the same folder.
        TMenu1 filler(m_dir->path());
        for (const QString& name : everyone) {
            filler.Table1()->append();
            filler.Table1()->setAsString(customer::VeriColumn::Isim, name);
            filler.Table1()->post();
        }
    }
    m_menu = std::make_unique<TMenu1>(m_dir->path());
    // Must be listening before show(), or an early end of the scan would be missed and the wait
    // below would be for a second signal.
    QSignalSpy scanned(m_menu.get(), &TMenu1::birthdaysScanned);
    m_menu->show();
    QApplication::setActiveWindow(m_menu.get());
    QVERIFY(QTest::qWaitForWindowActive(m_menu.get()));
    QVERIFY(!scanned.isEmpty() || scanned.wait()); // it walks the rows a search shows
    bul()->click();
}

void tst_Search::cleanup()
{
    // The window is destroyed before the folder that holds its tables.
    m_menu.reset();
    m_dir.reset();
    support::Dialogs::answerInstead(false);
    support::verifyNoWindowLeftOpen();
}

QStringList tst_Search::gridNames() const
{
    // Goes through the grid's model, so it counts only the rows that pass the filter; column 0
    // holds the name.
    const QAbstractItemModel* model = m_menu->findChild<QTableView*>(QStringLiteral("DBGrid1"))->model();
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 0).data().toString();
    return names;
}

void tst_Search::search(const QString& text)
{
    searchBox()->setFocus();
    // Clearing takes the old filter away before the new text is typed. With an empty text this is
    // all that happens, and everyone is listed again.
    searchBox()->clear();
    typeText(searchBox(), text);
}

void tst_Search::typedTextNarrowsTheList_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("kept");

    // The star added at the end makes the text a prefix, and case is ignored: "a" keeps both
    // "Ahmet" and "ayşe".
    QTest::newRow("a") << "a"
                       << "[Isim]='a*'" << QStringList {"Ahmet", "ayşe", "a*b Ltd", "ab*c", "Ayten"};
    QTest::newRow("ay") << "ay"
                        << "[Isim]='ay*'" << QStringList {"ayşe", "Ayten"};
    QTest::newRow("capitals with ş") << "AYŞ"
                                     << "[Isim]='AYŞ*'" << QStringList {"ayşe"};
    // The apostrophe is doubled inside the quoted filter value; a single one would end the value
    // after the O.
    QTest::newRow("apostrophe") << "O'N"
                                << "[Isim]='O''N*'" << QStringList {"O'Neil"};
    // Only the last star stands for any text. If the typed one did too, "ab*c" would also match.
    QTest::newRow("a typed star is a letter") << "a*b"
                                              << "[Isim]='a*b*'" << QStringList {"a*b Ltd"};
    // Case follows Turkish rules: i pairs with İ and ı with I, so "is" must not find "Işık", nor
    // "ış" find "İsmail".
    QTest::newRow("dotted i finds İ") << "is"
                                      << "[Isim]='is*'" << QStringList {"İsmail"};
    QTest::newRow("dotless ı finds I") << "ış"
                                       << "[Isim]='ış*'" << QStringList {"Işık"};
    QTest::newRow("nobody") << "xyz"
                            << "[Isim]='xyz*'" << QStringList {};
}

void tst_Search::typedTextNarrowsTheList()
{
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QStringList, kept);
    auto* countPanel = m_menu->findChild<QLabel*>(QStringLiteral("StatusPanel2"));
    const QString panelBefore = countPanel->text();

    search(typed);

    QCOMPARE(gridNames(), kept);
    QCOMPARE(m_menu->Table1()->filter(), filter);
    QVERIFY(m_menu->Table1()->filtered());
    QCOMPARE(m_menu->Table1()->recordCount(), kept.size());
    // The card shows the first match.
    QCOMPARE(m_menu->findChild<QLineEdit*>(customer::VeriColumn::Isim)->text(), kept.value(0));
    QCOMPARE(countPanel->text(), panelBefore); // until the next grid click or key
}

void tst_Search::emptyingTheBoxShowsEveryone()
{
    search(QStringLiteral("ay"));
    QCOMPARE(gridNames().size(), 2);
    // The first key leaves "a" as the filter; the second empties the box, which must switch the
    // filter off.
    QTest::keyClick(searchBox(), Qt::Key_Backspace);
    QTest::keyClick(searchBox(), Qt::Key_Backspace);
    QCOMPARE(gridNames(), everyone);
    QVERIFY(!m_menu->Table1()->filtered());
}

void tst_Search::bulTogglesWithoutClearing()
{
    QVERIFY(searchBox()->isVisible());
    search(QStringLiteral("ay"));
    // The focus is put in the grid first, so that the last check can tell whether showing the box
    // again takes it.
    m_menu->findChild<QTableView*>(QStringLiteral("DBGrid1"))->setFocus();
    bul()->click();
    QVERIFY(!searchBox()->isVisible());
    // Hiding the box leaves the filter on, and its text is still there when it is shown again.
    QCOMPARE(gridNames(), (QStringList {"ayşe", "Ayten"}));
    bul()->click();
    QVERIFY(searchBox()->isVisible());
    QCOMPARE(searchBox()->text(), QStringLiteral("ay"));
    QVERIFY(!searchBox()->hasFocus());
}

void tst_Search::typingWhileEditingStoresTheRowFirst()
{
    data::Table& table = *m_menu->Table1();
    table.first();
    auto* phone = m_menu->findChild<QLineEdit*>(customer::VeriColumn::Tel1);
    phone->setFocus();
    typeText(phone, QStringLiteral("555"));
    QCOMPARE(table.state(), data::Table::State::Edit);
    // "Bul" is disabled during an edit, but the box is already open, so a search can still be
    // typed.
    QVERIFY(!bul()->isEnabled());

    search(QStringLiteral("f"));

    // The filter moves the table off Ahmet's row, so his edit must be posted first; only then is
    // the phone found on him at the end.
    QCOMPARE(table.state(), data::Table::State::Browse);
    QTRY_VERIFY(bul()->isEnabled());
    QCOMPARE(gridNames(), QStringList {"Fatma"});
    search(QString());
    table.first();
    QCOMPARE(table.asString(customer::VeriColumn::Tel1), QStringLiteral("555"));
}

QTEST_MAIN(tst_Search)
#include "tst_Search.moc"
