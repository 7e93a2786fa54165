#include "Application.h"

#include "ErrorBox.h"
#include "Menu.h"

namespace customer {

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("BriloPro"));
}

Application::~Application() = default;

int Application::run()
{
    if (!dbcontrols::ErrorBox::guard([this] { createWindows(); }))
        return 0;
    m_menu1->show();
    exec();
    return 0;
}

void Application::createWindows()
{
    m_menu1 = std::make_unique<TMenu1>();
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        dbcontrols::ErrorBox::show(error);
        return false;
    }
}

} // namespace customer
