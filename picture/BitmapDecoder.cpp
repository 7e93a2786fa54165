/*
 * Converts between a stored picture column and a QImage. Decoding strips the optional 8-byte
 * graphic header, reads and checks the whole bitmap header, and only then allocates the image and
 * fills it from plain or run-length coded rows. Reads of the input go through Bytes, which throws
 * DatabaseError instead of leaving the buffer, so the decoders can use the pointers it returns for
 * the length they asked for. Encoding goes the other way and always writes an uncompressed 24-bit
 * file, with the graphic header in front for a column.
 */
#include "BitmapDecoder.h"

#include "DatabaseError.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <bit>

namespace data {

namespace {

// The graphic header holds a 16-bit count, a 16-bit type and the 32-bit length of the file that
// follows.
constexpr qsizetype GraphicHeaderSize = 8;
constexpr qsizetype FileHeaderSize = 14;
constexpr quint16 GraphicCount = 1;
constexpr quint16 GraphicTypeBitmap = 0x0100;

enum Compression : quint32 { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3, AlphaBitFields = 6 };

[[noreturn]] void refuse()
{
    throw DatabaseError(QStringLiteral("Bitmap image is not valid"));
}

// Little-endian reads that refuse the file instead of reading past its end.
class Bytes {
public:
    explicit Bytes(QByteArrayView bytes) : m_bytes(bytes) {}

