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
    // Ends the line and hands it out; the view holds until the next add(),
    // which starts the next line in the same buffer (no allocation per record).
    QByteArrayView finish();

private:
    // Starts the cell: the separator, or a fresh line after finish().
    void beginCell();

    QByteArray m_line;
    bool m_first = true;
    bool m_finished = false;
};

} // namespace customer
