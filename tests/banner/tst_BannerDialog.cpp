/*
 * Drives the banner window and its settings dialog together through simulated keys, clicks and a
 * paste. Each test gets a fresh pair of forms over one shared BannerSettings object and one INI
 * path in a temporary folder. Results are read from the banner's label and colours, from the
 * shared settings or from the file loaded back. Tests call the tick, Timer1Timer(), themselves
 * instead of waiting for the timer. A settings file has to be written before activate(), because
 * the banner reads it when its window becomes active.
 */
#include "Ayar.h"
#include "BannerSettings.h"
#include "ColorGrid.h"
#include "Dialogs.h"
#include "KeyInput.h"
#include "Reklam1.h"
#include "SpinEdit.h"
#include "WindowsLeftOpen.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class tst_BannerDialog : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each test and each data row; a slot ending in _data
    // supplies the rows for the test it is named after.
    void init();
    void cleanup();
    void activationLoadsTheFileOnce();
    void typedMessageShowsWithinOneTick();
    void pastedLineBreakShowsAsSpace();
    void colourNeedsApply();
    void saveWithoutApplyChangesNothingOnScreen();
    void clearedStepStopsTheText();
    void readingKeepsTheTextUntilTaken_data();
    void readingKeepsTheTextUntilTaken();
    void applyPlacesAtOnce();
    void refusedSaveShowsErrorBox();
    void saveKeepsFileEncoding_data();
    void saveKeepsFileEncoding();
    void menuOpensDialogModally();
    void keyboardOrder();
    void passingThroughPositionKeepsIt();
    void smallSizeStaysVisible_data();
    void smallSizeStaysVisible();
    void longMessageDrawsOnlyWhatIsOnScreen();

private:
    void writeSettings(const QByteArray& bytes) const;
    template <typename Widget> Widget* control(const char* name) const;
    void activate();

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    // Both forms work on this object, so a test can change a field here and see it at the next
    // tick. It is declared before the forms and therefore outlives them.
    BannerSettings m_settings;
    std::unique_ptr<TForm1> m_form1;
    std::unique_ptr<TForm2> m_form2;
};

void tst_BannerDialog::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = m_dir->filePath(QStringLiteral("Reklam.INI"));
    m_settings = BannerSettings {};
    // The last argument answers 0 to every call, so whatever the banner draws from it comes out
    // the same in each run.
    m_form1 = std::make_unique<TForm1>(m_settings, m_path, [](int) { return 0; });
    m_form1->resize(800, 600);
    m_form2 = std::make_unique<TForm2>(m_settings, m_path, *m_form1);
    // The forms need each other: the dialog takes the banner in its constructor, so the banner can
    // learn of the dialog only afterwards.
    m_form1->setSettingsDialog(m_form2.get());
    support::Dialogs::answerInstead(true);
}

