// The customer picture in the main window: the picture menu, the viewer and
// when the picture control covers the placeholder.
#include "BitmapDecoder.h"
#include "DBImage.h"
#include "Dialogs.h"
#include "Menu.h"
#include "PictureArea.h"
#include "PictureBytes.h"
#include "Resim.h"
#include "Store.h"
#include "WindowsLeftOpen.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using customer::TMenu1;
using customer::TResim1;
using customer::VeriColumn::Isim;
using customer::VeriColumn::Resim;
using data::BitmapDecoder;
using support::Dialogs;

namespace {

// The fill is needed, not decoration: a new QImage has uninitialised pixels, and the tests compare
// the encoded bytes and the shown pixels.
QByteArray bitmapFile(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return BitmapDecoder::encodeBitmapFile(image);
}

// The start of an icon file: what the dialog's "Icons" filter brings.
const QByteArray iconFile = QByteArray::fromHex("000001000100101000000100200068040000");

// Ways to make another customer current, or, with the last, to drop a picture that was not saved
// while the row stays.
enum class Move { SearchForBanu, SearchClearedAfterBanu, Delete, CancelAddedPicture };
// Things done on a row whose picture cannot be decoded; none of them may show the error again.
enum class Occasion { Save, Cancel, AddPicture, UnchangedNameCell };
enum class Opener { PlaceholderClick, PictureRightClick };

} // namespace

// Lets the enums be test data columns. The macro has to stand at global scope, outside the unnamed
// namespace that declares them.
Q_DECLARE_METATYPE(Move)
Q_DECLARE_METATYPE(Opener)
Q_DECLARE_METATYPE(Occasion)

class tst_MenuPictures : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void addPicture_data();
    void addPicture();
    void addPhoto_data();
    void addPhoto();
    void cancelledDialogChangesNothing();
    void pictureFollowsCurrentCustomer_data();
    void pictureFollowsCurrentCustomer();
    void removePicture();
    void showOpensViewerAtPictureSize_data();
    void showOpensViewerAtPictureSize();
    void menuOpensOnceAtPointer_data();
    void menuOpensOnceAtPointer();
    void brokenPictureShownOnceForTheRow_data();
    void brokenPictureShownOnceForTheRow();

private:
    // Customers: Ayla with `aylasPicture` (a 300 x 200 bitmap unless told),
    // Banu without one; `row` made current by a click in the name grid.
    void openWindow(int row, const QByteArray& aylasPicture = bitmapFile({300, 200}));
    void clickName(int row);
    // Takes the object name of a menu action, such as "ResimEkle1", not the text the menu shows.
    void choose(const char* item);
    QString writeFile(const QString& name, const QByteArray& bytes) const;
    dbcontrols::DBImage* dbImage1() const;
    QToolButton* button(const char* name) const;
    data::Table& table1() const { return *m_menu->Table1(); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TMenu1> m_menu;
    // Child of the main window and deleted with it, hence a plain pointer. openWindow() sets it
    // anew for each test.
    TResim1* m_resim1 = nullptr;
};

void tst_MenuPictures::init()
{
    Dialogs::answerInstead(true);
    m_dir = std::make_unique<QTemporaryDir>();
    customer::Store::createTables(m_dir->path());
}

void tst_MenuPictures::cleanup()
{
    // A box still on the list fails the test. Tests that expect one therefore check it and call
    // clearAsked() themselves, and a box nobody expected is caught here.
    QVERIFY(Dialogs::asked().isEmpty());
    m_menu.reset();
    m_dir.reset();
    Dialogs::answerInstead(false);
    support::verifyNoWindowLeftOpen();
}

