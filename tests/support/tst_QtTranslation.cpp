// Qt's own buttons speak Turkish once the translation is installed.
#include "QtTranslation.h"
#include "WindowsLeftOpen.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

class tst_QtTranslation : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the other functions. If the translation cannot be installed, QtTest skips
    // the rest of them, so no caption is compared without it.
    void initTestCase() { QVERIFY(support::installQtTranslation(*qApp)); }
    void cleanup() { support::verifyNoWindowLeftOpen(); }

    void standardButtonsAreTurkish_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("button");
        QTest::addColumn<QString>("caption");
        QTest::newRow("yes") << QMessageBox::Yes << QStringLiteral("Evet");
        QTest::newRow("no") << QMessageBox::No << QStringLiteral("Hayır");
        QTest::newRow("ok") << QMessageBox::Ok << QStringLiteral("Tamam");
        QTest::newRow("cancel") << QMessageBox::Cancel << QStringLiteral("İptal");
        QTest::newRow("open") << QMessageBox::Open << QStringLiteral("Aç");
    }
    void standardButtonsAreTurkish()
    {
        QFETCH(QMessageBox::StandardButton, button);
        QFETCH(QString, caption);
        QMessageBox box;
        // The buttons are created here and take their captions then, so the translation has to be
        // in place already. The box is never shown.
        box.setStandardButtons(button);
        // A caption may carry an '&' that marks its shortcut letter; it is removed so that only
        // the word is compared.
        QCOMPARE(box.button(button)->text().remove(QLatin1Char('&')), caption);
    }
};

QTEST_MAIN(tst_QtTranslation)
#include "tst_QtTranslation.moc"
