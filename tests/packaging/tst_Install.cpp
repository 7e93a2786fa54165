#include "DesktopProbe.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// `cmake --install` into a temporary prefix, then what the desktop does with
// it: the menu entries pass the validator and name programs and icons that
// are there; BriloPro's launcher prepares an empty home once and never
// touches tables that exist.
class tst_Install : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void desktopEntry_data();
    void desktopEntry();
    void launcherPreparesTablesOnce();
    void launcherLeavesExistingVeri_data();
    void launcherLeavesExistingVeri();
    void launcherUsesTheFolderNamed_data();
    void launcherUsesTheFolderNamed();
    void launcherWithoutHomeSaysSo();
    void nothingInstalledOutsideThePrefixTree();

private:
    struct Launch {
        QString output;
        bool mainWindowShown = false;
        int exitCode = 0;
    };
    Launch launch(const QStringList& arguments = {}, bool withHome = true);
    QString dataFile(const QString& name) const;

    QTemporaryDir m_prefix;
    std::unique_ptr<QTemporaryDir> m_home;
};

namespace {

const QString MainWindowTitle = QStringLiteral("BriloPro 1.1");
// What the setup program says when it has created the tables.
const QString SetupSaid = QStringLiteral("Veri.db ve Ayar.db");

QByteArray fileDigest(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

// The keys of a desktop entry's main group (values as written, UTF-8).
QHash<QString, QString> desktopEntryKeys(const QString& path)
{
    QHash<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inMainGroup = line == QStringLiteral("[Desktop Entry]");
        else if (inMainGroup && line.contains(QLatin1Char('=')))
            keys.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    }
    return keys;
}

QString run(const QString& program, const QStringList& arguments, int* exitCode)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    process.waitForFinished(120000);
    *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAll());
}

} // namespace

void tst_Install::initTestCase()
{
    QVERIFY(m_prefix.isValid());
    int exitCode = 0;
    const QString output = run(
        QStringLiteral(CMAKE_COMMAND),
        {QStringLiteral("--install"), QStringLiteral(PROJECT_BUILD_DIR), QStringLiteral("--prefix"), m_prefix.path()},
        &exitCode);
    QVERIFY2(exitCode == 0, qPrintable(output));
}

void tst_Install::init()
{
    m_home = std::make_unique<QTemporaryDir>();
}

QString tst_Install::dataFile(const QString& name) const
{
    return m_home->filePath(QStringLiteral("BriloPro/") + name);
}

void tst_Install::desktopEntry_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("categories");
    QTest::newRow("BriloPro") << "brilopro"
                              << "BriloPro"
                              << "Office;";
    QTest::newRow("Reklam") << "reklam"
                            << "Reklam"
                            << "Office;Presentation;";
}

void tst_Install::desktopEntry()
{
    QFETCH(QString, entry);
    QFETCH(QString, name);
    QFETCH(QString, categories);
    const QString path = m_prefix.filePath(QStringLiteral("share/applications/%1.desktop").arg(entry));
    int exitCode = 0;
    const QString complaints = run(QStringLiteral("desktop-file-validate"), {path}, &exitCode);
    QVERIFY2(exitCode == 0 && complaints.isEmpty(), qPrintable(complaints));

    const QHash<QString, QString> desktop = desktopEntryKeys(path);
    QCOMPARE(desktop.value(QStringLiteral("Name")), name);
    QCOMPARE(desktop.value(QStringLiteral("Categories")), categories);
    const QFileInfo program(desktop.value(QStringLiteral("Exec")));
    QCOMPARE(program.absolutePath(), m_prefix.filePath(QStringLiteral("bin")));
    QVERIFY2(program.isExecutable(), qPrintable(program.filePath()));
    const QString icon = desktop.value(QStringLiteral("Icon"));
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString picture =
            m_prefix.filePath(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(icon));
        QCOMPARE(QImage(picture).size(), QSize(size, size));
    }
}

// Starts the installed launcher in the test's home (also its working folder,
// with a CDPATH that leads elsewhere) and closes BriloPro again once its main
// window is there, or after a while when it is not.
tst_Install::Launch tst_Install::launch(const QStringList& arguments, bool withHome)
{
    QProcess launcher;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), m_home->path());
    if (!withHome)
        environment.remove(QStringLiteral("HOME"));
    environment.insert(QStringLiteral("CDPATH"), m_home->filePath(QStringLiteral("elsewhere")));
    launcher.setProcessEnvironment(environment);
    launcher.setWorkingDirectory(m_home->path());
    launcher.setProcessChannelMode(QProcess::MergedChannels);
    launcher.start(m_prefix.filePath(QStringLiteral("bin/BriloProBaslat")), arguments);
    Launch result;
    result.mainWindowShown =
        QTest::qWaitFor(
            [&] {
                return launcher.state() == QProcess::NotRunning || DesktopProbe::windowsTitled(MainWindowTitle) == 1;
            },
            10000)
        && launcher.state() != QProcess::NotRunning;
    launcher.terminate();
    launcher.waitForFinished();
    result.output = QString::fromUtf8(launcher.readAll());
    result.exitCode = launcher.exitStatus() == QProcess::NormalExit ? launcher.exitCode() : -1;
    return result;
}

