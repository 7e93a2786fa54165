/*
 * Turns the customer table into a CSV file or a run of vCards. writeCustomers opens the target and
 * the rows, then writeRecords steps through the rows, wraps each in a CleanRow that mends texts
 * and amounts and counts the mends, and has the CsvWriter or VCardWriter build the record's bytes.
 * Both writers look up their column positions once, before the first row. The target gets its new
 * content only in the final commit.
 */
#include "Export.h"

#include "BitmapDecoder.h"
#include "CardLabels.h"
#include "CsvFormat.h"
#include "CustomerRows.h"
#include "DatabaseError.h"
#include "ExportFile.h"
#include "ExportRefused.h"
#include "LocaleFormats.h"
#include "MendedText.h"
#include "Store.h"
#include "VCardFormat.h"

#include <QBuffer>
#include <QImage>
#include <QUuid>

#include <cmath>

namespace customer::Export {

using data::DatabaseError;

namespace {

// The UIDs of the cards: the customer's Id named in a space of our own, so
// that an address book sees the same customer again on the next export.
constexpr QUuid uidSpace(0x6b1f2c4e, 0x93d0, 0x4a57, 0x8e, 0x21, 0x5c, 0x0d, 0x7a, 0x3f, 0x44, 0x91);

// The customer's texts and amounts as the export writes them, with a count
// of the fields that had to be mended on the way.
class CleanRow {
public:
    explicit CleanRow(const CustomerRows& rows) : m_rows(rows) {}

    // Valid until the row is done with.
    QByteArrayView text(int column)
    {
        const QByteArrayView stored = m_rows.text(column);
        const qsizetype clean = MendedText::cleanLength(stored);
        // A clean text goes out as a view of the row's own bytes, without a copy.
        if (clean == stored.size())
            return stored;
        ++m_mended;
        // The list keeps the mended bytes alive for the view returned. When it grows it moves the
        // QByteArray handles, not the bytes they point to, so earlier views still hold.
        m_mendedTexts << MendedText::mended(stored, clean);
        return m_mendedTexts.last();
    }

    // Empty for an empty amount, and for one that is not a number.
    QByteArray amountText(int column)
    {
        const std::optional<double> amount = m_rows.amount(column);
        if (!amount)
            return {};
        // Catches NaN, which stands for a stored value that is no number, and amounts too large to
        // count in cents: 1e307 is finite, but times 100 it overflows to infinity.
        if (!isWritable(*amount)) {
            ++m_mended;
            return {};
        }
        return data::LocaleFormats::plainAmount(*amount).toUtf8();
    }

    // Ucret − Alinan, an empty amount read as 0; empty when either is not a number.
    QByteArray balanceText(int fee, int received) const
    {
        // A fee of 100 with nothing received gives 100. NaN on either side carries through the
        // subtraction and ends as an empty cell. That is not counted here, as amountText already
        // counts the bad amount itself.
        const double balance = m_rows.amount(fee).value_or(0.0) - m_rows.amount(received).value_or(0.0);
        return isWritable(balance) ? data::LocaleFormats::plainAmount(balance).toUtf8() : QByteArray();
    }

    int mended() const { return m_mended; }

private:
    // Written to the cent without turning into "inf" on the way.
    static bool isWritable(double amount) { return std::isfinite(amount * 100.0); }

    // Shows whichever row the reader stands on, so a CleanRow serves one row only.
    const CustomerRows& m_rows;
    int m_mended = 0;
    QList<QByteArray> m_mendedTexts;
};

// ---------------------------------------------------------------- CSV

class CsvWriter {
public:
    explicit CsvWriter(const CustomerRows& rows)
    {
        // The same list in the same order as header(), which keeps each cell under its label.
        for (const LabelledColumn& column : CardLabels::textColumns())
            m_columns << Column {rows.columnOf(column.column),
                                 column.column == VeriColumn::Ucret || column.column == VeriColumn::Alinan};
        m_fee = rows.columnOf(VeriColumn::Ucret);
        m_received = rows.columnOf(VeriColumn::Alinan);
    }

    static QByteArray header()
    {
        CsvLine line;
        for (const LabelledColumn& column : CardLabels::textColumns())
            line.add(column.label.toUtf8());
        line.add(QStringLiteral("Kalan").toUtf8());
        // Copied because the view points into the local line. The three bytes in front are the
        // UTF-8 byte-order mark.
        return "\xEF\xBB\xBF" + line.finish().toByteArray();
    }

