#include "Resim.h"

#include "FixedDialog.h"

#include <QEvent>
#include <QLabel>

#include <algorithm>

namespace customer {

TResim1::TResim1(QWidget* parent) : QDialog(parent, support::fixedDialogFlags), m_image1(new QLabel(this))
{
    setObjectName("Resim1");
    setWindowTitle(QStringLiteral("Resim"));
    setFixedSize(DesignSize);
    m_image1->setObjectName("Image1");
    m_image1->setGeometry(QRect(QPoint(0, 0), DesignImageSize));
    m_image1->setAlignment(Qt::AlignCenter);
}

QLabel* TResim1::image1() const
{
    return m_image1;
}

void TResim1::showPicture(const QImage& picture)
{
    m_image1->setPixmap(QPixmap::fromImage(picture));
    if (!picture.isNull())
        m_image1->resize(picture.size());
    show();
    // QDialog centres itself over its parent on every show unless it counts
    // as placed; from now on it reappears where it was left.
    setAttribute(Qt::WA_Moved);
    raise();
    activateWindow();
}

// A picture narrower than the caption's room is centred in it.
void TResim1::FormActivate()
{
    const QSize client(std::max(m_image1->width(), CaptionRoomWidth), m_image1->height());
    m_image1->move((client.width() - m_image1->width()) / 2, 0);
    setFixedSize(client);
}

bool TResim1::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(event);
}

} // namespace customer
