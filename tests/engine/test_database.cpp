// Database components: names, log-in, adoption of handles, autocommit and transactions.
#include "test_database_fixture.h"

#include "db/ConnectionHandle.h"
#include "db/Driver.h"
#include "db/Engine.h"
#include "db/Session.h"

using namespace db;

using DatabaseTest = EngineTest;

// The component is registered under a mixed-case name such as EngineTestDb1, so both lookups work
// only if the engine folds case. m_db is still closed here; opening the first query logs it in.
TEST_F(DatabaseTest, queriesFindTheirComponentWithoutRegardToCase)
{
    EXPECT_EQ(scalar(QStringLiteral("select 7 N from dual"), m_name.toLower()).toLongLong(), 7);
    EXPECT_EQ(scalar(QStringLiteral("select 8 N from dual"), m_name.toUpper()).toLongLong(), 8);
}

TEST_F(DatabaseTest, duplicateNameUnknownNameAndUnknownDriverAreConnectionErrors)
{
    EXPECT_THROW(Database(m_name.toLower()), DbError);

    Query orphan(QStringLiteral("NoSuchDatabase"));
    orphan.sql().setText(QStringLiteral("select 1 N from dual"));
    // The category has to be read from the exception, which EXPECT_THROW cannot do. FAIL() returns
    // from the test, so the catch is reached only by a thrown DbError.
    try {
        orphan.open();
        FAIL() << "a query on an unknown component opened";
    } catch (const DbError& e) {
        EXPECT_EQ(e.category(), ErrorCategory::Connection);
    }

    auto bad = makeDatabase(m_name + QStringLiteral("_bad"));
    // This replaces the working driver set by makeDatabase. The call stands outside the try: an
    // unknown name must be accepted here and fail at open().
    bad->setDriverName(QStringLiteral("NOSUCHDRIVER"));
    try {
        bad->open();
        FAIL() << "an unknown driver connected";
    } catch (const DbError& e) {
        EXPECT_EQ(e.category(), ErrorCategory::Connection);
    }
}

TEST_F(DatabaseTest, parameterValuesAreFoundWithoutRegardToCase)
{
    m_db->params() << QStringLiteral("DEFAULT COMPANY=12") << QStringLiteral("LANGUAGE=2");
    EXPECT_EQ(m_db->paramValue(QStringLiteral("default company")), QStringLiteral("12"));
    EXPECT_EQ(m_db->paramValue(QStringLiteral("LANGUAGE")), QStringLiteral("2"));
    // A missing name gives an empty string and no exception. QString's == treats null and empty
    // alike, so the check does not tell them apart.
    EXPECT_EQ(m_db->paramValue(QStringLiteral("MISSING")), QString());
}

TEST_F(DatabaseTest, aQueryLogsTheClosedComponentInAndAfterConnectRunsBeforeTheQuery)
{
    QStringList events;
    // The component must already count as connected when this handler runs, or the query inside it
    // would start another log-in.
    m_db->afterConnect = [&](Database& database) {
        events << QStringLiteral("afterConnect");
        // The handler's own statements run on the connection being opened.
        Query setup(database.connectionName());
        setup.sql().setText(QStringLiteral("create table session_setup (v integer)"));
        setup.execSql();
    };
    // The table exists only once afterConnect has run, so open() fails unless the log-in comes
    // before the select is executed.
    auto q = query(QStringLiteral("select count(*) N from session_setup"));
    q->beforeOpen = [&](Query&) { events << QStringLiteral("beforeOpen"); };
    q->afterOpen = [&](Query&) { events << QStringLiteral("afterOpen"); };
    ASSERT_FALSE(m_db->isConnected());
    q->open();
    EXPECT_TRUE(m_db->isConnected());
    EXPECT_FALSE(m_db->isHandleShared());
    EXPECT_EQ(events, (QStringList{"beforeOpen", "afterConnect", "afterOpen"}));
}

// The host's database is private to its connection (":memory:", or on a server a
// database no other component names): a component that sees its tables shares that
// very connection.

TEST_F(DatabaseTest, adoptionSharesTheOwnersConnectionWithoutLogInAndNeverClosesIt)
{
    makePrivate(*m_db);
    m_db->open();
    exec(QStringLiteral("create table host_only (v integer)"));
    exec(QStringLiteral("insert into host_only values (42)"));

    int moduleLogIns = 0;
    // The module's own parameters still name the test's shared database, which has no host_only. A
    // log-in with them would make the select below fail instead of returning 42.
    auto module = makeDatabase(m_name + QStringLiteral("_module"));
    module->afterConnect = [&](Database&) { ++moduleLogIns; };
    module->setHandle(m_db->handle());
    EXPECT_TRUE(module->isConnected());
    EXPECT_TRUE(module->isHandleShared());
    EXPECT_EQ(moduleLogIns, 0);
    // A temporary table is private to a connection: seeing it proves the sharing.
    EXPECT_EQ(scalar(QStringLiteral("select v from host_only"), module->connectionName()).toLongLong(), 42);

    module->close();
    EXPECT_FALSE(module->isConnected());
    EXPECT_TRUE(m_db->isConnected());
    // With :memory: the table would vanish with its connection, so reading 42 again shows that
    // close() left the owner's connection open.
    EXPECT_EQ(scalar(QStringLiteral("select v from host_only")).toLongLong(), 42);
    EXPECT_EQ(moduleLogIns, 0);
}

