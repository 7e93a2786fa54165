/*
 * Shows a column as text and writes typed text back through the link. Amounts switch between plain
 * and currency form with the focus. Masked text has an underscore on screen and a space in storage
 * for each blank, so showStored and storableText must stay mirror images of each other.
 */
#include "DBEdit.h"

#include "LocaleFormats.h"

#include <QFocusEvent>

#include <algorithm>

namespace dbcontrols {

namespace {

constexpr QChar maskBlank = u'_';
const char* const invalidMaskInput = "Invalid input value.  Use escape key to abandon changes";

} // namespace

DBEdit::DBEdit(QWidget* parent) : BoundWidget(parent)
{
    // textEdited fires for typing but not for setText, so showing a stored value does not mark it
    // modified.
    connect(this, &QLineEdit::textEdited, this, [this] { m_link.markModified(); });
}

void DBEdit::bind(data::Table* table, const QString& fieldName)
{
    BoundWidget::bind(table, fieldName);
    const data::FieldDef& field = m_link.field();
    if (field.kind == data::FieldKind::String && inputMask().isEmpty())
        setMaxLength(field.size);
    setReadOnly(field.kind == data::FieldKind::Calculated || field.kind == data::FieldKind::AutoInc);
    showStored();
}

void DBEdit::useShortDateMask()
{
    const QString separator = data::LocaleFormats::dateSeparator();
    setInputMask(QStringLiteral("00") + separator + QStringLiteral("00") + separator + QStringLiteral("9999;")
                 + maskBlank);
    showStored();
}

QString DBEdit::storableText() const
{
    if (inputMask().isEmpty())
        return text();
    const QString shown = displayText();
    // Separators alone do not count as input: "__.__.____" gives an empty string, while
    // "1_.05.2024" gives "1 .05.2024".
    if (!std::any_of(shown.cbegin(), shown.cend(), [](QChar c) { return c.isDigit(); }))
        return {};
    return QString(shown).replace(maskBlank, u' ');
}

void DBEdit::focusInEvent(QFocusEvent* event)
{
    // Runs before the base handler, since replacing the text afterwards would drop the selection
    // made on tabbing in.
    if (isAmount())
        m_link.refresh();
    QLineEdit::focusInEvent(event);
}

void DBEdit::focusOutEvent(QFocusEvent* event)
{
    BoundWidget::focusOutEvent(event);
    // Follows the commit, so the typed text is written before the currency form replaces it.
    if (isAmount())
        m_link.refresh();
}

void DBEdit::showStored()
{
    QString value = displayValue();
    if (!inputMask().isEmpty())
        value.replace(u' ', maskBlank);
    // Setting the same text again would lose the cursor and the selection.
    if (value != (inputMask().isEmpty() ? text() : displayText()))
        setText(value);
    // setText clears this flag itself, but it is skipped when the text is unchanged.
    setModified(false);
}

void DBEdit::writePending()
{
    // An emptied field passes and is stored as empty; one with some digits but a required one
    // missing, such as a two-digit year, is refused.
    if (!inputMask().isEmpty() && !storableText().isEmpty() && !hasAcceptableInput())
        throw data::DatabaseError(QString::fromLatin1(invalidMaskInput));
    m_link.table()->setAsString(m_link.field().name, storableText());
}

void DBEdit::selectAllText()
{
    selectAll();
}

bool DBEdit::isAmount() const
{
    if (!m_link.isBound())
        return false;
    const data::FieldKind kind = m_link.field().kind;
    return kind == data::FieldKind::Currency || kind == data::FieldKind::Calculated;
}

QString DBEdit::displayValue() const
{
    if (!m_link.hasRow())
        return {};
    data::Table& table = *m_link.table();
    const data::FieldDef& field = m_link.field();
    if (!isAmount())
        return table.asString(field.name);
    // A calculated amount always has a value; a stored one may be empty.
    if (field.kind != data::FieldKind::Calculated && table.isNull(field.name))
        return {};
    const double value = table.asFloat(field.name);
    // A read-only amount keeps the currency form even with the focus.
    const bool editing = hasFocus() && !isReadOnly();
    return editing ? data::LocaleFormats::plainAmount(value) : data::LocaleFormats::currency(value);
}

} // namespace dbcontrols
