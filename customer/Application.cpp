#include "Application.h"

#include "Briloayar.h"
#include "ErrorBox.h"
#include "Hatirlat.h"
#include "Icons.h"
#include "Menu.h"
#include "Resim.h"
#include "SingleRun.h"

#include <QDir>

namespace customer {

Application::Application(int& argc, char** argv) : GuardedApplication(argc, argv)
{
    setApplicationName(QStringLiteral("BriloPro"));
    setWindowIcon(Icons::program());
}

Application::~Application() = default;

int Application::run()
{
    // One window per data folder: a second start in the same folder brings
    // the first to the front and ends.
    support::SingleRun single(applicationName(), QDir::currentPath(), support::SingleRun::runtimeFolders());
    if (!single.claim())
        return 0;
    if (!support::ErrorBox::guard([this] { createWindows(); }))
        return 0;
    connect(&single, &support::SingleRun::raiseRequested, m_menu1.get(), &TMenu1::bringToFront);
    m_menu1->show();
    exec();
    return 0;
}

void Application::createWindows()
{
    m_menu1 = std::make_unique<TMenu1>();
    // The viewer belongs to the main window: centred over it when first
    // shown, and destroyed with it at the end.
    m_menu1->setPictureViewer(new TResim1(m_menu1.get()));
    m_ayarlar1 = std::make_unique<TAyarlar1>(*m_menu1->Table2());
    m_hatirlat1 = std::make_unique<THatirlat1>();
    m_menu1->setReminderDialogs(m_ayarlar1.get(), m_hatirlat1.get());
}

} // namespace customer
