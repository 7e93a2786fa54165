/*
 * Keeps a date that the user changes through a popup calendar or the arrow keys. Both ways store
 * the date first and then emit changed(), so a handler that calls date() gets the new value.
 * setDate() stores without a signal, which lets an owner update the picker from its own handlers
 * without a loop.
 */
#include "DatePicker.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace customer {

DatePicker::DatePicker(QWidget* parent)
    : QToolButton(parent)
    , m_popup(new QWidget(this, Qt::Popup))
    , m_calendar(new QCalendarWidget(m_popup))
{
    setArrowType(Qt::DownArrow);
    auto* layout = new QVBoxLayout(m_popup);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_calendar);
    m_calendar->setGridVisible(true);
    m_calendar->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    connect(this, &QToolButton::clicked, this, &DatePicker::dropDown);
    connect(m_calendar, &QCalendarWidget::clicked, this, &DatePicker::pick);
    connect(m_calendar, &QCalendarWidget::activated, this, &DatePicker::pick);
}

QDate DatePicker::date() const
{
    return m_date;
}
void DatePicker::setDate(const QDate& date)
{
    m_date = date;
}
QCalendarWidget* DatePicker::calendar() const
{
    return m_calendar;
}

void DatePicker::dropDown()
{
    // Comes before the selection is set, so that a date the owner sets in a directly connected
    // handler is the one the calendar opens on.
    emit droppedDown();
    m_calendar->setSelectedDate(m_date);
    m_popup->adjustSize();
    // Lines up the right edges: a button 18 wide and a popup 200 wide give x = -182 from the
    // button's left. The width is final only after adjustSize().
    m_popup->move(mapToGlobal(QPoint(width() - m_popup->width(), height())));
    m_popup->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void DatePicker::keyPressEvent(QKeyEvent* event)
{
    // Arrow keys on the numeric pad carry the keypad modifier; without removing it they would not
    // match the comparisons below.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool opens = event->key() == Qt::Key_F4 || (event->key() == Qt::Key_Down && modifiers == Qt::AltModifier);
    if (opens) {
        dropDown();
    } else if (modifiers == Qt::NoModifier && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        m_date = m_date.addDays(event->key() == Qt::Key_Up ? 1 : -1);
        emit changed(m_date);
    } else {
        QToolButton::keyPressEvent(event);
    }
}

void DatePicker::pick(const QDate& date)
{
    // Closed before the signal, so that handlers do not run under an open popup.
    m_popup->hide();
    m_date = date;
    emit changed(date);
}

} // namespace customer
