/*
 * Turns exceptions into a critical message box: guard runs a handler and passes what it throws to
 * show, which takes the text from the error.
 */
#include "ErrorBox.h"

#include "DatabaseError.h"
#include "Dialogs.h"

#include <QApplication>

namespace dbcontrols::ErrorBox {

QString withFullStop(const QString& message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

QString messageOf(const std::exception& error)
{
    if (const auto* databaseError = dynamic_cast<const data::DatabaseError*>(&error))
        return databaseError->message();
    return QString::fromUtf8(error.what());
}

void show(const QString& message)
{
    MessageRequest request;
    request.icon = QMessageBox::Critical;
    request.caption = QCoreApplication::applicationName();
    request.text = withFullStop(message);
    Dialogs::ask(request, QApplication::activeWindow());
}

void show(const std::exception& error)
{
    // No box appears for this type, yet guard still returns false for it.
    if (dynamic_cast<const AlreadyReported*>(&error))
        return;
    show(messageOf(error));
}

// Returns false when the handler threw, so a caller can react, as DBGrid does by going back to the
// current row. An exception not derived from std::exception passes through.
bool guard(const std::function<void()>& handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception& error) {
        show(error);
        return false;
    }
}

} // namespace dbcontrols::ErrorBox
