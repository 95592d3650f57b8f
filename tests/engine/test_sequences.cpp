// Sequence numbers are never handed out twice: not after the work that took them
// is undone, not to two connections on one database file.
#include "test_database_fixture.h"

#include "db/sqlite/SqliteConnection.h"
#include "db/sqlite/SqliteDriver.h"
#include "db/Transaction.h"

#include <QSet>
#include <atomic>
#include <latch>
#include <thread>

using namespace db;

namespace {

const QString kNext = QStringLiteral("select sq_item.nextval N from dual");
const QString kCurrent = QStringLiteral("select sq_item.currval N from dual");

} // namespace

class SequenceTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        exec(QStringLiteral("create sequence sq_item start with 1"));
        exec(QStringLiteral("create table item (id number(10) primary key, name varchar2(20) not null unique)"));
    }

    qint64 next(const QString& databaseName = {}) { return scalar(kNext, databaseName).toLongLong(); }
    qint64 current() { return scalar(kCurrent).toLongLong(); }

    void insertNumbered(const QString& name)
    {
        exec(QStringLiteral("insert into item (id, name) values (sq_item.nextval, '%1')").arg(name));
    }

    void expectFails(const std::function<void()>& work)
    {
        try {
            work();
            ADD_FAILURE() << "the work did not fail";
        } catch (const DbError&) {
        }
    }
};

TEST_F(SequenceTest, aNumberTakenInARolledBackTransactionIsNotHandedOutAgain)
{
    m_db->startTransaction();
    const qint64 taken = next();
    m_db->rollback();
    EXPECT_GT(next(), taken);

    qint64 takenByGuard = 0;
    {
        Transaction transaction(*m_db);
        takenByGuard = next();
    }
    EXPECT_FALSE(m_db->inTransaction());
    EXPECT_GT(next(), takenByGuard);
}

TEST_F(SequenceTest, aRollbackStillUndoesTheWorkItself)
{
    m_db->startTransaction();
    insertNumbered(QStringLiteral("a"));
    m_db->rollback();
    EXPECT_EQ(count(QStringLiteral("item")), 0);
    EXPECT_FALSE(m_db->inTransaction());
}

// A failed statement is undone by SQLite itself, the number it took with it; the
// transaction then commits, and the number must stay taken.
TEST_F(SequenceTest, aFailedStatementInsideATransactionKeepsTheNumberItTook)
{
    Transaction transaction(*m_db);
    insertNumbered(QStringLiteral("a"));
    expectFails([&] { insertNumbered(QStringLiteral("a")); });
    const qint64 takenByTheFailure = current();
    transaction.commit();
    EXPECT_GT(next(), takenByTheFailure);
}

TEST_F(SequenceTest, aFailedStatementOutsideATransactionKeepsTheNumberItTook)
{
    insertNumbered(QStringLiteral("a"));
    expectFails([&] { insertNumbered(QStringLiteral("a")); });
    const qint64 takenByTheFailure = current();
    EXPECT_FALSE(m_db->inTransaction());
    EXPECT_GT(next(), takenByTheFailure);
}

TEST_F(SequenceTest, aFailedAnonymousBlockKeepsTheNumbersItTook)
{
    expectFails([&] {
        exec(QStringLiteral("BEGIN\n  INSERT INTO item (id, name) VALUES (sq_item.nextval, 'x');\n"
                            "  INSERT INTO item (id, name) VALUES (sq_item.nextval, 'x');\nEND;"));
    });
    EXPECT_EQ(count(QStringLiteral("item")), 0) << "the block is undone whole";
    EXPECT_EQ(next(), 3);
}

// A default that takes the next value fills the column without NEXTVAL in the
// statement: the driver still knows the write takes a number.
TEST_F(SequenceTest, aColumnFilledFromASequenceKeepsItsNumberWhenTheInsertFails)
{
    exec(QStringLiteral("create table numbered (id number(10) default sq_item.nextval, name varchar2(20) unique)"));
    exec(QStringLiteral("insert into numbered (name) values ('a')"));
    expectFails([&] { exec(QStringLiteral("insert into numbered (name) values ('a')")); });
    EXPECT_EQ(next(), 3);
}

TEST_F(SequenceTest, twoConnectionsOnOneFileNeverShareANumber)
{
    auto other = makeDatabase(m_name + QStringLiteral("_other"));
    ASSERT_NE(other->handle(), m_db->handle());
    QList<qint64> taken;
    for (int i = 0; i < 5; ++i) {
        taken << next() << next(other->connectionName());
        other->startTransaction();
        taken << next(other->connectionName());
        other->rollback();
    }
    m_db->startTransaction();
    taken << next();
    m_db->rollback();
    taken << next(other->connectionName());
    EXPECT_EQ(QSet<qint64>(taken.begin(), taken.end()).size(), taken.size()) << "numbers handed out twice";
}

// Two workstations taking numbers at the same moment: each waits for the other's
// lock instead of failing, and no number is given to both. A statement that reads
// a table of the file while it takes a number held a read lock that SQLite cannot
// upgrade while the other workstation writes: it failed at once.
TEST_F(SequenceTest, twoConnectionsTakingNumbersAtOnceWaitForEachOther)
{
    if (onPostgres())
        GTEST_SKIP() << "the waiting is for SQLite's one writer per file; the server hands out numbers to all at once";
    exec(QStringLiteral("create table one_row (x number(1))"));
    exec(QStringLiteral("insert into one_row (x) values (1)"));
    const QString fromTable = QStringLiteral("select sq_item.nextval N from one_row");
    const QString file = m_dir.filePath(QStringLiteral("test.db"));
    constexpr int perWorkstation = 300;
    std::vector<qint64> numbers[2];
    std::atomic<int> failures{0};
    std::latch bothConnected(2);
    QString firstFailure;
    auto workstation = [&](int index) {
        try {
            SqliteDriver driver;
            auto connection = std::static_pointer_cast<SqliteConnection>(
                driver.connect({QStringLiteral("SERVER NAME=") + file}));
            connection->execNative("PRAGMA synchronous = OFF");
            bothConnected.arrive_and_wait();
            for (int i = 0; i < perWorkstation; ++i) {
                if (i % 3 == 2)
                    connection->begin();
                numbers[index].push_back(connection->queryValue(i % 2 ? fromTable : kNext).toLongLong());
                if (i % 3 == 2)
                    connection->rollback();
            }
        } catch (const DbError& error) {
            if (failures++ == 0)
                firstFailure = error.message();
        }
    };
    std::thread first(workstation, 0);
    std::thread second(workstation, 1);
    first.join();
    second.join();
    ASSERT_EQ(failures, 0) << firstFailure.toStdString();
    QSet<qint64> distinct;
    for (const auto& list : numbers)
        distinct.unite(QSet<qint64>(list.begin(), list.end()));
    EXPECT_EQ(distinct.size(), 2 * perWorkstation);
}
