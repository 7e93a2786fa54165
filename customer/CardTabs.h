#pragma once

#include <QIcon>
#include <QList>
#include <QTabWidget>

namespace data {
class Table;
}

namespace customer {

class GeneralTab;

// The four-tab customer card, PageControl1: "Genel Bilgiler", "Yapılan
// İşlemler" (the work log), "Notlar" (five notes) and "Ücret" (the fee, the
// amount received and the balance), every field bound to the customer table.
class CardTabs : public QTabWidget {
    Q_OBJECT
public:
    // `tabIcons`: one per tab, in tab order.
    CardTabs(data::Table* table1, const QList<QIcon>& tabIcons, QWidget* parent = nullptr);

    GeneralTab* generalTab() const;

private:
    static QWidget* createWorkTab(data::Table* table1);
    static QWidget* createNotesTab(data::Table* table1);
    static QWidget* createFeeTab(data::Table* table1);

    GeneralTab* m_generalTab;
};

} // namespace customer