    qsizetype size() const { return m_bytes.size(); }
    const uchar* at(qsizetype pos, qsizetype count) const
    {
        // Compared by subtraction, so that pos + count cannot overflow. With 100 bytes, pos 90 and
        // count 20 fail because 20 > 10; pos 100 with count 0 passes.
        if (pos < 0 || count < 0 || pos > size() || count > size() - pos)
            refuse();
        return reinterpret_cast<const uchar*>(m_bytes.data()) + pos;
    }
    quint8 u8(qsizetype pos) const { return *at(pos, 1); }
    quint16 u16(qsizetype pos) const { return qFromLittleEndian<quint16>(at(pos, 2)); }
    quint32 u32(qsizetype pos) const { return qFromLittleEndian<quint32>(at(pos, 4)); }
    qint32 i32(qsizetype pos) const { return qFromLittleEndian<qint32>(at(pos, 4)); }

private:
    QByteArrayView m_bytes;
};

// One colour channel of a 16- or 32-bit pixel, scaled to 0..255.
class Channel {
public:
    Channel() = default;
    // Relies on the members being declared in the order mask, shift, max. Mask 0x7C00 gives shift
    // 10 and max 31. An empty mask gives max 0, and value then answers 0 instead of dividing by
    // zero.
    explicit Channel(quint32 mask) : m_mask(mask), m_shift(mask ? std::countr_zero(mask) : 0), m_max(mask >> m_shift) {}
    // A 5-bit 16 becomes 16 * 255 / 31 = 131, and 31 becomes 255. The product is taken in 64 bits
    // because a mask may span all 32.
    int value(quint32 pixel) const { return m_max ? int(quint64((pixel & m_mask) >> m_shift) * 255 / m_max) : 0; }

private:
    quint32 m_mask = 0;
    int m_shift = 0;
    quint32 m_max = 0;
};

// What the decoders need from the file. Once readHeader returns, width and height are positive and
// within the limits, the direction of the rows being held in topDown alone.
struct Header {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bitCount = 0;
    quint32 compression = Rgb;
    // Counted from the start of the file, not from the end of the headers.
    qsizetype pixelOffset = 0;
    std::array<Channel, 3> channels; // red, green, blue
    std::array<QRgb, 256> palette {}; // unused entries stay black
};

bool isValidCompression(quint32 infoSize, quint32 compression, int bitCount, bool topDown)
{
    switch (compression) {
    case Rgb:
        return bitCount == 1 || bitCount == 2 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24
               || bitCount == 32;
    // Run-length data is accepted bottom-up only, the one direction decodeRunLength draws.
    case Rle8: return bitCount == 8 && !topDown;
    case Rle4: return bitCount == 4 && !topDown;
    case BitFields:
    case AlphaBitFields:
        // In the 64-byte OS/2 header these values mean Huffman and RLE24.
        return (bitCount == 16 || bitCount == 32) && infoSize != 64;
    default: return false; // embedded JPEG / PNG and anything unknown
    }
}

// The masks follow the first 40 header bytes: after a 40-byte header, inside
// the longer ones. Without bit-field compression the defaults hold.
std::array<Channel, 3> readChannels(const Bytes& bytes, const Header& header)
{
    if (header.compression == BitFields || header.compression == AlphaBitFields) {
        const qsizetype masks = FileHeaderSize + 40;
        return {Channel(bytes.u32(masks)), Channel(bytes.u32(masks + 4)), Channel(bytes.u32(masks + 8))};
    }
    if (header.bitCount == 16)
        return {Channel(0x7C00), Channel(0x03E0), Channel(0x001F)};
    return {Channel(0xFF0000), Channel(0xFF00), Channel(0xFF)};
}

qsizetype maskBytesAfterHeader(quint32 infoSize, quint32 compression)
{
    // Longer headers hold the masks inside, so only a 40-byte one has them behind it: three of 4
    // bytes, or four with alpha.
    if (infoSize != 40)
        return 0;
    return compression == BitFields ? 12 : compression == AlphaBitFields ? 16 : 0;
}

void readPalette(const Bytes& bytes, Header& header, quint32 infoSize, quint32 colorsUsed)
{
    if (header.bitCount > 8)
        return;
    const int maxColors = 1 << header.bitCount;
    // Zero means the full table. A 4-bit picture gets 16 entries for 0 and also for 300; a smaller
    // count such as 10 is taken as given.
    const int count = colorsUsed == 0 ? maxColors : int(std::min<quint32>(colorsUsed, maxColors));
    // The 12-byte header's entries are blue, green, red; the others add a fourth byte, which is
    // skipped.
    const int entrySize = infoSize == 12 ? 3 : 4;
    const uchar* entries = bytes.at(FileHeaderSize + infoSize + maskBytesAfterHeader(infoSize, header.compression),
                                    qsizetype(count) * entrySize);
    for (int i = 0; i < count; ++i) {
        const uchar* entry = entries + i * entrySize;
        header.palette[i] = qRgb(entry[2], entry[1], entry[0]);
    }
}

qsizetype rowBytes(const Header& header)
{
    // The bytes that hold pixels, without padding: 5 pixels of 24 bits take 15.
    return (qsizetype(header.width) * header.bitCount + 7) / 8;
}

qsizetype stride(const Header& header)
{
    // Rows start on 4-byte boundaries: those 15 bytes become (120 + 31) / 32 * 4 = 16.
    return (qsizetype(header.width) * header.bitCount + 31) / 32 * 4;
}

// The pixels the file claims must fit in what it holds before anything is
// allocated for them. An RLE pair draws at most 255 pixels.
void checkPixelData(const Bytes& bytes, const Header& header)
{
    const qint64 pixels = qint64(header.width) * header.height;
    if (header.width > BitmapDecoder::MaxSide || header.height > BitmapDecoder::MaxSide
        || pixels > BitmapDecoder::MaxPixels)
        refuse();
    if (header.compression == Rle8 || header.compression == Rle4) {
        const qsizetype available = bytes.size() - header.pixelOffset;
        // A pixel offset past the end makes available negative and is refused here too. A picture
        // of 1000 x 1000 needs at least 3922 bytes.
        if (available < 2 || pixels > qint64(available) * 255)
            refuse();
        return;
    }
    // The last row may lack its padding: two rows of 15 bytes with stride 16 need 31 bytes, not
    // 32.
    bytes.at(header.pixelOffset, stride(header) * (header.height - 1) + rowBytes(header));
}

Header readHeader(const Bytes& bytes)
{
    if (bytes.u8(0) != 'B' || bytes.u8(1) != 'M')
        refuse();
    Header header;
    header.pixelOffset = bytes.u32(10);
    const quint32 infoSize = bytes.u32(FileHeaderSize);
    // Wider than the field, so that the lowest 32-bit height can be negated.
    qint64 height = 0;
    int planes = 0;
    quint32 colorsUsed = 0;
    if (infoSize == 12) { // OS/2 1.x
        header.width = bytes.u16(18);
        height = bytes.u16(20);
        planes = bytes.u16(22);
        header.bitCount = bytes.u16(24);
    } else if (infoSize == 40 || infoSize == 52 || infoSize == 56 || infoSize == 64 || infoSize == 108
               || infoSize == 124) {
        header.width = bytes.i32(18);
        height = bytes.i32(22);
        planes = bytes.u16(26);
        header.bitCount = bytes.u16(28);
        header.compression = bytes.u32(30);
        colorsUsed = bytes.u32(46);
    } else {
        refuse();
    }
    // The fields read above end before the longer headers do; this makes sure the whole header is
    // there.
    bytes.at(FileHeaderSize, infoSize);
    header.topDown = height < 0;
    height = header.topDown ? -height : height;
    // Must come before the masks and palette are read: readPalette shifts by bitCount, and the
    // palette array has room for 8 bits at most. The height limit also makes the narrowing to int
    // below lossless.
    if (planes != 1 || header.width <= 0 || height <= 0 || height > BitmapDecoder::MaxSide
        || !isValidCompression(infoSize, header.compression, header.bitCount, header.topDown))
        refuse();
    header.height = int(height);
    header.channels = readChannels(bytes, header);
    readPalette(bytes, header, infoSize, colorsUsed);
    checkPixelData(bytes, header);
    return header;
}

QRgb pixelAt(const Header& header, const uchar* row, int x)
{
    switch (header.bitCount) {
    // Stored as blue, green, red.
    case 24: return qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    case 16:
    case 32: {
        const quint32 pixel =
            header.bitCount == 16 ? qFromLittleEndian<quint16>(row + 2 * x) : qFromLittleEndian<quint32>(row + 4 * x);
        return qRgb(header.channels[0].value(pixel), header.channels[1].value(pixel), header.channels[2].value(pixel));
    }
    default: {
        // Pixels of 1, 2, 4 or 8 bits never straddle a byte, and the leftmost sits in the highest
        // bits. At 4 bits, x = 3 starts at bit 12: byte 1, shift 0, the low half. The mask keeps
        // the index below 1 << bitCount, within the palette.
        const qsizetype bit = qsizetype(x) * header.bitCount;
        const int shift = 8 - header.bitCount - int(bit % 8);
        return header.palette[(row[bit / 8] >> shift) & ((1 << header.bitCount) - 1)];
    }
    }
}

QImage newImage(const Header& header)
{
    QImage image(header.width, header.height, QImage::Format_RGB32);
    if (image.isNull())
        refuse(); // out of memory
    return image;
}

QImage decodeUncompressed(const Bytes& bytes, const Header& header)
{
    QImage image = newImage(header);
    const qsizetype rowStride = stride(header);
    for (int row = 0; row < header.height; ++row) {
        // Asks for the row without padding, in line with checkPixelData.
        const uchar* source = bytes.at(header.pixelOffset + row * rowStride, rowBytes(header));
        // In a bottom-up file the first stored row is the lowest line of the image.
        auto* target = reinterpret_cast<QRgb*>(image.scanLine(header.topDown ? row : header.height - 1 - row));
        for (int x = 0; x < header.width; ++x)
            target[x] = pixelAt(header, source, x);
    }
    return image;
}

// Run-length coded rows, bottom-up. Pixels outside the picture are dropped,
// a file that ends early leaves the rest in the first palette colour. The
// work is bounded by the pixels that can be placed plus one pass over the
// input: a run is clamped to the row before it is drawn, however long it
// claims to be, and decoding ends once the top row is full.
QImage decodeRunLength(const Bytes& bytes, const Header& header)
{
    QImage image = newImage(header);
    image.fill(header.palette[0]);
    const bool fourBit = header.compression == Rle4;
    // The high half comes first: 0xA5 gives 10, then 5.
    auto nibble = [](quint8 byte, int i) { return i % 2 == 0 ? byte >> 4 : byte & 0x0F; };
    // 64 bits wide, since runs and moves may carry x far past the row's end before a line end
    // resets it.
    qint64 x = 0;
    qint64 y = 0;
    // Draws `count` pixels from x on in row y (inside the picture), then moves past them.
    auto draw = [&](int count, auto colourIndex) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(int(header.height - 1 - y)));
        // At x = 98 in a row of 100, a run of 50 draws 2 pixels and leaves x at 148. When x is
        // already past the edge, nothing is drawn.
        const qint64 end = std::min<qint64>(x + count, header.width);
        for (qint64 i = x; i < end; ++i)
            row[i] = header.palette[colourIndex(int(i - x))];
        x += count;
    };
    auto topRowFull = [&] { return y == header.height - 1 && x >= header.width; };
    qsizetype pos = header.pixelOffset;
    // Also what keeps y valid for draw: y changes only in branches that do not draw, and is tested
    // again before the next pair.
    while (pos + 2 <= bytes.size() && y < header.height && !topRowFull()) {
        const int count = bytes.u8(pos);
        const int code = bytes.u8(pos + 1);
        pos += 2;
        if (count > 0) {
            // A 4-bit run alternates the two halves of its byte: count 5 with 0x12 draws 1, 2, 1,
            // 2, 1.
            draw(count, [&](int i) { return fourBit ? nibble(code, i) : code; });
        } else if (code == 0) { // end of line
            x = 0;
            ++y;
        } else if (code == 1) { // end of bitmap
            break;
        } else if (code == 2) { // move right and up
            if (pos + 2 > bytes.size())
                break;
            x += bytes.u8(pos);
            y += bytes.u8(pos + 1);
            pos += 2;
        } else { // literal run of `code` pixels, padded to a 16-bit boundary
            // Five 4-bit pixels take 3 bytes, and the skip below rounds that to 4.
            const qsizetype length = fourBit ? (code + 1) / 2 : code;
            // Tested here so that a cut-off run ends the picture; at() would refuse the whole
            // file.
            if (pos + length > bytes.size())
                break;
            const uchar* literal = bytes.at(pos, length);
            draw(code, [&](int i) { return fourBit ? nibble(literal[i / 2], i) : literal[i]; });
            // May step past the end when the last padding byte is absent; the loop condition then
            // stops.
            pos += (length + 1) / 2 * 2;
        }
    }
    return image;
}

} // namespace

