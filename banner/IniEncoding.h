#pragma once

#include <QByteArray>
#include <QString>

// The two encodings the settings file may be in: Windows-1254, as the program
// has always written it, and UTF-8, as every Linux text editor writes it.
// Turkish text in Windows-1254 is practically never valid UTF-8 and plain
// ASCII reads the same either way, so a line can be judged on its own: a file
// the dialog wrote and someone then edited in an editor reads right too.
class IniEncoding {
public:
    enum Kind { Windows1254, Utf8 };

    // An editor's mark at the start of a file that is UTF-8 throughout.
    static QByteArrayView byteOrderMark();
    // UTF-8 when the line is valid UTF-8 holding at least one multi-byte
    // sequence, else Windows-1254 (plain ASCII included).
    static Kind judge(QByteArrayView line);
    static QString decode(QByteArrayView line, Kind kind);
    // Throws BannerError naming the first character Windows-1254 cannot
    // hold: written as "?" it would be lost without a word.
    static QByteArray encode(QStringView text, Kind kind);
};