void tst_Install::launcherPreparesTablesOnce()
{
    const Launch first = launch();
    QVERIFY(first.mainWindowShown);
    QVERIFY2(first.output.contains(SetupSaid), qPrintable(first.output));
    const QByteArray veri = fileDigest(dataFile(QStringLiteral("Veri.db")));
    const QByteArray ayar = fileDigest(dataFile(QStringLiteral("Ayar.db")));
    QVERIFY(!veri.isEmpty() && !ayar.isEmpty());

    const Launch second = launch();
    QVERIFY(second.mainWindowShown);
    QVERIFY2(!second.output.contains(SetupSaid), qPrintable(second.output));
    QCOMPARE(fileDigest(dataFile(QStringLiteral("Veri.db"))), veri);
    QCOMPARE(fileDigest(dataFile(QStringLiteral("Ayar.db"))), ayar);
}

void tst_Install::launcherLeavesExistingVeri_data()
{
    QTest::addColumn<bool>("withAyar");
    QTest::newRow("with Ayar.db") << true;
    QTest::newRow("without Ayar.db") << false;
}

// A Veri.db the setup program did not write (a shop's own data, or a file
// that is not even a table) comes through a start byte for byte; a missing
// Ayar.db is not made up beside it.
void tst_Install::launcherLeavesExistingVeri()
{
    QFETCH(bool, withAyar);
    QVERIFY(QDir(m_home->path()).mkpath(QStringLiteral("BriloPro")));
    QFile veri(dataFile(QStringLiteral("Veri.db")));
    QVERIFY(veri.open(QIODevice::WriteOnly));
    veri.write("the shop's customers");
    veri.close();
    if (withAyar) {
        QFile ayar(dataFile(QStringLiteral("Ayar.db")));
        QVERIFY(ayar.open(QIODevice::WriteOnly));
    }
    const QByteArray before = fileDigest(veri.fileName());
    const QDateTime modified = QFileInfo(veri.fileName()).lastModified();

    const Launch launched = launch();
    QVERIFY2(!launched.output.contains(SetupSaid), qPrintable(launched.output));
    QCOMPARE(fileDigest(veri.fileName()), before);
    QCOMPARE(QFileInfo(veri.fileName()).lastModified(), modified);
    QCOMPARE(QFileInfo::exists(dataFile(QStringLiteral("Ayar.db"))), withAyar);
}

void tst_Install::launcherUsesTheFolderNamed_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("a name CDPATH also finds") << "Dukkan";
    QTest::newRow("a name starting with a dash") << "-Dukkan";
}

// The tables go into the folder named, relative to where the launcher runs,
// and nowhere else.
void tst_Install::launcherUsesTheFolderNamed()
{
    QFETCH(QString, folder);
    const QDir elsewhere(m_home->filePath(QStringLiteral("elsewhere")));
    QVERIFY(elsewhere.mkpath(folder));
    const Launch launched = launch({folder});
    QVERIFY2(launched.mainWindowShown, qPrintable(launched.output));
    QVERIFY(QFileInfo::exists(m_home->filePath(folder + QStringLiteral("/Veri.db"))));
    QVERIFY(QDir(elsewhere.filePath(folder)).isEmpty());
}

void tst_Install::launcherWithoutHomeSaysSo()
{
    const Launch launched = launch({}, false);
    QVERIFY(!launched.mainWindowShown);
    QCOMPARE(launched.exitCode, 2);
    QVERIFY2(launched.output.contains(QStringLiteral("HOME tanımlı değil")), qPrintable(launched.output));
}

// Programs, menu entries and icons only: nothing for the system's own
// configuration, so an install looks the same under any prefix.
void tst_Install::nothingInstalledOutsideThePrefixTree()
{
    QCOMPARE(QDir(m_prefix.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList({QStringLiteral("bin"), QStringLiteral("share")}));
    QVERIFY(!QFileInfo::exists(m_prefix.filePath(QStringLiteral("share/fontconfig"))));
}

QTEST_MAIN(tst_Install)
#include "tst_Install.moc"
