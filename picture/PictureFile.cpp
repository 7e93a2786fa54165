#include "PictureFile.h"

#include "BitmapDecoder.h"
#include "DatabaseError.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace data {

namespace {

const QStringList photoSuffixes {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                 QStringLiteral("webp")};
const QStringList keptSuffixes {QStringLiteral("bmp"), QStringLiteral("ico"), QStringLiteral("emf"),
                                QStringLiteral("wmf")};
// Only these readers see the bytes, whatever the name says: Qt would also
// try readers that take almost anything for a picture of theirs.
const QList<QByteArray> photoFormats {QByteArrayLiteral("jpeg"), QByteArrayLiteral("png"), QByteArrayLiteral("webp")};

// Qt refuses to allocate an image above this many MB; four bytes a pixel
// for the largest picture taken.
constexpr int allocationLimitMb = int((PictureFile::MaxPixels * 4 + (1 << 20) - 1) >> 20);

[[noreturn]] void refuse()
{
    throw DatabaseError(QStringLiteral("Bitmap image is not valid"));
}

bool hasSuffix(const QString& path, const QStringList& suffixes)
{
    return suffixes.contains(QFileInfo(path).suffix(), Qt::CaseInsensitive);
}

// The whole picture inside `area`, proportions kept, never enlarged.
QSize fitted(QSize picture, QSize area)
{
    if (picture.width() <= area.width() && picture.height() <= area.height())
        return picture;
    return picture.scaled(area, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

// A bitmap has no transparency: a transparent part shows as paper would.
QImage onWhite(const QImage& picture)
{
    if (!picture.hasAlphaChannel())
        return picture;
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter(&flat).drawImage(0, 0, picture);
    return flat;
}

// Whether a JPEG's coded data runs on to its end marker. libjpeg fills a
// picture cut short with grey and only warns; a photo that came over in
// part is refused instead. What follows the end marker (phones keep more
// there) is not looked at.
bool jpegComplete(QByteArrayView jpeg)
{
    const auto at = [&jpeg](qsizetype pos) { return uchar(jpeg[pos]); };
    qsizetype pos = 2; // after the start marker
    while (pos + 1 < jpeg.size()) {
        const uchar marker = at(pos + 1);
        if (at(pos) != 0xFF || marker == 0xFF) {
            ++pos; // coded data, or a fill byte before a marker
        } else if (marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7)) {
            pos += 2; // a stuffed 0xFF or a restart marker, inside the coded data
        } else if (marker == 0xD9) {
            return true;
        } else if (pos + 3 < jpeg.size()) {
            pos += 2 + (qsizetype(at(pos + 2)) << 8 | at(pos + 3)); // a segment and its length
        } else {
            return false;
        }
    }
    return false;
}

// Whether every chunk of a PNG lies within the file, up to its end chunk.
// libpng takes a chunk's length as written and allocates it before reading:
// a few hundred bytes claiming a text chunk of gigabytes would cost as much.
bool pngComplete(QByteArrayView png)
{
    const auto word = [&png](qsizetype pos) {
        return quint32(uchar(png[pos])) << 24 | quint32(uchar(png[pos + 1])) << 16 | quint32(uchar(png[pos + 2])) << 8
               | quint32(uchar(png[pos + 3]));
    };
    qsizetype pos = 8; // after the signature
    while (pos + 12 <= png.size()) {
        const qint64 length = word(pos);
        const bool end = png.sliced(pos + 4, 4) == "IEND";
        pos += 12 + length; // length, type, data, CRC
        if (pos > png.size())
            return false;
        if (end)
            return true;
    }
    return false;
}

// The picture turned upright by its EXIF orientation, fitted into `area`.
QImage readUpright(QImageReader& reader, QSize stored, QSize area)
{
    QImageReader::setAllocationLimit(allocationLimitMb);
    reader.setAutoTransform(true);
    // The reader scales before it turns the picture upright: the size asked
    // for is in the file's own orientation. A JPEG is then decoded at a
    // fraction of its size, which is what makes a phone's photo quick.
    const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    const QSize upright = fitted(turned ? stored.transposed() : stored, area);
    reader.setScaledSize(turned ? upright.transposed() : upright);
    const QImage picture = reader.read();
    if (picture.isNull())
        refuse();
    return picture;
}

} // namespace

bool PictureFile::isPhoto(const QString& path)
{
    return hasSuffix(path, photoSuffixes);
}

bool PictureFile::isOffered(const QString& path)
{
    return isPhoto(path) || hasSuffix(path, keptSuffixes);
}

QByteArray PictureFile::photoColumn(const QString& path, QSize area)
{
    return BitmapDecoder::encodeColumn(fittedPhoto(path, area));
}

QImage PictureFile::fittedPhoto(const QString& path, QSize area)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DatabaseError(QStringLiteral("Cannot open file %1").arg(QDir::toNativeSeparators(path)));
    if (file.size() > MaxFileBytes)
        throw support::UserError(QStringLiteral("Resim dosyası çok büyük (%1 MB, en çok 50 MB olabilir): %2")
                                     .arg((file.size() + (1 << 20) - 1) >> 20)
                                     .arg(QDir::toNativeSeparators(path)));
    return fittedPhoto(file.readAll(), area, path);
}

QImage PictureFile::fittedPhoto(const QByteArray& bytes, QSize area, const QString& path)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader::imageFormat(&buffer);
    if (!photoFormats.contains(format) || (format == "jpeg" && !jpegComplete(bytes))
        || (format == "png" && !pngComplete(bytes)))
        refuse();
    QImageReader reader(&buffer, format);
    const QSize stored = reader.size();
    if (!stored.isValid())
        refuse();
    if (qint64(stored.width()) * stored.height() > MaxPixels)
        throw support::UserError(QStringLiteral("Resim çok büyük (%1 × %2 piksel, en çok 100 megapiksel olabilir): %3")
                                     .arg(stored.width())
                                     .arg(stored.height())
                                     .arg(QDir::toNativeSeparators(path)));
    return onWhite(readUpright(reader, stored, area));
}

} // namespace data
