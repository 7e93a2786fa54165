/*
 * Checks how a photo file becomes the stored picture column: pictures are drawn in memory,
 * encoded, written into a temporary folder and handed to PictureFile by path. Because each picture
 * has two differently coloured halves, three corner pixels reveal turning, scaling and background.
 * The column that photoColumn() returns is read back through BitmapDecoder and compared with
 * fittedPhoto() for the same path, so both entry points must agree on the picture, and likewise on
 * the error message. init() has to run before write(), which puts its files into m_dir.
 */
#include "BitmapDecoder.h"
#include "ErrorOf.h"
#include "PictureBytes.h"
#include "PictureFile.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <memory>

using data::PictureFile;

namespace {

// The card's picture area.
constexpr QSize Area {113, 129};

QRgb transparent()
{
    // Black with zero alpha: a conversion that merely dropped the alpha would show black, so the
    // white expected by the PNG row proves that the picture was laid on white.
    return qRgba(0, 0, 0, 0);
}

// Left half one colour, right half another: which corner lands where tells
// how the picture was turned.
QImage halves(QSize size, QRgb left, QRgb right)
{
    // ARGB32 keeps the alpha channel, without which the transparent half would never reach the
    // encoder.
    QImage picture(size, QImage::Format_ARGB32);
    // The integer division puts the seam at width / 2: a width of 2000 gives columns 0 to 999 the
    // left colour and 1000 to 1999 the right one. With an odd width the right half gets the extra
    // column.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, x < size.width() / 2 ? left : right);
    return picture;
}

QByteArray progressiveJpeg(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    // A progressive file stores the picture in several scans and opens its frame with FF C2, not
    // with the baseline FF C0 that jpegClaiming() searches for.
    writer.setProgressiveScanWrite(true);
    writer.write(picture);
    return bytes;
}

// A JPEG carrying an EXIF orientation, as a phone held sideways writes it:
// the pixels as the sensor saw them, and the tag that says how to turn them.
QByteArray jpegWithOrientation(const QImage& picture, quint16 orientation)
{
    // The length 34 counts its own two bytes but not the two of the marker, hence 36 bytes in all.
    // That size is passed explicitly because the data holds zero bytes, at which a plain C string
    // would end. The literal is also split before Exif because the hex escape would otherwise
    // swallow the E as another digit.
    QByteArray exif("\xFF\xE1\x00\x22" // APP1, 34 bytes
                    "Exif\0\0"
                    "II\x2A\0\x08\0\0\0" // little-endian TIFF header, first directory at 8
                    "\x01\0" // one entry:
                    "\x12\x01\x03\0\x01\0\0\0" // orientation, one 16-bit value
                    "\0\0\0\0"
                    "\0\0\0\0", // no further directory
                    36);
    // Offset 28 in the segment: 4 bytes of marker and length, 6 of Exif mark, 8 of TIFF header, 2
    // of entry count, and 8 for the entry's tag, type and value count. The value is little-endian
    // because the TIFF header says II.
    qToLittleEndian(orientation, exif.data() + 4 + 6 + 8 + 2 + 8);
    QByteArray jpeg = support::pictureBytes(picture.convertToFormat(QImage::Format_RGB32), "jpeg");
    // The segment belongs right behind the two-byte start-of-image marker.
    return jpeg.insert(2, exif);
}

// A JPEG whose frame header claims another size than its pixels have.
QByteArray jpegClaiming(QSize size)
{
    QByteArray jpeg = support::pictureBytes(halves({8, 8}, qRgb(0, 0, 255), qRgb(255, 0, 0)), "jpeg");
    // FF C0 opens a baseline frame header: two marker bytes, two of length, one of sample
    // precision, then the height at +5 and the width at +7, both 16-bit big-endian. The coded data
    // stays that of an 8 x 8 picture, so a huge claim costs only a tiny file.
    const qsizetype frame = jpeg.indexOf("\xFF\xC0");
    qToBigEndian(quint16(size.height()), jpeg.data() + frame + 5);
    qToBigEndian(quint16(size.width()), jpeg.data() + frame + 7);
    return jpeg;
}

// JPEG is lossy, so corners are matched loosely: each channel may be off by up to 47. The test
// colours lie much further apart; blue and red, for instance, differ by 255 in two channels. Alpha
// is not compared.
bool near(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) < 48 && qAbs(qGreen(a) - qGreen(b)) < 48 && qAbs(qBlue(a) - qBlue(b)) < 48;
}

} // namespace

