#pragma once

#include <QDialog>

class QLabel;

namespace customer {

struct BirthdayReminder;

// The birthday reminder: names one customer found by the scan, modally.
class THatirlat1 : public QDialog {
    Q_OBJECT
public:
    explicit THatirlat1(QWidget* parent = nullptr);

    // Fills the labels, the phone and the picture from the reminder; the
    // picture is decoded here (a stored non-bitmap shows its error box).
    void showReminder(const BirthdayReminder& reminder);

    // Shows the dialog modally until "OK" closes it.
    void remind(const BirthdayReminder& reminder);

private:
    void BitBtn1Click();
    void setDaysText(const QString& text);

    QLabel* m_label4 = nullptr; // days text
    QLabel* m_label2 = nullptr; // name
    QLabel* m_dbText3 = nullptr; // phone
    QLabel* m_label3 = nullptr; // birthday
    QLabel* m_dbImage1 = nullptr;
};

} // namespace customer
