#pragma once

#include <QStringView>

#include <optional>

// Reads a whole number the way the settings file and the spin boxes do:
// leading blanks, then either an optional sign and decimal digits within the
// signed 32-bit range, or a hexadecimal number after "$", "x", "X", "0x" or
// "0X" with at most eight significant digits, taken as a 32-bit pattern.
// Nothing may follow. Anything else is no number.
class IntegerText {
public:
    static std::optional<int> parse(QStringView text);
};
