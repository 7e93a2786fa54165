// The fixed dialogs of both programs under a real window manager: a close
// button and no maximise (nor any resizing), read from the allowed actions
// the window manager publishes; and no minimise asked for in the motif
// hints. The test desktop's window manager offers minimise on every dialog
// whatever a program asks, so for that only the request can be checked.
#include "Ayar.h"
#include "BannerSettings.h"
#include "Briloayar.h"
#include "DesktopProbe.h"
#include "Dialogs.h"
#include "GuardedApplication.h"
#include "Hatirlat.h"
#include "Menu.h"
#include "Reklam1.h"
#include "Resim.h"
#include "ServerPasswordDialog.h"
#include "Store.h"
#include "WindowsLeftOpen.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// The motif hints' bits: what a program asks the window manager for.
constexpr unsigned MotifFunctionsFlag = 1;
constexpr unsigned MotifMinimize = 8;
constexpr unsigned MotifMaximize = 16;

struct Frame {
    QString allowedActions;
    QList<unsigned> motifHints; // flags, functions, decorations, ...
};

Frame frameOf(QWidget& window)
{
    const QString id = QString::number(window.winId());
    Frame frame;
    const QDeadlineTimer deadline(20000);
    // The window manager publishes the actions once it has taken the window.
    while (frame.allowedActions.isEmpty() && !deadline.hasExpired()) {
        const QString actions = DesktopProbe::xprop(id, QStringLiteral("_NET_WM_ALLOWED_ACTIONS"));
        if (actions.contains(u'='))
            frame.allowedActions = actions;
        else
            QTest::qWait(100);
    }
    const QString motif = DesktopProbe::xprop(id, QStringLiteral("_MOTIF_WM_HINTS")).section(u'=', 1);
    for (const QString& number : motif.split(u',', Qt::SkipEmptyParts))
        frame.motifHints.append(number.trimmed().toUInt(nullptr, 0));
    return frame;
}

void verifyCloseOnly(QWidget& window)
{
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const Frame frame = frameOf(window);
    QVERIFY2(frame.allowedActions.contains(QStringLiteral("_NET_WM_ACTION_CLOSE")), qPrintable(frame.allowedActions));
    QVERIFY2(!frame.allowedActions.contains(QStringLiteral("_NET_WM_ACTION_MAXIMIZE")),
             qPrintable(frame.allowedActions));
    QVERIFY2(!frame.allowedActions.contains(QStringLiteral("_NET_WM_ACTION_RESIZE")), qPrintable(frame.allowedActions));
    QVERIFY(frame.motifHints.size() >= 2);
    QVERIFY(frame.motifHints.at(0) & MotifFunctionsFlag);
    QCOMPARE(frame.motifHints.at(1) & (MotifMinimize | MotifMaximize), 0u);
}

} // namespace

class tst_DialogFrames : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void fixedDialogs_data();
    void fixedDialogs();
    void messageBoxes();

private:
    QTemporaryDir m_dir;
};

void tst_DialogFrames::initTestCase()
{
    customer::Store::createTables(m_dir.path());
}

void tst_DialogFrames::cleanup()
{
    support::verifyNoWindowLeftOpen();
}

void tst_DialogFrames::fixedDialogs_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("picture viewer") << "Resim";
    QTest::newRow("reminder settings") << "Ayarlar";
    QTest::newRow("reminder") << "Hatırlatıcı";
    QTest::newRow("server password") << "Sunucu şifresi";
    QTest::newRow("banner settings") << "Reklam Ayarlar";
}

void tst_DialogFrames::fixedDialogs()
{
    QFETCH(QString, dialog);
    customer::TMenu1 menu(m_dir.path());
    BannerSettings settings;
    const QString settingsPath = m_dir.filePath(QStringLiteral("Reklam.INI"));
    TForm1 form1(settings, settingsPath, [](int) { return 0; });
    std::unique_ptr<QDialog> window;
    if (dialog == u"Resim")
        window = std::make_unique<customer::TResim1>(&menu);
    else if (dialog == u"Ayarlar")
        window = std::make_unique<customer::TAyarlar1>(*menu.Table2());
    else if (dialog == u"Hatırlatıcı")
        window = std::make_unique<customer::THatirlat1>();
    else if (dialog == u"Sunucu şifresi")
        window = std::make_unique<customer::ServerPasswordDialog>(
            data::PgLogin {"192.168.1.10", "5432", "magaza", "kasa1", {}});
    else
        window = std::make_unique<TForm2>(settings, settingsPath, form1);
    window->show();
    verifyCloseOnly(*window);
    window->close();
}

// Every box shown through Dialogs: the error box, the delete question.
void tst_DialogFrames::messageBoxes()
{
    bool checked = false;
    QTimer::singleShot(0, this, [&] {
        QWidget* box = nullptr;
        QTRY_VERIFY((box = QApplication::activeModalWidget()) != nullptr);
        verifyCloseOnly(*box);
        checked = true;
        box->close();
    });
    support::MessageRequest question;
    question.caption = QStringLiteral("Mesaj");
    question.text = QStringLiteral("Bu Kayıt Silinecek Eminmisiniz?");
    question.buttons = QMessageBox::Yes | QMessageBox::No;
    support::Dialogs::ask(question);
    QVERIFY(checked);
}

int main(int argc, char* argv[])
{
    support::GuardedApplication application(argc, argv);
    tst_DialogFrames test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DialogFrames.moc"
