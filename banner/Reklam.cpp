#include "Ayar.h"
#include "BannerSettings.h"
#include "ErrorBox.h"
#include "GuardedApplication.h"
#include "Reklam1.h"

int main(int argc, char *argv[])
{
    GuardedApplication application(argc, argv);
    try {
        BannerSettings settings;
        const QString settingsPath = BannerSettings::filePathFor(QCoreApplication::applicationFilePath());
        TForm1 form1(settings, settingsPath);
        TForm2 form2(settings, settingsPath, form1);
        form1.setSettingsDialog(&form2);
        form1.showFullScreen();
        application.exec();
        return 0;
    } catch (const std::exception &error) {
        ErrorBox::show(error);
        return 1;
    }
}
