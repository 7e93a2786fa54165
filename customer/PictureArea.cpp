/*
 * Stacks three portrait labels and the picture control in one fixed-size widget; children made
 * later lie above earlier ones, so the order of creation in the constructor matters. A repeating
 * timer draws a number and sets the visibility of the two upper portraits from it, while refresh()
 * shows or hides the control on top. Presses on the bottom label come in through an event filter
 * and leave as a signal.
 */
#include "PictureArea.h"

#include "DBImage.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

// The portraits live in a static library's resources, which must be
// registered from the global namespace.
static void initPortraitResources()
{
    Q_INIT_RESOURCE(portraits);
}

namespace customer {

PictureArea::PictureArea(QWidget* parent, support::RandomDraw random) : QWidget(parent), m_animation(std::move(random))
{
    // Has to run before the first addPortrait(): unregistered ":/portraits" paths would give null
    // pixmaps.
    initPortraitResources();
    setFixedSize(AreaSize);
    m_image1 = addPortrait("Image1", ":/portraits/portrait.png");
    m_image2 = addPortrait("Image2", ":/portraits/portrait-smiling.png");
    m_image3 = addPortrait("Image3", ":/portraits/portrait-sparkling.png");
    m_image3->hide();
    m_image1->installEventFilter(this);

    m_dbImage1 = new dbcontrols::DBImage(this);
    m_dbImage1->setObjectName("DBImage1");
    m_dbImage1->setGeometry(rect());
    m_dbImage1->hide();

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName("Timer1");
    m_timer1->setInterval(100);
    connect(m_timer1, &QTimer::timeout, this, &PictureArea::Timer1Timer);
    m_timer1->start();
}

QLabel* PictureArea::addPortrait(const QString& objectName, const QString& resource)
{
    auto* image = new QLabel(this);
    image->setObjectName(objectName);
    image->setGeometry(rect());
    image->setScaledContents(true);
    image->setPixmap(QPixmap(resource));
    return image;
}

dbcontrols::DBImage* PictureArea::dbImage() const
{
    return m_dbImage1;
}

const PortraitAnimation& PictureArea::animation() const
{
    return m_animation;
}

void PictureArea::refresh(qint64 pictureBlobSize)
{
    m_dbImage1->setVisible(PortraitAnimation::showsPicture(pictureBlobSize));
}

// Visibility is set on every tick, even while the picture control covers it.
void PictureArea::Timer1Timer()
{
    m_animation.tick();
    // One draw decides both flashes and their ranges do not meet, so at most one shows: 97 smiles,
    // 3 sparkles, 50 hides both.
    m_image2->setVisible(PortraitAnimation::smilingFor(m_animation.lastDraw()));
    m_image3->setVisible(PortraitAnimation::sparklingFor(m_animation.lastDraw()));
}

bool PictureArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_image1 && event->type() == QEvent::MouseButtonPress)
        emit placeholderPressed(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    // The base filter returns false, so the label still receives the press after the signal.
    return QWidget::eventFilter(watched, event);
}

} // namespace customer
