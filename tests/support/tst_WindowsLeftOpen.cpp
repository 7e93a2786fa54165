// What a widget suite's cleanup() counts as a window left open.
#include "WindowsLeftOpen.h"

#include <QDialog>
#include <QMainWindow>
#include <QToolTip>

#include <memory>

class tst_WindowsLeftOpen : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { support::verifyNoWindowLeftOpen(); }
    void namesOnlyWindowsOnScreenAndClosesThem();
    void failsTheTestFunction();
};

void tst_WindowsLeftOpen::namesOnlyWindowsOnScreenAndClosesThem()
{
    // Never shown, so its title must be absent from the list below.
    QMainWindow keptHidden; // as a fixture keeps one from function to function
    keptHidden.setWindowTitle(QStringLiteral("gizli"));
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Ayarlar"));
    dialog.show();
    QMainWindow mainWindow;
    mainWindow.setWindowTitle(QStringLiteral("Müşteri Işığı"));
    mainWindow.show();
    // Still on screen, but its deletion is already queued, so it must not be reported. The tooltip
    // is a visible top-level window that must not count either.
    auto* goingAway = new QDialog;
    goingAway->show();
    goingAway->deleteLater();
    QToolTip::showText(QPoint(10, 10), QStringLiteral("ipucu"));
    QVERIFY(QToolTip::isVisible());

    QStringList leftOpen = support::closeWindowsLeftOpen();
    // Sorted so that the comparison does not depend on the order in which the windows were found.
    leftOpen.sort();
    QCOMPARE(leftOpen, QStringList({"QDialog \"Ayarlar\"", "QMainWindow \"Müşteri Işığı\""}));
    QVERIFY(!dialog.isVisible());
    QVERIFY(!mainWindow.isVisible());
    // The first call closed both windows, so a second one finds nothing, even with the tooltip not
    // yet hidden.
    QVERIFY(support::closeWindowsLeftOpen().isEmpty());
    QToolTip::hideText();
}

void tst_WindowsLeftOpen::failsTheTestFunction()
{
    QDialog dialog;
    dialog.show();
    // Applies to the next check, the one inside verifyNoWindowLeftOpen(). Should that check pass,
    // QtTest reports an unexpected pass and the test fails. Continue lets the last line confirm
    // that the dialog was closed as well.
    QEXPECT_FAIL("", "a dialog is still on screen", Continue);
    support::verifyNoWindowLeftOpen();
    QVERIFY(!dialog.isVisible());
}

QTEST_MAIN(tst_WindowsLeftOpen)
#include "tst_WindowsLeftOpen.moc"
