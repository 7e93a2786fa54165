#include "GuardedApplication.h"

#include "ErrorBox.h"
#include "FontSubstitutes.h"
#include "QtTranslation.h"

namespace support {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    support::installQtTranslation(*this);
    installFontSubstitutes();
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ErrorBox::show(error);
        return false;
    }
}

} // namespace support
