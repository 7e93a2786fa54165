#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace data {

// A picture file chosen for the picture column. The kinds the column has
// always taken (bitmaps, icons, metafiles) go in as their bytes. A photo
// (JPEG, PNG, WebP, as phones and cameras write them) is read with Qt's
// image readers, turned upright by its EXIF orientation, made to fit the
// card's picture area keeping its proportions (never enlarged), a
// transparent part laid on white, and stored as a pasted picture is (the
// graphic header and a 24-bit bitmap file), so that everything that shows
// the column shows it.
class PictureFile {
public:
    // Judged before anything is decoded: a phone's photo is a few MB and a
    // few dozen megapixels at most; a file beyond these is far more likely a
    // decompression bomb than a picture.
    static constexpr qint64 MaxFileBytes = qint64(50) * 1024 * 1024;
    static constexpr qint64 MaxPixels = 100'000'000;

    // By the name's suffix, as the open-picture dialog offers them.
    static bool isPhoto(const QString& path);
    static bool isOffered(const QString& path); // a photo or a kind kept as its bytes

    // The photo at `path` as the column stores it, fitted into `area`.
    // Throws DatabaseError "Cannot open file %1" for a file that cannot be
    // read, a UserError in Turkish for one over the limits above, and
    // "Bitmap image is not valid" for anything that does not decode as a
    // JPEG, PNG or WebP picture.
    static QByteArray photoColumn(const QString& path, QSize area);
    // The same picture, as the card will show it.
    static QImage fittedPhoto(const QString& path, QSize area);
    // The same for the bytes of the file at `path` (named in a refusal),
    // the file's own size already judged.
    static QImage fittedPhoto(const QByteArray& bytes, QSize area, const QString& path);
};

} // namespace data
