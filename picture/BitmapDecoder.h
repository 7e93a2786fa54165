#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>

namespace data {

// The picture column: a Windows bitmap file, optionally preceded by the 8-byte
// graphic header a pasted picture is stored with (count 1, type 0x0100, size
// of the rest; all little-endian). Only bitmap files are read; anything else
// throws DatabaseError("Bitmap image is not valid"). The bytes are untrusted:
// every read is bounds-checked and a header is judged before anything is
// allocated for the pixels.
class BitmapDecoder {
public:
    // Largest picture accepted: per side and in all.
    static constexpr int MaxSide = 16384;
    static constexpr qint64 MaxPixels = qint64(8192) * 4096;

    // An empty column gives a null image.
    static QImage decodeColumn(const QByteArray& column);
    // What a pasted picture is stored as: the graphic header followed by a
    // 24-bit bitmap file. A null image gives an empty column.
    static QByteArray encodeColumn(const QImage& picture);

    // The bitmap file inside the column: the header is skipped only when it
    // is exactly count 1, type 0x0100 and a size equal to the rest.
    static QByteArrayView bitmapFile(const QByteArray& column);
    static QImage decodeBitmapFile(QByteArrayView file);
    static QByteArray encodeBitmapFile(const QImage& picture);
};

} // namespace data
