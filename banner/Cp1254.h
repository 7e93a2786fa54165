#pragma once

#include <QByteArray>
#include <QString>

// The Turkish Windows code page the settings file is kept in: one byte per
// character, so lengths in characters and in bytes agree.
class Cp1254 {
public:
    static QString decode(QByteArrayView bytes);
    // Characters the code page cannot hold become "?".
    static QByteArray encode(QStringView text);
};
