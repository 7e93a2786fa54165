/*
 * Builds a small FieldSet of three columns and checks how names resolve to positions counted from
 * 0. The tests get their sets from cardFields, whose argument picks the filter column, so a wrong
 * name there already fails while the set is being built. One test asks one set for runs of names,
 * the other gathers error messages through errorOf.
 */
#include "ErrorOf.h"
#include "FieldSet.h"

#include <QTest>

using namespace data;
using support::errorOf;

namespace {

FieldSet cardFields(const QString& filterField = QStringLiteral("Isim"))
{
    return FieldSet({{QStringLiteral("Id"), FieldKind::AutoInc},
                     {QStringLiteral("Isim"), FieldKind::String, 20},
                     {QStringLiteral("Ucret"), FieldKind::Currency}},
                    filterField);
}

} // namespace

// Columns are found by name as declared or in any case; a walk asks for the
// same few names over and over, and the answer must not stick to the last one.
class tst_FieldSet : public QObject {
    Q_OBJECT
private slots:
    void namesFoundInAnyCase_data();
    void namesFoundInAnyCase();
    void unknownNamesThrow();
};

void tst_FieldSet::namesFoundInAnyCase_data()
{
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QList<int>>("found");
    QTest::newRow("as declared") << QStringList {"Id", "Isim", "Ucret"} << QList<int> {0, 1, 2};
    QTest::newRow("other case") << QStringList {"isim", "UCRET", "iD"} << QList<int> {1, 2, 0};
    // Asks again and switches case between calls on one set: Ucret after Isim must give 2, not the
    // 1 just answered.
    QTest::newRow("alternating") << QStringList {"Isim", "Ucret", "Isim", "isim", "Ucret"}
                                 << QList<int> {1, 2, 1, 1, 2};
}

void tst_FieldSet::namesFoundInAnyCase()
{
    QFETCH(QStringList, asked);
    QFETCH(QList<int>, found);
    const FieldSet fields = cardFields();
    QList<int> indexes;
    for (const QString& name : asked)
        indexes << fields.indexOf(name);
    QCOMPARE(indexes, found);
    QCOMPARE(fields.idField(), 0);
    QCOMPARE(fields.filterField(), 1);
}

void tst_FieldSet::unknownNamesThrow()
{
    const FieldSet fields = cardFields();
    // A hit comes first, so that 'Isi', a prefix of the name just found, cannot pass for it.
    fields.indexOf(QStringLiteral("Isim"));
    QCOMPARE(errorOf([&] { fields.indexOf(QStringLiteral("Isi")); }), QStringLiteral("Field 'Isi' not found"));
    QCOMPARE(errorOf([&] { fields.indexOf(QStringLiteral("İSİM")); }), QStringLiteral("Field 'İSİM' not found"));
    QCOMPARE(errorOf([] { cardFields(QStringLiteral("Ad")); }), QStringLiteral("Field 'Ad' not found"));
    // A null name means no filter column and gives -1 instead of an error.
    QCOMPARE(cardFields(QString()).filterField(), -1);
}

QTEST_GUILESS_MAIN(tst_FieldSet)
#include "tst_FieldSet.moc"
