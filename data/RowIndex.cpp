#include "RowIndex.h"

#include "DatabaseError.h"
#include "TableStore.h"

#include <QRegularExpression>

namespace data {

std::optional<FilterRule> FilterRule::parse(const QString& expression, const QString& filterField)
{
    if (expression.trimmed().isEmpty())
        return std::nullopt;
    static const QRegularExpression form(QStringLiteral("^\\s*\\[([^\\]]+)\\]\\s*=\\s*'((?:[^']|'')*)'\\s*$"));
    const QRegularExpressionMatch match = form.match(expression);
    if (!match.hasMatch() || match.captured(1).compare(filterField, Qt::CaseInsensitive) != 0)
        throw DatabaseError(QStringLiteral("Invalid filter expression: %1").arg(expression));
    QString constant = match.captured(2).replace(QStringLiteral("''"), QStringLiteral("'"));
    FilterRule rule;
    rule.prefix = constant.size() >= 2 && constant.endsWith(u'*');
    if (rule.prefix)
        constant.chop(1);
    rule.folded = NameColumn::foldUtf8(constant);
    return rule;
}

void RowIndex::load(RowReader& select)
{
    clear();
    while (select.step()) {
        m_ids.push_back(select.id(0));
        if (m_holdsText) {
            const char* text = select.text(1);
            m_texts.append(text ? text : "", select.bytes(1));
        }
    }
}

void RowIndex::clear()
{
    m_ids = {};
    m_texts.clear();
    m_filtered = false;
    m_shown.reset();
    m_visible = {};
}

void RowIndex::show(const std::optional<FilterRule>& rule)
{
    if (!rule) {
        m_filtered = false;
        m_visible = {};
        m_shown.reset();
        return;
    }
    if (m_filtered && m_shown == rule)
        return;
    const bool narrows = m_filtered && m_shown->prefix && rule->prefix && rule->folded.startsWith(m_shown->folded);
    m_visible = m_texts.match(rule->folded, rule->prefix, narrows ? &m_visible : nullptr);
    m_filtered = true;
    m_shown = rule;
}

bool RowIndex::append(qint64 id, const QString& text)
{
    m_ids.push_back(id);
    const int row = int(m_ids.size()) - 1;
    if (m_holdsText)
        m_texts.append(text);
    const bool shown = !m_filtered || m_texts.matches(row, m_shown->folded, m_shown->prefix);
    if (m_filtered && shown)
        m_visible.push_back(row);
    return shown;
}

void RowIndex::removeAt(int position)
{
    const int row = rowAt(position);
    m_ids.erase(m_ids.begin() + row);
    if (m_holdsText)
        m_texts.remove(row);
    if (!m_filtered)
        return;
    m_visible.erase(m_visible.begin() + position);
    for (auto it = m_visible.begin() + position; it != m_visible.end(); ++it)
        --*it;
}

void RowIndex::replaceTextAt(int position, const QString& text)
{
    if (m_holdsText)
        m_texts.replace(rowAt(position), text);
}

} // namespace data
