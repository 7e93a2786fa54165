#include "DBImage.h"

#include "BitmapDecoder.h"
#include "DatabaseError.h"
#include "ErrorBox.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QTimer>

namespace dbcontrols {

namespace {

bool matches(const QKeyEvent* event, std::initializer_list<QKeyCombination> keys)
{
    const QKeyCombination pressed = event->keyCombination();
    return std::find(keys.begin(), keys.end(), pressed) != keys.end();
}

} // namespace

DBImage::DBImage(QWidget* parent) : BoundWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::ToolTipBase);
    setAutoFillBackground(true);
}

void DBImage::setPopupMenu(QMenu* menu)
{
    m_popupMenu = menu;
}

const QImage& DBImage::picture() const
{
    return m_picture;
}

void DBImage::loadPicture()
{
    m_link.restore();
}

void DBImage::showStored()
{
    m_picture = {};
    m_decodeWhenShown = !isVisible();
    if (!m_decodeWhenShown)
        decodeColumn();
    update();
}

void DBImage::showEvent(QShowEvent* event)
{
    BoundWidget::showEvent(event);
    if (std::exchange(m_decodeWhenShown, false))
        decodeColumn();
}

// The row shares its column's bytes with every read until it is read again:
// the same bytes after a save, a cancel or entering editing are the same
// occasion, whereas coming back to the row reads them anew.
void DBImage::decodeColumn()
{
    if (!m_link.hasRow())
        return;
    const QByteArray column = m_link.table()->asBlob(m_link.field().name);
    try {
        m_picture = data::BitmapDecoder::decodeColumn(column);
    } catch (const data::DatabaseError& error) {
        if (column.isSharedWith(m_reportedColumn))
            return;
        m_reportedColumn = column;
        // Shown once the table operation that brought this row has finished.
        QTimer::singleShot(0, this, [message = error.message()] { support::ErrorBox::show(message); });
    }
}

void DBImage::writePending()
{
    const QString fieldName = m_link.field().name;
    if (m_picture.isNull())
        m_link.table()->clearBlob(fieldName);
    else
        m_link.table()->setBlob(fieldName, data::BitmapDecoder::encodeColumn(m_picture));
}

void DBImage::copyToClipboard() const
{
    if (!m_picture.isNull())
        QGuiApplication::clipboard()->setImage(m_picture);
}

// Enters editing first: that shows the stored picture again, which the new
// one then replaces until it is written.
void DBImage::replacePicture(const QImage& picture)
{
    if (!m_link.beginEdit())
        return;
    m_picture = picture;
    m_link.markModified();
    update();
}

void DBImage::cut()
{
    copyToClipboard();
    replacePicture({});
}

void DBImage::paste()
{
    const QImage pasted = QGuiApplication::clipboard()->image();
    if (!pasted.isNull())
        replacePicture(pasted.convertToFormat(QImage::Format_RGB32));
}

void DBImage::keyPressEvent(QKeyEvent* event)
{
    using K = QKeyCombination;
    if (matches(event, {K(Qt::ControlModifier, Qt::Key_C), K(Qt::ControlModifier, Qt::Key_Insert)}))
        copyToClipboard();
    else if (matches(event, {K(Qt::ControlModifier, Qt::Key_V), K(Qt::ShiftModifier, Qt::Key_Insert)}))
        paste();
    else if (matches(event, {K(Qt::ControlModifier, Qt::Key_X), K(Qt::ShiftModifier, Qt::Key_Delete)}))
        cut();
    else if (matches(event, {K(Qt::Key_Escape), K(Qt::Key_Return), K(Qt::KeypadModifier, Qt::Key_Enter)}))
        loadPicture();
    else
        QWidget::keyPressEvent(event);
}

void DBImage::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_popupMenu)
        m_popupMenu->popup(event->globalPos());
}

void DBImage::paintEvent(QPaintEvent*)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    const QPoint topLeft((width() - m_picture.width()) / 2, (height() - m_picture.height()) / 2);
    painter.drawImage(topLeft, m_picture);
}

} // namespace dbcontrols
