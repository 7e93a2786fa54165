#pragma once

#include <QKeyEvent>
#include <QString>
#include <QTest>
#include <QWidget>

// Types text as key events carrying the characters, so that letters outside
// ASCII (ç ğ ı İ ö ş ü) reach the widget as a keyboard would send them.
inline void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}
