/*
 * Checks in which order BoundLinks tells its links and its two callbacks of changes, by comparing
 * one shared log with the exact sequence expected. The log and the objects are made anew before
 * each test.
 */
#include "BoundLinks.h"
#include "DatabaseError.h"

#include <QTest>

using namespace data;

namespace {

// Writes what it is told into a shared log; can fail its next refresh, and
// can make the table tell everyone again while it writes, as a column
// taking its text does.
class LoggingLink : public DataLink {
public:
    LoggingLink(QString name, QStringList& log) : m_name(std::move(name)), m_log(log) {}
    void recordChanged() override
    {
        m_log << m_name + ":record";
        // The flag is cleared before the throw, so the failure happens once and a repeated refresh
        // succeeds.
        if (std::exchange(failNextRefresh, false))
            throw DatabaseError(QStringLiteral("Cannot read"));
    }
    void updateData() override
    {
        m_log << m_name + ":write";
        if (whileWriting)
            whileWriting();
    }
    void stateChanged() override { m_log << m_name + ":state"; }

    bool failNextRefresh = false;
    std::function<void()> whileWriting;

private:
    QString m_name;
    QStringList& m_log;
};

} // namespace

class tst_BoundLinks : public QObject {
    Q_OBJECT
private slots:
    void init();
    void suspendedLinksCatchUpOnce();
    void failedRefreshTellsEveryLinkAgain();
    void everyLinkWritesBeforeAnyIsTold();

private:
    QStringList m_log;
    std::unique_ptr<BoundLinks> m_links;
    std::unique_ptr<LoggingLink> m_a;
    std::unique_ptr<LoggingLink> m_b;
};

void tst_BoundLinks::init()
{
    m_log.clear();
    // Replaced before the links, so that the old object goes while the links it was given still
    // exist.
    m_links = std::make_unique<BoundLinks>([this] { m_log << "rows"; }, [this] { m_log << "current"; });
    m_a = std::make_unique<LoggingLink>("a", m_log);
    m_b = std::make_unique<LoggingLink>("b", m_log);
    m_links->add(m_a.get());
    m_links->add(m_b.get());
    // A link added twice is still told once, as the expected logs show.
    m_links->add(m_a.get());
}

void tst_BoundLinks::suspendedLinksCatchUpOnce()
{
    m_links->suspend();
    m_links->suspend();
    m_links->rowsChanged();
    m_links->recordChanged();
    m_links->stateChanged();
    m_links->rowsChanged();
    // Two suspends need two resumes: the first returns false and nothing is told yet.
    QVERIFY(!m_links->resume());
    QVERIFY(m_links->suspended());
    QCOMPARE(m_log, QStringList());
    QVERIFY(m_links->resume());
    m_links->catchUp();
    QCOMPARE(m_log, (QStringList {"rows", "a:state", "b:state", "a:record", "b:record", "current"}));
    m_log.clear();
    // With no suspend to undo, resume() returns false; catchUp() still tells state and record, but
    // no "rows".
    QVERIFY(!m_links->resume());
    m_links->catchUp();
    QCOMPARE(m_log, (QStringList {"a:state", "b:state", "a:record", "b:record", "current"}));
}

void tst_BoundLinks::failedRefreshTellsEveryLinkAgain()
{
    m_a->failNextRefresh = true;
    QVERIFY_THROWS_EXCEPTION(DatabaseError, m_links->recordChanged());
    // The first a:record is the one that throws; a full round follows before the error reaches the
    // caller.
    QCOMPARE(m_log, (QStringList {"a:record", "a:record", "b:record", "current"}));
}

void tst_BoundLinks::everyLinkWritesBeforeAnyIsTold()
{
    m_a->whileWriting = [this] { m_links->recordChanged(); };
    m_b->whileWriting = [this] { m_links->recordChanged(); };
    m_links->writePending();
    // Both writes ask for a round, yet only one comes, after b has written.
    QCOMPARE(m_log, (QStringList {"a:write", "b:write", "a:record", "b:record", "current"}));

    m_log.clear();
    m_b->whileWriting = [] { throw DatabaseError(QStringLiteral("'x' is not a valid floating point value")); };
    QVERIFY_THROWS_EXCEPTION(DatabaseError, m_links->writePending());
    // The failed write must neither tell the links nor leave them held back: this call gives the
    // only round in the log.
    m_links->recordChanged();
    QCOMPARE(m_log, (QStringList {"a:write", "b:write", "a:record", "b:record", "current"}));
}

QTEST_GUILESS_MAIN(tst_BoundLinks)
#include "tst_BoundLinks.moc"
