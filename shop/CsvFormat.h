#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace customer {

// One line of a CSV file for spreadsheets with Turkish settings: ";" between
// fields, CRLF after the record. A field holding ";", a quote or a line break
// is quoted, with its quotes doubled; line breaks inside it stay as they are.
// Text cells are neutralised against formula injection.
// Works on UTF-8 as it stands: every character it looks at is ASCII.
class CsvLine {
public:
    static constexpr char Separator = ';';

    // A cell the export made itself (an amount), as it stands.
    void add(QByteArrayView field);
    // A text from the table. One that a spreadsheet would run as a formula
    // (starting with "=", "+", "-", "@", a tab or a carriage return) gets a
    // leading apostrophe, which spreadsheets read as "this is text".
    void addText(QByteArrayView field);
    // Hands out the finished line and starts the next one.
    QByteArray take();

private:
    QByteArray m_line;
    bool m_first = true;
};

} // namespace customer