void tst_BannerDialog::cleanup()
{
    support::Dialogs::answerInstead(false);
    // Reverse order of construction: the dialog was built on the banner. Both must be gone before
    // the check that no top-level widget is left.
    m_form2.reset();
    m_form1.reset();
    support::verifyNoWindowLeftOpen();
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_BannerDialog::writeSettings(const QByteArray& bytes) const
{
    // The file is closed when this helper returns, so the bytes are on disk before the caller
    // activates the banner or sends it an event.
    QFile file(m_path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

template <typename Widget> Widget* tst_BannerDialog::control(const char* name) const
{
    // Matches object name and widget type, at any depth in the dialog. A miss ends the whole run
    // through qFatal(), so callers use the result without a null check.
    auto* widget = m_form2->findChild<Widget*>(QLatin1String(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

void tst_BannerDialog::activate()
{
    m_form1->show();
    m_form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form1.get()));
}

void tst_BannerDialog::activationLoadsTheFileOnce()
{
    writeSettings("[Ayarlar]\nMesaj=Indirim\nFRenk=9\nBRenk=4\nHiz=20\n");
    activate();
    const QTimer* timer = m_form1->findChild<QTimer*>(QStringLiteral("Timer1"));
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 20);
    QCOMPARE(m_form1->textColour(), QColor(255, 0, 0));
    QCOMPARE(m_form1->backgroundColour(), QColor(0, 0, 128));
    // Message and size wait for the first tick.
    QCOMPARE(m_form1->labelText(), QStringLiteral("Kavrel Yazılım"));
    m_form1->Timer1Timer();
    QCOMPARE(m_form1->labelText(), QStringLiteral("Indirim"));

    // A second reading would set the interval to 99. sendEvent() delivers before it returns, so
    // the old value of 20 can be checked at once.
    writeSettings("[Ayarlar]\nHiz=99\n");
    QEvent activation(QEvent::WindowActivate);
    QApplication::sendEvent(m_form1.get(), &activation);
    QCOMPARE(timer->interval(), 20);
}

void tst_BannerDialog::typedMessageShowsWithinOneTick()
{
    activate();
    m_form2->show();
    auto* edit1 = control<QLineEdit>("Edit1");
    // With everything selected, the first typed character replaces the old message instead of
    // adding to it.
    edit1->selectAll();
    typeText(edit1, QStringLiteral("Çay şeker"));
    m_form1->Timer1Timer();
    QCOMPARE(m_form1->labelText(), QStringLiteral("Çay şeker"));
    // The hidden dialog goes on feeding the tick.
    m_form2->hide();
    typeText(edit1, QStringLiteral("!"));
    m_form1->Timer1Timer();
    QCOMPARE(m_form1->labelText(), QStringLiteral("Çay şeker!"));
}

void tst_BannerDialog::pastedLineBreakShowsAsSpace()
{
    activate();
    m_form2->show();
    auto* edit1 = control<QLineEdit>("Edit1");
    edit1->selectAll();
    // The second line has the form of an entry in the settings file; the break must become a space
    // so that the message stays a single line.
    QGuiApplication::clipboard()->setText(QStringLiteral("Merhaba\nFBoy=3"));
    edit1->paste();
    m_form1->Timer1Timer();
    QCOMPARE(m_form1->labelText(), QStringLiteral("Merhaba FBoy=3"));
}

void tst_BannerDialog::colourNeedsApply()
{
    activate();
    m_form2->show();
    auto* grid = control<ColorGrid>("CColorGrid1");
    // The left button picks the text colour and the right one the background: cell 9 is red and
    // cell 4 navy, the same numbers as FRenk and BRenk in the file.
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(9).center());
    QTest::mouseClick(grid, Qt::RightButton, {}, grid->cellRect(4).center());
    m_form1->Timer1Timer();
    QCOMPARE(m_form1->textColour(), QColor(255, 255, 0));
    QCOMPARE(m_form1->backgroundColour(), QColor(0, 0, 0));
    QTest::mouseClick(control<QPushButton>("Button1"), Qt::LeftButton);
    QCOMPARE(m_form1->textColour(), QColor(255, 0, 0));
    QCOMPARE(m_form1->backgroundColour(), QColor(0, 0, 128));
    // Once applied, the colour must also survive a tick with the dialog hidden.
    m_form2->hide();
    m_form1->Timer1Timer();
    QCOMPARE(m_form1->textColour(), QColor(255, 0, 0));
}

void tst_BannerDialog::saveWithoutApplyChangesNothingOnScreen()
{
    activate();
    m_form2->show();
    auto* speed = control<SpinEdit>("CSpinEdit2");
    speed->selectAll();
    QTest::keyClicks(speed, QStringLiteral("20"));
    auto* grid = control<ColorGrid>("CColorGrid1");
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(9).center());
    control<QComboBox>("ComboBox1")->setCurrentIndex(2);
    QTest::mouseClick(control<QPushButton>("Button2"), Qt::LeftButton);

    // The choices are looked for in the file, while the banner must keep what it started with: no
    // file existed, so that is an interval of 50 and yellow text.
    const BannerSettings saved = BannerSettings::load(m_path);
    QCOMPARE(saved.speed, 20);
    QCOMPARE(saved.textColour, 9);
    QCOMPARE(saved.position, 2);
    QCOMPARE(m_form1->findChild<QTimer*>(QStringLiteral("Timer1"))->interval(), 50);
    QCOMPARE(m_form1->textColour(), QColor(255, 255, 0));
    QVERIFY(m_form2->isVisible());
}

void tst_BannerDialog::clearedStepStopsTheText()
{
    activate();
    m_form2->show();
    auto* step = control<SpinEdit>("CSpinEdit3");
    step->selectAll();
    QTest::keyClick(step, Qt::Key_Backspace);
    // The first tick takes up the emptied step; only then is the position noted, so the second
    // tick must leave it unchanged.
    m_form1->Timer1Timer();
    const int x = m_form1->scrollX();
    m_form1->Timer1Timer();
    QCOMPARE(m_form1->scrollX(), x);
    QTest::mouseClick(control<QPushButton>("Button1"), Qt::LeftButton);
    QCOMPARE(step->text(), QStringLiteral("0"));
    // The arrows count from there.
    QTest::keyClick(step, Qt::Key_Up);
    QCOMPARE(m_settings.step, 1);
}

void tst_BannerDialog::readingKeepsTheTextUntilTaken_data()
{
    QTest::addColumn<QString>("taken"); // what puts "0" back: a button, or none for focus loss
    QTest::newRow("focus leaves") << QString();
    QTest::newRow("Uygula") << "Button1";
    QTest::newRow("Kaydet") << "Button2";
}

void tst_BannerDialog::readingKeepsTheTextUntilTaken()
{
    QFETCH(QString, taken);
    activate();
    m_form2->show();
    auto* size = control<SpinEdit>("CSpinEdit1");
    size->selectAll();
    // Not a whole number: the value reads as 0 at once, but the text has to stay as typed until
    // focus loss or a button replaces it with "0".
    typeText(size, QStringLiteral("1,5"));
    QCOMPARE(size->value(), 0);
    QCOMPARE(size->text(), QStringLiteral("1,5"));
    if (taken.isEmpty()) {
        // The event is sent straight to the box, so the test does not depend on where the focus
        // really is.
        QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(size, &focusOut);
    } else {
        QTest::mouseClick(control<QPushButton>(qPrintable(taken)), Qt::LeftButton);
        QCOMPARE(m_settings.size, 0);
    }
    QCOMPARE(size->text(), QStringLiteral("0"));
}

void tst_BannerDialog::applyPlacesAtOnce()
{
    activate();
    m_form2->show();
    control<QComboBox>("ComboBox1")->setCurrentIndex(1);
    // Choosing an item does not move the text by itself: after a tick the label is still at 176,
    // and "Button1" brings it to 0 without disturbing the scroll position.
    m_form1->Timer1Timer();
    QCOMPARE(m_form1->labelGeometry().top(), 176);
    const int x = m_form1->scrollX();
    QTest::mouseClick(control<QPushButton>("Button1"), Qt::LeftButton);
    QCOMPARE(m_form1->labelGeometry().top(), 0);
    QCOMPARE(m_form1->scrollX(), x);
    control<QComboBox>("ComboBox1")->setCurrentIndex(3);
    QTest::mouseClick(control<QPushButton>("Button1"), Qt::LeftButton);
    // QRect::bottom() is the last row inside the rectangle, 599 in a window 600 high, hence the 1.
    QCOMPARE(m_form1->labelGeometry().bottom() + 1, m_form1->height());
}

void tst_BannerDialog::refusedSaveShowsErrorBox()
{
    activate();
    m_form2->show();
    // Without write permission on the folder no file can be created in it. This needs an ordinary
    // account, since root is not held back by the permission bits.
    QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::ExeOwner));
    QTest::mouseClick(control<QPushButton>("Button2"), Qt::LeftButton);
    // Restored before the checks, because a failing check leaves the function at once and the
    // temporary folder could then not be cleaned up normally.
    QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QCOMPARE(support::Dialogs::asked().size(), 1);
    QCOMPARE(support::Dialogs::asked().first().icon, QMessageBox::Critical);
    QCOMPARE(support::Dialogs::asked().first().text, "Unable to write to " + m_path + ".");
    QVERIFY(!QFile::exists(m_path));
    QVERIFY(m_form2->isVisible());
}

