#pragma once

#include <QList>
#include <QMap>
#include <QMessageBox>
#include <QString>

class QFileDialog;
class QWidget;

namespace support {

// A message or question box as the program asks it.
struct MessageRequest {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::Ok;
    QMap<QMessageBox::StandardButton, QString> buttonTexts; // own captions, e.g. "Evet"
};

// The one way the programs show message boxes and the open-file dialog, so
// that tests can answer them instead of showing them.
class Dialogs {
public:
    // Shows the box modally (parent null: centred on the screen) and returns
    // the button pressed.
    static QMessageBox::StandardButton ask(const MessageRequest& request, QWidget* parent = nullptr);
    // Runs the open-file dialog modally; the file chosen, empty when the user cancels.
    static QString openFileName(QFileDialog& dialog);

    // ---- for tests ----
    // While on, boxes are recorded instead of shown and answered with the
    // queued answers in order, or with their default button when none is
    // queued; file dialogs take the queued names (empty = cancelled).
    static void answerInstead(bool on);
    static void queueAnswer(QMessageBox::StandardButton answer);
    static void queueFileName(const QString& fileName);
    static const QList<MessageRequest>& asked();
    static void clearAsked();
};

} // namespace support
