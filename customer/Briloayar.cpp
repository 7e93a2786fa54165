/*
 * Lets the user edit the reminder settings row in a small fixed-size dialog. The constructor
 * builds a white band and a panel below it, and binds the check box and the day edit to the one
 * table the caller passes in. A click on the save button runs edit(), post() and close() in that
 * order under an error guard. The widgets are children of the dialog or its frames, so Qt deletes
 * them with it.
 */
#include "Briloayar.h"

#include "DBCheckBox.h"
#include "DBEdit.h"
#include "ErrorBox.h"
#include "FixedDialog.h"
#include "FramedPlacement.h"
#include "Icons.h"
#include "Look.h"
#include "Store.h"
#include "Table.h"
#include "WhiteBand.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace customer {

// The table is kept as a reference, so it must outlive the dialog.
TAyarlar1::TAyarlar1(data::Table& settings, QWidget* parent) : QDialog(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("Ayarlar1"));
    setWindowTitle(QStringLiteral("Ayarlar"));
    setWindowFlags(support::fixedDialogFlags);
    setFixedSize(259, 148);
    FramedPlacement::centreWhenShown(*this);
    buildBand();
    // Must run before setTabOrder(): it creates the three widgets those calls take, whose pointers
    // are null until then.
    buildPanel();
    // Keyboard order: "Kaydet", the days, the switch.
    setTabOrder(m_saveButton, m_daysEdit);
    setTabOrder(m_daysEdit, m_activeBox);
}

QWidget* TAyarlar1::buildBand()
{
    QFrame* band = addWhiteBand(this, QRect(0, 0, 259, 41));
    auto* text = new QLabel(QStringLiteral("Doğum günü  hatırlatma ayarları. "), band);
    text->setObjectName(QStringLiteral("Label1"));
    text->setFont(Look::boldFont());
    text->move(10, 13);
    text->adjustSize();
    return band;
}

QWidget* TAyarlar1::buildPanel()
{
    auto* panel = new QFrame(this);
    // Starts where the band ends: 41 + 107 gives the fixed height of 148.
    panel->setGeometry(0, 41, 259, 107);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);

    m_activeBox = new dbcontrols::DBCheckBox(panel);
    m_activeBox->setObjectName(QStringLiteral("DBCheckBox1"));
    m_activeBox->setText(QStringLiteral("Aktif:"));
    m_activeBox->setLayoutDirection(Qt::RightToLeft); // caption left of the box
    m_activeBox->setFont(Look::boldFont());
    m_activeBox->setGeometry(12, 10, 64, 17);
    m_activeBox->bind(&m_settings, AyarColumn::Aktif);

    auto* daysLabel = new QLabel(QStringLiteral("Gün:"), panel);
    daysLabel->setFont(Look::boldFont());
    daysLabel->setGeometry(12, 38, 30, 17);
    m_daysEdit = new dbcontrols::DBEdit(panel);
    m_daysEdit->setObjectName(QStringLiteral("DBEdit1"));
    m_daysEdit->setGeometry(48, 36, 49, 21);
    m_daysEdit->bind(&m_settings, AyarColumn::Gun);
    daysLabel->setBuddy(m_daysEdit);

    auto* icon = new QLabel(panel);
    icon->setGeometry(210, 10, 32, 32);
    icon->setPixmap(Icons::reminderSettings().pixmap(32, 32));

    auto* line = new QFrame(panel);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(8, 66, 243, 4);
    auto* maker = new QLabel(Look::MakerCaption, panel);
    maker->setEnabled(false);
    maker->setGeometry(10, 78, 60, 17);

    m_saveButton = new QPushButton(QStringLiteral("Kaydet"), panel);
    m_saveButton->setObjectName(QStringLiteral("Button1"));
    m_saveButton->setGeometry(176, 74, 75, 25);
    m_saveButton->setDefault(true);
    // The guard spans the whole handler, because an exception must not leave a slot through Qt's
    // event loop.
    connect(m_saveButton, &QPushButton::clicked, this,
            [this] { support::ErrorBox::guard([this] { Button1Click(); }); });
    return panel;
}

void TAyarlar1::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Done on showing, so that a reopened dialog starts at the button again and not where the
    // focus was last.
    m_saveButton->setFocus();
}

void TAyarlar1::Button1Click()
{
    // If edit() or post() throws, close() is skipped and the dialog stays open with the user's
    // input.
    m_settings.edit();
    m_settings.post();
    close();
}

} // namespace customer