void tst_MenuPictures::openWindow(int row, const QByteArray& aylasPicture)
{
    {
        // Filled through a window of its own that is gone before the next one opens. The rows go
        // in as Ayla, then Banu, which makes them rows 0 and 1 for clickName().
        TMenu1 filler(m_dir->path());
        data::Table& table = *filler.Table1();
        for (const auto& [name, picture] : {std::pair {"Ayla", aylasPicture}, std::pair {"Banu", QByteArray()}}) {
            table.append();
            table.setAsString(Isim, QString::fromUtf8(name));
            table.setBlob(Resim, picture);
            table.post();
        }
    }
    m_menu = std::make_unique<TMenu1>(m_dir->path());
    m_menu->setClock([] { return QDate(2026, 3, 1); });
    // The viewer is handed over before the window is shown, so that it is in place for "Gster1".
    m_resim1 = new TResim1(m_menu.get());
    m_menu->setPictureViewer(m_resim1);
    // Made before show(), because the scan can end during the wait for activation; wait() alone
    // would miss a signal that has already come.
    QSignalSpy scanned(m_menu.get(), &TMenu1::birthdaysScanned);
    m_menu->show();
    m_menu->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_menu.get()));
    QVERIFY(!scanned.isEmpty() || scanned.wait()); // it moves the current row
    clickName(row);
    QCOMPARE(table1().asString(Isim), row == 0 ? "Ayla" : "Banu");
    // The starting point the tests build on: the picture control is visible for Ayla and hidden
    // for Banu. It holds for iconFile too, since visibility follows the stored bytes and not
    // whether they decode.
    QCOMPARE(dbImage1()->isVisible(), row == 0);
}

void tst_MenuPictures::clickName(int row)
{
    auto* grid = m_menu->findChild<QTableView*>(QStringLiteral("DBGrid1"));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 0)).center());
}

void tst_MenuPictures::choose(const char* item)
{
    // trigger() runs the action without opening the menu; how the menu opens is the subject of
    // menuOpensOnceAtPointer().
    m_menu->findChild<QAction*>(QLatin1String(item))->trigger();
}

QString tst_MenuPictures::writeFile(const QString& name, const QByteArray& bytes) const
{
    const QString path = m_dir->filePath(name);
    QFile file(path);
    // A QVERIFY cannot be used in a function that returns a value, as it returns without one on
    // failure. A short write counts as failure too. The file is closed when the function is left,
    // so the caller finds it complete.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

dbcontrols::DBImage* tst_MenuPictures::dbImage1() const
{
    return m_menu->findChild<dbcontrols::DBImage*>(QStringLiteral("DBImage1"));
}

QToolButton* tst_MenuPictures::button(const char* name) const
{
    return m_menu->findChild<QToolButton*>(QLatin1String(name));
}

void tst_MenuPictures::addPicture_data()
{
    QTest::addColumn<QByteArray>("file"); // null: the file cannot be read
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("error");
    const QByteArray bitmap = bitmapFile({6, 5});
    QTest::newRow("bitmap") << bitmap << bitmap << true << QString();
    // Stored and shown although it raises an error: the column keeps the bytes, and the control
    // covers the placeholder with nothing in it.
    QTest::newRow("icon") << iconFile << iconFile << true << "Bitmap image is not valid.";
    QTest::newRow("unreadable") << QByteArray() << QByteArray() << false << "Cannot open file %1.";
}

// The file's bytes reach the column unchanged and the row is being edited;
// a file that is not a bitmap is kept, and the control shows, empty.
void tst_MenuPictures::addPicture()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, stored);
    QFETCH(bool, shown);
    QFETCH(QString, error);
    openWindow(1);
    // A null array means that no file is written, so the path leads nowhere. The null survives the
    // trip through the test data, which is what keeps it apart from an empty file.
    const QString path = file.isNull() ? m_dir->filePath("missing.bmp") : writeFile("chosen", file);
    Dialogs::queueFileName(path);

    choose("ResimEkle1");
    // Holds for the unreadable file as well: the row is being edited though nothing could be
    // loaded. addPhoto() expects the opposite for a refused .jpg, which leaves the row as it was.
    QVERIFY(table1().isEditing());
    QTRY_VERIFY(button("SpeedButton3")->isVisible()); // "Kaydet"
    QCOMPARE(table1().asBlob(Resim), stored);
    QCOMPARE(dbImage1()->isVisible(), shown);
    QCOMPARE(dbImage1()->picture().isNull(), !error.isEmpty());
    if (!error.isEmpty()) {
        QTRY_COMPARE(Dialogs::asked().size(), 1);
        // Just the message for an unreadable file contains %1; for the icon the replacement
        // changes nothing.
        QCOMPARE(Dialogs::asked().constFirst().text, error.replace("%1", QDir::toNativeSeparators(path)));
        // Emptied so that the count after saving covers saving alone: posting the row must not
        // report the same bad picture again.
        Dialogs::clearAsked();
    }

    button("SpeedButton3")->click();
    QCOMPARE(table1().asBlob(Resim), stored);
    QCOMPARE(Dialogs::asked().size(), 0);
}