    // Valid until the next record.
    QByteArrayView record(CleanRow& row)
    {
        for (const Column& column : m_columns) {
            // Amounts bypass addText, which would put an apostrophe before the minus sign of a
            // negative one.
            if (column.isAmount)
                m_line.add(row.amountText(column.index));
            else
                m_line.addText(row.text(column.index));
        }
        m_line.add(row.balanceText(m_fee, m_received));
        return m_line.finish();
    }

private:
    struct Column {
        int index;
        bool isAmount;
    };
    QList<Column> m_columns;
    int m_fee;
    int m_received;
    CsvLine m_line;
};

// ---------------------------------------------------------------- vCard

QDate birthdayOf(QByteArrayView text, const QDate& today)
{
    // A blank text and one that is no date both end as a null date, so a bad birthday does not
    // stop the export.
    if (text.trimmed().isEmpty())
        return {};
    try {
        return data::LocaleFormats::parseShortDate(QString::fromUtf8(text), today);
    } catch (const DatabaseError&) {
        return {};
    }
}

QByteArray pngOf(const QByteArray& picture)
{
    if (picture.isEmpty())
        return {};
    QImage image;
    try {
        image = data::BitmapDecoder::decodeColumn(picture);
    } catch (const DatabaseError&) {
        // A picture that cannot be decoded costs the card its photo, not the export its run.
        return {};
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Saving a null image fails, which also comes out as no photo.
    return image.save(&buffer, "PNG") ? png : QByteArray();
}

class VCardWriter {
public:
    // Must be given the same rows the CleanRow reads, since the Id and the picture are taken from
    // them directly.
    VCardWriter(const CustomerRows& rows, const QDate& today)
        : m_rows(rows)
        , m_today(today)
        , m_name(rows.columnOf(VeriColumn::Isim))
        , m_phones {rows.columnOf(VeriColumn::Tel1), rows.columnOf(VeriColumn::Tel2)}
        , m_homeAddress(rows.columnOf(VeriColumn::Adres))
        , m_workAddress(rows.columnOf(VeriColumn::IsAdres))
        , m_birthday(rows.columnOf(VeriColumn::DogumGunu))
    {
        using namespace VeriColumn;
        for (const QString& note : {Not1, Not2, Not3, Not4, Not5})
            m_notes << rows.columnOf(note);
    }

    QByteArray record(CleanRow& row) const
    {
        VCard card;
        // A version 5 UUID is a hash of the space and the name, with nothing random in it: Id 42
        // gives the same UID on every run. Changing the space or how the Id is written would
        // change the UID of every customer.
        card.uid = "urn:uuid:"
                   + QUuid::createUuidV5(uidSpace, QByteArray::number(m_rows.id())).toByteArray(QUuid::WithoutBraces);
        card.name = row.text(m_name).toByteArray();
        for (const int phone : m_phones)
            card.phones << row.text(phone).toByteArray();
        card.homeAddress = row.text(m_homeAddress).toByteArray();
        card.workAddress = row.text(m_workAddress).toByteArray();
        card.birthday = birthdayOf(row.text(m_birthday), m_today);
        for (const int note : m_notes)
            card.notes << row.text(note).toByteArray();
        card.pngPhoto = pngOf(m_rows.picture());
        return card.format();
    }

private:
    const CustomerRows& m_rows;
    QDate m_today;
    int m_name;
    QList<int> m_phones;
    int m_homeAddress;
    int m_workAddress;
    int m_birthday;
    QList<int> m_notes;
};

// One record after another from the rows to the file; the writer makes the bytes.
template <typename Writer> Summary writeRecords(CustomerRows& rows, Writer&& writer, ExportFile& file)
{
    Summary summary;
    while (rows.next()) {
        // Made anew for each customer, so its count starts at 0 and can be added to the total
        // below.
        CleanRow row(rows);
        // Written before the next step, because a CSV record is a view into a buffer that the next
        // record overwrites.
        file.write(writer.record(row));
        ++summary.customers;
        summary.mendedFields += row.mended();
    }
    return summary;
}

} // namespace

std::optional<Format> formatNamed(const QString& name)
{
    // The match is case-sensitive: "CSV" gives nullopt.
    if (name == QStringLiteral("csv"))
        return Format::Csv;
    if (name == QStringLiteral("vcf"))
        return Format::VCard;
    return std::nullopt;
}

Summary writeCustomers(const QString& folder, Format format, const QString& target, const QDate& today,
                       const QString& password)
{
    // Comes before the rows, so a refused target throws before the table is opened.
    ExportFile file(target, folder);
    // The picture column is read for vCards only. VCardWriter relies on it, as picture() throws
    // when the column was not selected.
    CustomerRows rows(Store::sourcesIn(folder, password).veri, format == Format::VCard);
    Summary summary;
    if (format == Format::Csv) {
        // A table without customers still gives a file with this header.
        file.write(CsvWriter::header());
        summary = writeRecords(rows, CsvWriter(rows), file);
    } else {
        summary = writeRecords(rows, VCardWriter(rows, today), file);
    }
    // Until here the records are in the side file only. An exception before this point skips the
    // commit, and the destructor of ExportFile removes that file.
    file.commit();
    return summary;
}

} // namespace customer::Export
