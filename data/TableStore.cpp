#include "TableStore.h"

#include "FieldText.h"
#include "RowIndex.h"

#include <algorithm>

namespace data {

namespace {

// Compared as the table layer reads them, so that a value another program
// stored in another form (an amount as text, say) is still the same value.
bool same(const QList<QVariant>& a, const QList<QVariant>& b, int field)
{
    return FieldText::sameValue(a[field], b[field]);
}

} // namespace

bool TableStore::readShown(const RowIndex& rows, int position, QList<QVariant>& values)
{
    return readRow(rows.idAt(position), values);
}

QString TableStore::lastRowsOf(const QString& listSelect, const QString& idColumn, int limit)
{
    return QStringLiteral("SELECT * FROM (%1 DESC LIMIT %2) AS lastrows ORDER BY %3")
        .arg(listSelect)
        .arg(limit)
        .arg(idColumn);
}

GuardedWrite TableStore::updateRow(qint64 id, const QList<QVariant>& original, const QList<QVariant>& values,
                                   const std::vector<bool>& changed)
{
    GuardedWrite write {GuardedWrite::Outcome::Done, {}, values};
    if (std::find(changed.cbegin(), changed.cend(), true) == changed.cend())
        return write;
    inWriteTransaction(QStringLiteral("Cannot save to"), [&] {
        // A field someone else set to the very value written is no conflict.
        write = compareLocked(id, original, [&](const QList<QVariant>& stored, int field) {
            return changed[size_t(field)] && !same(stored, values, field);
        });
        if (write.outcome != GuardedWrite::Outcome::Done)
            return;
        for (int f = 0; f < values.size(); ++f)
            if (changed[size_t(f)])
                write.row[f] = values[f];
        if (!writeFields(id, values, changed, write.row))
            notWritten(id, write, WriteRefused::Reason::Skipped);
    });
    return write;
}

GuardedWrite TableStore::deleteRow(qint64 id, const QList<QVariant>* original)
{
    GuardedWrite write;
    inWriteTransaction(QStringLiteral("Cannot delete from"), [&] {
        if (original)
            write = compareLocked(id, *original, [](const QList<QVariant>&, int) { return true; });
        if (write.outcome == GuardedWrite::Outcome::Done && !removeRow(id))
            notWritten(id, write, WriteRefused::Reason::Skipped);
    });
    return write;
}

GuardedWrite TableStore::compareLocked(qint64 id, const QList<QVariant>& original,
                                       const std::function<bool(const QList<QVariant>&, int)>& counts)
{
    // Fields the store does not keep (calculated ones) stay as in `original`.
    GuardedWrite write {GuardedWrite::Outcome::Done, {}, original};
    if (!readLocked(id, write.row)) {
        notWritten(id, write, WriteRefused::Reason::NotAllowed);
        return write;
    }
    for (int f = 0; f < original.size(); ++f)
        if (!same(write.row, original, f) && counts(write.row, f))
            write.fields.push_back(f);
    if (!write.fields.empty())
        write.outcome = GuardedWrite::Outcome::ChangedElsewhere;
    return write;
}

// "Deleted elsewhere" only when the row is really gone: a row a rule of the
// server keeps from us is still there, and must neither drop off the list
// nor be saved again as a new one.
void TableStore::notWritten(qint64 id, GuardedWrite& write, WriteRefused::Reason reason)
{
    write.outcome = stillStored(id) ? GuardedWrite::Outcome::Refused : GuardedWrite::Outcome::Gone;
    write.refusal = reason;
}

} // namespace data
