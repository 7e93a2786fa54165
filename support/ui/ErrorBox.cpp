/*
 * Turns a failure into one modal box: guard() catches what a handler throws, and show() drops an
 * AlreadyReported or sends the text from messageOf() through withFullStop() to Dialogs.
 */
#include "ErrorBox.h"

#include "Dialogs.h"
#include "UserError.h"

#include <QApplication>

namespace support::ErrorBox {

QString withFullStop(const QString& message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

QString messageOf(const std::exception& error)
{
    if (const auto* userError = dynamic_cast<const UserError*>(&error))
        return userError->message();
    return QString::fromUtf8(error.what());
}

void show(const QString& message)
{
    MessageRequest request;
    request.icon = QMessageBox::Critical;
    request.caption = QGuiApplication::applicationDisplayName();
    request.text = withFullStop(message);
    Dialogs::ask(request, QApplication::activeWindow());
}

void show(const std::exception& error)
{
    // A cross-cast: AlreadyReported is no std::exception, so only an error type derived from both
    // is recognised here.
    if (dynamic_cast<const AlreadyReported*>(&error))
        return;
    show(messageOf(error));
}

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

} // namespace support::ErrorBox
