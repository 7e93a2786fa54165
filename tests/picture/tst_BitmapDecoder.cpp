#include "BitmapDecoder.h"
#include "DatabaseError.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTest>
#include <QtEndian>

#include <cstring>

using data::BitmapDecoder;
using data::DatabaseError;

namespace {

const QString NotValid = QStringLiteral("Bitmap image is not valid");

QByteArray graphicHeader(quint16 count, quint16 type, quint32 size)
{
    QByteArray header(8, '\0');
    auto* out = reinterpret_cast<uchar*>(header.data());
    qToLittleEndian(count, out);
    qToLittleEndian(type, out + 2);
    qToLittleEndian(size, out + 4);
    return header;
}

QImage sampleImage()
{
    QImage image(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(40 * x, 100 * y, 7 * (x + y)));
    return image;
}

// A bitmap file header claiming the given picture, followed by bodySize zero bytes.
QByteArray claimedBitmap(qint32 width, qint32 height, quint16 bitCount, quint32 compression, int bodySize)
{
    QByteArray file(54 + bodySize, '\0');
    auto* out = reinterpret_cast<uchar*>(file.data());
    out[0] = 'B';
    out[1] = 'M';
    qToLittleEndian<quint32>(quint32(file.size()), out + 2);
    qToLittleEndian<quint32>(54, out + 10);
    qToLittleEndian<quint32>(40, out + 14);
    qToLittleEndian<qint32>(width, out + 18);
    qToLittleEndian<qint32>(height, out + 22);
    qToLittleEndian<quint16>(1, out + 26);
    qToLittleEndian<quint16>(bitCount, out + 28);
    qToLittleEndian<quint32>(compression, out + 30);
    return file;
}

// A run-length coded bitmap with the palette black, white and the given pixel bytes.
QByteArray runLengthBitmap(qint32 width, qint32 height, quint16 bitCount, const QByteArray& pixels)
{
    const quint32 compression = bitCount == 8 ? 1 : 2;
    QByteArray file = claimedBitmap(width, height, bitCount, compression, 8) + pixels;
    auto* out = reinterpret_cast<uchar*>(file.data());
    qToLittleEndian<quint32>(quint32(file.size()), out + 2);
    qToLittleEndian<quint32>(54 + 8, out + 10); // pixels after the palette
    qToLittleEndian<quint32>(2, out + 46); // colours used
    qToLittleEndian<quint32>(0xFFFFFF, out + 58);
    return file;
}

// A picture of the given size, black but for the bottom row's first pixel.
QImage bottomLeftWhite(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    image.setPixel(0, height - 1, qRgb(255, 255, 255));
    return image;
}

// Decodes, turning the decoder's error into its message (empty on success).
QString decodeError(const QByteArray& column, QImage* image = nullptr)
{
    try {
        const QImage decoded = BitmapDecoder::decodeColumn(column);
        if (image)
            *image = decoded;
        return {};
    } catch (const DatabaseError& error) {
        return error.message();
    }
}

int largestChannelDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max(
                {largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

} // namespace

class tst_BitmapDecoder : public QObject {
    Q_OBJECT
private slots:
    void headerRule_data();
    void headerRule();
    void emptyColumnIsEmptyPicture();
    void storedFormRoundTrips();
    void corpus_data();
    void corpus();
    void claimedSizeRefused_data();
    void claimedSizeRefused();
    void runLengthCostIsBounded_data();
    void runLengthCostIsBounded();
};

void tst_BitmapDecoder::headerRule_data()
{
    const QByteArray file = BitmapDecoder::encodeBitmapFile(sampleImage());
    const quint32 rest = quint32(file.size());
    QTest::addColumn<QByteArray>("column");
    QTest::addColumn<int>("bitmapStart");
    QTest::addColumn<bool>("decodes");
    QTest::newRow("no header") << file << 0 << true;
    QTest::newRow("correct header") << graphicHeader(1, 0x0100, rest) + file << 8 << true;
    QTest::newRow("wrong count") << graphicHeader(2, 0x0100, rest) + file << 0 << false;
    QTest::newRow("wrong type") << graphicHeader(1, 0x0001, rest) + file << 0 << false;
    QTest::newRow("size one too large") << graphicHeader(1, 0x0100, rest + 1) + file << 0 << false;
    QTest::newRow("size one too small") << graphicHeader(1, 0x0100, rest - 1) + file << 0 << false;
    QTest::newRow("header only") << graphicHeader(1, 0x0100, 0) << 8 << false;
    QTest::newRow("shorter than a header") << graphicHeader(1, 0x0100, 0).left(7) << 0 << false;
}

void tst_BitmapDecoder::headerRule()
{
    QFETCH(QByteArray, column);
    QFETCH(int, bitmapStart);
    QFETCH(bool, decodes);
    QCOMPARE(BitmapDecoder::bitmapFile(column).data() - column.constData(), bitmapStart);
    QImage image;
    QCOMPARE(decodeError(column, &image), decodes ? QString() : NotValid);
    if (decodes)
        QCOMPARE(image, sampleImage());
}

void tst_BitmapDecoder::emptyColumnIsEmptyPicture()
{
    QVERIFY(BitmapDecoder::decodeColumn({}).isNull());
    QVERIFY(BitmapDecoder::encodeColumn({}).isEmpty());
}

void tst_BitmapDecoder::storedFormRoundTrips()
{
    const QByteArray column = BitmapDecoder::encodeColumn(sampleImage());
    QCOMPARE(column.left(8), graphicHeader(1, 0x0100, quint32(column.size() - 8)));
    QCOMPARE(column.mid(8, 2), QByteArray("BM"));
    QCOMPARE(BitmapDecoder::decodeColumn(column), sampleImage());
    // Another reader agrees on the file part.
    QCOMPARE(QImage::fromData(column.mid(8), "BMP").convertToFormat(QImage::Format_RGB32), sampleImage());
}

void tst_BitmapDecoder::corpus_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("mustDecode");
    const QDir corpus(QStringLiteral(PROJECT_TEST_DATA_DIR "/bmp"));
    for (const QString folder : {"good", "questionable", "bad"}) {
        QDirIterator files(corpus.filePath(folder), {"*.bmp"}, QDir::Files);
        if (!files.hasNext())
            QTest::newRow(qPrintable(folder + " (missing)")) << corpus.filePath(folder) << false;
        while (files.hasNext()) {
            const QString path = files.next();
            QTest::newRow(qPrintable(folder + '/' + files.fileName())) << path << (folder == "good");
        }
    }
}

// Every good file decodes to what an independent reader sees; every other file
// decodes or gives the one error. Run under AddressSanitizer as well.
void tst_BitmapDecoder::corpus()
{
    QFETCH(QString, path);
    QFETCH(bool, mustDecode);
    QVERIFY2(!QFileInfo(path).isDir(), qPrintable("no BMP files in " + path));
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable("cannot read " + path));
    const QByteArray bytes = file.readAll();
    QImage image;
    const QString error = decodeError(bytes, &image);
    if (!error.isEmpty()) {
        QCOMPARE(error, NotValid);
        QVERIFY2(!mustDecode, "a good file was refused");
        return;
    }
    QVERIFY(!image.isNull());
    // The picture must also decode with the header of a pasted picture in front.
    const QByteArray withHeader = graphicHeader(1, 0x0100, quint32(bytes.size())) + bytes;
    QCOMPARE(BitmapDecoder::decodeColumn(withHeader), image);
    if (!mustDecode)
        return;
    const QImage reference = QImage::fromData(bytes, "BMP").convertToFormat(QImage::Format_RGB32);
    QVERIFY(!reference.isNull());
    QCOMPARE(image.size(), reference.size());
    // Five-bit channels may be widened differently; nothing else may differ.
    QVERIFY2(largestChannelDifference(image, reference) <= 8, "colours differ from the reference");
}

