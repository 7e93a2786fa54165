#pragma once

#include <QDate>
#include <QToolButton>

class QCalendarWidget;

namespace customer {

// A drop-down date picker that shows only its button: a click (or Alt+Down,
// F4) opens a calendar; Up and Down change the date by a day while the
// picker has the focus. Typed text is not parsed.
class DatePicker : public QToolButton {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);

    QDate date() const;
    void setDate(const QDate& date); // no changed signal
    QCalendarWidget* calendar() const;
    void dropDown();

signals:
    // The calendar is about to open: the owner may set the date now.
    void droppedDown();
    // The user changed the date: picked it in the calendar or with the arrow keys.
    void changed(const QDate& date);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void pick(const QDate& date);

    QDate m_date;
    QWidget* m_popup = nullptr;
    QCalendarWidget* m_calendar = nullptr;
};

} // namespace customer
