/*
 * Tests how customer pictures are edited, shown and animated. Most tests work on the table and the
 * bound DBImage that init() sets up with two rows, Ayla with a picture and Banu without: keys go
 * to the control, and the column is then read from the table to see when the edit arrived. The
 * viewer and PictureArea tests build their own widgets and leave those rows alone. cleanup() fails
 * on any message still recorded, so a test that expects one has to clear it.
 */
#include "BitmapDecoder.h"
#include "DBImage.h"
#include "Dialogs.h"
#include "PictureArea.h"
#include "PortraitAnimation.h"
#include "Resim.h"
#include "Store.h"
#include "WindowsLeftOpen.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace Store = customer::Store;
using customer::PictureArea;
using customer::PortraitAnimation;
using customer::TResim1;
using customer::VeriColumn::Isim;
using customer::VeriColumn::Resim;
using data::BitmapDecoder;
using dbcontrols::DBImage;
using support::Dialogs;

namespace {

// RGB32 matters because QImage counts images of different formats as unequal, even when their
// pixels look the same.
QImage filledImage(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The ways an edit is brought to the column: the control loses focus before the post, the row is
// posted with the control still focused, or the table moves to another row.
enum class Settle { FocusOut, Post, RowLeft };
enum class Edit { Paste, Cut };

} // namespace

// QTest keeps data columns as QVariant, so both enums must be declared as meta types before
// addColumn() and QFETCH use them. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Settle)
Q_DECLARE_METATYPE(Edit)

class tst_Pictures : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void editReachesColumnWhenSettled_data();
    void editReachesColumnWhenSettled();
    void escapeShowsStoredPicture();
    void undecodableColumnShowsErrorAndStaysEmpty();
    void showsRowWhileControlsSuspended();

    void viewerTakesPictureSize_data();
    void viewerTakesPictureSize();

    void animationRule_data();
    void animationRule();
    void pictureControlShownForNonEmptyPicture();

private:
    void addCustomer(const QString& name, const QByteArray& picture);
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QWidget> m_window;
    data::Table* m_table = nullptr;
    // This control and m_otherControl become children of m_window through its layout and are
    // deleted with it; the pointers are valid again only after the next init().
    DBImage* m_image = nullptr;
    QLineEdit* m_otherControl = nullptr;
};

void tst_Pictures::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    Store::createTables(m_dir->path());
    m_window = std::make_unique<QWidget>();
    m_table = Store::createTable1(m_window.get(), m_dir->path());
    m_table->open();
    // Stored as a bare bitmap file, while a paste stores what encodeColumn() makes. The tests can
    // thus tell an untouched column from a rewritten one.
    addCustomer("Ayla", BitmapDecoder::encodeBitmapFile(filledImage({4, 3}, Qt::red)));
    addCustomer("Banu", {});
    // Appending left the table on Banu; the tests start from Ayla, the row with a picture.
    m_table->first();

    auto* layout = new QVBoxLayout(m_window.get());
    m_image = new DBImage;
    m_image->setFixedSize(113, 129);
    m_otherControl = new QLineEdit;
    layout->addWidget(m_image);
    layout->addWidget(m_otherControl);
    m_image->bind(m_table, Resim);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // The control must really hold the focus first, or moving it away later would send no
    // focus-out event.
    m_image->setFocus();
    QTRY_VERIFY(m_image->hasFocus());
    Dialogs::answerInstead(true);
    Dialogs::clearAsked();
}

void tst_Pictures::cleanup()
{
    // Checked before answerInstead(false) and before the window goes, so that messages raised
    // during the test are what is judged.
    QVERIFY(Dialogs::asked().isEmpty());
    Dialogs::answerInstead(false);
    // The window goes before the directory because the table made for it works on files there.
    m_window.reset();
    m_dir.reset();
    support::verifyNoWindowLeftOpen();
}

void tst_Pictures::addCustomer(const QString& name, const QByteArray& picture)
{
    m_table->append();
    m_table->setAsString(Isim, name);
    // For an empty picture the column is not set at all, so the row is posted as append() left it.
    if (!picture.isEmpty())
        m_table->setBlob(Resim, picture);
    m_table->post();
}

void tst_Pictures::pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(m_image, key, modifiers);
}

