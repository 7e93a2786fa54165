#include "TableFixture.h"

#include <QDate>
#include <QTest>

#include <memory>

using data::Table;

// What reaches the file or the server and when, what another program does to
// it meanwhile, and the block reads of a walk: every row read back as it is
// stored. Each test runs on both engines.
class tst_TableFile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TableFixture::addEngines(); }
    void init() { TableFixture::useEngineOfRow(); }
    void postIsOnDiskForAnotherConnection();
    void walkReadsEveryRowAsStored();
    void settingsTable();
};

void tst_TableFile::postIsOnDiskForAnotherConnection()
{
    TableFixture fixture({"Ahmet"});
    Table& table = fixture.table();
    table.edit();
    table.setAsString(CardColumn::Isim, QStringLiteral("Ayşe Işık"));
    table.post();
    table.flush();
    QCOMPARE(fixture.storedNames(), QStringList({"Ayşe Işık"}));
}

// A walk with controls suspended reads its column in blocks and reuses the
// text it hands out: every row must still read as stored, and a text kept by
// the caller must not change under it.
void tst_TableFile::walkReadsEveryRowAsStored()
{
    TableFixture fixture;
    Table& table = fixture.table();
    const int rows = 10000; // several blocks
    const auto storedDogum = [](int id) -> QVariant {
        if (id % 7 == 0)
            return {}; // NULL
        if (id % 11 == 0)
            return QStringLiteral(""); // empty, written by another tool
        const QDate day = QDate(1950, 1, 1).addDays(id);
        return id % 5 == 0 ? QStringLiteral("%1 Şubat").arg(day.day()) : day.toString(u"dd.MM.yyyy");
    };
    QList<QVariantList> stored;
    for (int id = 1; id <= rows; ++id)
        stored.append({QString::number(id), QStringLiteral("Kişi %1").arg(id), storedDogum(id)});
    fixture.insertElsewhere(stored);
    table.close();
    table.open();
    // A row that another tool deletes while the table is open reads as empty.
    fixture.runElsewhere(QStringLiteral("DELETE FROM Kart WHERE Id = 4097"));

    table.first();
    table.disableControls();
    const QString firstDogum = table.asString(CardColumn::Dogum);
    int id = 0;
    int wrong = 0;
    while (!table.eof()) {
        ++id;
        const QVariant expected = id == 4097 ? QVariant() : storedDogum(id);
        const bool null = table.isNull(CardColumn::Dogum);
        if (null != !expected.isValid() || table.asString(CardColumn::Dogum) != expected.toString())
            ++wrong;
        table.next();
    }
    table.enableControls();
    QCOMPARE(id, rows);
    QCOMPARE(wrong, 0);
    QCOMPARE(firstDogum, QStringLiteral("02.01.1950"));
}

void tst_TableFile::settingsTable()
{
    TableFixture fixture;
    const std::unique_ptr<Table> settings = fixture.openSettings();
    QCOMPARE(settings->recordCount(), 1);
    QCOMPARE(settings->asFloat(SettingColumn::Oran), 0.0);
    QVERIFY(settings->asBoolean(SettingColumn::Acik));
    settings->edit();
    settings->setAsString(SettingColumn::Oran, QStringLiteral("2,5"));
    settings->setNull(SettingColumn::Acik);
    settings->post();
    settings->close();
    settings->open();
    QCOMPARE(settings->asString(SettingColumn::Oran), QStringLiteral("2,5"));
    QVERIFY(!settings->asBoolean(SettingColumn::Acik)); // empty reads as false
}

QTEST_GUILESS_MAIN(tst_TableFile)
#include "tst_TableFile.moc"