QByteArrayView BitmapDecoder::bitmapFile(const QByteArray& column)
{
    const Bytes bytes(column);
    // The size is tested first, so a column shorter than 8 bytes is not refused here. A bare file
    // starts with "BM", not a count of 1, and is returned whole. The result is a view: the column
    // must outlive it.
    const bool hasGraphicHeader = bytes.size() >= GraphicHeaderSize && bytes.u16(0) == GraphicCount
                                  && bytes.u16(2) == GraphicTypeBitmap
                                  && bytes.u32(4) == quint64(bytes.size() - GraphicHeaderSize);
    return QByteArrayView(column).sliced(hasGraphicHeader ? GraphicHeaderSize : 0);
}

QImage BitmapDecoder::decodeColumn(const QByteArray& column)
{
    // An empty column is no picture and gives a null image, not an error.
    if (column.isEmpty())
        return {};
    return decodeBitmapFile(bitmapFile(column));
}

QImage BitmapDecoder::decodeBitmapFile(QByteArrayView file)
{
    const Bytes bytes(file);
    const Header header = readHeader(bytes);
    if (header.compression == Rle8 || header.compression == Rle4)
        return decodeRunLength(bytes, header);
    return decodeUncompressed(bytes, header);
}

QByteArray BitmapDecoder::encodeBitmapFile(const QImage& picture)
{
    // Gives 32-bit pixels that can be read as QRgb below, whatever format came in.
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const qsizetype rowStride = (qsizetype(image.width()) * 3 + 3) / 4 * 4;
    const qsizetype pixelOffset = FileHeaderSize + 40;
    const qsizetype imageBytes = rowStride * image.height();
    // The zero fill supplies the row padding and the header fields not set below, among them
    // compression, where 0 is Rgb.
    QByteArray file(pixelOffset + imageBytes, '\0');
    uchar* out = reinterpret_cast<uchar*>(file.data());
    out[0] = 'B';
    out[1] = 'M';
    qToLittleEndian<quint32>(quint32(file.size()), out + 2);
    qToLittleEndian<quint32>(quint32(pixelOffset), out + 10);
    qToLittleEndian<quint32>(40, out + 14);
    qToLittleEndian<qint32>(image.width(), out + 18);
    // A positive height declares the rows bottom-up, so the loop below reads the image from its
    // last line.
    qToLittleEndian<qint32>(image.height(), out + 22);
    qToLittleEndian<quint16>(1, out + 26); // planes
    qToLittleEndian<quint16>(24, out + 28); // bits per pixel
    qToLittleEndian<quint32>(quint32(imageBytes), out + 34);
    for (int y = 0; y < image.height(); ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(image.constScanLine(image.height() - 1 - y));
        uchar* row = out + pixelOffset + y * rowStride;
        for (int x = 0; x < image.width(); ++x) {
            row[3 * x] = uchar(qBlue(source[x]));
            row[3 * x + 1] = uchar(qGreen(source[x]));
            row[3 * x + 2] = uchar(qRed(source[x]));
        }
    }
    return file;
}

QByteArray BitmapDecoder::encodeColumn(const QImage& picture)
{
    // The counterpart of decodeColumn: no picture is stored as an empty column.
    if (picture.isNull())
        return {};
    const QByteArray file = encodeBitmapFile(picture);
    QByteArray column(GraphicHeaderSize, '\0');
    uchar* header = reinterpret_cast<uchar*>(column.data());
    qToLittleEndian<quint16>(GraphicCount, header);
    qToLittleEndian<quint16>(GraphicTypeBitmap, header + 2);
    // bitmapFile recognises the header by this length matching the bytes that follow exactly.
    qToLittleEndian<quint32>(quint32(file.size()), header + 4);
    return column + file;
}

} // namespace data
