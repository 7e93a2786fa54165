#pragma once

#include <QApplication>

namespace support {

// The application object of both programs. Turkish whatever the machine's
// locale (the default locale and Qt's own texts), and its text drawn without
// ligatures. The last line of defence:
// an exception must not cross Qt's event loop, so one that escapes an
// event's delivery is shown in the error box here and the program goes on.
class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace support
