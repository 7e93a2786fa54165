/*
 * Builds the customer card as a tab widget whose four pages work on one shared table. The general
 * page is a class of its own, kept in a member so that the owner can reach its controls; the other
 * three come from static functions that return a finished page. Those functions create their bound
 * controls through addBound(), which also names each control after its column.
 */
#include "CardTabs.h"

#include "CardParts.h"
#include "DBEdit.h"
#include "DBMemo.h"
#include "GeneralTab.h"
#include "Look.h"
#include "Store.h"

#include <QHBoxLayout>
#include <QTabBar>

namespace customer {

using CardParts::addBound;

CardTabs::CardTabs(data::Table* table1, const QList<QIcon>& tabIcons, QWidget* parent)
    : QTabWidget(parent)
    , m_generalTab(new GeneralTab(table1))
{
    setObjectName(QStringLiteral("PageControl1"));
    setIconSize(QSize(16, 16));
    tabBar()->setAttribute(Qt::WA_Hover); // hot-tracking
    // Needs four icons, since at() does not accept an index outside the list. The pages are
    // created without a parent, and addTab() makes the tab widget their owner.
    addTab(m_generalTab, tabIcons.at(0), QStringLiteral("Genel Bilgiler"));
    addTab(createWorkTab(table1), tabIcons.at(1), QStringLiteral("Yapılan İşlemler"));
    addTab(createNotesTab(table1), tabIcons.at(2), QStringLiteral("Notlar"));
    addTab(createFeeTab(table1), tabIcons.at(3), QStringLiteral("Ücret"));
}

GeneralTab* CardTabs::generalTab() const
{
    return m_generalTab;
}

// The log fills the whole tab.
QWidget* CardTabs::createWorkTab(data::Table* table1)
{
    auto* tab = new QWidget;
    auto* layout = new QHBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    // The empty rectangle does not matter, because the layout sets the memo's geometry.
    auto* memo = addBound<dbcontrols::DBMemo>(tab, table1, VeriColumn::Detay, {});
    Look::setBase(memo, Look::WorkLogColour);
    layout->addWidget(memo);
    return tab;
}

QWidget* CardTabs::createNotesTab(data::Table* table1)
{
    auto* tab = new QWidget;
    const QStringList notes {VeriColumn::Not1, VeriColumn::Not2, VeriColumn::Not3, VeriColumn::Not4, VeriColumn::Not5};
    int y = 8;
    for (const QString& column : notes) {
        addBound<dbcontrols::DBEdit>(tab, table1, column, QRect(8, y, 450, 21));
        y += 28;
    }
    // Five rows of 28 pixels from y = 8 leave y at 148, so the line is drawn at 152.
    CardParts::addSignature(tab, y + 4);
    return tab;
}

// Each amount under its caption, frameless on yellow.
QWidget* CardTabs::createFeeTab(data::Table* table1)
{
    auto* tab = new QWidget;
    const QList<std::pair<QString, QString>> amounts {{QStringLiteral("Ücret"), VeriColumn::Ucret},
                                                      {QStringLiteral("Alınan"), VeriColumn::Alinan},
                                                      {QStringLiteral("Kalan"), VeriColumn::Kalan}};
    int y = 8;
    for (const auto& [caption, column] : amounts) {
        CardParts::addCaption(tab, caption, QPoint(376, y));
        auto* edit = addBound<dbcontrols::DBEdit>(tab, table1, column, QRect(376, y + 15, 90, 19));
        edit->setFrame(false);
        Look::setBase(edit, Qt::yellow);
        // One step covers a caption and its edit: the captions stand at 8, 52 and 96, the edits at
        // 23, 67 and 111.
        y += 44;
    }
    return tab;
}

} // namespace customer