void tst_BannerDialog::saveKeepsFileEncoding_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("refusal"); // empty: saved
    // Both rows load as "Kış" and get the same letter added. Windows-1254 has no "ə", so the first
    // save is refused; UTF-8 can hold it, so the second succeeds.
    QTest::newRow("Windows-1254 file") << QByteArray("[Ayarlar]\r\nMesaj=K\xFD\xFE\r\n")
                                       << QStringLiteral("Ayarlar kaydedilmedi: \"ə\" (U+0259) karakteri Windows-1254 "
                                                         "kodlamasındaki ayar dosyasına yazılamaz.");
    QTest::newRow("editor's UTF-8 file") << QStringLiteral("[Ayarlar]\nMesaj=Kış\n").toUtf8() << QString();
}

void tst_BannerDialog::saveKeepsFileEncoding()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, refusal);
    writeSettings(before);
    activate();
    m_form2->show();
    auto* edit1 = control<QLineEdit>("Edit1");
    QCOMPARE(edit1->text(), QStringLiteral("Kış"));
    // Moves the cursor to the end without selecting, so the typing adds to the message.
    edit1->end(false);
    typeText(edit1, QStringLiteral(" ə"));
    QTest::mouseClick(control<QPushButton>("Button2"), Qt::LeftButton);
    QVERIFY(m_form2->isVisible());
    if (refusal.isEmpty()) {
        QVERIFY(support::Dialogs::asked().isEmpty());
        QCOMPARE(BannerSettings::load(m_path).message, QStringLiteral("Kış ə"));
        return;
    }
    QCOMPARE(support::Dialogs::asked().size(), 1);
    QCOMPARE(support::Dialogs::asked().first().icon, QMessageBox::Critical);
    QCOMPARE(support::Dialogs::asked().first().text, refusal);
    // Compared as raw bytes, so a refused save may change neither the encoding nor the line
    // endings.
    QFile file(m_path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

void tst_BannerDialog::menuOpensDialogModally()
{
    activate();
    bool seen = false;
    // Queued before the call below, which returns only when the dialog is closed. The check
    // therefore runs inside the dialog's own event loop, and its close() is what lets the test go
    // on.
    QTimer::singleShot(0, this, [&] {
        seen = QApplication::activeModalWidget() == m_form2.get();
        m_form2->close();
    });
    m_form1->Ayarlar1Click();
    QVERIFY(seen);
    QVERIFY(!m_form2->isVisible());
    QCOMPARE(m_form2->pos(), QPoint(443, 248));
    QCOMPARE(m_form2->size(), QSize(290, 221));
}

void tst_BannerDialog::keyboardOrder()
{
    m_form2->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form2.get()));
    control<QLineEdit>("Edit1")->setFocus();
    QStringList order {QApplication::focusWidget()->objectName()};
    // Seven presses from the first of seven controls lead back to it, so the eighth name shows
    // that the ring closes.
    for (int press = 0; press < 7; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(order, (QStringList {"Edit1", "CSpinEdit1", "CSpinEdit2", "ComboBox1", "Button1", "CSpinEdit3", "Button2",
                                  "Edit1"}));
}

