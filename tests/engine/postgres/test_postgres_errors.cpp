// The server's errors as the module meets them: Oracle's numbers for the states it
// reacts to, the server's own text, a statement cancelled from another thread, and
// a connection the server dropped.
#include "postgres_fixture.h"

#include "db/postgresql/PostgresErrorMap.h"
#include "test_case_name.h"

#include <atomic>
#include <thread>

using namespace db;

// The state and message together give the Oracle number, the state alone the category. An oracle
// of 0 means that no Oracle number applies.
struct StateCase {
    const char* name;
    const char* state;
    const char* message;
    int oracle;
    ErrorCategory category;
    friend void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }
};

class PostgresStates : public ::testing::TestWithParam<StateCase> {};

// Runs on the map alone, with no database, so states that are hard to provoke, such as a deadlock,
// can be tried as plain text.
TEST_P(PostgresStates, aStateHasTheOracleNumberTheModuleExpects)
{
    const StateCase& c = GetParam();
    EXPECT_EQ(PostgresErrorMap::oracleCode(QString::fromUtf8(c.state), QString::fromUtf8(c.message)), c.oracle);
    EXPECT_EQ(PostgresErrorMap::category(QString::fromUtf8(c.state)), c.category);
}

// Some states need the message to be told apart. 23503 covers both sides of a foreign key: "insert
// or update" gives 2291 and "update or delete" 2292. For P0001 the number counts only at the start
// of the text: "ORA-20100: lote fechado" gives 20100, "falhou: ORA-20100" gives 0. Rewording these
// messages changes what is tested.
INSTANTIATE_TEST_SUITE_P(
    Map, PostgresStates,
    ::testing::Values(
        StateCase{"deadlock", "40P01", "deadlock detected", 60, ErrorCategory::Other},
        StateCase{"cancelled", "57014", "canceling statement due to user request", 1013, ErrorCategory::Other},
        StateCase{"server shut down", "57P01", "terminating connection due to administrator command", 3113,
                  ErrorCategory::Connection},
        StateCase{"connection failure", "08006", "connection failure", 3113, ErrorCategory::Connection},
        StateCase{"a child without its parent", "23503",
                  "insert or update on table \"h\" violates foreign key constraint \"h_p_fkey\"", 2291,
                  ErrorCategory::Constraint},
        StateCase{"a parent with children", "23503",
                  "update or delete on table \"p\" violates foreign key constraint \"h_p_fkey\" on table \"h\"", 2292,
                  ErrorCategory::Constraint},
        StateCase{"a row policy refusing the new row", "42501",
                  "new row violates row-level security policy for table \"solicitacao_compra\"", 1031,
                  ErrorCategory::Other},
        StateCase{"a table without the grant", "42501", "permission denied for table papel", 1031, ErrorCategory::Other},
        StateCase{"a raised Oracle number wins over the state", "P0001", "ORA-20100: lote fechado", 20100, ErrorCategory::Other},
        StateCase{"ORA- inside the text is not a raised number", "P0001", "falhou: ORA-20100", 0, ErrorCategory::Other},
        StateCase{"a state with no Oracle meaning", "42P07", "relation \"t\" already exists", 0, ErrorCategory::Other},
        StateCase{"an unknown column", "42703", "column \"nada\" does not exist", 0, ErrorCategory::NotFound},
        StateCase{"a syntax error", "42601", "syntax error at or near \"FROM\"", 0, ErrorCategory::Syntax}),
    caseName<StateCase>);

struct ServerError {
    const char* name;
    const char* statement;
    int oracle;
    ErrorCategory category;
    // A fragment is enough, since the whole message also holds names and values that vary by case.
    const char* text;  // part of the server's own message
    friend void PrintTo(const ServerError& c, std::ostream* os) { *os << c.name; }
};

class PostgresServerErrors : public PostgresTest, public ::testing::WithParamInterface<ServerError> {
protected:
    void SetUp() override
    {
        PostgresTest::SetUp();
        // A skip in the base SetUp only returns from that function; without this check the
        // statements below would run with no database prepared.
        if (IsSkipped())
            return;
        // Each rule on p is there to be broken by one case: the key, the NOT NULL, the five
        // characters of nome, the check, and valor's limit of 999.99.
        exec(QStringLiteral("CREATE TABLE p (id NUMBER(10) PRIMARY KEY, nome VARCHAR2(5) NOT NULL, "
                            "valor NUMBER(5,2) CHECK (valor >= 0))"));
        exec(QStringLiteral("CREATE TABLE h (id NUMBER(10), p_id NUMBER(10) REFERENCES p (id))"));
        exec(QStringLiteral("INSERT INTO p (id, nome, valor) VALUES (1, 'um', 1)"));
        // This child row is what makes deleting parent 1 fail. Its parent has to be inserted
        // first, or the foreign key would refuse it here.
        exec(QStringLiteral("INSERT INTO h (id, p_id) VALUES (1, 1)"));
        // RAISE EXCEPTION with no state of its own reports P0001, so the number 20100 can come
        // only from the text.
        admin(QStringLiteral("CREATE FUNCTION fecha_lote() RETURNS numeric LANGUAGE plpgsql AS "
                             "$$ BEGIN RAISE EXCEPTION 'ORA-20100: lote fechado'; END $$"));
    }
};

