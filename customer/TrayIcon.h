#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QSystemTrayIcon>

namespace customer {

// The notification-area icon: no menu, no tooltip; a double click with any
// mouse button reports doubleClicked, single clicks do nothing.
//
// The notification area may come after the program, go away (a panel
// restart) and come back: the icon follows it, and reports when it goes.
//
// Qt reports only the left double click as such; two activations of the same
// kind within the double-click interval count as one, and on X11 the
// icon window's own double-click events are watched for the other buttons.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    TrayIcon(const QIcon& icon, QObject* parent = nullptr);
    ~TrayIcon() override;

    // Whether the icon is in a notification area now, to bring the program back.
    bool isShown() const;

signals:
    void doubleClicked();
    // The notification area holding the icon went away.
    void vanished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void activated(QSystemTrayIcon::ActivationReason reason);

    QSystemTrayIcon m_icon;
    QSystemTrayIcon::ActivationReason m_lastReason = QSystemTrayIcon::Unknown;
    QElapsedTimer m_sinceLast;
};

} // namespace customer
