// Injected faults: a chosen statement, or the next commit, of one connection fails
// as if the database had refused it, and a save around it can be shown to leave
// nothing behind.
#include "test_database_fixture.h"

#include "db/FaultHook.h"
#include "db/Transaction.h"

using namespace db;

class FaultHookTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        exec(QStringLiteral("create table item (id number(10) primary key)"));
        for (int id = 1; id <= 3; ++id)
            exec(QStringLiteral("insert into item (id) values (%1)").arg(id));
    }
    // Takes off a fault that the test armed but did not reach.
    void TearDown() override { FaultHook::disarm(*m_db); }

    void insert(int id) { exec(QStringLiteral("insert into item (id) values (%1)").arg(id)); }
};

// The count starts at the arming: insert(10) is the first statement, insert(11) the second and
// refused, and insert(12) runs because the fault fires once. Two of the three rows are stored, and
// the error names the refused statement as a real one would.
TEST_F(FaultHookTest, theNthStatementFromTheArmingFailsOnceWithTheDatabasesError)
{
    FaultHook::failStatement(*m_db, 2, QStringLiteral("ORA-20001: refused by the test"));
    insert(10);
    try {
        insert(11);
        FAIL() << "the second statement ran";
    } catch (const DbError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("ORA-20001: refused by the test"));
        EXPECT_TRUE(error.statement().contains(QStringLiteral("values (11)")));
    }
    insert(12);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) N from item where id in (10, 11, 12)")).toInt(), 2);
}

TEST_F(FaultHookTest, aQueryCountsOnceHoweverManyRowsItReadsAndAFailingOneOpensNothing)
{
    // Starts the counter without arming a fault. Reading three rows still counts as one statement.
    FaultHook::count(*m_db);
    auto all = query(QStringLiteral("select id from item order by id"));
    all->open();
    EXPECT_EQ(all->recordCount(), 3);
    EXPECT_EQ(FaultHook::statementsSince(*m_db), 1);

    // Arming starts the count again, so 1 means the next statement although one has already run on
    // this connection. No message is given here, so the hook supplies its own.
    FaultHook::failStatement(*m_db, 1);
    auto refused = query(QStringLiteral("select id from item"));
    EXPECT_THROW(refused->open(), DbError);
    EXPECT_FALSE(refused->isActive());
}

TEST_F(FaultHookTest, aFailedCommitLeavesTheTransactionToRollBackAndTheNextCommitGoesThrough)
{
    // The commit throws and leaves the transaction open; the end of the block destroys the
    // Transaction, which rolls back, so row 20 is gone. The fault is then spent, and the second
    // transaction commits row 21.
    FaultHook::failCommit(*m_db);
    {
        Transaction transaction(*m_db);
        insert(20);
        EXPECT_THROW(transaction.commit(), DbError);
    }
    EXPECT_FALSE(m_db->inTransaction());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) N from item where id = 20")).toInt(), 0);
    Transaction again(*m_db);
    insert(21);
    again.commit();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) N from item where id = 21")).toInt(), 1);
}

TEST_F(FaultHookTest, theFaultBelongsToTheConnectionNotToOtherConnections)
{
    auto other = makeDatabase(m_name + QStringLiteral("_other"));
    FaultHook::failStatement(*m_db, 1);
    EXPECT_EQ(count(QStringLiteral("item"), other->connectionName()), 3);
    // The other connection has just run a query and still reports 0: statements are counted where
    // the hook was set. The fault on m_db is also untouched by that query, so the insert below is
    // still its first statement.
    EXPECT_EQ(FaultHook::statementsSince(*other), 0);
    EXPECT_THROW(insert(30), DbError);
}

TEST_F(FaultHookTest, disarmedTheConnectionRunsEveryStatement)
{
    FaultHook::failStatement(*m_db, 1);
    FaultHook::disarm(*m_db);
    insert(40);
    // Disarming removes the counter as well as the fault, so the insert that has just run is not
    // counted.
    EXPECT_EQ(FaultHook::statementsSince(*m_db), 0);
    EXPECT_EQ(count(QStringLiteral("item")), 4);
}

TEST_F(FaultHookTest, theStatementsBeforeTheLastCommitLeaveOutTheReadsAfterIt)
{
    FaultHook::count(*m_db);
    // Before any commit the result is -1, which keeps that case apart from a commit with 0
    // statements before it.
    EXPECT_EQ(FaultHook::statementsBeforeLastCommit(*m_db), -1);
    {
        Transaction transaction(*m_db);
        insert(50);
        insert(51);
        transaction.commit();
    }
    EXPECT_EQ(count(QStringLiteral("item")), 5);
    // The two inserts came before the commit and the select count after it, so the results are 2
    // and 3; the commit itself is not counted as a statement.
    EXPECT_EQ(FaultHook::statementsBeforeLastCommit(*m_db), 2);
    EXPECT_EQ(FaultHook::statementsSince(*m_db), 3);
}
