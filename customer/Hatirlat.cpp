/*
 * Shows one birthday reminder in a modal dialog. The constructor creates the labels with
 * placeholder texts; showReminder() then replaces the texts and the picture, and remind() does
 * that before it enters the modal loop. No control is bound to a table: what appears is copied
 * from the reminder passed in. As showReminder() overwrites what an earlier call left, one dialog
 * can serve several reminders in turn.
 */
#include "Hatirlat.h"

#include "Birthday.h"
#include "BitmapDecoder.h"
#include "ErrorBox.h"
#include "FixedDialog.h"
#include "FramedPlacement.h"
#include "Icons.h"
#include "Look.h"
#include "WhiteBand.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace customer {

namespace {

// A text on the white band; `at` is the top left of its box, the room
// above the text included.
QLabel* bandLabel(QWidget* band, const QString& text, const QFont& font, QPoint at)
{
    QLabel* label = Look::addLabel(band, text, font, at + QPoint(0, Look::LargeAccentRoom), Look::LargeAccentRoom);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

// Left edge plus least width of the days label; setDaysText() uses the same 153, so the two must
// change together.
constexpr int LabelRightEdge = 16 + 153;

} // namespace

THatirlat1::THatirlat1(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Hatirlat1"));
    setWindowTitle(QStringLiteral("Hatırlatıcı"));
    setWindowFlags(support::fixedDialogFlags);
    setFixedSize(342, 207);
    FramedPlacement::centreWhenShown(*this);

    QFrame* band = addWhiteBand(this, QRect(4, 4, 334, 169));

    QLabel* title = bandLabel(band, QStringLiteral("Doğum Günü!"), Look::boldPixelFont(Look::SerifFace, 40), {8, 4});
    // palette() gives a read-only reference, so a copy is changed and set back.
    QPalette titleColour = title->palette();
    titleColour.setColor(QPalette::WindowText, QColor(200, 0, 200));
    title->setPalette(titleColour);

    m_label4 = bandLabel(band, {}, Look::boldPixelFont(Look::SansFace, 13), {16, 52});
    m_label4->setObjectName(QStringLiteral("Label4"));
    m_label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Needs m_label4, so it must follow its creation. It also gives the label its first geometry.
    setDaysText(QStringLiteral(":"));
    m_label2 = bandLabel(band, QStringLiteral(":"), Look::boldPixelFont(Look::SansFace, 20), {16, 74});
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_dbText3 = bandLabel(band, {}, Look::boldPixelFont(Look::SerifFace, 16), {16, 104});
    m_dbText3->setObjectName(QStringLiteral("DBText3"));
    m_label3 = bandLabel(band, QStringLiteral(":"), Look::boldPixelFont(Look::SansFace, 16), {16, 130});
    m_label3->setObjectName(QStringLiteral("Label3"));

    m_dbImage1 = new QLabel(band);
    m_dbImage1->setObjectName(QStringLiteral("DBImage1"));
    // The pixmap is not scaled to this box; it is centred at its own size.
    m_dbImage1->setGeometry(238, 62, 89, 97);
    m_dbImage1->setAlignment(Qt::AlignCenter);
    m_dbImage1->setFrameShape(QFrame::Box);

    auto* icon = new QLabel(band);
    icon->setGeometry(280, 6, 48, 48);
    icon->setPixmap(Icons::reminder().pixmap(48, 48));

    auto* ok = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    // Centred below the band: (342 - 75) / 2 is 133, and the band ends at 4 + 169 = 173. The
    // button's parent is the dialog, so these are dialog coordinates.
    ok->setGeometry(133, 178, 75, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &THatirlat1::BitBtn1Click);
}

void THatirlat1::setDaysText(const QString& text)
{
    // Grows to the left, keeping its right edge, when the text is wider.
    const int width = std::max(153, m_label4->fontMetrics().horizontalAdvance(text));
    m_label4->setText(text);
    // A text 100 pixels wide keeps the width of 153 and starts at 169 - 153 = 16; one of 160
    // starts at 9. Both end at 169.
    m_label4->setGeometry(LabelRightEdge - width, m_label4->y(), width, m_label4->sizeHint().height());
}

void THatirlat1::showReminder(const BirthdayReminder& reminder)
{
    m_label2->setText(reminder.name);
    // The labels are in no layout, so without adjustSize() a longer text would be cut off at the
    // old width.
    m_label2->adjustSize();
    m_label3->setText(reminder.birthday);
    m_label3->adjustSize();
    setDaysText(reminder.daysText);
    m_dbText3->setText(reminder.phone);
    m_dbText3->adjustSize();
    // A stored picture that is not a bitmap shows its error and leaves the
    // picture empty; the reminder itself still appears.
    m_dbImage1->clear();
    // If decoding throws, setPixmap() is not reached. The clear() above is then what keeps the
    // previous customer's picture from appearing beside this name.
    support::ErrorBox::guard(
        [&] { m_dbImage1->setPixmap(QPixmap::fromImage(data::BitmapDecoder::decodeColumn(reminder.picture))); });
}

void THatirlat1::remind(const BirthdayReminder& reminder)
{
    showReminder(reminder);
    // Blocks until the dialog is closed, so the caller can go on to the next reminder afterwards.
    exec();
}

void THatirlat1::BitBtn1Click()
{
    accept();
}

} // namespace customer
