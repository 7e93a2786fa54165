/*
 * Checks which files the picture dialog previews, lists and accepts, mostly by giving misleading
 * names and contents to files in a temporary directory. init() makes that directory anew for each
 * data row and writeFile() fills it, so no row sees another's files. The dialog is never run: the
 * tests call its methods or emit its signal directly and read the result at once.
 */
#include "BitmapDecoder.h"
#include "OpenPictureDialog.h"
#include "PictureBytes.h"
#include "WindowsLeftOpen.h"

#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using customer::OpenPictureDialog;

// The open-picture dialog reads the picture chosen and nothing else: the
// preview, and what the dialog lets the user take.
class tst_OpenPictureDialog : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void previewReadsOnlyPictures_data();
    void previewReadsOnlyPictures();
    void previewShowsTheChosenPicture();
    void eachKindListsItsFiles_data();
    void eachKindListsItsFiles();
    void takesOnlyOfferedKinds_data();
    void takesOnlyOfferedKinds();

private:
    QString writeFile(const QString& name, const QByteArray& bytes) const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// The colour plays no part in the checks; only the size is compared.
QByteArray bitmap(const QSize& size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    return data::BitmapDecoder::encodeBitmapFile(picture);
}

} // namespace

void tst_OpenPictureDialog::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

void tst_OpenPictureDialog::cleanup()
{
    m_dir.reset();
    support::verifyNoWindowLeftOpen();
}

// Returns the full path, ready to be handed to the dialog.
QString tst_OpenPictureDialog::writeFile(const QString& name, const QByteArray& bytes) const
{
    QFile file(m_dir->filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return file.fileName();
}

void tst_OpenPictureDialog::previewReadsOnlyPictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("bitmap") << "resim.bmp" << QSize(30, 20);
    QTest::newRow("bitmap, ending in capitals") << "RESIM.BMP" << QSize(30, 20);
    // The same bytes as resim.bmp, so only the name can be the reason for showing nothing. A null
    // picture has the size 0 x 0.
    QTest::newRow("bitmap bytes under a table's name") << "Veri.db" << QSize(0, 0);
    QTest::newRow("bitmap bytes in a log") << "Veri.db-wal" << QSize(0, 0);
    QTest::newRow("an icon the control cannot show") << "simge.ico" << QSize(0, 0);
    // The 1200 x 900 photo is fitted into 113 x 129 with its proportions kept: the width is the
    // limit, and 900 * 113 / 1200 = 84.75 is cut to 84.
    QTest::newRow("a phone's photo, as the card will show it") << "foto.jpg" << QSize(113, 84);
    QTest::newRow("a png") << "ekran.PNG" << QSize(40, 30);
    // Here the height is the limit: 300 x 600 becomes 129 high and 300 * 129 / 600 = 64.5, cut to
    // 64, wide.
    QTest::newRow("a webp") << "foto.webp" << QSize(64, 129);
    QTest::newRow("a photo cut short") << "yarim.jpg" << QSize(0, 0);
    QTest::newRow("photo bytes in a log") << "Veri.db-journal" << QSize(0, 0);
    // Opening a fifo for reading normally blocks until a writer comes, so a preview that opened
    // this one would hang the test instead of failing it.
    QTest::newRow("a fifo named as a bitmap") << "boru.bmp" << QSize(0, 0);
    QTest::newRow("a folder named as a bitmap") << "klasor.bmp" << QSize(0, 0);
}

void tst_OpenPictureDialog::previewReadsOnlyPictures()
{
    QFETCH(QString, name);
    QFETCH(QSize, shown);
    // Every data row writes the whole set and then previews one name from it. The two spellings of
    // resim.bmp are separate files where the file system tells case apart.
    for (const QString& file : {QStringLiteral("resim.bmp"), QStringLiteral("RESIM.BMP"), QStringLiteral("Veri.db"),
                                QStringLiteral("Veri.db-wal")})
        writeFile(file, bitmap({30, 20}));
    // The length is given because the literal holds zero bytes; without it QByteArray would stop
    // at the first one and be empty.
    writeFile(QStringLiteral("simge.ico"), QByteArray("\0\0\1\0\1\0", 6));
    const QByteArray jpeg = support::pictureBytes(QSize {1200, 900}, "jpeg");
    writeFile(QStringLiteral("foto.jpg"), jpeg);
    // The first half keeps the start of a real JPEG, so the file begins like a picture but cannot
    // be decoded whole.
    writeFile(QStringLiteral("yarim.jpg"), jpeg.left(jpeg.size() / 2));
    writeFile(QStringLiteral("Veri.db-journal"), jpeg);
    writeFile(QStringLiteral("ekran.PNG"), support::pictureBytes(QSize {40, 30}, "png"));
    writeFile(QStringLiteral("foto.webp"), support::pictureBytes(QSize {300, 600}, "webp"));
    QCOMPARE(::mkfifo(QFile::encodeName(m_dir->filePath(QStringLiteral("boru.bmp"))).constData(), 0600), 0);
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("klasor.bmp")));

    QCOMPARE(OpenPictureDialog::previewOf(m_dir->filePath(name)).size(), shown);
}

