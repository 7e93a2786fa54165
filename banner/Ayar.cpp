/*
 * Builds the settings dialog at fixed pixel positions and keeps its controls and the shared
 * BannerSettings in step in both directions. The constructor creates the controls, sets the Tab
 * chain, connects the signals and then fills in the values; each later opening fills them in
 * again. An edit goes straight from a control's signal into m_settings. Both buttons first re-read
 * the spin boxes, then hand over to the banner or to the settings file.
 */
#include "Ayar.h"

#include "BannerSettings.h"
#include "ColorGrid.h"
#include "ErrorBox.h"
#include "FixedDialog.h"
#include "PositionBox.h"
#include "Reklam1.h"
#include "SpinEdit.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Returns the pointer with its own type, so one expression can create, name and place a control.
// The geometry is in the parent's pixels.
template <typename Widget> Widget* placed(Widget* widget, const QString& name, const QRect& geometry)
{
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    return widget;
}

QLabel* caption(QWidget* parent, const QString& text, QPoint at)
{
    auto* label = new QLabel(text, parent);
    label->move(at);
    return label;
}

} // namespace

// settings is held by reference and must outlive the dialog. form1 is both the target of apply()
// and the Qt parent that owns the dialog.
TForm2::TForm2(BannerSettings& settings, const QString& settingsPath, TForm1& form1)
    : QDialog(&form1, support::fixedDialogFlags)
    , m_settings(settings)
    , m_settingsPath(settingsPath)
    , m_form1(form1)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Ayarlar"));
    setFixedSize(290, 221);
    move(443, 248);
    createControls();
    setKeyboardOrder();
    connectEditors();
    showSettings();
}

void TForm2::createControls()
{
    // rect() is the full 290 by 221 only because setFixedSize has already run. The frame is
    // created first so that it lies beneath its later siblings.
    auto* bevel1 = placed(new QFrame(this), QStringLiteral("Bevel1"), rect());
    bevel1->setFrameStyle(QFrame::Panel | QFrame::Raised);

    caption(this, QStringLiteral("Mesaj"), {24, 12});
    m_edit1 = placed(new QLineEdit(QStringLiteral("Kavrel Yazılım"), this), QStringLiteral("Edit1"), {24, 28, 241, 22});

    caption(this, QStringLiteral("Hız"), {24, 60});
    m_cSpinEdit2 = placed(new SpinEdit(this), QStringLiteral("CSpinEdit2"), {24, 76, 65, 22});
    m_comboBox1 = placed(new PositionBox(this), QStringLiteral("ComboBox1"), {99, 76, 91, 22});
    m_comboBox1->setEditable(true);
    // Otherwise Enter would add typed text as a new item, whose index would lie past 3.
    m_comboBox1->setInsertPolicy(QComboBox::NoInsert);
    // An item's index is the stored position, 0 to 3, so reordering the items would change the
    // meaning of saved files.
    m_comboBox1->addItems(
        {QStringLiteral("Rastgele"), QStringLiteral("Üstte"), QStringLiteral("Ortada"), QStringLiteral("Altta")});
    caption(this, QStringLiteral("Boyut"), {200, 60});
    m_cSpinEdit1 = placed(new SpinEdit(this), QStringLiteral("CSpinEdit1"), {200, 76, 65, 22});

    m_cColorGrid1 = placed(new ColorGrid(this), QStringLiteral("CColorGrid1"), {24, 112, 168, 40});
    caption(this, QStringLiteral("Adım"), {200, 112});
    m_cSpinEdit3 = placed(new SpinEdit(this), QStringLiteral("CSpinEdit3"), {200, 128, 65, 22});

    m_button2 = placed(new QPushButton(QStringLiteral("Kaydet"), this), QStringLiteral("Button2"), {110, 166, 75, 25});
    m_button1 = placed(new QPushButton(QStringLiteral("Uygula"), this), QStringLiteral("Button1"), {190, 166, 75, 25});
    // Enter belongs to no button here.
    for (QPushButton* button : {m_button1, m_button2})
        button->setAutoDefault(false);

    caption(this, QStringLiteral("Kavrel"), {12, 198});
    auto* line = placed(new QFrame(this), QStringLiteral("Line1"), {56, 205, 222, 2});
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
}

void TForm2::setKeyboardOrder()
{
    // Creation order would put the speed box second; this chain puts the size box there. The
    // colour grid is left out because it takes no focus.
    const QList<QWidget*> order = {m_edit1,   m_cSpinEdit1, m_cSpinEdit2, m_comboBox1,
                                   m_button1, m_cSpinEdit3, m_button2};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TForm2::connectEditors()
{
    connect(m_edit1, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_settings.message = BannerSettings::oneLine(text); });
    connect(m_cSpinEdit1, &SpinEdit::valueEdited, this, [this](int value) { m_settings.size = value; });
    connect(m_cSpinEdit2, &SpinEdit::valueEdited, this, [this](int value) { m_settings.speed = value; });
    connect(m_cSpinEdit3, &SpinEdit::valueEdited, this, [this](int value) { m_settings.step = value; });
    connect(m_comboBox1, &QComboBox::currentIndexChanged, this, [this](int index) { m_settings.position = index; });
    connect(m_cColorGrid1, &ColorGrid::foregroundChanged, this, [this](int index) { m_settings.textColour = index; });
    connect(m_cColorGrid1, &ColorGrid::backgroundChanged, this,
            [this](int index) { m_settings.backgroundColour = index; });
    // The handlers run inside guard because save() reports failure by throwing.
    connect(m_button1, &QPushButton::clicked, this, [this] { support::ErrorBox::guard([this] { Button1Click(); }); });
    connect(m_button2, &QPushButton::clicked, this, [this] { support::ErrorBox::guard([this] { Button2Click(); }); });
}

// The controls show the current settings each time the dialog opens; nothing
// else changes them while it is open.
void TForm2::showEvent(QShowEvent* event)
{
    showSettings();
    QDialog::showEvent(event);
}

void TForm2::showSettings()
{
    m_edit1->setText(m_settings.message);
    m_cSpinEdit1->setValue(m_settings.size);
    m_cSpinEdit2->setValue(m_settings.speed);
    m_cSpinEdit3->setValue(m_settings.step);
    m_cColorGrid1->setForegroundIndex(m_settings.textColour);
    m_cColorGrid1->setBackgroundIndex(m_settings.backgroundColour);
    // With no item chosen the box keeps its "Rastgele" look.
    if (m_comboBox1->currentIndex() != m_settings.position) {
        // Index -1 clears the edit text of the box, so the text has to be set after it.
        m_comboBox1->setCurrentIndex(m_settings.position);
        if (m_settings.position < 0)
            m_comboBox1->setEditText(QStringLiteral("Rastgele"));
    }
}

// A box whose text is no whole number shows "0" again once it is read.
void TForm2::readSpinBoxes()
{
    for (SpinEdit* box : {m_cSpinEdit1, m_cSpinEdit2, m_cSpinEdit3})
        box->resetInvalidText();
    // Copied directly, so the settings match the boxes whether or not the reset emitted
    // valueEdited.
    m_settings.size = m_cSpinEdit1->value();
    m_settings.speed = m_cSpinEdit2->value();
    m_settings.step = m_cSpinEdit3->value();
}

void TForm2::Button1Click()
{
    readSpinBoxes();
    m_form1.apply();
}

void TForm2::Button2Click()
{
    // The values reach m_settings before save() can throw, so a failed save still leaves them in
    // force for this run.
    readSpinBoxes();
    m_settings.save(m_settingsPath);
}