TEST_P(PostgresServerErrors, theServersFailureCarriesOraclesNumberAndItsOwnText)
{
    const ServerError& c = GetParam();
    const DbError e = failure(QString::fromUtf8(c.statement));
    EXPECT_EQ(e.nativeCode(), c.oracle) << e.message().toStdString();
    EXPECT_EQ(e.category(), c.category);
    EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.text))) << e.message().toStdString();
}

// Every insert breaks a single rule, so the error cannot come from another one: the duplicate key
// still gives nome a value, and the 12345 that overflows NUMBER(5,2) passes the check on valor.
// "longo demais" has 12 characters for a column of 5, and p_id 99 has no parent.
INSTANTIATE_TEST_SUITE_P(
    Table, PostgresServerErrors,
    ::testing::Values(
        ServerError{"division by zero", "SELECT 1 / 0 FROM dual", 1476, ErrorCategory::Other, "division by zero"},
        ServerError{"text too long", "INSERT INTO p (id, nome) VALUES (2, 'longo demais')", 12899, ErrorCategory::Other,
                    "too long"},
        ServerError{"number too large", "INSERT INTO p (id, nome, valor) VALUES (2, 'x', 12345)", 1438,
                    ErrorCategory::Other, "numeric field overflow"},
        ServerError{"duplicate key", "INSERT INTO p (id, nome) VALUES (1, 'x')", 1, ErrorCategory::Constraint, "duplicate key"},
        ServerError{"null where it may not be", "INSERT INTO p (id) VALUES (3)", 1400, ErrorCategory::Constraint, "null value"},
        ServerError{"check", "INSERT INTO p (id, nome, valor) VALUES (4, 'x', -1)", 2290, ErrorCategory::Constraint, "check"},
        ServerError{"no parent", "INSERT INTO h (id, p_id) VALUES (2, 99)", 2291, ErrorCategory::Constraint, "foreign key"},
        ServerError{"parent in use", "DELETE FROM p WHERE id = 1", 2292, ErrorCategory::Constraint, "foreign key"},
        ServerError{"no such table", "SELECT * FROM nada", 942, ErrorCategory::NotFound, "nada"},
        ServerError{"not a number", "SELECT TO_NUMBER('x1') FROM dual", 1722, ErrorCategory::Other, "x1"},
        ServerError{"a day the month does not have", "SELECT TO_DATE('31/02/2024', 'DD/MM/YYYY') FROM dual", 1839,
                    ErrorCategory::Other, "out of range"},
        ServerError{"an Oracle error raised by a routine", "SELECT fecha_lote() FROM dual", 20100, ErrorCategory::Other,
                    "ORA-20100: lote fechado"}),
    caseName<ServerError>);

// The statement's own error reaches the caller; the connection stays usable.
TEST_F(PostgresTest, aStatementCancelledFromAnotherThreadFailsWithOracles1013)
{
    // Ten minutes is far beyond any run of the test, so the statement ends through the cancel and
    // not by itself.
    admin(QStringLiteral("CREATE FUNCTION espera() RETURNS numeric LANGUAGE sql AS 'SELECT 1 FROM pg_sleep(600)'"));
    // Read before the thread starts, because from then on the connection is busy with the
    // statement on the main thread.
    const int pid = m_connection->serverProcessId();
    std::atomic<bool> running{true};
    std::thread canceller([&] {
        // Waits until the server runs the statement (no clock: it asks the server).
        while (running) {
            // The question goes over another connection, as this one is waiting. A cancel that
            // arrives while nothing runs has no effect in PostgreSQL, so the thread waits for the
            // state "active" with the function's name in the query. The pid keeps this polling
            // query, which also contains "espera", from matching itself.
            const QString state = PgTestServer::instance().value(
                QStringLiteral("postgres"),
                QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = $1 AND state = 'active' "
                               "AND query LIKE '%espera%'"),
                {QString::number(pid)});
            if (state == QLatin1String("1")) {
                NativeConnection& connection = *m_connection;  // the engine's way in: Database::native()
                connection.cancel();
                return;
            }
            std::this_thread::yield();
        }
    });
    DbError e = failure(QStringLiteral("SELECT espera() FROM dual"));
    // If the statement failed for some other reason, the thread would poll for ever; this lets it
    // stop. The join must follow before any check can leave the test, since destroying a joinable
    // std::thread ends the program.
    running = false;
    canceller.join();
    EXPECT_EQ(e.nativeCode(), 1013) << e.message().toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT 7 FROM dual")).toInt(), 7);
}

