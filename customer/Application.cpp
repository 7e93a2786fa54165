#include "Application.h"

#include "Briloayar.h"
#include "Dialogs.h"
#include "ErrorBox.h"
#include "Hatirlat.h"
#include "Icons.h"
#include "Menu.h"
#include "PasswordFile.h"
#include "Resim.h"
#include "ServerChoice.h"
#include "ServerPasswordDialog.h"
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
    closeConnectionFile();
    if (!support::ErrorBox::guard([this] { createWindows(); }) || !m_menu1)
        return 0;
    connect(&single, &support::SingleRun::raiseRequested, m_menu1.get(), &TMenu1::bringToFront);
    m_menu1->show();
    exec();
    return 0;
}

// A Baglanti.ini that holds a password is closed to other users before the
// tables open, and the user is told once to move the password out.
void Application::closeConnectionFile()
{
    try {
        if (const std::optional<QString> tightened = ServerChoice::tightenIfPassword({})) {
            support::MessageRequest notice;
            notice.icon = QMessageBox::Warning;
            notice.caption = applicationName();
            notice.text = *tightened;
            support::Dialogs::ask(notice);
        }
    } catch (const data::DatabaseError&) {
        // A file that cannot be read is said once, by the start-up that reads it next.
    }
}

void Application::createWindows()
{
    m_menu1 = openMainWindow();
    if (!m_menu1)
        return;
    // The viewer belongs to the main window: centred over it when first
    // shown, and destroyed with it at the end.
    m_menu1->setPictureViewer(new TResim1(m_menu1.get()));
    m_ayarlar1 = std::make_unique<TAyarlar1>(*m_menu1->Table2());
    m_hatirlat1 = std::make_unique<THatirlat1>();
    m_menu1->setReminderDialogs(m_ayarlar1.get(), m_hatirlat1.get());
}

// The password goes to the server as typed and stays in memory; it reaches
// libpq's password file only when the user asked for that and the server took
// it. A file that cannot take it is said once, and the program goes on.
std::unique_ptr<TMenu1> Application::openMainWindow()
{
    try {
        return std::make_unique<TMenu1>();
    } catch (const data::PasswordNeeded& asked) {
        ServerPasswordDialog box(asked.login());
        if (box.exec() != QDialog::Accepted)
            return nullptr;
        auto menu = std::make_unique<TMenu1>(QString(), box.password());
        if (box.remember())
            support::ErrorBox::guard([&] { PasswordFile::remember(asked.login(), box.password()); });
        return menu;
    }
}

} // namespace customer
