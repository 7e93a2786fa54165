#include "DBEdit.h"
#include "DBMemo.h"
#include "Store.h"
#include "WindowsLeftOpen.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <memory>

using namespace customer;
using data::DatabaseError;

namespace {

QString addressOf(int id)
{
    return QStringLiteral("ADRES-%1|").arg(id, 4, 10, QChar(u'0')) + QString(500, u'x');
}

QString phoneOf(int id)
{
    return QStringLiteral("0532 %1").arg(id);
}

// Fills the customer file with `rows` customers, then overwrites the leaf page
// of the customer table that holds the row with id `hit` with noise. Gives the
// ids of the rows that were on that page. The names still load, from the
// index the setup makes beside the table.
QSet<int> damageOnePage(const QString& folder, int rows, int hit)
{
    {
        std::unique_ptr<data::Table> veri(Store::createTable1(nullptr, folder));
        veri->open();
        for (int id = 1; id <= rows; ++id) {
            veri->append();
            veri->setAsString(VeriColumn::Isim, QStringLiteral("Müşteri %1").arg(id));
            veri->setAsString(VeriColumn::Adres, addressOf(id));
            veri->setAsString(VeriColumn::Tel1, phoneOf(id));
            veri->post();
        }
    }
    QFile file(QDir(folder).filePath(Store::VeriFile));
    if (!file.open(QIODevice::ReadWrite))
        return {};
    QByteArray bytes = file.readAll();
    const qsizetype pageSize = qFromBigEndian<quint16>(bytes.constData() + 16);
    const qsizetype pageStart = bytes.indexOf(addressOf(hit).left(11).toLatin1()) / pageSize * pageSize;
    QSet<int> lost;
    static const QRegularExpression marker(QStringLiteral("ADRES-(\\d{4})\\|"));
    auto found = marker.globalMatch(QString::fromLatin1(bytes.mid(pageStart, pageSize)));
    while (found.hasNext())
        lost << found.next().captured(1).toInt();
    bytes.replace(pageStart, pageSize, QByteArray(pageSize, '\x5a'));
    file.seek(0);
    file.write(bytes);
    return lost;
}

} // namespace

// Stepping through a customer file with a damaged page: a row that cannot be
// read shows empty in every control, never the customer before it, and the
// next step goes past it.
class tst_DamagedRows : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void unreadableRowShowsEmpty();
};

void tst_DamagedRows::cleanup()
{
    support::verifyNoWindowLeftOpen();
}

void tst_DamagedRows::unreadableRowShowsEmpty()
{
    constexpr int rows = 40;
    QTemporaryDir dir;
    Store::createTables(dir.path());
    const QSet<int> lost = damageOnePage(dir.path(), rows, 20);
    QVERIFY(lost.contains(20) && !lost.contains(1) && !lost.contains(rows));

    std::unique_ptr<data::Table> veri(Store::createTable1(nullptr, dir.path()));
    veri->open();
    QCOMPARE(veri->recordCount(), rows);
    dbcontrols::DBEdit name, phone;
    dbcontrols::DBMemo address;
    name.bind(veri.get(), VeriColumn::Isim);
    phone.bind(veri.get(), VeriColumn::Tel1);
    address.bind(veri.get(), VeriColumn::Adres);
    for (int id = 2; id <= rows; ++id) {
        QString error;
        try {
            veri->next();
        } catch (const DatabaseError& e) {
            error = e.message();
        }
        QCOMPARE(veri->recNo(), id);
        if (lost.contains(id)) {
            QVERIFY2(error.contains(QStringLiteral("malformed")), qPrintable(error));
            QCOMPARE(name.text() + phone.text() + address.toPlainText(), QString());
        } else {
            QCOMPARE(error, QString());
            QCOMPARE(name.text(), QStringLiteral("Müşteri %1").arg(id));
            QCOMPARE(phone.text(), phoneOf(id));
            QCOMPARE(address.toPlainText(), addressOf(id));
        }
    }
}

QTEST_MAIN(tst_DamagedRows)
#include "tst_DamagedRows.moc"