// Photos from phones and cameras made into the picture column's bitmap.
class tst_PictureFile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void photoBecomesCardBitmap_data();
    void photoBecomesCardBitmap();
    void refusedPhotoGivesItsReason_data();
    void refusedPhotoGivesItsReason();
    void offeredKinds_data();
    void offeredKinds();

private:
    QString write(const QString& name, const QByteArray& bytes) const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_PictureFile::init()
{
    // Runs before each data row. The assignment deletes the previous folder with its files, so
    // rows that reuse a name such as foto.jpg cannot see each other's data.
    m_dir = std::make_unique<QTemporaryDir>();
}

// A failure aborts the whole run through qFatal, since QVERIFY returns without a value and this
// helper must return a path. A short write counts as a failure too. The file is closed when the
// function ends, before the caller uses the path.
QString tst_PictureFile::write(const QString& name, const QByteArray& bytes) const
{
    QFile file(m_dir->filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(file.fileName()));
    return file.fileName();
}

// The expected sizes are the largest that fit into 113 x 129 with the proportions kept and
// fractions cut off: 1200 x 900 becomes 113 x 84.75, thus 84 high, and 900 x 1200 becomes 96.75 x
// 129, thus 96 wide.
void tst_PictureFile::photoBecomesCardBitmap_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    // The colours at the upright picture's top-left, bottom-left and bottom-right corners.
    QTest::addColumn<QRgb>("topLeft");
    QTest::addColumn<QRgb>("bottomLeft");
    QTest::addColumn<QRgb>("bottomRight");
    const QRgb blue = qRgb(0, 0, 255);
    const QRgb red = qRgb(255, 0, 0);
    const QRgb green = qRgb(0, 160, 0);
    const QRgb white = qRgb(255, 255, 255);
    const QImage sideways = halves({200, 100}, blue, red);
    QTest::newRow("jpeg as shot") << "foto.jpg" << jpegWithOrientation(sideways, 1) << QSize(113, 56) << blue << blue
                                  << red;
    // Orientation 6 asks for a quarter turn clockwise: 200 x 100 becomes 100 x 200 with the blue
    // left half on top, and fitting that gives 64 x 129. Fitting before turning would end at 56 x
    // 113 instead.
    QTest::newRow("jpeg turned right") << "foto.jpg" << jpegWithOrientation(sideways, 6) << QSize(64, 129) << blue
                                       << red << red;
    QTest::newRow("jpeg upside down") << "foto.JPEG" << jpegWithOrientation(sideways, 3) << QSize(113, 56) << red << red
                                      << blue;
    // Orientation 8 is the quarter turn the other way, which brings the red right half to the top.
    QTest::newRow("jpeg turned left") << "foto.jpeg" << jpegWithOrientation(sideways, 8) << QSize(64, 129) << red
                                      << blue << blue;
    QTest::newRow("landscape photo") << "manzara.jpg" << support::pictureBytes(halves({1200, 900}, blue, red), "jpeg")
                                     << QSize(113, 84) << blue << blue << red;
    QTest::newRow("portrait photo") << "portre.jpg" << support::pictureBytes(halves({900, 1200}, blue, red), "jpeg")
                                    << QSize(96, 129) << blue << blue << red;
    QTest::newRow("progressive jpeg") << "foto.jpg" << progressiveJpeg(halves({1200, 900}, blue, red)) << QSize(113, 84)
                                      << blue << blue << red;
    // Some phones keep a short video after the picture's end.
    QTest::newRow("jpeg with more after its end")
        << "hareketli.jpg" << support::pictureBytes(halves({1200, 900}, blue, red), "jpeg") + QByteArray(5000, '\x42')
        << QSize(113, 84) << blue << blue << red;
    QTest::newRow("png with alpha: on white")
        << "logo.png" << support::pictureBytes(halves({50, 40}, transparent(), green), "png") << QSize(50, 40) << white
        << white << green;
    QTest::newRow("webp") << "foto.webp" << support::pictureBytes(halves({300, 200}, green, blue), "webp")
                          << QSize(113, 75) << green << green << blue;
    QTest::newRow("tiny picture not enlarged")
        << "simge.png" << support::pictureBytes(halves({20, 10}, red, blue), "png") << QSize(20, 10) << red << red
        << blue;
    // Scaling 2000 down to 113 leaves a height of about 0.06, which cutting off would turn into an
    // empty picture; the height must stay at least 1.
    QTest::newRow("one line not lost") << "cizgi.png" << support::pictureBytes(halves({2000, 1}, red, blue), "png")
                                       << QSize(113, 1) << red << red << blue;
    QTest::newRow("png under a jpeg's name") << "foto.jpg" << support::pictureBytes(halves({60, 30}, green, red), "png")
                                             << QSize(60, 30) << green << green << red;
}

