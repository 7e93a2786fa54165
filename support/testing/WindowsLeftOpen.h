#pragma once

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <source_location>

namespace support {

// Closes the top-level windows still on screen and names each ("QMessageBox
// "BriloPro""). Hidden windows are left alone: a fixture may keep one for the
// whole suite, and Qt keeps its popups (completers, menus) hidden between uses.
// Tooltips hide themselves on a timer and are no window the user must close.
// Windows are closed, not deleted: the fixture may still own one.
inline QStringList closeWindowsLeftOpen()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList leftOpen;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window->windowType() == Qt::ToolTip)
            continue;
        leftOpen << QStringLiteral("%1 \"%2\"")
                        .arg(QString::fromLatin1(window->metaObject()->className()), window->windowTitle());
        if (!window->close())
            window->hide();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return leftOpen;
}

// For a widget suite's cleanup(): fails the test function that left a window
// open, and closes it so that the next functions start on an empty screen.
inline void verifyNoWindowLeftOpen(std::source_location caller = std::source_location::current())
{
    const QStringList leftOpen = closeWindowsLeftOpen();
    if (leftOpen.isEmpty())
        return;
    const QString message = QStringLiteral("windows left open: ") + leftOpen.join(QStringLiteral(", "));
    QTest::qFail(qPrintable(message), caller.file_name(), int(caller.line()));
}

} // namespace support
