#pragma once

#include "PortraitAnimation.h"

#include <QWidget>

class QLabel;
class QTimer;

namespace dbcontrols {
class DBImage;
}

namespace customer {

// The picture area of the customer card, 113 × 129: the placeholder portrait
// Image1 with its two flashing variants Image2 (smiling, initially shown) and
// Image3 (sparkling), all scaled to the area, and above them the picture
// control DBImage1 (hidden until refreshed). Timer1 animates the placeholder
// every 100 ms.
class PictureArea : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize AreaSize {113, 129};

    explicit PictureArea(QWidget* parent = nullptr, support::RandomDraw random = support::unseededRandom());

    dbcontrols::DBImage* dbImage() const;
    const PortraitAnimation& animation() const;
    // Shows the picture control exactly when the customer's picture is not empty.
    void refresh(qint64 pictureBlobSize);
    void Timer1Timer();

signals:
    // A mouse button pressed on the bare placeholder (not on a flash).
    void placeholderPressed(const QPoint& globalPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* addPortrait(const QString& objectName, const QString& resource);

    PortraitAnimation m_animation;
    QLabel* m_image1;
    QLabel* m_image2;
    QLabel* m_image3;
    dbcontrols::DBImage* m_dbImage1;
    QTimer* m_timer1;
};

} // namespace customer
