#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The Turkish Windows code page, in which the program has always kept its
// settings file: one byte per character.
class Cp1254 {
public:
    static QString decode(QByteArrayView bytes);
    // The first character of the text the code page cannot hold, if any.
    static std::optional<char32_t> missingCharacter(QStringView text);
    // For text missingCharacter passes: anything else would come out as "?".
    static QByteArray encode(QStringView text);
};
