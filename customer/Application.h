#pragma once

#include "GuardedApplication.h"

#include <memory>

namespace customer {

class TAyarlar1;
class THatirlat1;
class TMenu1;

// BriloPro's application object: the title and the window set in its order
// of creation. The Turkish locale, and an exception that escapes an
// event shown while the program goes on, come from GuardedApplication.
class Application : public support::GuardedApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    ~Application() override;

    // Creates the windows, shows the main window and runs the event loop
    // until it is closed. An error while creating the windows is shown in the
    // error box and ends the program without running the loop. When BriloPro
    // already runs in the working directory for this user, that window is
    // brought to the front instead and nothing is opened. When the tables'
    // server asks for a password, the user is asked for it once; declining
    // ends the program. Returns 0.
    int run();

private:
    void closeConnectionFile();
    void createWindows();
    std::unique_ptr<TMenu1> openMainWindow();

    std::unique_ptr<TMenu1> m_menu1;
    std::unique_ptr<TAyarlar1> m_ayarlar1;
    std::unique_ptr<THatirlat1> m_hatirlat1;
};

} // namespace customer
