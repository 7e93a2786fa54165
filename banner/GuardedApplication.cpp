/*
 * Overrides notify, through which Qt delivers events, so that a standard exception from a handler
 * is shown and the event loop continues.
 */
#include "GuardedApplication.h"

#include "ErrorBox.h"
#include "QtTranslation.h"

GuardedApplication::GuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    common::installQtTranslation(*this);
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        ErrorBox::show(error);
        return false;
    }
}