void tst_Pictures::editReachesColumnWhenSettled_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<Settle>("settle");
    // The flags are built explicitly because Qt::ControlModifier alone has the enum's type, which
    // does not match the column type declared above. The six rows pair paste and cut with each way
    // of settling, and use both key combinations for each edit.
    QTest::newRow("Ctrl+V, focus out") << Qt::Key_V << Qt::KeyboardModifiers(Qt::ControlModifier) << Edit::Paste
                                       << Settle::FocusOut;
    QTest::newRow("Shift+Insert, post") << Qt::Key_Insert << Qt::KeyboardModifiers(Qt::ShiftModifier) << Edit::Paste
                                        << Settle::Post;
    QTest::newRow("Ctrl+V, row left") << Qt::Key_V << Qt::KeyboardModifiers(Qt::ControlModifier) << Edit::Paste
                                      << Settle::RowLeft;
    QTest::newRow("Ctrl+X, focus out") << Qt::Key_X << Qt::KeyboardModifiers(Qt::ControlModifier) << Edit::Cut
                                       << Settle::FocusOut;
    QTest::newRow("Shift+Delete, post") << Qt::Key_Delete << Qt::KeyboardModifiers(Qt::ShiftModifier) << Edit::Cut
                                        << Settle::Post;
    QTest::newRow("Ctrl+X, row left") << Qt::Key_X << Qt::KeyboardModifiers(Qt::ControlModifier) << Edit::Cut
                                      << Settle::RowLeft;
}

// Paste and cut put the row into editing at once but reach the column only
// when the row is settled; a paste is stored as graphic header + bitmap file.
void tst_Pictures::editReachesColumnWhenSettled()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(Edit, edit);
    QFETCH(Settle, settle);
    const QByteArray stored = m_table->asBlob(Resim);
    const QImage pasted = filledImage({6, 5}, Qt::blue);
    // Set for the cut rows as well: finding the red 4 x 3 picture on the clipboard afterwards
    // proves that the cut replaced this blue one.
    QApplication::clipboard()->setImage(pasted);

    pressKey(key, modifiers);
    QVERIFY(m_table->isEditing());
    QCOMPARE(m_image->picture().isNull(), edit == Edit::Cut);
    // The control already shows the edit, but the column must still hold the old bytes.
    QCOMPARE(m_table->asBlob(Resim), stored);
    // The clipboard may hand the image back in another format, which would make the comparison
    // fail on equal pixels.
    if (edit == Edit::Cut)
        QCOMPARE(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
                 filledImage({4, 3}, Qt::red));

    switch (settle) {
    case Settle::FocusOut:
        m_otherControl->setFocus();
        QTRY_VERIFY(m_otherControl->hasFocus());
        m_table->post();
        break;
    // The focus never leaves the control here, so the post itself has to fetch the pending
    // picture.
    case Settle::Post: m_table->post(); break;
    case Settle::RowLeft:
        // Leaving the row must store the edit without an explicit post; first() comes back to Ayla
        // to read it.
        m_table->next();
        m_table->first();
        break;
    }
    const QByteArray expected = edit == Edit::Paste ? BitmapDecoder::encodeColumn(pasted) : QByteArray();
    QCOMPARE(m_table->asBlob(Resim), expected);
    QCOMPARE(m_image->picture().isNull(), edit == Edit::Cut);
}

void tst_Pictures::escapeShowsStoredPicture()
{
    const QImage stored = m_image->picture();
    QApplication::clipboard()->setImage(filledImage({6, 5}, Qt::blue));
    pressKey(Qt::Key_V, Qt::ControlModifier);
    pressKey(Qt::Key_Escape);
    QCOMPARE(m_image->picture(), stored);
    // Escape drops the pasted picture but not the row's editing state. The focus change that
    // follows would normally deliver a pending edit, so the unchanged column shows that none was
    // left.
    QVERIFY(m_table->isEditing());
    m_otherControl->setFocus();
    QTRY_VERIFY(m_otherControl->hasFocus());
    QCOMPARE(m_table->asBlob(Resim), BitmapDecoder::encodeBitmapFile(filledImage({4, 3}, Qt::red)));
}

void tst_Pictures::undecodableColumnShowsErrorAndStaysEmpty()
{
    const QByteArray icon = QByteArray::fromHex("000001000100101000000100200068040000");
    m_table->setBlob(Resim, icon);
    QVERIFY(m_image->picture().isNull());
    // The control is empty at once, while the message may come only when events are processed,
    // hence the waiting check.
    QTRY_COMPARE(Dialogs::asked().size(), 1);
    QCOMPARE(Dialogs::asked().constFirst().text, QStringLiteral("Bitmap image is not valid."));
    // Failing to show the bytes must not alter them.
    QCOMPARE(m_table->asBlob(Resim), icon);
    Dialogs::clearAsked();
}

