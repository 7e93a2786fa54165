#include "GuardedApplication.h"

#include "ErrorBox.h"
#include "FontSubstitutes.h"
#include "Ligatures.h"
#include "QtTranslation.h"

#include <QLocale>

namespace support {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // Both programs are Turkish whatever the machine's locale: the dates and
    // numbers of Qt's own controls and dialogs, and their texts.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    support::installQtTranslation(*this);
    installFontSubstitutes();
    // Every widget's font inherits this unless it sets its own spacing.
    setFont(withoutLigatures(font()));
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