void tst_BitmapDecoder::claimedSizeRefused_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("30000 a side") << claimedBitmap(30000, 30000, 24, 0, 64);
    QTest::newRow("top-down 30000 a side") << claimedBitmap(30000, -30000, 24, 0, 64);
    QTest::newRow("most negative height") << claimedBitmap(10, INT32_MIN, 24, 0, 64);
    QTest::newRow("wide and flat, too many pixels") << claimedBitmap(16000, 16000, 8, 0, 64);
    QTest::newRow("more pixels than the file holds") << claimedBitmap(4000, 3000, 24, 0, 1000);
    QTest::newRow("run-length, more than the file could hold") << claimedBitmap(8000, 8000, 8, 1, 100);
    QTest::newRow("zero width") << claimedBitmap(0, 10, 24, 0, 64);
}

void tst_BitmapDecoder::claimedSizeRefused()
{
    QFETCH(QByteArray, file);
    QCOMPARE(decodeError(file), NotValid);
}

// 50 MB of runs that claim far more pixels than the picture holds: the work
// must follow the picture and one pass over the bytes, not the run counts.
// The time limit is the test's CTest TIMEOUT. Each file is made in the test
// itself, so that only one is held at a time.
void tst_BitmapDecoder::runLengthCostIsBounded_data()
{
    QTest::addColumn<int>("bitCount");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QByteArray>("filler"); // repeated after the bottom row's first pixel
    const QByteArray literal8 = QByteArray("\x00\xff", 2) + QByteArray(256, '\0'); // 255 pixels, padded
    const QByteArray literal4 = QByteArray("\x00\xff", 2) + QByteArray(128, '\0');
    QTest::newRow("RLE8 runs in the top row") << 8 << QSize(1, 1) << QByteArray("\xff\x01");
    QTest::newRow("RLE8 runs in a lower row") << 8 << QSize(1, 2) << QByteArray("\xff\x01");
    QTest::newRow("RLE4 runs in the top row") << 4 << QSize(1, 1) << QByteArray("\xff\x11");
    QTest::newRow("RLE4 runs in a lower row") << 4 << QSize(1, 2) << QByteArray("\xff\x11");
    QTest::newRow("RLE8 literal runs in a lower row") << 8 << QSize(2, 2) << literal8;
    QTest::newRow("RLE4 literal runs in a lower row") << 4 << QSize(2, 2) << literal4;
}

void tst_BitmapDecoder::runLengthCostIsBounded()
{
    QFETCH(int, bitCount);
    QFETCH(QSize, size);
    QFETCH(QByteArray, filler);
    constexpr qsizetype bombBytes = 50 * 1024 * 1024;
    const QByteArray white = bitCount == 8 ? QByteArray("\x01\x01") : QByteArray("\x01\x10");
    QByteArray file = runLengthBitmap(size.width(), size.height(), quint16(bitCount), white);
    // The filler is repeated in place, doubling what is written, so that
    // making the file costs little beside decoding it, sanitizers or not.
    const qsizetype start = file.size();
    const qsizetype total = bombBytes / filler.size() * filler.size();
    file.resize(start + total);
    char* out = file.data() + start;
    std::memcpy(out, filler.constData(), size_t(filler.size()));
    for (qsizetype done = filler.size(); done < total; done *= 2)
        std::memcpy(out + done, out, size_t(std::min(done, total - done)));
    QCOMPARE(BitmapDecoder::decodeBitmapFile(file), bottomLeftWhite(size.width(), size.height()));
}

QTEST_GUILESS_MAIN(tst_BitmapDecoder)
#include "tst_BitmapDecoder.moc"
