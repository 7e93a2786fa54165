/*
 * Tells UTF-8 lines from Windows-1254 ones and converts them to and from text. Encoding to the
 * code page checks the whole text first and throws, naming the first character that does not fit,
 * so no "?" is silently stored.
 */
#include "IniEncoding.h"

#include "BannerError.h"
#include "Cp1254.h"

#include <QStringDecoder>

#include <algorithm>

namespace {

// A mark within a line is a character of it, not one to drop.
QStringDecoder utf8Decoder()
{
    // Stateless makes a sequence cut off at the line's end an error instead of input awaiting more
    // bytes.
    return QStringDecoder(QStringDecoder::Utf8,
                          QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
}

bool isAscii(QByteArrayView line)
{
    return std::all_of(line.begin(), line.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

QString characterName(char32_t character)
{
    // Pads to four digits: 15F becomes 015F, while 1F600 keeps its five.
    const QString code = QString::number(static_cast<uint>(character), 16).toUpper().rightJustified(4, u'0');
    return QStringLiteral("\"%1\" (U+%2)").arg(QString::fromUcs4(&character, 1), code);
}

} // namespace

QByteArrayView IniEncoding::byteOrderMark()
{
    return "\xEF\xBB\xBF";
}

IniEncoding::Kind IniEncoding::judge(QByteArrayView line)
{
    if (isAscii(line))
        return Windows1254;
    // The lone byte FD is invalid UTF-8, so it reads as Windows-1254 "ı"; the bytes C4 B1 are
    // valid and give Utf8.
    QStringDecoder decoder = utf8Decoder();
    // The decoder knows of an error only once it has decoded the line.
    const QString decoded = decoder(line);
    return decoder.hasError() ? Windows1254 : Utf8;
}

QString IniEncoding::decode(QByteArrayView line, Kind kind)
{
    if (kind == Windows1254)
        return Cp1254::decode(line);
    QStringDecoder decoder = utf8Decoder();
    return decoder(line);
}

QByteArray IniEncoding::encode(QStringView text, Kind kind)
{
    if (kind == Utf8)
        return text.toUtf8();
    if (const auto missing = Cp1254::missingCharacter(text)) {
        throw BannerError(QStringLiteral("Ayarlar kaydedilmedi: %1 karakteri Windows-1254 kodlamasındaki ayar "
                                         "dosyasına yazılamaz.")
                              .arg(characterName(*missing)));
    }
    return Cp1254::encode(text);
}
