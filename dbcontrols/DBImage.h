#pragma once

#include "BoundWidget.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class QMenu;

namespace dbcontrols {

// A picture bound to a blob column. The column is decoded as a bitmap (an
// optional graphic header skipped); the picture is drawn unscaled and centred
// on the tooltip colour. Clipboard keys: Ctrl+C / Ctrl+Insert copy, Ctrl+V /
// Shift+Insert paste a bitmap, Ctrl+X / Shift+Delete cut; paste and cut put
// the row into editing, and the new picture (in the stored form of a pasted
// picture, or empty) reaches the column when the control loses the focus or
// the row is saved or left. Escape and Enter show the stored picture again.
// A column that does not decode shows the error box and leaves the control
// empty. The column is decoded only while the control is visible (a hidden
// one stays empty and decodes when shown), and its error is shown once for
// the bytes the row brought: saving or cancelling the row, or entering
// editing, shows those bytes again without a second box.
class DBImage : public BoundWidget<QWidget> {
    Q_OBJECT
public:
    explicit DBImage(QWidget* parent = nullptr);

    // The menu a right click opens (not owned).
    void setPopupMenu(QMenu* menu);

    const QImage& picture() const;
    // Shows the column of the table's current row now, even while the
    // table's controls are suspended; a pending paste or cut is dropped.
    void loadPicture();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void showStored() override;
    void writePending() override;

    void decodeColumn();
    void copyToClipboard() const;
    void replacePicture(const QImage& picture);
    void cut();
    void paste();

    QImage m_picture;
    bool m_decodeWhenShown = false;
    QByteArray m_reportedColumn; // the undecodable bytes whose box was shown
    QPointer<QMenu> m_popupMenu;
};

} // namespace dbcontrols