void tst_MenuPictures::addPhoto_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("file"); // null: the file cannot be read
    QTest::addColumn<qint64>("fileSize"); // grown to this size with zeros (0: as written)
    QTest::addColumn<QSize>("shown"); // empty: nothing taken
    QTest::addColumn<QString>("error"); // %1: the file's path
    const QByteArray photo = support::pictureBytes(QSize {1200, 900}, "jpeg");
    // The expected sizes agree with a box of 113 x 129 and fractions cut off: 900 * 113 / 1200 =
    // 84.75 gives 84, and for the webp 300 * 129 / 600 = 64.5 gives 64. The png of 40 x 30 fits
    // already and is not enlarged.
    QTest::newRow("a phone's jpeg") << "foto.jpg" << photo << qint64(0) << QSize(113, 84) << QString();
    QTest::newRow("a png") << "ekran.png" << support::pictureBytes(QSize {40, 30}, "png") << qint64(0) << QSize(40, 30)
                           << QString();
    QTest::newRow("a webp") << "foto.webp" << support::pictureBytes(QSize {300, 600}, "webp") << qint64(0)
                            << QSize(64, 129) << QString();
    QTest::newRow("damaged") << "foto.jpg" << photo.left(photo.size() / 2) << qint64(0) << QSize()
                             << "Bitmap image is not valid.";
    // The photo itself is intact and merely has zeros behind it, so the refusal comes from the
    // size: 60 * 1024 * 1024 bytes, reported as 60 MB against the limit of 50.
    QTest::newRow("over 50 MB") << "foto.jpg" << photo << qint64(60) * 1024 * 1024 << QSize()
                                << "Resim dosyası çok büyük (60 MB, en çok 50 MB olabilir): %1.";
    QTest::newRow("unreadable") << "foto.jpg" << QByteArray() << qint64(0) << QSize() << "Cannot open file %1.";
}

// A photo goes in upright and fitted to the picture area, as a bitmap the
// control shows; one refused is told about, and the card is left as it was.
void tst_MenuPictures::addPhoto()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, file);
    QFETCH(qint64, fileSize);
    QFETCH(QSize, shown);
    QFETCH(QString, error);
    openWindow(1);
    const QString path = file.isNull() ? m_dir->filePath(name) : writeFile(name, file);
    if (fileSize > 0)
        QVERIFY(QFile::resize(path, fileSize));
    Dialogs::queueFileName(path);

    choose("ResimEkle1");
    // An expected size stands for success; the default QSize() of the refused rows counts as
    // empty.
    const bool taken = !shown.isEmpty();
    QCOMPARE(table1().isEditing(), taken);
    QCOMPARE(dbImage1()->isVisible(), taken);
    // The size of a null image is 0 x 0, whereas QSize() is -1 x -1, so the refused rows need the
    // zeros spelled out.
    QCOMPARE(dbImage1()->picture().size(), taken ? shown : QSize(0, 0));
    if (!taken) {
        QTRY_COMPARE(Dialogs::asked().size(), 1);
        QCOMPARE(Dialogs::asked().constFirst().text, error.replace("%1", QDir::toNativeSeparators(path)));
        Dialogs::clearAsked();
        QVERIFY(table1().asBlob(Resim).isEmpty());
        return;
    }
    button("SpeedButton3")->click(); // "Kaydet"
    // The column holds the fitted bitmap and not the chosen file's bytes, so the stored value is
    // decoded and its size compared.
    QCOMPARE(BitmapDecoder::decodeColumn(table1().asBlob(Resim)).size(), shown);
    QCOMPARE(Dialogs::asked().size(), 0);
}

void tst_MenuPictures::cancelledDialogChangesNothing()
{
    openWindow(1);
    // The cancelled dialog must leave the row browsing, in contrast to an unreadable bitmap file,
    // which has already started the edit.
    choose("ResimEkle1"); // nothing queued: cancelled
    QVERIFY(!table1().isEditing());
    QVERIFY(!dbImage1()->isVisible());
}

void tst_MenuPictures::pictureFollowsCurrentCustomer_data()
{
    QTest::addColumn<int>("row"); // clicked first: 0 Ayla (with a picture), 1 Banu
    QTest::addColumn<Move>("move");
    QTest::addColumn<QString>("current");
    QTest::newRow("search to one without") << 0 << Move::SearchForBanu << "Banu";
    QTest::newRow("search cleared to one with") << 1 << Move::SearchClearedAfterBanu << "Ayla";
    // Banu is deleted from row 1, the last one, so the current row falls back to Ayla and her
    // picture has to appear.
    QTest::newRow("delete") << 1 << Move::Delete << "Ayla";
    QTest::newRow("Vazgeç after adding") << 1 << Move::CancelAddedPicture << "Banu";
}