TEST_F(PostgresTest, aDroppedConnectionIsReportedAndTheNextActionConnectsAgain)
{
    exec(QStringLiteral("CREATE TABLE t (id NUMBER(10))"));
    m_connection->begin();
    exec(QStringLiteral("INSERT INTO t VALUES (1)"));
    const int pid = m_connection->serverProcessId();
    admin(QStringLiteral("SELECT pg_terminate_backend($1::int)"), {QString::number(pid)});
    // The loss is noticed by the next statement, which fails instead of being quietly run again on
    // a new session: the transaction it belonged to is gone.
    const DbError lost = failure(QStringLiteral("INSERT INTO t VALUES (2)"));
    EXPECT_EQ(lost.nativeCode(), 3113) << lost.message().toStdString();
    EXPECT_EQ(lost.category(), ErrorCategory::Connection);
    EXPECT_FALSE(m_connection->inTransaction()) << "the server undid the transaction with the connection";
    m_connection->rollback();  // what a caller does on the way out: nothing left to undo

    // This query connects again. A count of 0 shows both that the server undid row 1 and that row
    // 2 was not sent a second time.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 0);
    EXPECT_NE(m_connection->serverProcessId(), pid);
    EXPECT_EQ(value(QStringLiteral("SELECT setting FROM pg_settings WHERE name = 'search_path'")).toString(),
              QStringLiteral("public, oracle"))
        << "the new session is set up as the first";
}

TEST_F(PostgresTest, aPreparedStatementOutlivesAReconnection)
{
    exec(QStringLiteral("CREATE TABLE t (id NUMBER(10))"));
    exec(QStringLiteral("INSERT INTO t VALUES (3)"));
    auto select = m_connection->prepare(QStringLiteral("SELECT id FROM t"));
    ASSERT_TRUE(select->step());
    EXPECT_FALSE(select->step());
    admin(QStringLiteral("SELECT pg_terminate_backend($1::int)"), {QString::number(m_connection->serverProcessId())});
    // Another statement takes the error of the lost connection, so the step after it is the first
    // action on the new session.
    EXPECT_EQ(failure(QStringLiteral("SELECT 1 FROM dual")).nativeCode(), 3113);
    // The server forgets prepared statements with their session, so the driver has to prepare this
    // one anew. It had been read to its end, and stepping again runs it from the start.
    ASSERT_TRUE(select->step());
    EXPECT_EQ(select->value(0, FieldType::Integer).toInt(), 3);
}

// What the program sets up on a session (the suite's company, its user) is gone
// with a dropped connection: the hooks set the new session up again.
TEST_F(PostgresTest, connectionHooksSetUpEverySessionAgainAfterALoss)
{
    // The false makes the setting last for the session rather than the transaction, so it lives
    // exactly as long as what the hook has to restore.
    admin(QStringLiteral("CREATE FUNCTION marca_empresa() RETURNS numeric LANGUAGE sql AS "
                         "$$ SELECT set_config('talvo.empresa', '7', false)::numeric $$"));
    // The true gives NULL for a setting that was never made, so a missing hook would show as 0 in
    // the last check and not as an error.
    admin(QStringLiteral("CREATE FUNCTION empresa() RETURNS numeric LANGUAGE sql AS "
                         "$$ SELECT current_setting('talvo.empresa', true)::numeric $$"));
    int sessions = 0;
    // The hook holds a reference to the local counter and is registered on the driver class, not
    // on one connection, so it must not outlive this test.
    PostgresDriver::addConnectionHook([&sessions](PostgresConnection& connection) {
        ++sessions;
        connection.exec(QStringLiteral("SELECT marca_empresa() FROM dual"));
    });
    // Clears the hooks on every way out, an exception included. Declared after sessions, it is
    // destroyed before it, so no hook is left with a dangling reference.
    struct ClearHooks {
        ~ClearHooks() { PostgresDriver::clearConnectionHooks(); }
    } clearHooks;
    // A connection opened after the hook was added, so its first session counts as 1.
    auto connection = connect();
    EXPECT_EQ(sessions, 1);
    admin(QStringLiteral("SELECT pg_terminate_backend($1::int)"), {QString::number(connection->serverProcessId())});
    try {
        connection->exec(QStringLiteral("SELECT 1 FROM dual"));
        ADD_FAILURE() << "a dropped connection went unnoticed";
    } catch (const DbError& e) {
        EXPECT_EQ(e.nativeCode(), 3113);
    }
    EXPECT_EQ(connection->queryValue(QStringLiteral("SELECT empresa() FROM dual")).toInt(), 7);
    // One run for the first session and one for the second; the statement that met the loss did
    // not open a session itself.
    EXPECT_EQ(sessions, 2);
}
