/*
 * Loads the catalogue qtbase_tr from the folder Qt names for its translations and hands it to the
 * application.
 */
#include "QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace support {

bool installQtTranslation(QCoreApplication& application)
{
    // The programs are Turkish whatever the desktop's language.
    auto* translator = new QTranslator(&application);
    if (!translator->load(QLocale(QLocale::Turkish), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    // Installing does not pass ownership; the application, as parent, keeps the translator alive.
    return QCoreApplication::installTranslator(translator);
}

} // namespace support
