#pragma once

#include <QDialog>

namespace data {
class Table;
}

namespace dbcontrols {
class DBCheckBox;
class DBEdit;
} // namespace dbcontrols

class QPushButton;

namespace customer {

// The reminder settings: days ahead and the on/off switch, bound to the
// settings row of the main window's Table2. "Kaydet" stores them; closing the
// dialog another way leaves what reached the row pending for this run.
class TAyarlar1 : public QDialog {
    Q_OBJECT
public:
    explicit TAyarlar1(data::Table& settings, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Button1Click();
    QWidget* buildBand();
    QWidget* buildPanel();

    data::Table& m_settings;
    dbcontrols::DBEdit* m_daysEdit = nullptr;
    dbcontrols::DBCheckBox* m_activeBox = nullptr;
    QPushButton* m_saveButton = nullptr;
};

} // namespace customer