// Whatever makes a customer current, or drops a picture not yet saved, the
// picture area shows that customer's own.
void tst_MenuPictures::pictureFollowsCurrentCustomer()
{
    QFETCH(int, row);
    QFETCH(Move, move);
    QFETCH(QString, current);
    openWindow(row);
    auto* search = m_menu->findChild<QLineEdit*>(QStringLiteral("Edit1"));
    switch (move) {
    // setText() reports the change at once as typing would, so the search has moved to Banu before
    // the checks below.
    case Move::SearchForBanu: search->setText(QStringLiteral("B")); break;
    case Move::SearchClearedAfterBanu:
        search->setText(QStringLiteral("B"));
        search->clear();
        break;
    case Move::Delete:
        Dialogs::queueAnswer(QMessageBox::Yes);
        button("SpeedButton5")->click(); // "Sil"
        // The question about deleting is expected here; left on the list it would fail cleanup().
        Dialogs::clearAsked();
        break;
    case Move::CancelAddedPicture:
        Dialogs::queueFileName(writeFile("picture.bmp", bitmapFile({6, 5})));
        choose("ResimEkle1");
        // Makes sure the unsaved picture was up first; without that, a hidden control after
        // "Vazgeç" would prove nothing.
        QVERIFY(dbImage1()->isVisible());
        QTRY_VERIFY(button("SpeedButton4")->isVisible());
        button("SpeedButton4")->click(); // "Vazgeç"
        break;
    }
    QCOMPARE(table1().asString(Isim), current);
    QCOMPARE(dbImage1()->isVisible(), current == u"Ayla");
    // Checked besides the visibility, since a hidden control could still hold the picture of the
    // customer before.
    QCOMPARE(dbImage1()->picture().isNull(), current != u"Ayla");
}

void tst_MenuPictures::removePicture()
{
    openWindow(0);
    choose("ResimSil1");
    QVERIFY(table1().isEditing());
    // The placeholder is back as soon as the picture is removed, while the row is still being
    // edited; saving then empties the column and must not change what is shown.
    QVERIFY(!dbImage1()->isVisible());
    QTRY_VERIFY(button("SpeedButton3")->isVisible());
    button("SpeedButton3")->click();
    QCOMPARE(table1().blobSize(Resim), 0);
    QVERIFY(!dbImage1()->isVisible());
}

void tst_MenuPictures::showOpensViewerAtPictureSize_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QSize>("clientSize");
    QTest::newRow("300 x 200 bitmap") << 0 << QSize(300, 200);
    // With nothing to take a size from, the viewer opens at its caption width and a height of 65.
    QTest::newRow("no picture, none shown before") << 1 << QSize(TResim1::CaptionRoomWidth, 65);
}

void tst_MenuPictures::showOpensViewerAtPictureSize()
{
    QFETCH(int, row);
    QFETCH(QSize, clientSize);
    openWindow(row);
    choose("Gster1");
    QVERIFY(QTest::qWaitForWindowActive(m_resim1));
    // The viewer may not block the main window while it is open.
    QVERIFY(!m_resim1->isModal());
    QTRY_COMPARE(m_resim1->size(), clientSize);
    // Images of different formats compare as unequal even with the same pixels, and the way
    // through a pixmap may change the format, so both sides are converted. For Banu the control's
    // picture is null, and the viewer's has to be null too.
    QCOMPARE(m_resim1->image1()->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
             dbImage1()->picture().convertToFormat(QImage::Format_RGB32));
}

void tst_MenuPictures::menuOpensOnceAtPointer_data()
{
    QTest::addColumn<Opener>("opener");
    QTest::addColumn<int>("row");
    QTest::newRow("press and release on the placeholder") << Opener::PlaceholderClick << 1;
    QTest::newRow("right click on the picture") << Opener::PictureRightClick << 0;
}

