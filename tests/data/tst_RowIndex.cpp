/*
 * Checks that a RowIndex shows the rows its filter allows and keeps its list right through
 * appends, removals, text changes and a merge with a list read apart. Before each test, and again
 * for each data row of it, init writes a new file of five rows and loads them into m_rows. The
 * tests then pass a parsed FilterRule to show and compare visible() with the expected texts.
 * Positions given to the index are those of the filtered view, so lifting the filter afterwards
 * shows what a change did to the whole list.
 */
#include "DatabaseError.h"
#include "RowIndex.h"
#include "SqliteConnection.h"
#include "SqliteStatement.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace data;

// The rows a filter leaves visible, and the bookkeeping of a post or delete
// under a filter, on a small table of names.
class tst_RowIndex : public QObject {
    Q_OBJECT
private slots:
    void init();
    void filterRule_data();
    void filterRule();
    void invalidFilter_data();
    void invalidFilter();
    void narrowingAndWidening();
    void appendJoinsTheViewWhenItMatches_data();
    void appendJoinsTheViewWhenItMatches();
    void removeKeepsTheLaterRows();
    void notedSavesReachTheWholeList_data();
    void notedSavesReachTheWholeList();

private:
    QStringList visible() const;
    QString file() const;
    // The table's rows in id order, as a list read from the file now.
    std::unique_ptr<RowIndex> readWhole() const;

    QTemporaryDir m_dir;
    // Rebuilt by init. The merge test puts its merged list here so that visible() can read it.
    std::unique_ptr<RowIndex> m_rows;
};

void tst_RowIndex::init()
{
    // The data rows of one function share a file name, so from the second row on the file already
    // holds a table t. On the first there is nothing to remove, and the failed remove is ignored.
    QFile::remove(file());
    {
        // The braces close this connection before readWhole opens the same file.
        const SqliteConnection db(file(), SqliteConnection::Mode::CreateNew);
        SqliteStatement::exec(db.handle(), QStringLiteral("CREATE TABLE t (Id INTEGER PRIMARY KEY, Ad TEXT)"));
        // The ids have gaps, so a position can't pass for an id: position 3 is id 7. The NULL has
        // to come out as an empty text, and Işık and İsmail tell the two Turkish letters i apart.
        SqliteStatement::exec(db.handle(), QStringLiteral("INSERT INTO t (Id, Ad) VALUES "
                                                          "(1,'Ahmet'),(3,'ayşe'),(4,NULL),(7,'Işık'),(9,'İsmail')"));
    }
    m_rows = readWhole();
}

QString tst_RowIndex::file() const
{
    return m_dir.filePath(QStringLiteral("%1.db").arg(QTest::currentTestFunction()));
}

std::unique_ptr<RowIndex> tst_RowIndex::readWhole() const
{
    const SqliteConnection db(file(), SqliteConnection::Mode::ReadOnly);
    SqliteStatement select(db.handle(), QStringLiteral("SELECT Id, Ad FROM t ORDER BY Id"));
    auto rows = std::make_unique<RowIndex>(true);
    // The list is read after db has closed on return, so load must take in what count, textAt and
    // idAt need.
    rows->load(select);
    return rows;
}

QStringList tst_RowIndex::visible() const
{
    QStringList texts;
    for (int p = 0; p < m_rows->count(); ++p)
        texts << m_rows->textAt(p);
    return texts;
}

void tst_RowIndex::filterRule_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QStringList>("shown");
    // Blank text means no filter, so the row without a name shows as well.
    QTest::newRow("blank: every row") << "  " << QStringList({"Ahmet", "ayşe", "", "Işık", "İsmail"});
    QTest::newRow("prefix without case") << "[Ad]='A*'" << QStringList({"Ahmet", "ayşe"});
    QTest::newRow("dotless I") << "[ad]='ı*'" << QStringList({"Işık"});
    QTest::newRow("dotted İ") << "[Ad]='i*'" << QStringList({"İsmail"});
    QTest::newRow("whole text") << "[Ad]='ahmet'" << QStringList({"Ahmet"});
    // A closing star means "begins with" when text stands before it. Alone it is compared as text,
    // and no row is called "*".
    QTest::newRow("lone star is text") << "[Ad]='*'" << QStringList();
}

void tst_RowIndex::filterRule()
{
    QFETCH(QString, expression);
    QFETCH(QStringList, shown);
    m_rows->show(FilterRule::parse(expression, QStringLiteral("Ad")));
    QCOMPARE(visible(), shown);
}

void tst_RowIndex::invalidFilter_data()
{
    QTest::addColumn<QString>("expression");
    QTest::newRow("other field") << "[Soyad]='a*'";
    QTest::newRow("no quotes") << "[Ad]=a*";
    QTest::newRow("lone quote inside") << "[Ad]='O'Neil'";
}

void tst_RowIndex::invalidFilter()
{
    QFETCH(QString, expression);
    QVERIFY_THROWS_EXCEPTION(DatabaseError, FilterRule::parse(expression, QStringLiteral("Ad")));
}

