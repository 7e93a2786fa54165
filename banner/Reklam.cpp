/*
 * Starts the banner program and holds its main objects for the whole run. The settings path comes
 * first, as both the single-run claim and the windows depend on it; a refused claim ends the
 * process with 0 before any window exists. Both forms share one settings object, which still has
 * its defaults here: TForm1 loads the file when it is first activated.
 */
#include "Artwork.h"
#include "Ayar.h"
#include "BannerSettings.h"
#include "ErrorBox.h"
#include "GuardedApplication.h"
#include "Reklam1.h"
#include "ScreenAwake.h"
#include "SingleRun.h"

#include <QDir>
#include <QStandardPaths>

namespace {

// Beside the program, else in the user's configuration folder, which is made
// so that "Kaydet" can write there.
QString settingsFilePath()
{
    const QString configFolder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QDir().mkpath(configFolder);
    return BannerSettings::locate(QCoreApplication::applicationFilePath(), configFolder);
}

void bringToFront(QWidget& window)
{
    window.showFullScreen();
    window.raise();
    window.activateWindow();
}

} // namespace

int main(int argc, char* argv[])
{
    support::GuardedApplication application(argc, argv);
    application.setWindowIcon(BannerArtwork::icon());
    try {
        // Needs the application object above, since applicationFilePath depends on it.
        const QString settingsPath = settingsFilePath();
        support::SingleRun single(QStringLiteral("Reklam"), settingsPath, support::SingleRun::runtimeFolders());
        if (!single.claim())
            return 0;
        BannerSettings settings;
        TForm1 form1(settings, settingsPath);
        TForm2 form2(settings, settingsPath, form1);
        form1.setSettingsDialog(&form2);
        QObject::connect(&single, &support::SingleRun::raiseRequested, &form1, [&form1] { bringToFront(form1); });
        // A named object, so it lasts until exec returns; declared last, it is released before the
        // windows go.
        const ScreenAwake awake(QCoreApplication::applicationName());
        form1.showFullScreen();
        application.exec();
        return 0;
    } catch (const std::exception& error) {
        support::ErrorBox::show(error);
        return 1;
    }
}