// The menu's top-left corner is the pointer, and a whole click opens it once.
void tst_MenuPictures::menuOpensOnceAtPointer()
{
    QFETCH(Opener, opener);
    QFETCH(int, row);
    openWindow(row);
    auto* menu = m_menu->findChild<QMenu*>(QStringLiteral("PopupMenu1"));
    int openings = 0;
    // Counts openings from before the click, so that a menu opened by the press and again by the
    // release gives 2 and fails.
    connect(menu, &QMenu::aboutToShow, this, [&] { ++openings; });
    // Different values for x and y, so that swapped coordinates would not go unnoticed.
    const QPoint point(30, 40);
    QPoint globalPoint;
    if (opener == Opener::PlaceholderClick) {
        auto* image1 = m_menu->findChild<QLabel*>(QStringLiteral("Image1"));
        globalPoint = image1->mapToGlobal(point);
        // The placeholder opens the menu on a plain left click, the picture control on a context
        // menu event. That event is sent directly and carries the local and the global point, the
        // second being where the menu must appear.
        QTest::mouseClick(image1, Qt::LeftButton, {}, point);
    } else {
        globalPoint = dbImage1()->mapToGlobal(point);
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, point, globalPoint);
        QApplication::sendEvent(dbImage1(), &rightClick);
    }
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->pos(), globalPoint);
    QCOMPARE(openings, 1);
    const QList<QAction*> items = menu->actions();
    QCOMPARE(items.size(), 3);
    QCOMPARE(items.at(0)->text(), QStringLiteral("Resim Ekle"));
    QCOMPARE(items.at(1)->text(), QStringLiteral("Resim Sil"));
    QCOMPARE(items.at(2)->text(), QStringLiteral("Göster"));
    // Closed here, as an open menu would count as a window left over in cleanup().
    menu->close();
}

void tst_MenuPictures::brokenPictureShownOnceForTheRow_data()
{
    QTest::addColumn<Occasion>("occasion");
    QTest::newRow("Kaydet") << Occasion::Save;
    QTest::newRow("Vazgeç") << Occasion::Cancel;
    QTest::newRow("Resim Ekle with a bitmap") << Occasion::AddPicture;
    QTest::newRow("name cell opened, another name clicked") << Occasion::UnchangedNameCell;
}

// The card shows the error when the row comes up, and not again for what is
// done on that row.
void tst_MenuPictures::brokenPictureShownOnceForTheRow()
{
    QFETCH(Occasion, occasion);
    // Ayla gets the icon's bytes: a stored picture that cannot be decoded, so the error comes up
    // with her row.
    openWindow(0, iconFile);
    QTRY_VERIFY(!Dialogs::asked().isEmpty()); // the row coming up: counted by the reminder tests
    QCOMPARE(Dialogs::asked().constFirst().text, QStringLiteral("Bitmap image is not valid."));
    // Gives late boxes of the row's coming up time to arrive, so that they are cleared here and
    // not blamed on what follows.
    QTest::qWait(50);
    Dialogs::clearAsked();

    auto* name = m_menu->findChild<QLineEdit*>(Isim);
    auto* grid = m_menu->findChild<QTableView*>(QStringLiteral("DBGrid1"));
    switch (occasion) {
    case Occasion::Save:
    case Occasion::Cancel:
        name->setFocus();
        // The letter puts the row into editing, without which there would be nothing to save or
        // cancel. click() then needs the button enabled, not yet visible, so no wait for the
        // toolbar is needed.
        QTest::keyClick(name, Qt::Key_A);
        button(occasion == Occasion::Save ? "SpeedButton3" : "SpeedButton4")->click();
        break;
    case Occasion::AddPicture:
        Dialogs::queueFileName(writeFile("picture.bmp", bitmapFile({6, 5})));
        choose("ResimEkle1");
        // The good bitmap has replaced the broken one in the control; the row stays in editing,
        // and the old picture's error must not return.
        QVERIFY(!dbImage1()->picture().isNull());
        break;
    case Occasion::UnchangedNameCell:
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F2);
        QVERIFY(grid->findChild<QLineEdit*>());
        // The cell's editor is closed with its text unchanged and the row is left in the same
        // click. The move to Banu must succeed without Ayla's picture being reported once more.
        clickName(1);
        QCOMPARE(table1().asString(Isim), QStringLiteral("Banu"));
        break;
    }
    // A box can come on a later turn of the event loop, so a count of 0 means something only after
    // this wait.
    QTest::qWait(50);
    QCOMPARE(Dialogs::asked().size(), 0);
}

QTEST_MAIN(tst_MenuPictures)
#include "tst_MenuPictures.moc"