void tst_PictureFile::photoBecomesCardBitmap()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QFETCH(QRgb, topLeft);
    QFETCH(QRgb, bottomLeft);
    QFETCH(QRgb, bottomRight);
    const QString path = write(name, bytes);

    const QByteArray column = PictureFile::photoColumn(path, Area);
    // The stored form every reader of the column knows: the graphic header,
    // then a 24-bit bitmap file.
    QCOMPARE(qFromLittleEndian<quint32>(column.constData() + 4), quint32(column.size() - 8));
    QCOMPARE(column.mid(8, 2), QByteArray("BM"));
    // Bytes 28 and 29 of a bitmap file hold its bits per pixel; the file itself starts behind the
    // 8-byte graphic header.
    QCOMPARE(qFromLittleEndian<quint16>(column.constData() + 8 + 28), quint16(24));
    const QImage shown = data::BitmapDecoder::decodeColumn(column);
    QCOMPARE(shown.size(), size);
    const int right = size.width() - 1;
    const int bottom = size.height() - 1;
    QVERIFY2(near(shown.pixel(0, 0), topLeft), qPrintable(QString::number(shown.pixel(0, 0), 16)));
    QVERIFY2(near(shown.pixel(0, bottom), bottomLeft), qPrintable(QString::number(shown.pixel(0, bottom), 16)));
    QVERIFY2(near(shown.pixel(right, bottom), bottomRight),
             qPrintable(QString::number(shown.pixel(right, bottom), 16)));
    // Compared exactly, unlike the corners: 24 bits keep all eight bits of each channel, so the
    // way through the column loses nothing. The conversion is needed because QImage's comparison
    // also looks at the format.
    QCOMPARE(PictureFile::fittedPhoto(path, Area).convertToFormat(QImage::Format_RGB32), shown);
}