TEST_F(DatabaseTest, releasingAnAdoptedHandleClosesOnlyTheAdopter)
{
    makePrivate(*m_db);
    m_db->open();
    exec(QStringLiteral("create table host_only (v integer)"));
    auto module = makeDatabase(m_name + QStringLiteral("_module"));
    module->setHandle(m_db->handle());
    // This query is left open on the adopted handle: releasing the handle must close it along with
    // the adopter, while the owner's table stays readable.
    auto open = query(QStringLiteral("select count(*) N from host_only"), module->connectionName());
    open->open();

    module->setHandle(nullptr);
    EXPECT_FALSE(module->isConnected());
    EXPECT_FALSE(open->isActive());
    EXPECT_EQ(count(QStringLiteral("host_only")), 0);
}

TEST_F(DatabaseTest, aHandleOfAnotherSessionIsRefusedWithTheEnginesText)
{
    m_db->open();
    // The two components differ in session: m_db belongs to Default. The refusal must leave both
    // as they were, foreign closed and m_db connected.
    auto foreign = makeDatabase(m_name + QStringLiteral("_foreign"), QStringLiteral("OtherSession"));
    try {
        foreign->setHandle(m_db->handle());
        FAIL() << "a handle of another session was adopted";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Database handle owned by a different session"));
        EXPECT_EQ(e.category(), ErrorCategory::Connection);
    }
    EXPECT_FALSE(foreign->isConnected());
    EXPECT_TRUE(m_db->isConnected());
}

TEST_F(DatabaseTest, closingTheComponentClosesItsQueries)
{
    auto q = query(QStringLiteral("select 1 N from dual"));
    q->open();
    EXPECT_EQ(m_db->dataSetCount(), 1);
    m_db->close();
    EXPECT_FALSE(q->isActive());
    EXPECT_EQ(m_db->dataSetCount(), 0);
}

TEST_F(DatabaseTest, statementsOutsideATransactionCommitAtOnceAndTransactionsDecide)
{
    exec(QStringLiteral("create table t (v integer)"));
    // It names the same database as m_db but logs in on a connection of its own, so its counts
    // show only what m_db has committed.
    auto other = makeDatabase(m_name + QStringLiteral("_other"));
    const QString otherName = other->connectionName();

    exec(QStringLiteral("insert into t values (1)"));
    EXPECT_EQ(count(QStringLiteral("t"), otherName), 1);

    EXPECT_FALSE(m_db->inTransaction());
    m_db->startTransaction();
    EXPECT_TRUE(m_db->inTransaction());
    // The refused second start must leave the running transaction intact, because the rollback
    // below still has to undo row 2.
    EXPECT_THROW(m_db->startTransaction(), DbError);
    exec(QStringLiteral("insert into t values (2)"));
    m_db->rollback();
    EXPECT_FALSE(m_db->inTransaction());
    EXPECT_EQ(count(QStringLiteral("t"), otherName), 1);

    m_db->startTransaction();
    exec(QStringLiteral("insert into t values (3)"));
    m_db->commit();
    EXPECT_EQ(count(QStringLiteral("t"), otherName), 2);
    EXPECT_THROW(m_db->commit(), DbError);
}

// Regression: a query left half-read kept SQLite's implicit transaction open, so a
// later "committed" write stayed invisible to other connections.
TEST_F(DatabaseTest, aWriteCommitsAtOnceWhileAnotherQueryIsHalfRead)
{
    exec(QStringLiteral("create table t (v integer)"));
    for (int i = 0; i < 20; ++i)
        exec(QStringLiteral("insert into t values (%1)").arg(i));
    auto reader = query(QStringLiteral("select v from t order by v"));
    reader->open();
    reader->next();
    // If the reader had fetched all 20 rows already, nothing would be half-read and the rest of
    // the test would prove nothing, hence ASSERT.
    ASSERT_FALSE(reader->allFetched());

    exec(QStringLiteral("insert into t values (100)"));
    auto other = makeDatabase(m_name + QStringLiteral("_other"));
    EXPECT_EQ(count(QStringLiteral("t"), other->connectionName()), 21);
    // The reader still walks its own rows from where it was.
    EXPECT_EQ(reader->field(0).asInteger(), 1);
    // The reader keeps the result it was opened on: 20 rows, without the new 100 that the other
    // connection counts as the 21st.
    EXPECT_EQ(reader->recordCount(), 20);
}

TEST_F(DatabaseTest, theDefaultSessionAlwaysExistsAndSessionsAreFoundWithoutCase)
{
    Engine& engine = Engine::instance();
    EXPECT_EQ(&engine.defaultSession(), &engine.session(QStringLiteral("default")));
    EXPECT_EQ(engine.defaultSession().findDatabase(m_name.toUpper()), m_db.get());
    // A driver may answer to another name: "oracle" yields the one called SQLITE, whereas
    // NOSUCHDRIVER above is an error.
    EXPECT_EQ(engine.driver(QStringLiteral("oracle")).name(), QStringLiteral("SQLITE"));
}