void tst_OpenPictureDialog::previewShowsTheChosenPicture()
{
    const QString path = writeFile(QStringLiteral("resim.bmp"), bitmap({300, 150}));
    OpenPictureDialog dialog;
    // Emitting the signal by hand stands for a selection in the list, so the dialog need not be
    // shown. The 300 x 150 picture is reduced to 160 wide, and 150 * 160 / 300 = 80 high.
    emit dialog.currentChanged(path);
    QCOMPARE(dialog.preview()->pixmap().size(), QSize(160, 80));
    // No file of this name was written here. The picture from the step before must be gone, not
    // merely left unreplaced.
    emit dialog.currentChanged(m_dir->filePath(QStringLiteral("Veri.db")));
    QVERIFY(dialog.preview()->pixmap().isNull());
    QCOMPARE(dialog.preview()->text(), QStringLiteral("Önizleme yok"));
}

void tst_OpenPictureDialog::eachKindListsItsFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("bitmaps") << "Bitmaps (*.bmp)" << QStringList({"resim.bmp"});
    QTest::newRow("icons") << "Icons (*.ico)" << QStringList({"simge.ico"});
    QTest::newRow("enhanced metafiles") << "Enhanced Metafiles (*.emf)" << QStringList({"cizim.emf"});
    QTest::newRow("metafiles") << "Metafiles (*.wmf)" << QStringList({"cizim.wmf"});
    QTest::newRow("jpeg") << "JPEG (*.jpg *.jpeg)" << QStringList({"foto.jpg", "FOTO.JPEG"});
    QTest::newRow("png") << "PNG (*.png)" << QStringList({"ekran.png"});
    QTest::newRow("webp") << "WebP (*.webp)" << QStringList({"foto.webp"});
}

// The kinds in the order offered, the first chosen at the start; each lists
// its own files and nothing else.
void tst_OpenPictureDialog::eachKindListsItsFiles()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, listed);
    OpenPictureDialog dialog;
    QCOMPARE(dialog.nameFilters(),
             QStringList({"Bitmaps (*.bmp)", "Icons (*.ico)", "Enhanced Metafiles (*.emf)", "Metafiles (*.wmf)",
                          "JPEG (*.jpg *.jpeg)", "PNG (*.png)", "WebP (*.webp)"}));
    QCOMPARE(dialog.selectedNameFilter(), QStringLiteral("Bitmaps (*.bmp)"));
    dialog.selectNameFilter(kind);
    // The patterns are read from the file model inside the dialog, so the test covers what
    // selectNameFilter() really applied and not just the text of the kind.
    const QStringList patterns = dialog.findChild<QFileSystemModel*>()->nameFilters();
    QStringList shown;
    for (const char* name : {"resim.bmp", "simge.ico", "cizim.emf", "cizim.wmf", "foto.jpg", "FOTO.JPEG", "ekran.png",
                             "foto.webp", "Veri.db", "hareketli.gif"})
        if (QDir::match(patterns, name))
            shown << QString::fromUtf8(name);
    QCOMPARE(shown, listed);
}

void tst_OpenPictureDialog::takesOnlyOfferedKinds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("taken");
    QTest::newRow("bitmap") << "resim.bmp" << true;
    QTest::newRow("metafile") << "cizim.wmf" << true;
    QTest::newRow("jpeg") << "foto.jpeg" << true;
    QTest::newRow("webp") << "foto.webp" << true;
    QTest::newRow("table typed past the filter") << "Veri.db" << false;
    QTest::newRow("log typed past the filter") << "Veri.db-shm" << false;
}

void tst_OpenPictureDialog::takesOnlyOfferedKinds()
{
    QFETCH(QString, name);
    QFETCH(bool, taken);
    // Each name gets the same bitmap bytes, even cizim.wmf, so the differing results can come only
    // from the name.
    const QString path = writeFile(name, bitmap({4, 4}));
    OpenPictureDialog dialog;
    dialog.setDirectory(m_dir->path());
    dialog.selectFile(path);
    // A new dialog's result is Rejected, so it reads Accepted below only if accept() let the file
    // through.
    dialog.accept();
    QCOMPARE(dialog.result() == QDialog::Accepted, taken);
}

QTEST_MAIN(tst_OpenPictureDialog)
#include "tst_OpenPictureDialog.moc"