void tst_PictureFile::refusedPhotoGivesItsReason_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("fileSize"); // grown to this size with zeros (0: as written)
    QTest::addColumn<QString>("reason"); // how the message begins
    const QString notValid = QStringLiteral("Bitmap image is not valid");
    const QByteArray photo = support::pictureBytes(halves({400, 300}, qRgb(0, 0, 255), qRgb(255, 0, 0)), "jpeg");
    // One byte over the limit already reads as 51 MB, so the message rounds up. The photo is a
    // complete JPEG, which leaves the file size as the cause.
    QTest::newRow("a file over 50 MB") << "buyuk.jpg" << photo << PictureFile::MaxFileBytes + 1
                                       << "Resim dosyası çok büyük (51 MB, en çok 50 MB olabilir): ";
    // Exactly the limit passes the file size check, so the pixel check answers: 10001 x 10000 is
    // 100,010,000, just above 100 million.
    QTest::newRow("a file of 50 MB is judged by its picture")
        << "buyuk.jpg" << jpegClaiming({10001, 10000}) << PictureFile::MaxFileBytes
        << "Resim çok büyük (10001 × 10000 piksel, en çok 100 megapiksel olabilir): ";
    QTest::newRow("a header claiming 200 megapixels")
        << "bomba.jpg" << jpegClaiming({20000, 10000}) << qint64(0)
        << "Resim çok büyük (20000 × 10000 piksel, en çok 100 megapiksel olabilir): ";
    QTest::newRow("just over 100 megapixels")
        << "bomba.jpg" << jpegClaiming({10000, 10001}) << qint64(0)
        << "Resim çok büyük (10000 × 10001 piksel, en çok 100 megapiksel olabilir): ";
    // JPEG decoders may fill in missing data with a mere warning, so this row insists that a
    // picture cut after two thirds is refused instead of shown incomplete.
    QTest::newRow("a jpeg cut short") << "yarim.jpg" << photo.left(photo.size() * 2 / 3) << qint64(0) << notValid;
    QTest::newRow("a png cut short")
        << "yarim.png" << support::pictureBytes(halves({400, 300}, qRgb(0, 0, 255), qRgb(255, 0, 0)), "png").left(200)
        << qint64(0) << notValid;
    QTest::newRow("text under a photo's name")
        << "not.png" << QByteArray("Ayşe'nin telefonu: 0216 000\n") << qint64(0) << notValid;
    QTest::newRow("an empty file") << "bos.webp" << QByteArray() << qint64(0) << notValid;
    QTest::newRow("a gif under a photo's name")
        << "hareketli.jpg" << support::pictureBytes(halves({10, 10}, qRgb(0, 0, 255), qRgb(255, 0, 0)), "gif")
        << qint64(0) << notValid;
}

void tst_PictureFile::refusedPhotoGivesItsReason()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, fileSize);
    QFETCH(QString, reason);
    const QString path = write(name, bytes);
    if (fileSize > 0)
        QVERIFY(QFile::resize(path, fileSize));

    const QString asColumn = support::errorOf([&] { PictureFile::photoColumn(path, Area); });
    QVERIFY2(asColumn.startsWith(reason), qPrintable(asColumn));
    QCOMPARE(support::errorOf([&] { PictureFile::fittedPhoto(path, Area); }), asColumn);
}

// No file is written for these names, so the answer must come from the suffix alone. In these rows
// a photo is offered too, while bitmaps, icons and metafiles are offered without being photos.
void tst_PictureFile::offeredKinds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("photo");
    QTest::addColumn<bool>("offered");
    QTest::newRow("jpg") << "foto.jpg" << true << true;
    QTest::newRow("JPEG") << "FOTO.JPEG" << true << true;
    QTest::newRow("png") << "ekran.png" << true << true;
    QTest::newRow("webp") << "foto.webp" << true << true;
    QTest::newRow("bitmap: kept as it is") << "resim.bmp" << false << true;
    QTest::newRow("icon: kept as it is") << "simge.ico" << false << true;
    QTest::newRow("metafile: kept as it is") << "cizim.wmf" << false << true;
    QTest::newRow("enhanced metafile: kept as it is") << "cizim.emf" << false << true;
    QTest::newRow("gif") << "hareketli.gif" << false << false;
    QTest::newRow("a table") << "Veri.db" << false << false;
    // Only the last suffix counts, so this name is a .db file.
    QTest::newRow("jpg only in the middle") << "foto.jpg.db" << false << false;
}

void tst_PictureFile::offeredKinds()
{
    QFETCH(QString, name);
    QFETCH(bool, photo);
    QFETCH(bool, offered);
    QCOMPARE(PictureFile::isPhoto(name), photo);
    QCOMPARE(PictureFile::isOffered(name), offered);
}

// QImage and its format plug-ins need no GUI application, so the test runs without a display.
QTEST_GUILESS_MAIN(tst_PictureFile)
#include "tst_PictureFile.moc"