void tst_Pictures::showsRowWhileControlsSuspended()
{
    m_table->disableControls();
    m_table->next();
    QVERIFY(!m_image->picture().isNull()); // not told of the move
    // Ends on Banu again, with the control still showing Ayla. An explicit loadPicture() must then
    // read the current row even while notifications are off.
    m_table->first();
    m_table->next();
    m_image->loadPicture();
    QVERIFY(m_image->picture().isNull());
    m_table->first();
    m_image->loadPicture();
    QCOMPARE(m_image->picture(), filledImage({4, 3}, Qt::red));
    m_table->enableControls();
}

void tst_Pictures::viewerTakesPictureSize_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QSize>("clientSize");
    QTest::addColumn<int>("imageLeft"); // a picture narrower than the caption is centred
    const int captionRoom = customer::TResim1::CaptionRoomWidth;
    // With no picture the image is 81 wide and centred in the caption's room; a room of 161, for
    // instance, would put its left edge at (161 - 81) / 2 = 40.
    QTest::newRow("no picture yet") << QImage() << QSize(captionRoom, 65) << (captionRoom - 81) / 2;
    QTest::newRow("narrower than the caption")
        << BitmapDecoder::decodeColumn(BitmapDecoder::encodeColumn(filledImage({100, 80}, Qt::green)))
        << QSize(captionRoom, 80) << (captionRoom - 100) / 2;
    // Wider than the caption's room, so the window takes the picture's own width and the image
    // starts at 0.
    QTest::newRow("300 x 200 bitmap") << BitmapDecoder::decodeColumn(
        BitmapDecoder::encodeColumn(filledImage({300, 200}, Qt::green)))
                                      << QSize(300, 200) << 0;
}

void tst_Pictures::viewerTakesPictureSize()
{
    QFETCH(QImage, picture);
    QFETCH(QSize, clientSize);
    QFETCH(int, imageLeft);
    TResim1 viewer(m_window.get());
    QCOMPARE(viewer.size(), QSize(140, 93));
    viewer.showPicture(picture);
    QVERIFY(QTest::qWaitForWindowActive(&viewer));
    // The window system may apply the new size later, so the check waits for it.
    QTRY_COMPARE(viewer.size(), clientSize);
    QCOMPARE(viewer.image1()->pos(), QPoint(imageLeft, 0));
    QCOMPARE(viewer.windowTitle(), QStringLiteral("Resim"));
}

void tst_Pictures::animationRule_data()
{
    QTest::addColumn<int>("draw");
    QTest::addColumn<bool>("smiling");
    QTest::addColumn<bool>("sparkling");
    // The rows sit on both sides of each limit: 4 still sparkles and 5 does not, 95 does not smile
    // and 96 does. Of the 100 possible draws, 0 to 4 sparkle and 96 to 99 smile.
    QTest::newRow("0") << 0 << false << true;
    QTest::newRow("4") << 4 << false << true;
    QTest::newRow("5") << 5 << false << false;
    QTest::newRow("95") << 95 << false << false;
    QTest::newRow("96") << 96 << true << false;
    QTest::newRow("99") << 99 << true << false;
}

void tst_Pictures::animationRule()
{
    QFETCH(int, draw);
    QFETCH(bool, smiling);
    QFETCH(bool, sparkling);
    int asked = 0;
    // The function passed in replaces chance: it notes the bound it is asked for and returns the
    // row's draw. It holds references to locals declared before area, so they outlive it.
    PictureArea area(nullptr, [&](int n) {
        asked = n;
        return draw;
    });
    // isVisible() is true only when the parents are shown too, so the area must be shown before
    // the labels are checked. The tick is then called directly instead of waiting for a timer.
    area.show();
    area.Timer1Timer();
    QCOMPARE(asked, 100);
    QCOMPARE(area.animation().lastDraw(), draw);
    QCOMPARE(area.findChild<QLabel*>("Image2")->isVisible(), smiling);
    QCOMPARE(area.findChild<QLabel*>("Image3")->isVisible(), sparkling);
}

void tst_Pictures::pictureControlShownForNonEmptyPicture()
{
    PictureArea area;
    area.show();
    QVERIFY(!area.dbImage()->isVisible());
    // A non-zero value shows the control and 0 hides it again, so the state follows the latest
    // call.
    area.refresh(1);
    QVERIFY(area.dbImage()->isVisible());
    area.refresh(0);
    QVERIFY(!area.dbImage()->isVisible());
}

QTEST_MAIN(tst_Pictures)
#include "tst_Pictures.moc"
