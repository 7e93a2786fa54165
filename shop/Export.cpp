#include "Export.h"

#include "BitmapDecoder.h"
#include "CsvFormat.h"
#include "DatabaseError.h"
#include "LocaleFormats.h"
#include "SqliteConnection.h"
#include "SqliteStatement.h"
#include "Store.h"
#include "VCardFormat.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QSaveFile>
#include <QStringList>

namespace customer::Export {

using data::DatabaseError;
using data::FieldDef;
using data::FieldKind;

namespace {

// The stored columns an export reads: all but the picture, which only a
// card carries (as the last column, when asked for).
QList<FieldDef> exportedFields(bool withPicture)
{
    QList<FieldDef> fields;
    for (const FieldDef& field : Store::veriFields())
        if (field.isStored() && (field.kind != FieldKind::Blob || withPicture))
            fields << field;
    return fields;
}

QString selectAll(const QList<FieldDef>& fields)
{
    QStringList columns;
    for (const FieldDef& field : fields)
        columns << u'"' + field.name + u'"';
    return QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY \"%3\"")
        .arg(columns.join(u','), Store::VeriTable, VeriColumn::Id);
}

// One customer row as the engine hands it out, valid until the next step.
class Row {
public:
    Row(const data::SqliteStatement& select, const QList<FieldDef>& fields) : m_select(select), m_fields(fields) {}

    QByteArrayView text(int column) const
    {
        const char* utf8 = m_select.text(column); // text before bytes, as the engine asks
        return utf8 ? QByteArrayView(utf8, m_select.bytes(column)) : QByteArrayView();
    }
    QByteArrayView text(const QString& name) const { return text(indexOf(name)); }
    double amount(const QString& name) const { return m_select.value(indexOf(name), FieldKind::Currency).toDouble(); }
    QVariant value(int column) const { return m_select.value(column, m_fields[column].kind); }
    QByteArray picture() const { return m_select.value(indexOf(VeriColumn::Resim), FieldKind::Blob).toByteArray(); }

private:
    int indexOf(const QString& name) const
    {
        for (int i = 0; i < m_fields.size(); ++i)
            if (m_fields[i].name == name)
                return i;
        throw DatabaseError(QStringLiteral("Field '%1' not found").arg(name));
    }

    const data::SqliteStatement& m_select;
    const QList<FieldDef>& m_fields;
};

// ---------------------------------------------------------------- CSV

QByteArray csvHeader(const QList<FieldDef>& fields)
{
    CsvLine line;
    for (const FieldDef& field : fields)
        line.add(field.name.toUtf8());
    line.add(VeriColumn::Kalan.toUtf8());
    return "\xEF\xBB\xBF" + line.take();
}

QByteArray csvRecord(const Row& row, const QList<FieldDef>& fields)
{
    CsvLine line;
    for (int column = 0; column < fields.size(); ++column) {
        switch (fields[column].kind) {
        case FieldKind::String:
        case FieldKind::Memo: line.add(row.text(column)); break;
        case FieldKind::Currency: {
            const QVariant amount = row.value(column);
            line.add(amount.isValid() ? data::LocaleFormats::plainAmount(amount.toDouble()).toUtf8() : QByteArray());
            break;
        }
        case FieldKind::Date: {
            const QVariant date = row.value(column);
            line.add(date.isValid() ? data::LocaleFormats::shortDate(date.toDate()).toUtf8() : QByteArray());
            break;
        }
        case FieldKind::AutoInc:
        default: line.add(row.text(column));
        }
    }
    line.add(data::LocaleFormats::plainAmount(row.amount(VeriColumn::Ucret) - row.amount(VeriColumn::Alinan)).toUtf8());
    return line.take();
}

// ---------------------------------------------------------------- vCard

QDate birthdayOf(QByteArrayView text, const QDate& today)
{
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
        return {};
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, "PNG") ? png : QByteArray();
}

QByteArray vCardRecord(const Row& row, const QDate& today)
{
    using namespace VeriColumn;
    VCard card;
    card.name = row.text(Isim).toByteArray();
    card.phones = {row.text(Tel1).toByteArray(), row.text(Tel2).toByteArray()};
    card.homeAddress = row.text(Adres).toByteArray();
    card.workAddress = row.text(IsAdres).toByteArray();
    card.birthday = birthdayOf(row.text(DogumGunu), today);
    for (const QString& note : {Not1, Not2, Not3, Not4, Not5})
        card.notes << row.text(note).toByteArray();
    card.pngPhoto = pngOf(row.picture());
    return card.format();
}

// ---------------------------------------------------------------- reading and writing

// The messages the program gives for a table it cannot read.
[[noreturn]] void failOpening(const QString& veriPath, const DatabaseError& cause)
{
    throw DatabaseError(QStringLiteral("Cannot open '%1': %2").arg(veriPath, cause.message()));
}

bool nextRow(data::SqliteStatement& select, const QString& veriPath)
{
    try {
        return select.step();
    } catch (const DatabaseError& e) {
        failOpening(veriPath, e);
    }
}

[[noreturn]] void failWriting(const QString& target, const QString& reason)
{
    throw DatabaseError(QStringLiteral("Cannot write '%1': %2").arg(target, reason));
}

void write(QSaveFile& file, const QByteArray& bytes)
{
    if (file.write(bytes) != bytes.size())
        failWriting(file.fileName(), file.errorString());
}

} // namespace

std::optional<Format> formatNamed(const QString& name)
{
    if (name == QStringLiteral("csv"))
        return Format::Csv;
    if (name == QStringLiteral("vcf"))
        return Format::VCard;
    return std::nullopt;
}

void writeCustomers(const QString& folder, Format format, const QString& target, const QDate& today)
{
    const QString veriPath = folder.isEmpty() ? Store::VeriFile : QDir(folder).filePath(Store::VeriFile);
    const data::SqliteConnection veri(veriPath, data::SqliteConnection::Mode::ReadOnly);
    const QList<FieldDef> fields = exportedFields(format == Format::VCard);
    std::optional<data::SqliteStatement> select;
    try {
        data::SqliteConnection::checkColumns(veri.handle(), Store::VeriTable, Store::veriFields());
        select.emplace(veri.handle(), selectAll(fields));
    } catch (const DatabaseError& e) {
        failOpening(veriPath, e);
    }

    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        failWriting(target, file.errorString());
    if (format == Format::Csv)
        write(file, csvHeader(fields));
    const Row row(*select, fields);
    while (nextRow(*select, veriPath))
        write(file, format == Format::Csv ? csvRecord(row, fields) : vCardRecord(row, today));
    if (!file.commit())
        failWriting(target, file.errorString());
}

} // namespace customer::Export
