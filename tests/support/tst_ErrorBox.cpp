/*
 * Tests how errors reach the user: the text and buttons of the error box, the guard around a
 * handler, exceptions thrown while an event is delivered, and the Turkish locale the application
 * sets up. init() and cleanup() run around each data row and switch Dialogs to answering by itself
 * and back, so no box waits for a click. The tests then read the requests from Dialogs::asked(),
 * and their size checks rely on that record being empty when a row starts.
 */
#include "Dialogs.h"
#include "ErrorBox.h"
#include "GuardedApplication.h"
#include "UserError.h"
#include "WindowsLeftOpen.h"

#include <QCalendarWidget>
#include <QTest>

#include <stdexcept>

using support::Dialogs;
namespace ErrorBox = support::ErrorBox;

namespace {

// An object whose every event handler fails.
class FailingObject : public QObject {
public:
    bool event(QEvent*) override { throw support::UserError(QStringLiteral("Kayıt yazılamadı")); }
};

} // namespace

class tst_ErrorBox : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fullStopRule_data();
    void fullStopRule();
    void showsMessageOfTheError_data();
    void showsMessageOfTheError();
    void guardSkipsTheRestOfTheHandler();
    void eventThatThrowsIsShownAndTheProgramGoesOn();
    void turkishOnAnEnglishMachine_data();
    void turkishOnAnEnglishMachine();
};

void tst_ErrorBox::init()
{
    Dialogs::answerInstead(true);
}

void tst_ErrorBox::cleanup()
{
    Dialogs::answerInstead(false);
    support::verifyNoWindowLeftOpen();
    // Stricter than the check before it: topLevelWidgets() also lists hidden windows, so a widget
    // that was closed but never deleted fails here.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_ErrorBox::fullStopRule_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    // In these rows a stop is added only when the last character sorts after '.' (0x2E). ')' is
    // 0x29 and the quote 0x27, so both stay bare, while '7' is 0x37 and gains one. An empty
    // message stays empty.
    QTest::newRow("letter") << "Hata"
                            << "Hata.";
    QTest::newRow("Turkish letter") << "Dosya açılamadı: Ş"
                                    << "Dosya açılamadı: Ş.";
    QTest::newRow("full stop") << "Hata."
                               << "Hata.";
    QTest::newRow("exclamation") << "Hata!"
                                 << "Hata!";
    QTest::newRow("bracket sorts before") << "(x)"
                                          << "(x)";
    QTest::newRow("quote sorts before") << "'x'"
                                        << "'x'";
    QTest::newRow("digit sorts after") << "Kod 7"
                                       << "Kod 7.";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_ErrorBox::fullStopRule()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ErrorBox::withFullStop(message), shown);
    // The box must apply the same rule as withFullStop(). The empty row also expects one box, so
    // an empty message is not swallowed.
    ErrorBox::show(message);
    QCOMPARE(Dialogs::asked().size(), 1);
    QCOMPARE(Dialogs::asked().first().text, shown);
}

void tst_ErrorBox::showsMessageOfTheError_data()
{
    QTest::addColumn<bool>("userError");
    QTest::newRow("user error") << true;
    QTest::newRow("other exception") << false;
}

void tst_ErrorBox::showsMessageOfTheError()
{
    QFETCH(bool, userError);
    const QString message = QStringLiteral("Çıkış yapılamadı: İğne");
    // Both overloads must show the same text. toStdString() encodes as UTF-8, so the Turkish
    // letters survive only if what() is decoded as UTF-8 again.
    if (userError)
        ErrorBox::show(support::UserError(message));
    else
        ErrorBox::show(std::runtime_error(message.toStdString()));
    QCOMPARE(Dialogs::asked().size(), 1);
    const support::MessageRequest& box = Dialogs::asked().first();
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.caption, QGuiApplication::applicationDisplayName());
    QCOMPARE(box.text, message + u'.');
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

void tst_ErrorBox::guardSkipsTheRestOfTheHandler()
{
    bool finished = false;
    // The assignment after the throw must never run. guard() reports the failure by returning
    // false and has the box recorded by then.
    QVERIFY(!ErrorBox::guard([&] {
        throw support::UserError(QStringLiteral("Olmadı"));
        finished = true;
    }));
    QVERIFY(!finished);
    QCOMPARE(Dialogs::asked().size(), 1);
    QCOMPARE(Dialogs::asked().first().text, QStringLiteral("Olmadı."));
    // A handler that does not throw gives true and adds no box, so the count stays at 1.
    QVERIFY(ErrorBox::guard([&] { finished = true; }));
    QVERIFY(finished);
    QCOMPARE(Dialogs::asked().size(), 1);
}

void tst_ErrorBox::eventThatThrowsIsShownAndTheProgramGoesOn()
{
    FailingObject failing;
    QEvent event(QEvent::User);
    // sendEvent() delivers on the spot, so the exception has to be caught inside the application's
    // delivery: the call returns false instead of throwing, and the box is already recorded.
    QVERIFY(!QCoreApplication::sendEvent(&failing, &event));
    QCOMPARE(Dialogs::asked().size(), 1);
    QCOMPARE(Dialogs::asked().first().text, QStringLiteral("Kayıt yazılamadı."));

    // The event queue takes ownership of a posted event and deletes it, hence `new` here and a
    // stack object above. The second box shows that delivery still works after the first failure.
    QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
    QCoreApplication::sendPostedEvents(&failing);
    QCOMPARE(Dialogs::asked().size(), 2);
}

// What Qt's own controls and dialogs write with the default locale.
void tst_ErrorBox::turkishOnAnEnglishMachine_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("expected");
    // A default-constructed QLocale is the application's default one. The rows are filled while
    // the tests run, after main() has built the application, so they see the locale it set.
    const QLocale locale;
    QTest::newRow("long date") << locale.toString(QDate(2026, 3, 1), QLocale::LongFormat)
                               << QStringLiteral("1 Mart 2026 Pazar");
    QTest::newRow("number") << locale.toString(1250.5, 'f', 2) << QStringLiteral("1.250,50");
    QTest::newRow("calendar's month") << QCalendarWidget().locale().standaloneMonthName(8) << QStringLiteral("Ağustos");
}

void tst_ErrorBox::turkishOnAnEnglishMachine()
{
    QFETCH(QString, written);
    QFETCH(QString, expected);
    QCOMPARE(written, expected);
}

int main(int argc, char* argv[])
{
    // The machine speaks English; the programs must not.
    qputenv("LC_ALL", "en_US.UTF-8");
    qputenv("LANG", "en_US.UTF-8");
    // Built after both variables are set, so that its locale set-up meets the English environment.
    // QTEST_MAIN would create a plain QApplication instead, without the handling the event test
    // depends on.
    support::GuardedApplication application(argc, argv);
    tst_ErrorBox test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ErrorBox.moc"
