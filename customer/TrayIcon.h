#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QSystemTrayIcon>

namespace customer {

// The notification-area icon: no menu, no tooltip; a double click with any
// mouse button reports doubleClicked, single clicks do nothing.
//
// Qt reports only the left double click as such; two activations of the same
// kind within the double-click interval count as one, and on X11 the
// icon window's own double-click events are watched for the other buttons.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    TrayIcon(const QIcon& icon, QObject* parent = nullptr);
    ~TrayIcon() override;

signals:
    void doubleClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void activated(QSystemTrayIcon::ActivationReason reason);

    QSystemTrayIcon m_icon;
    QSystemTrayIcon::ActivationReason m_lastReason = QSystemTrayIcon::Unknown;
    QElapsedTimer m_sinceLast;
};

} // namespace customer
