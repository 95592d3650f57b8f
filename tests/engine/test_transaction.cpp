// The transaction guard: owns or joins, rolls back unless committed, ends once.
#include "test_database_fixture.h"

#include "db/Transaction.h"

#include <sqlite3.h>

using namespace db;

// Creates the item table before each test. Its primary key lets a test make a statement fail just
// by inserting the same id twice.
class TransactionTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        exec(QStringLiteral("create table item (id number(10) primary key)"));
    }

    void insert(int id) { exec(QStringLiteral("insert into item (id) values (%1)").arg(id)); }
    // Read on a second connection: only what was committed shows there.
    qint64 committedCount()
    {
        // The suffix gives the second connection a name of its own. The count must be passed that
        // name, since on m_db's own connection uncommitted rows would show too.
        auto other = makeDatabase(m_name + QStringLiteral("_other"));
        return count(QStringLiteral("item"), other->connectionName());
    }
};

TEST_F(TransactionTest, aGuardBeginsItsOwnTransactionAndRollsItBackUnlessCommitted)
{
    {
        // The inner scope makes the guard's destructor run before the checks that follow it.
        Transaction transaction(*m_db);
        EXPECT_TRUE(transaction.ownsTransaction());
        EXPECT_TRUE(m_db->inTransaction());
        insert(1);
    }
    EXPECT_FALSE(m_db->inTransaction());
    EXPECT_EQ(count(QStringLiteral("item")), 0);
    {
        Transaction transaction(*m_db);
        insert(2);
        transaction.commit();
        EXPECT_FALSE(transaction.isActive());
    }
    // Only id 2 was committed; id 1 went with the first guard.
    EXPECT_EQ(committedCount(), 1);
}

TEST_F(TransactionTest, anExceptionLeavingTheScopeRollsBack)
{
    // The lambda gives the guard a scope that the exception leaves. The second insert throws,
    // commit is not reached, and the guard is destroyed while the error travels to EXPECT_THROW.
    auto save = [&] {
        Transaction transaction(*m_db);
        insert(1);
        insert(1);  // duplicate key
        transaction.commit();
    };
    EXPECT_THROW(save(), DbError);
    EXPECT_FALSE(m_db->inTransaction());
    EXPECT_EQ(count(QStringLiteral("item")), 0);
}

TEST_F(TransactionTest, aGuardEndsOnceASecondCommitOrRollbackIsRefused)
{
    Transaction transaction(*m_db);
    insert(1);
    transaction.commit();
    EXPECT_THROW(transaction.commit(), DbError);
    EXPECT_THROW(transaction.rollback(), DbError);
    EXPECT_EQ(committedCount(), 1);

    // The first guard is still in scope but has ended, so this one opens a transaction of its own
    // instead of joining.
    Transaction second(*m_db);
    second.rollback();
    EXPECT_THROW(second.commit(), DbError);
    EXPECT_FALSE(m_db->inTransaction());
}

TEST_F(TransactionTest, aJoinedTransactionIsLeftToItsOpener)
{
    // Opened on the database itself, so the guards below find a transaction already running and
    // join it.
    m_db->startTransaction();
    {
        Transaction transaction(*m_db);
        EXPECT_FALSE(transaction.ownsTransaction());
        insert(1);
        transaction.commit();
        EXPECT_TRUE(m_db->inTransaction()) << "the opener decides";
    }
    {
        // Destroyed without a commit, yet row 2 stays, because the guard does not own the
        // transaction. That is why the count below is 2 and not 1.
        Transaction failed(*m_db);
        insert(2);
    }
    EXPECT_TRUE(m_db->inTransaction()) << "a joined guard never rolls back its opener's work";
    EXPECT_EQ(count(QStringLiteral("item")), 2);
    EXPECT_EQ(committedCount(), 0);
    m_db->rollback();
    EXPECT_EQ(count(QStringLiteral("item")), 0);
}

TEST_F(TransactionTest, takingOverEndsTheOpenersTransactionEitherWay)
{
    m_db->startTransaction();
    insert(1);
    {
        // Taking over makes the guard the owner of work done before it existed: its commit covers
        // row 1 as well as row 2, hence the committed count of 2.
        Transaction transaction(*m_db, Transaction::Joined::TakeOver);
        EXPECT_TRUE(transaction.ownsTransaction());
        insert(2);
        transaction.commit();
    }
    EXPECT_FALSE(m_db->inTransaction());
    EXPECT_EQ(committedCount(), 2);

    m_db->startTransaction();
    insert(3);
    {
        // Left without a commit, so row 3 goes although it was inserted before the guard; the two
        // rows committed earlier remain.
        Transaction transaction(*m_db, Transaction::Joined::TakeOver);
    }
    EXPECT_FALSE(m_db->inTransaction());
    EXPECT_EQ(count(QStringLiteral("item")), 2);
}

// A commit the database refuses (a deferred constraint) leaves the guard active,
// so the destructor still rolls the work back instead of leaving it open.
TEST_F(TransactionTest, aRefusedCommitIsStillRolledBackByTheGuard)
{
    // Oracle's DDL has it too, but the adapter keeps to what the suite declares:
    // the table is made on the database directly.
    if (onPostgres()) {
        PgTestServer::instance().run(m_scratch.name(), QStringLiteral("create table child (id numeric(10), item_id numeric(10) "
                                                                      "references item (id) deferrable initially deferred)"));
    } else {
        // A separate SQLite handle on the same database file, closed again before the guard opens
        // its transaction.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(m_dir.filePath(QStringLiteral("test.db")).toUtf8().constData(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, "create table child (id number(10), item_id number(10) "
                                    "references item (id) deferrable initially deferred)", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
    }
    {
        Transaction transaction(*m_db);
        // No item has id 99, but the deferred constraint is checked only at commit: the insert
        // itself passes and commit throws.
        exec(QStringLiteral("insert into child (id, item_id) values (1, 99)"));
        EXPECT_THROW(transaction.commit(), DbError);
        EXPECT_TRUE(transaction.isActive());
    }
    EXPECT_FALSE(m_db->inTransaction());
    EXPECT_EQ(count(QStringLiteral("child")), 0);
}
