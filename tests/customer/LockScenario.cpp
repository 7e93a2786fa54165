// BriloPro as the shop runs it, in the folder given as the argument, driven
// through every window and dialog that can come near the tables: the day's
// copy, the open-picture dialog walked through the data folder and its
// copies with the preview of a picture, the viewer and the reminder
// settings. Then it prints "ready PID" and, for each line "NAME" read from
// its input, adds a customer of that name, saves it and prints "saved".
#include "Application.h"
#include "Backup.h"
#include "Menu.h"
#include "OpenPictureDialog.h"
#include "Store.h"
#include "Table.h"

#include <QAction>
#include <QDir>
#include <QListView>
#include <QSocketNotifier>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

QString g_folder;

customer::TMenu1* menu()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<customer::TMenu1*>(window))
            return found;
    return nullptr;
}

// Calls `step` once `ready` holds, looking every tenth of a second.
void when(std::function<bool()> ready, std::function<void()> step)
{
    if (ready()) {
        step();
        return;
    }
    QTimer::singleShot(100, qApp, [ready = std::move(ready), step = std::move(step)]() mutable {
        when(std::move(ready), std::move(step));
    });
}

// Boxes the scenario does not answer otherwise are closed as the user would.
void closeOtherModals()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && !qobject_cast<customer::OpenPictureDialog*>(modal))
        modal->close();
    QTimer::singleShot(200, qApp, closeOtherModals);
}

// As a click on the name in the list: the preview reads it, the name box
// takes it.
void chooseInList(QFileDialog* dialog, const QString& name)
{
    auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
    const QModelIndex root = list->rootIndex();
    for (int row = 0; row < list->model()->rowCount(root); ++row) {
        const QModelIndex entry = list->model()->index(row, 0, root);
        if (entry.data().toString() == name)
            list->setCurrentIndex(entry);
    }
}

// Shows each folder in turn, waiting for its listing, then previews the
// picture and takes it.
void walkDialog(customer::OpenPictureDialog* dialog, QStringList folders)
{
    if (folders.isEmpty()) {
        chooseInList(dialog, QStringLiteral("resim.bmp"));
        QTimer::singleShot(300, dialog, &QDialog::accept);
        return;
    }
    dialog->setDirectory(folders.takeFirst());
    // The listing is gathered on a thread of Qt's own; a while is enough for
    // a handful of entries, and the icons and kinds come with it.
    QTimer::singleShot(1000, dialog, [dialog, folders] { walkDialog(dialog, folders); });
}

void useEveryDialog()
{
    customer::TMenu1* window = menu();
    const QDir yedek(QDir(g_folder).filePath(customer::Backup::FolderName));
    const QStringList days = customer::Backup::copiedDays(g_folder);
    when([] { return qobject_cast<customer::OpenPictureDialog*>(QApplication::activeModalWidget()) != nullptr; },
         [=] {
             walkDialog(qobject_cast<customer::OpenPictureDialog*>(QApplication::activeModalWidget()),
                        {g_folder, yedek.path(), yedek.filePath(days.value(0)), g_folder});
         });
    window->findChild<QAction*>(QStringLiteral("ResimEkle1"))->trigger();
    window->findChild<QToolButton*>(QStringLiteral("SpeedButton3"))->click();
    window->findChild<QAction*>(QStringLiteral("Gster1"))->trigger();
    window->findChild<QToolButton*>(QStringLiteral("SpeedButton6"))->click();
    window->findChild<QToolButton*>(QStringLiteral("SpeedButton8"))->click();
    std::printf("ready %lld\n", static_cast<long long>(::getpid()));
    std::fflush(stdout);
}

void addCustomer(const QString& name)
{
    data::Table* table = menu()->Table1();
    table->append();
    table->setAsString(customer::VeriColumn::Isim, name);
    table->post();
    std::printf("saved\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    customer::Application application(argc, argv);
    g_folder = QDir(application.arguments().value(1)).absolutePath();
    QDir::setCurrent(g_folder);
    QTimer::singleShot(0, &application, closeOtherModals);
    // Once the window is up and the day's copy is in place.
    when([] { return menu() && menu()->isVisible() && !customer::Backup::copiedDays(g_folder).isEmpty(); },
         useEveryDialog);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &application, [] {
        char line[256] = {};
        if (::read(STDIN_FILENO, line, sizeof line - 1) > 0)
            addCustomer(QString::fromUtf8(line).trimmed());
    });
    return application.run();
}
