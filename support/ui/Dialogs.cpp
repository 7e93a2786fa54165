/*
 * Shows message boxes and the open-file dialog, or answers in their place during tests. ask and
 * openFileName first look at one shared TestAnswers record: when it is off they run the real
 * dialog, when it is on they return a queued answer at once. answerInstead empties that record, so
 * answers must be queued after it.
 */
#include "Dialogs.h"

#include "FixedDialog.h"

#include <QFileDialog>
#include <QPushButton>
#include <QQueue>

namespace support {

namespace {

struct TestAnswers {
    bool on = false;
    QQueue<QMessageBox::StandardButton> answers;
    QQueue<QString> fileNames;
    QList<MessageRequest> asked;
};

TestAnswers& testAnswers()
{
    static TestAnswers instance;
    return instance;
}

QMessageBox::StandardButton showBox(const MessageRequest& request, QWidget* parent)
{
    QMessageBox box(request.icon, request.caption, request.text, request.buttons, parent);
    // The text holds what users typed: a "<b>" in it is shown, never obeyed.
    box.setTextFormat(Qt::PlainText);
    box.setWindowFlags(fixedDialogFlags);
    box.setDefaultButton(request.defaultButton);
    // A caption for a button the box does not have finds no button and is passed over.
    for (auto it = request.buttonTexts.cbegin(); it != request.buttonTexts.cend(); ++it) {
        if (QAbstractButton* button = box.button(it.key()))
            button->setText(it.value());
    }
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace

QMessageBox::StandardButton Dialogs::ask(const MessageRequest& request, QWidget* parent)
{
    TestAnswers& test = testAnswers();
    if (!test.on)
        return showBox(request, parent);
    test.asked.append(request);
    return test.answers.isEmpty() ? request.defaultButton : test.answers.dequeue();
}

QString Dialogs::openFileName(QFileDialog& dialog)
{
    TestAnswers& test = testAnswers();
    if (!test.on)
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    // The dialog is not run here, so its own selection stays untouched.
    return test.fileNames.isEmpty() ? QString() : test.fileNames.dequeue();
}

void Dialogs::answerInstead(bool on)
{
    // Starting afresh both ways keeps leftover answers from reaching the next test.
    testAnswers() = TestAnswers {};
    testAnswers().on = on;
}

void Dialogs::queueAnswer(QMessageBox::StandardButton answer)
{
    testAnswers().answers.enqueue(answer);
}
void Dialogs::queueFileName(const QString& fileName)
{
    testAnswers().fileNames.enqueue(fileName);
}
// Refers to the live list: later boxes and clearAsked change it.
const QList<MessageRequest>& Dialogs::asked()
{
    return testAnswers().asked;
}
void Dialogs::clearAsked()
{
    testAnswers().asked.clear();
}

} // namespace support
