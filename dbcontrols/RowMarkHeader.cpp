/*
 * Measures every mark once through the style and keeps the result until the font or style changes,
 * so moving a mark costs only the repaint of a row.
 */
#include "RowMarkHeader.h"

#include <QEvent>
#include <QStyleOptionHeader>

namespace dbcontrols {

RowMarkHeader::RowMarkHeader(QStringList marks, QWidget* parent)
    : QHeaderView(Qt::Vertical, parent)
    , m_marks(std::move(marks))
{
}

QSize RowMarkHeader::sizeHint() const
{
    // A default QSize is invalid and stands for "not measured"; even with no marks the result,
    // width 0, is valid and is kept.
    if (m_hint.isValid())
        return m_hint;
    QStyleOptionHeader option;
    initStyleOption(&option);
    m_hint = QSize(0, defaultSectionSize());
    for (const QString& mark : m_marks) {
        option.text = mark;
        m_hint.setWidth(std::max(m_hint.width(),
                                 style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this).width()));
    }
    return m_hint;
}

void RowMarkHeader::repaintRow(int row)
{
    if (row >= 0 && row < count())
        viewport()->update(0, sectionViewportPosition(row), viewport()->width(), sectionSize(row));
}

// A new font or style sizes the marks anew.
void RowMarkHeader::changeEvent(QEvent* event)
{
    // Cleared before the base class handles the event, which may ask for the size.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_hint = {};
    QHeaderView::changeEvent(event);
}

} // namespace dbcontrols
