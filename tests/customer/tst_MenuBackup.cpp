#include "Backup.h"
#include "DailyBackup.h"
#include "Dialogs.h"
#include "Menu.h"
#include "SqliteConnection.h"
#include "SqliteStatement.h"
#include "Store.h"
#include "WindowsLeftOpen.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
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
    void closingDuringTheCopyLeavesNoLog();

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
    // Heard on this thread: the signal comes from the copy's, where nothing
    // of the test may be touched.
    bool finished = false;
    connect(backup, &customer::DailyBackup::finished, this, [&finished] { finished = true; });
    m_menu->show();
    QTRY_VERIFY_WITH_TIMEOUT(finished, 10000);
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

// The window closes while the copy reads the tables: the copy is stopped and
// its connection closed before the tables close, so that their closing folds
// the write-ahead log back into the files and nothing is left beside them.
void tst_MenuBackup::closingDuringTheCopyLeavesNoLog()
{
    {
        // Some 48 MB of pictures: a copy of a dozen steps.
        data::SqliteConnection veri(QDir(m_dir->path()).filePath(customer::Store::VeriFile),
                                    data::SqliteConnection::Mode::ReadWrite);
        data::SqliteStatement::exec(veri.handle(),
                                    QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                                   "WHERE i < 48) INSERT INTO Veri(Isim, Resim) "
                                                   "SELECT 'Müşteri ' || i, randomblob(1000000) FROM n"));
    }
    m_menu = std::make_unique<TMenu1>(m_dir->path());
    m_menu->setClock([] { return pinnedDay; });
    m_menu->show();
    const QString part = customer::Backup::copyFolder(m_dir->path(), pinnedDay) + QStringLiteral(".yarim");
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(part) || !customer::Backup::copiedDays(m_dir->path()).isEmpty(), 10000);
    m_menu.reset();

    const QDir folder(m_dir->path());
    for (const QString& table : {customer::Store::VeriFile, customer::Store::AyarFile})
        QVERIFY2(!folder.exists(table + QStringLiteral("-wal")), qPrintable(table));
    QVERIFY(!QFileInfo::exists(part));
}

QTEST_MAIN(tst_MenuBackup)
#include "tst_MenuBackup.moc"
