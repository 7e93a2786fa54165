/*
 * Shows an error message through the replaceable presenter, or in a modal box when none is set.
 */
#include "ErrorBox.h"

#include <QApplication>
#include <QMessageBox>

namespace {

// Created empty on first use and returned by reference, so setPresenter can assign to it.
ErrorBox::Presenter &presenter()
{
    static ErrorBox::Presenter current;
    return current;
}

void showMessageBox(const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

} // namespace

QString ErrorBox::textFor(const QString &message)
{
    // The empty check must precede back(). "Hata" gains a stop; "Hata!" does not, as "!" sorts
    // before ".".
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

void ErrorBox::show(const QString &message)
{
    const QString caption = QGuiApplication::applicationDisplayName();
    if (presenter())
        presenter()(caption, textFor(message));
    else
        showMessageBox(caption, textFor(message));
}

void ErrorBox::show(const std::exception &error)
{
    show(QString::fromStdString(error.what()));
}

void ErrorBox::setPresenter(Presenter replacement)
{
    presenter() = std::move(replacement);
}
