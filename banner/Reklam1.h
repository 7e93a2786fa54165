#pragma once

#include "BannerLabel.h"
#include "BannerSettings.h"
#include "ScrollStep.h"

#include <QMenu>
#include <QTimer>
#include <QWidget>

class QDialog;

// The banner window: borderless and covering the screen, filled with the
// background colour, across which the message scrolls one step per tick.
// It reads the one current BannerSettings at every tick.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    TForm1(BannerSettings& settings, const QString& settingsPath,
           support::RandomDraw random = support::unseededRandom(), QWidget* parent = nullptr);

    void setSettingsDialog(QDialog* dialog);
    // Pushes all the current settings to the window ("Uygula").
    void apply();

    QString labelText() const;
    QRect labelGeometry() const;
    QColor textColour() const;
    QColor backgroundColour() const;
    int scrollX() const;
    qsizetype cachedTileCount() const;

public slots:
    void FormActivate();
    void Timer1Timer();
    void Ayarlar1Click();
    void Kapat1Click();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void FormCreate();
    void applySpeed();
    void applyColours();
    void applyMessage();
    QRect labelOnScreen() const;
    void showMove(QPoint from, const QRect& before, bool redrawn);

    BannerSettings& m_settings;
    QString m_settingsPath;
    ScrollStep m_scroll;
    BannerLabel m_label1;
    QColor m_background = Qt::black;
    QTimer m_timer1;
    QMenu m_popupMenu1;
    QDialog* m_settingsDialog = nullptr;
    bool m_activated = false;
};
