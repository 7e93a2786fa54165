#include "Backup.h"
#include "DailyBackup.h"
#include "Dialogs.h"
#include "Menu.h"
#include "Store.h"
#include "WindowsLeftOpen.h"

#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using customer::TMenu1;
using support::Dialogs;

namespace {

const QDate pinnedDay(2026, 3, 1);

} // namespace

class tst_MenuBackup : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void windowTakesTheDaysCopyOnItsClock();
    void failedCopyIsShownOnceAndWindowGoesOn();

private:
    // Opens the window on the pinned day and waits for its copy to end.
    void openWindowAndWaitForCopy();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TMenu1> m_menu;
};

void tst_MenuBackup::init()
{
    Dialogs::answerInstead(true);
    Dialogs::clearAsked();
    m_dir = std::make_unique<QTemporaryDir>();
    customer::Store::createTables(m_dir->path());
}

void tst_MenuBackup::cleanup()
{
    m_menu.reset();
    m_dir.reset();
    Dialogs::answerInstead(false);
    support::verifyNoWindowLeftOpen();
}

void tst_MenuBackup::openWindowAndWaitForCopy()
{
    m_menu = std::make_unique<TMenu1>(m_dir->path());
    m_menu->setClock([] { return pinnedDay; });
    auto* backup = m_menu->findChild<customer::DailyBackup*>();
    QVERIFY(backup);
    QSignalSpy finished(backup, &customer::DailyBackup::finished);
    m_menu->show();
    QVERIFY(finished.wait(10000));
    QCoreApplication::processEvents(); // the failure is delivered on the window's thread
}

void tst_MenuBackup::windowTakesTheDaysCopyOnItsClock()
{
    openWindowAndWaitForCopy();
    QCOMPARE(customer::Backup::copiedDays(m_dir->path()), QStringList({QStringLiteral("2026-03-01")}));
    QVERIFY(Dialogs::asked().isEmpty());
}

void tst_MenuBackup::failedCopyIsShownOnceAndWindowGoesOn()
{
    QFile blocker(QDir(m_dir->path()).filePath(customer::Backup::FolderName));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    openWindowAndWaitForCopy();
    QTRY_COMPARE(Dialogs::asked().size(), 1);
    QVERIFY(Dialogs::asked().constFirst().text.startsWith(QStringLiteral("Günlük yedek alınamadı: ")));
    QVERIFY(m_menu->isVisible());
    QVERIFY(m_menu->Table1()->isOpen());
}

QTEST_MAIN(tst_MenuBackup)
#include "tst_MenuBackup.moc"