void tst_RowIndex::narrowingAndWidening()
{
    m_rows->show(FilterRule::parse(QStringLiteral("[Ad]='a*'"), QStringLiteral("Ad")));
    // Narrows two rows to one, then widens again. An index that looked just at the rows already
    // visible would pass the first step and lose Ahmet in the second.
    m_rows->show(FilterRule::parse(QStringLiteral("[Ad]='ay*'"), QStringLiteral("Ad")));
    QCOMPARE(visible(), QStringList({"ayşe"}));
    m_rows->show(FilterRule::parse(QStringLiteral("[Ad]='a*'"), QStringLiteral("Ad")));
    QCOMPARE(visible(), QStringList({"Ahmet", "ayşe"}));
    m_rows->show(std::nullopt);
    QCOMPARE(m_rows->count(), 5);
}

void tst_RowIndex::appendJoinsTheViewWhenItMatches_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("shown");
    QTest::newRow("matches") << "Ali" << true;
    QTest::newRow("does not match") << "Fatma" << false;
}

void tst_RowIndex::appendJoinsTheViewWhenItMatches()
{
    QFETCH(QString, text);
    QFETCH(bool, shown);
    m_rows->show(FilterRule::parse(QStringLiteral("[Ad]='a*'"), QStringLiteral("Ad")));
    // append tells whether the new row is visible. Ali makes the count 3 with id 10 last; Fatma
    // leaves it at 2 with ayşe, id 3, last.
    QCOMPARE(m_rows->append(10, text), shown);
    QCOMPARE(m_rows->count(), shown ? 3 : 2);
    QCOMPARE(m_rows->idAt(m_rows->count() - 1), shown ? 10 : 3);
    m_rows->show(std::nullopt);
    // Hidden or not, the row is in the whole list: the sixth, at position 5.
    QCOMPARE(m_rows->textAt(5), text);
}

void tst_RowIndex::removeKeepsTheLaterRows()
{
    m_rows->show(FilterRule::parse(QStringLiteral("[Ad]='a*'"), QStringLiteral("Ad")));
    // Removes Ahmet. ayşe then moves to position 0 and must keep id 3, so texts and ids have to
    // shift together.
    m_rows->removeAt(0);
    QCOMPARE(visible(), QStringList({"ayşe"}));
    QCOMPARE(m_rows->idAt(0), 3);
    m_rows->replaceTextAt(0, QStringLiteral("Ayten"));
    m_rows->show(std::nullopt);
    QCOMPARE(visible(), QStringList({"Ayten", "", "Işık", "İsmail"}));
    QCOMPARE(m_rows->idAt(3), 9);
}

// A table shows its first rows while the whole list is read beside it; what
// it saved meanwhile (a rename, a delete, a new row) is in the whole list
// when it comes, whether the read took place before the saves or after them.
void tst_RowIndex::notedSavesReachTheWholeList_data()
{
    QTest::addColumn<bool>("readAfter");
    QTest::newRow("read before the saves") << false;
    QTest::newRow("read after the saves") << true;
}

void tst_RowIndex::notedSavesReachTheWholeList()
{
    QFETCH(bool, readAfter);
    RowIndex first(true);
    {
        const SqliteConnection db(file(), SqliteConnection::Mode::ReadOnly);
        // Stands for the first rows a table shows: ids 1 and 3.
        SqliteStatement select(db.handle(), QStringLiteral("SELECT Id, Ad FROM t ORDER BY Id LIMIT 2"));
        first.load(select);
    }
    // Comes before the saves, so that takeNotedFrom has them to hand over.
    first.noteChanges();
    std::unique_ptr<RowIndex> whole = readAfter ? nullptr : readWhole();
    {
        const SqliteConnection db(file(), SqliteConnection::Mode::ReadWrite);
        for (const char* sql : {"UPDATE t SET Ad='Ahmed' WHERE Id=1", "DELETE FROM t WHERE Id=3",
                                "INSERT INTO t (Id, Ad) VALUES (10, 'Zafer')"})
            SqliteStatement::exec(db.handle(), QString::fromUtf8(sql));
    }
    first.replaceTextAt(0, QStringLiteral("Ahmed"));
    first.removeAt(1);
    first.append(10, QStringLiteral("Zafer"));
    if (readAfter)
        whole = readWhole();
    // Digests are kept before the merge, so the merge has to carry them along with the rows.
    whole->keepDigests();

    // If the list was read after the saves it holds all three already; taking them again must not
    // add a second Zafer or remove a further row.
    whole->takeNotedFrom(first);
    m_rows = std::move(whole);
    QCOMPARE(visible(), QStringList({"Ahmed", "", "Işık", "İsmail", "Zafer"}));
    QCOMPARE(m_rows->idAt(4), 10);
    // The change watch compares with these: they must be those of the rows held.
    std::unique_ptr<RowIndex> stored = readWhole();
    stored->keepDigests();
    QVERIFY(m_rows->digests().all() == stored->digests().all());
}

QTEST_GUILESS_MAIN(tst_RowIndex)
#include "tst_RowIndex.moc"
