#include "Reklam1.h"

#include "ErrorBox.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QPaintEvent>
#include <QPainter>

#include <limits>

TForm1::TForm1(BannerSettings& settings, const QString& settingsPath, support::RandomDraw random, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_settings(settings)
    , m_settingsPath(settingsPath)
    , m_scroll(std::move(random))
    , m_timer1(this)
    , m_popupMenu1(this)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Reklam"));
    m_timer1.setObjectName(QStringLiteral("Timer1"));
    m_timer1.setTimerType(Qt::PreciseTimer);
    connect(&m_timer1, &QTimer::timeout, this, [this] { support::ErrorBox::guard([this] { Timer1Timer(); }); });
    m_popupMenu1.setObjectName(QStringLiteral("PopupMenu1"));
    QAction* ayarlar1 = m_popupMenu1.addAction(QStringLiteral("Ayarlar"));
    ayarlar1->setObjectName(QStringLiteral("Ayarlar1"));
    connect(ayarlar1, &QAction::triggered, this, [this] { support::ErrorBox::guard([this] { Ayarlar1Click(); }); });
    QAction* kapat1 = m_popupMenu1.addAction(QStringLiteral("Kapat"));
    kapat1->setObjectName(QStringLiteral("Kapat1"));
    connect(kapat1, &QAction::triggered, this, [this] { support::ErrorBox::guard([this] { Kapat1Click(); }); });
    FormCreate();
}

// The backing store already double-buffers every window; the window paints
// every pixel itself, so Qt need not clear it first, and a moved text can be
// scrolled within the buffer instead of being drawn again.
void TForm1::FormCreate()
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

void TForm1::setSettingsDialog(QDialog* dialog)
{
    m_settingsDialog = dialog;
}

void TForm1::FormActivate()
{
    m_settings = BannerSettings::load(m_settingsPath);
    applySpeed();
    applyColours();
}

void TForm1::Timer1Timer()
{
    const QPoint from = m_scroll.labelPosition();
    const QRect before = labelOnScreen();
    const bool sizeChanged = m_label1.setPointSize(m_settings.size);
    const bool textChanged = m_label1.setText(m_settings.message);
    m_scroll.tick(m_settings.step, m_label1.size(), size(), m_settings.position);
    showMove(from, before, sizeChanged || textChanged);
}

void TForm1::apply()
{
    applySpeed();
    m_label1.setPointSize(m_settings.size);
    m_label1.setText(m_settings.message);
    applyColours();
    m_scroll.place(m_settings.position, m_label1.size(), size());
}

void TForm1::Ayarlar1Click()
{
    if (m_settingsDialog)
        m_settingsDialog->exec();
}

void TForm1::Kapat1Click()
{
    QCoreApplication::quit();
}

// Speed 0 delivers no ticks; a negative speed counts as an unsigned number of
// milliseconds, held to the longest interval a timer takes (about 24 days).
void TForm1::applySpeed()
{
    if (m_settings.speed == 0) {
        m_timer1.stop();
        return;
    }
    const quint32 interval = static_cast<quint32>(m_settings.speed);
    m_timer1.start(int(qMin<quint32>(interval, std::numeric_limits<int>::max())));
}

void TForm1::applyColours()
{
    m_background = BannerSettings::paletteColour(m_settings.backgroundColour);
    m_label1.setColours(BannerSettings::paletteColour(m_settings.textColour), m_background);
    update();
}

QString TForm1::labelText() const
{
    return m_label1.text();
}

QRect TForm1::labelGeometry() const
{
    return QRect(m_scroll.labelPosition(), m_label1.size());
}

QColor TForm1::textColour() const
{
    return m_label1.textColour();
}

QColor TForm1::backgroundColour() const
{
    return m_background;
}

int TForm1::scrollX() const
{
    return m_scroll.x();
}

qsizetype TForm1::cachedTileCount() const
{
    return m_label1.tileCount();
}

bool TForm1::event(QEvent* event)
{
    // Activation happens once per run: closing the settings dialog hands the
    // focus back without a new one.
    if (event->type() == QEvent::WindowActivate && !m_activated) {
        m_activated = true;
        support::ErrorBox::guard([this] { FormActivate(); });
    }
    return QWidget::event(event);
}

void TForm1::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    for (const QRect& area : event->region())
        painter.fillRect(area, m_background);
    const QRect visible = labelOnScreen() & event->region().boundingRect();
    m_label1.paint(painter, m_scroll.labelPosition(), visible);
}

void TForm1::contextMenuEvent(QContextMenuEvent* event)
{
    m_popupMenu1.popup(event->globalPos());
}

QRect TForm1::labelOnScreen() const
{
    return m_scroll.labelRectWithin(m_label1.size(), rect());
}

// Repaints only what changed. A plain move scrolls the pixels already drawn
// and paints just the strip it uncovers; anything else repaints the old and
// the new place.
void TForm1::showMove(QPoint from, const QRect& before, bool redrawn)
{
    const QPoint to = m_scroll.labelPosition();
    const QRect after = labelOnScreen();
    const qint64 dx = qint64(to.x()) - from.x();
    const bool plainMove = !redrawn && to.y() == from.y() && qAbs(dx) < width();
    if (plainMove && !before.isEmpty() && !after.isEmpty()) {
        scroll(int(dx), 0, before | after);
    } else {
        update(before);
        update(after);
    }
    m_label1.dropTilesOutside(-qint64(to.x()), qint64(width()) - to.x());
}
