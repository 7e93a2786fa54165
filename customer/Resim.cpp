#include "Resim.h"

#include <QEvent>
#include <QLabel>

namespace customer {

TResim1::TResim1(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
    , m_image1(new QLabel(this))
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

void TResim1::FormActivate()
{
    setFixedSize(m_image1->size());
}

bool TResim1::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(event);
}

} // namespace customer