// With no item chosen, tabbing from the message through every control to
// "Kaydet" saves no item either.
void tst_BannerDialog::passingThroughPositionKeepsIt()
{
    writeSettings("[Ayarlar]\nDurum=-1\n");
    activate();
    m_form2->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form2.get()));
    control<QLineEdit>("Edit1")->setFocus();
    // Goes by focus instead of a count of presses, so the position box is passed whatever the
    // number of controls.
    while (QApplication::focusWidget() != control<QPushButton>("Button2"))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Space presses the focused button, so the save happens without the mouse.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(BannerSettings::load(m_path).position, -1);
    QCOMPARE(control<QComboBox>("ComboBox1")->currentText(), QStringLiteral("Rastgele"));
}

void tst_BannerDialog::smallSizeStaysVisible_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("zero") << 0;
    QTest::newRow("negative") << -50;
    // Written as a subtraction because 2147483648 does not fit an int, and the minus sign would be
    // applied only after the literal.
    QTest::newRow("smallest integer") << -2147483647 - 1;
}

void tst_BannerDialog::smallSizeStaysVisible()
{
    QFETCH(int, size);
    activate();
    // Set directly in the shared settings, past the dialog's size box.
    m_settings.size = size;
    m_form1->Timer1Timer();
    const QRect label = m_form1->labelGeometry();
    QVERIFY(label.height() >= 10);
    QVERIFY(label.width() >= 30);
    // The text must go on scrolling too: one more tick moves it left by 5, the step in force
    // without a settings file.
    m_form1->Timer1Timer();
    QCOMPARE(m_form1->labelGeometry().left(), label.left() - 5);
}

void tst_BannerDialog::longMessageDrawsOnlyWhatIsOnScreen()
{
    activate();
    // To exceed 100000 pixels, 2047 letters need about 49 pixels each, far beyond the window's
    // 800.
    m_settings.message = QString(2047, u'W');
    m_form1->Timer1Timer();
    QVERIFY(m_form1->labelGeometry().width() > 100000);
    // Paints the window before returning, so the tiles it needed are in the cache when they are
    // counted.
    m_form1->grab();
    QVERIFY(m_form1->cachedTileCount() > 0);
    // Integer division gives 1 + 2 = 3 tiles at most; the whole label in pieces of 512 pixels
    // would take at least 196.
    QVERIFY(m_form1->cachedTileCount() <= 800 / 512 + 2);
}

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included after it.
QTEST_MAIN(tst_BannerDialog)
#include "tst_BannerDialog.moc"
