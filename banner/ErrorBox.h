#pragma once

#include <QString>

#include <exception>
#include <functional>

// The application's error display: a modal box with the application title as
// caption, a stop icon and the message. Tests put a presenter in its place to
// capture the box without showing it.
class ErrorBox
{
public:
    using Presenter = std::function<void(const QString &caption, const QString &text)>;

    // A full stop is added when the last character sorts after ".".
    static QString textFor(const QString &message);
    static void show(const QString &message);
    static void show(const std::exception &error);
    // An empty presenter brings back the real box.
    static void setPresenter(Presenter presenter);
};

// Runs a handler; an exception escaping it is shown and the program goes on.
template <typename Handler>
void guarded(Handler &&handler)
{
    try {
        handler();
    } catch (const std::exception &error) {
        ErrorBox::show(error);
    }
}
