#pragma once

#include <QWidget>

namespace data {
class Table;
}
namespace dbcontrols {
class DBEdit;
}

namespace customer {

class DatePicker;
class PictureArea;

// The card's first tab, "Genel Bilgiler": the name, both addresses, the two
// phones, the birthday with its calendar button, and the picture area on the
// right, all bound to the customer table.
class GeneralTab : public QWidget {
    Q_OBJECT
public:
    explicit GeneralTab(data::Table* table1, QWidget* parent = nullptr);

    dbcontrols::DBEdit* birthdayEdit() const;
    DatePicker* datePicker() const;
    PictureArea* pictureArea() const;

private:
    void addBirthday(data::Table* table1);
    void addPictureArea(data::Table* table1);

    dbcontrols::DBEdit* m_dbEdit6 = nullptr; // DogumGunu
    DatePicker* m_dateTimePicker1 = nullptr;
    PictureArea* m_pictureArea = nullptr;
};

} // namespace customer
