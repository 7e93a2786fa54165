/*
 * Lays out the card's main page at fixed pixel positions, from the name at the top to the
 * signature line at the bottom. Most fields are created and bound in one step by addBound(); the
 * birthday and the picture have functions of their own, as they need extra setup. Their controls
 * are handed out by getters, because the calendar button is not connected to the birthday edit
 * here: that is left to the user of this tab.
 */
#include "GeneralTab.h"

#include "CardParts.h"
#include "DBEdit.h"
#include "DBImage.h"
#include "DBMemo.h"
#include "DatePicker.h"
#include "Look.h"
#include "PictureArea.h"
#include "Store.h"

namespace customer {

using CardParts::addBound;
using CardParts::addCaption;

GeneralTab::GeneralTab(data::Table* table1, QWidget* parent) : QWidget(parent)
{
    // Uses addLabel() directly, since addCaption() offers no choice of typeface.
    Look::addLabel(this, QStringLiteral("İsim [Adı Soyadı veya Ünvanı]"), Look::boldFont(Look::NameFace), QPoint(8, 4));
    addBound<dbcontrols::DBEdit>(this, table1, VeriColumn::Isim, QRect(8, 19, 345, 21));
    addCaption(this, QStringLiteral("1. Adres"), QPoint(8, 44));
    addBound<dbcontrols::DBMemo>(this, table1, VeriColumn::Adres, QRect(8, 59, 345, 89));
    addCaption(this, QStringLiteral("Telefonlar"), QPoint(8, 152));
    addBound<dbcontrols::DBEdit>(this, table1, VeriColumn::Tel1, QRect(8, 167, 177, 21));
    addCaption(this, QStringLiteral("Telefonlar"), QPoint(192, 152));
    addBound<dbcontrols::DBEdit>(this, table1, VeriColumn::Tel2, QRect(192, 167, 161, 21));
    addCaption(this, QStringLiteral("2. Adres"), QPoint(8, 192));
    addBound<dbcontrols::DBMemo>(this, table1, VeriColumn::IsAdres, QRect(8, 207, 345, 81));
    addBirthday(table1);
    addPictureArea(table1);
    // The birthday row ends at 307 + 21 = 328, so the line follows 6 pixels below it.
    CardParts::addSignature(this, 334);
}

dbcontrols::DBEdit* GeneralTab::birthdayEdit() const
{
    return m_dbEdit6;
}
DatePicker* GeneralTab::datePicker() const
{
    return m_dateTimePicker1;
}
PictureArea* GeneralTab::pictureArea() const
{
    return m_pictureArea;
}

// The date typed into a mask, and the calendar button beside it.
void GeneralTab::addBirthday(data::Table* table1)
{
    addCaption(this, QStringLiteral("Doğum Günü"), QPoint(8, 292));
    // Built by hand instead of with addBound(), so that the date mask is in place before the field
    // is bound.
    m_dbEdit6 = new dbcontrols::DBEdit(this);
    m_dbEdit6->setObjectName(VeriColumn::DogumGunu);
    m_dbEdit6->useShortDateMask();
    m_dbEdit6->bind(table1, VeriColumn::DogumGunu);
    m_dbEdit6->setGeometry(8, 307, 73, 21);
    m_dateTimePicker1 = new DatePicker(this);
    m_dateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    // Touches the edit's right edge, 8 + 73 = 81, and shares its top and height, so the two look
    // like one control.
    m_dateTimePicker1->setGeometry(81, 307, 18, 21);
    // A starting value for the picker alone; the bound birthday field is not changed by it.
    m_dateTimePicker1->setDate(QDate(2005, 4, 28));
}

void GeneralTab::addPictureArea(data::Table* table1)
{
    Look::addLabel(this, QStringLiteral("Resim"), Look::italicFont(), QPoint(364, 4));
    m_pictureArea = new PictureArea(this);
    m_pictureArea->move(364, 19);
    // The picture area itself is not bound, just the image control inside it.
    m_pictureArea->dbImage()->bind(table1, VeriColumn::Resim);
}

} // namespace customer
