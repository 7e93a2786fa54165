#pragma once

#include <QDialog>
#include <QImage>

class QLabel;

namespace customer {

// The picture viewer: a fixed dialog with a close button only, holding one
// image Image1 at the top-left that takes the size of a non-empty picture.
// Each time the viewer becomes the active window its client area takes the
// image's size, but never less wide than its caption needs. Shown without being modal; centred over its parent the
// first time, later where the user left it. The caption stays "Resim": the picture arrives decoded, so there is no
// progress to show.
class TResim1 : public QDialog {
    Q_OBJECT
public:
    static constexpr QSize DesignSize {140, 93};
    static constexpr QSize DesignImageSize {81, 65};
    // Room for the caption "Resim" between the frame's icon and its buttons,
    // which the window manager would otherwise cut to "...".
    static constexpr int CaptionRoomWidth = 160;

    explicit TResim1(QWidget* parent = nullptr);

    // A copy of the picture into Image1, then the viewer shown and activated.
    void showPicture(const QImage& picture);
    QLabel* image1() const;

    void FormActivate();

protected:
    bool event(QEvent* event) override;

private:
    QLabel* m_image1;
};

} // namespace customer
