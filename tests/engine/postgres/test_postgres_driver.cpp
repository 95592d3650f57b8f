// The PostgreSQL driver: connections, statements, bound values, typed columns,
// transactions with Oracle's statement-level undo, and rows read as they come.
#include "postgres_fixture.h"

#include "db/Julian.h"
#include "db/NativeStatement.h"
#include "test_case_name.h"

#include <QDateTime>
#include <QUuid>

using namespace db;

// The socket rows hold several slashes, and only the last one sets off the database:
// "/run/talvo/socket:6000/suite" gives host "/run/talvo/socket", port "6000" and database "suite".
// A missing port comes back empty rather than as a default number, and a text with no slash is
// taken whole as the host.
TEST(PostgresServerName, hostPortAndDatabaseAreTakenApart)
{
    struct Case {
        const char* text;
        const char* host;
        const char* port;
        const char* database;
    };
    const Case cases[] = {
        {"db.example.org:5433/suite", "db.example.org", "5433", "suite"},
        {"db.example.org/suite", "db.example.org", "", "suite"},
        {"/run/talvo/socket:6000/suite", "/run/talvo/socket", "6000", "suite"},
        {"/run/talvo/socket/suite", "/run/talvo/socket", "", "suite"},
        {"suite", "suite", "", ""},  // no database: the driver refuses it
    };
    for (const Case& c : cases) {
        const PostgresDriver::Server server = PostgresDriver::parseServerName(QString::fromUtf8(c.text));
        EXPECT_EQ(server.host, QString::fromUtf8(c.host)) << c.text;
        EXPECT_EQ(server.port, QString::fromUtf8(c.port)) << c.text;
        EXPECT_EQ(server.database, QString::fromUtf8(c.database)) << c.text;
    }
}

TEST_F(PostgresTest, aDatabaseThatDoesNotExistIsRefusedAsAConnectionError)
{
    PostgresDriver driver;
    try {
        driver.connect(PgTestServer::instance().connectionParams(QStringLiteral("no_such_database")));
        // FAIL returns from the test at once, so this line is reached only when connect did not
        // throw, and the catch below holds the real checks.
        FAIL() << "connected to a database that does not exist";
    } catch (const DbError& e) {
        EXPECT_EQ(e.category(), ErrorCategory::Connection);
        // 3114 stands for a connection that was never made; one lost after it was open is expected
        // as 3113 in the error tests.
        EXPECT_EQ(e.nativeCode(), 3114);
        EXPECT_TRUE(e.message().contains(QStringLiteral("no_such_database"))) << e.message().toStdString();
    }
}

TEST_F(PostgresTest, theSessionSpeaksOraclesDialectInTheProcesssZone)
{
    const QString setting = QStringLiteral("SELECT setting FROM pg_settings WHERE name = :name");
    // The order counts: PostgreSQL looks a bare name up in public before oracle, and creates
    // unqualified tables in the first schema of the path.
    EXPECT_EQ(value(setting, {{QStringLiteral("name"), QStringLiteral("search_path")}}).toString(), QStringLiteral("public, oracle"));
    EXPECT_EQ(value(setting, {{QStringLiteral("name"), QStringLiteral("DateStyle")}}).toString(), QStringLiteral("ISO, YMD"));
    EXPECT_EQ(value(setting, {{QStringLiteral("name"), QStringLiteral("client_encoding")}}).toString(), QStringLiteral("UTF8"));
    // The local clock is read before the query, so the difference also holds the round trip.
    // daysBetween gives days, and 86400 turns them into seconds: the limit of 120 forgives a slow
    // server, while a zone wrong by a quarter of an hour would give 900 and fail.
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime server = value(QStringLiteral("SELECT SYSDATE FROM dual")).toDateTime();
    // SYSDATE is the workstation's wall clock, whatever zone the server runs in.
    EXPECT_LE(std::abs(daysBetween(wallClock(before), server)) * 86400.0, 120.0);
}

TEST_F(PostgresTest, statementBindsByNameStepsAndTypesColumns)
{
    exec(QStringLiteral("CREATE TABLE t (id NUMBER(10), nome VARCHAR2(40), valor NUMBER(15,2), data DATE, texto CLOB)"));
    // Parameter names keep the spelling of the SQL in parameterNames, yet binding ignores case:
    // :id is bound below as "ID" and :NOME as "nome". Column names, on the other hand, come back
    // in capitals, as Oracle gives them.
    auto insert = m_connection->prepare(QStringLiteral("INSERT INTO t VALUES (:id, :NOME, :valor, :data, :texto)"));
    // The typed bindValue is called on the PostgreSQL class, while prepare hands back the general
    // interface. The cast is unchecked and s owns nothing, so it may be used only while insert
    // lives.
    auto* s = static_cast<PostgresStatement*>(insert.get());
    EXPECT_EQ(insert->parameterNames(), (QStringList{"id", "NOME", "valor", "data", "texto"}));
    const QDateTime when = wallClock(QDate(2025, 3, 5), QTime(14, 30, 0));
    s->bindValue(QStringLiteral("ID"), 1, FieldType::Integer);
    s->bindValue(QStringLiteral("nome"), QStringLiteral("Código ção"), FieldType::Text);
    s->bindValue(QStringLiteral("valor"), 2.5, FieldType::Float);
    s->bindValue(QStringLiteral("data"), when, FieldType::DateTime);
    s->bindValue(QStringLiteral("texto"), QStringLiteral("longo"), FieldType::Memo);
    insert->execute();
    EXPECT_EQ(insert->rowsAffected(), 1);

    auto select = m_connection->prepare(QStringLiteral("SELECT id, nome, valor, data, texto, id + 1 AS soma FROM t"));
    // Count, names, types and sizes are asked before the first step: the columns must be known
    // once the statement is prepared, with no row read yet.
    ASSERT_EQ(select->columnCount(), 6);
    EXPECT_EQ(select->columnName(1), QStringLiteral("NOME"));
    EXPECT_EQ(select->columnName(5), QStringLiteral("SOMA"));
    // The declared scale decides between the two number types: NUMBER(10) is an Integer and
    // NUMBER(15,2) a Float, though both are one numeric type on the server.
    EXPECT_EQ(select->columnType(0), FieldType::Integer);
    EXPECT_EQ(select->columnType(1), FieldType::Text);
    EXPECT_EQ(select->columnSize(1), 40);
    EXPECT_EQ(select->columnType(2), FieldType::Float);
    EXPECT_EQ(select->columnType(3), FieldType::DateTime);
    EXPECT_EQ(select->columnType(4), FieldType::Memo);
    ASSERT_TRUE(select->step());
    EXPECT_EQ(select->value(1, FieldType::Text).toString(), QStringLiteral("Código ção"));
    EXPECT_DOUBLE_EQ(select->value(2, FieldType::Float).toDouble(), 2.5);
    EXPECT_EQ(select->value(3, FieldType::DateTime).toDateTime(), when);
    EXPECT_EQ(select->value(4, FieldType::Memo).toString(), QStringLiteral("longo"));
    // Unknown leaves the type to the statement, which has no table column to go by for this sum;
    // the row holds id 1, so it reads 2.
    EXPECT_EQ(select->value(5, FieldType::Unknown).toLongLong(), 2);
    EXPECT_FALSE(select->step());
}

// One case is a table of a single column holding a single value. Both column and literal are
// pasted into the SQL as they stand, so a text literal has to bring its own quotes. An expected
// QVariant() means an invalid variant, not a typed null.
struct TypedRead {
    const char* name;
    const char* column;   // declared type
    const char* literal;  // Oracle SQL for the stored value
    FieldType asType;
    QVariant expected;
    // GoogleTest finds this by argument-dependent lookup and prints the name; without it a failing
    // case would be shown as raw bytes.
    friend void PrintTo(const TypedRead& c, std::ostream* os) { *os << c.name; }
};

class PostgresTypedReads : public PostgresTest, public ::testing::WithParamInterface<TypedRead> {};

TEST_P(PostgresTypedReads, aStoredValueReadsBackAsTheEngineTypesIt)
{
    const TypedRead& c = GetParam();
    exec(QStringLiteral("CREATE TABLE t (v %1)").arg(QString::fromUtf8(c.column)));
    exec(QStringLiteral("INSERT INTO t VALUES (%1)").arg(QString::fromUtf8(c.literal)));
    auto select = m_connection->prepare(QStringLiteral("SELECT v FROM t"));
    ASSERT_TRUE(select->step());
    const QVariant read = select->value(0, c.asType);
    // The type is compared on its own because QVariant's equality converts between number types: a
    // double 42 would equal a qint64 42 and the wrong type would pass. It also tells an invalid
    // variant from a null QString.
    EXPECT_EQ(read.typeId(), c.expected.typeId()) << read.typeName();
    EXPECT_EQ(read, c.expected);
}

// The values sit where a shortcut would show. 123456789012345678 lies beyond 2^53, so a detour
// through double would end in 680 instead of 678. 7 / 2 must be 3.5, where PostgreSQL's integer
// division gives 3. The midnight of 4 November 2018 did not exist on Brazilian clocks, so a zoned
// date-time could shift it. 12.5 read as text is "12.50" because the server writes a number with
// the column's scale.
INSTANTIATE_TEST_SUITE_P(
    Values, PostgresTypedReads,
    ::testing::Values(
        TypedRead{"a whole number of eighteen digits stays exact", "NUMBER(18)", "123456789012345678", FieldType::Integer,
                  QVariant(qint64(123456789012345678))},
        TypedRead{"a decimal is the double nearest its digits", "NUMBER(15,2)", "1234567890123.45", FieldType::Float,
                  QVariant(1234567890123.45)},
        TypedRead{"a tenth is read from its digits", "NUMBER(5,1)", "0.1", FieldType::Float, QVariant(0.1)},
        TypedRead{"a negative decimal", "NUMBER(10,3)", "-12.125", FieldType::Float, QVariant(-12.125)},
        TypedRead{"a whole number of no declared scale", "NUMBER", "42", FieldType::Unknown, QVariant(qint64(42))},
        TypedRead{"a fraction of no declared scale", "NUMBER", "7 / 2", FieldType::Unknown, QVariant(3.5)},
        TypedRead{"a date is a zone-less reading", "DATE", "TO_DATE('29/02/2024 23:59:58', 'DD/MM/YYYY HH24:MI:SS')",
                  FieldType::DateTime, QVariant(wallClock(QDate(2024, 2, 29), QTime(23, 59, 58)))},
        TypedRead{"a midnight that summer time skipped in Brazil", "DATE", "DATE '2018-11-04'", FieldType::DateTime,
                  QVariant(wallClock(QDate(2018, 11, 4)))},
        TypedRead{"unicode text", "VARCHAR2(40)", "'Ação 日本 😀'", FieldType::Text, QVariant(QStringLiteral("Ação 日本 😀"))},
        TypedRead{"null text", "VARCHAR2(5)", "NULL", FieldType::Text, QVariant()},
        TypedRead{"null number", "NUMBER(10)", "NULL", FieldType::Integer, QVariant()},
        TypedRead{"null date", "DATE", "NULL", FieldType::DateTime, QVariant()},
        TypedRead{"a number read as text", "NUMBER(10,2)", "12.5", FieldType::Text, QVariant(QStringLiteral("12.50"))}),
    caseName<TypedRead>);

TEST_F(PostgresTest, boundValuesTravelApartFromTheTextAndComeBackExactly)
{
    exec(QStringLiteral("CREATE TABLE x (name VARCHAR2(60), photo BLOB, made DATE)"));
    // The value carries a closing quote, a second statement, a comment mark and both kinds of
    // placeholder. Pasted into the SQL it would end the literal early, and a second pass of name
    // replacement would find :name inside it.
    const QString hostile = QStringLiteral("'); DROP TABLE x; -- $1 :name");
    QByteArray bytes(70000, '\0');
    // Only the low eight bits of i * 7 are kept, so i = 37 gives 259 - 256 = 3. As 7 and 256 share
    // no factor, each run of 256 bytes holds every byte value once, zero included, and a copy that
    // stops at a zero or takes the bytes for text would differ.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    const QDateTime made = wallClock(QDate(1999, 12, 31), QTime(23, 59, 59));
    auto insert = m_connection->prepare(QStringLiteral("INSERT INTO x (name, photo, made) VALUES (:name, :photo, :made)"));
    auto* s = static_cast<PostgresStatement*>(insert.get());
    s->bindValue(QStringLiteral("name"), hostile, FieldType::Text);
    s->bindValue(QStringLiteral("photo"), bytes, FieldType::Blob);
    s->bindValue(QStringLiteral("made"), made, FieldType::DateTime);
    insert->execute();
    // The text sent holds placeholders alone; the value must not show up in it even after execute.
    EXPECT_FALSE(insert->sentText().contains(QStringLiteral("DROP TABLE")));

    // The same value now serves as a search key, so the row is found only if it was stored and is
    // compared character for character.
    auto find = m_connection->prepare(QStringLiteral("SELECT photo, made FROM x WHERE name = :name"));
    static_cast<PostgresStatement*>(find.get())->bindValue(QStringLiteral("name"), hostile, FieldType::Text);
    ASSERT_TRUE(find->step());
    EXPECT_EQ(find->value(0, FieldType::Blob).toByteArray(), bytes);
    EXPECT_EQ(find->value(1, FieldType::DateTime).toDateTime(), made);
    // The count also proves that table x is still there and that one insert made one row.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM x")).toInt(), 1);
}

TEST_F(PostgresTest, emptyTextAndEmptyBytesAreStoredAsNullAsInOracle)
{
    exec(QStringLiteral("CREATE TABLE t (a VARCHAR2(5), b BLOB)"));
    exec(QStringLiteral("INSERT INTO t VALUES (:a, :b)"), {{QStringLiteral("a"), QString()}, {QStringLiteral("b"), QByteArray()}});
    // PostgreSQL keeps an empty string apart from NULL, so the driver has to turn it into NULL on
    // the way in. Both columns are tested in one condition: if either kept an empty value the
    // count would be 0.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM t WHERE a IS NULL AND b IS NULL")).toInt(), 1);
}

TEST_F(PostgresTest, textGivenForANumberIsTakenAsTheNumberAsOracleDoes)
{
    exec(QStringLiteral("CREATE TABLE t (codigo NUMBER(10), nome VARCHAR2(10))"));
    exec(QStringLiteral("INSERT INTO t VALUES (7, 'sete')"));
    // PostgreSQL has no operator between numeric and text, so sending "7" as declared text would
    // fail. The parameter has to take its type from where it stands: a number beside codigo here,
    // text beside || in the next query.
    EXPECT_EQ(value(QStringLiteral("SELECT nome FROM t WHERE codigo = :codigo"), {{QStringLiteral("codigo"), QStringLiteral("7")}})
                  .toString(),
              QStringLiteral("sete"));
    EXPECT_EQ(value(QStringLiteral("SELECT :prefixo || nome FROM t"), {{QStringLiteral("prefixo"), QStringLiteral("n: ")}})
                  .toString(),
              QStringLiteral("n: sete"));
}

TEST_F(PostgresTest, aNumberOfManyDigitsGoesInAsTheDecimalItStandsFor)
{
    exec(QStringLiteral("CREATE TABLE t (v NUMBER(15,2))"));
    // As a double, 0.1 + 0.2 is 0.30000000000000004. The column's scale of two brings it to 0.30,
    // and the comparison with 0.3 is then made on exact decimals in the server, not on doubles.
    exec(QStringLiteral("INSERT INTO t VALUES (:v)"), {{QStringLiteral("v"), 0.1 + 0.2}});
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM t WHERE v = 0.3")).toInt(), 1);
}

// Rows are read as the server sends them; a second statement on the same connection
// before the first is read to its end takes the line, and the first keeps its rows.
TEST_F(PostgresTest, statementsReadInTurnOnOneConnectionEachKeepTheirRows)
{
    exec(QStringLiteral("CREATE TABLE t (id NUMBER(10))"));
    admin(QStringLiteral("INSERT INTO t SELECT generate_series(1, 50)"));
    auto first = m_connection->prepare(QStringLiteral("SELECT id FROM t ORDER BY id"));
    auto second = m_connection->prepare(QStringLiteral("SELECT id FROM t ORDER BY id DESC"));
    QList<qint64> up, down;
    for (int i = 0; i < 50; ++i) {
        // Each round steps both statements, so neither has been read to its end when the other
        // needs the connection.
        ASSERT_TRUE(first->step());
        ASSERT_TRUE(second->step());
        up << first->value(0, FieldType::Integer).toLongLong();
        down << second->value(0, FieldType::Integer).toLongLong();
        // After round 10 the first has given 1 to 11 and the second 50 down to 40. The first has
        // yet to reach 40, and must still deliver it, since its result was fixed when it began:
        // that is why fifty steps succeed and the last value is 50.
        if (i == 10)
            exec(QStringLiteral("DELETE FROM t WHERE id = 40"));
    }
    EXPECT_FALSE(first->step());
    EXPECT_FALSE(second->step());
    EXPECT_EQ(up.first(), 1);
    EXPECT_EQ(up.last(), 50);
    EXPECT_EQ(down.first(), 50);
    EXPECT_EQ(down.last(), 1);
    // The delete did take effect in the table, although both readers had all fifty rows.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 49);
}

// A failure the server meets part-way through the rows (the 25th here) reaches
// the reader at that row (a scan in the order of insertion), even when another statement took the line before, and
// inside a transaction it undoes that statement alone.
TEST_F(PostgresTest, aFailureAmongTheRowsComesAfterTheRowsBeforeIt)
{
    exec(QStringLiteral("CREATE TABLE t (id NUMBER(10))"));
    admin(QStringLiteral("INSERT INTO t SELECT generate_series(1, 50)"));
    // The pass outside a transaction comes first and leaves its row 99 in the table. That row lies
    // after id 25 in the scan, so it does not change where the second pass fails.
    for (const bool inTransaction : {false, true}) {
        if (inTransaction)
            m_connection->begin();
        // The divisor is 24 for id 1 and 1 for id 24, then 0 for id 25. There is no ORDER BY,
        // because a sort would make the server compute all rows before sending the first, and the
        // failure would no longer come among them.
        auto failing = m_connection->prepare(QStringLiteral("SELECT 100 / (25 - id) FROM t"));
        ASSERT_TRUE(failing->step());
        exec(QStringLiteral("INSERT INTO t VALUES (99)"));  // takes the line: the rest is kept
        // Starts at 1 for the row already stepped to above; with ids 2 to 24 read in the loop it
        // ends at 24.
        int read = 1;
        try {
            while (failing->step())
                ++read;
            // ADD_FAILURE lets the test go on where FAIL would return, so the count and the open
            // transaction are still dealt with.
            ADD_FAILURE() << "the division by zero went unnoticed";
        } catch (const DbError& e) {
            EXPECT_EQ(e.nativeCode(), 1476);
        }
        EXPECT_EQ(read, 24) << (inTransaction ? "in a transaction" : "outside one");
        if (inTransaction) {
            EXPECT_TRUE(m_connection->inTransaction());
            m_connection->commit();
        }
    }
    // One row 99 from each pass: the insert made while the query was half read outlives that
    // query's failure, in the transaction too.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM t WHERE id = 99")).toInt(), 2);
}

TEST_F(PostgresTest, aStatementRunAgainWithNewValuesStartsAfresh)
{
    exec(QStringLiteral("CREATE TABLE t (id NUMBER(10))"));
    admin(QStringLiteral("INSERT INTO t SELECT generate_series(1, 5)"));
    auto select = m_connection->prepare(QStringLiteral("SELECT id FROM t WHERE id >= :min ORDER BY id"));
    auto* s = static_cast<PostgresStatement*>(select.get());
    s->bindValue(QStringLiteral("min"), 2, FieldType::Integer);
    ASSERT_TRUE(select->step());
    EXPECT_EQ(select->value(0, FieldType::Integer).toInt(), 2);
    // Rows 3, 4 and 5 of the first run are still unread here. Binding again discards them, so the
    // next step runs the query with 4 and gives 4, then 5, then the end, with no explicit reset.
    s->bindValue(QStringLiteral("min"), 4, FieldType::Integer);
    ASSERT_TRUE(select->step());
    EXPECT_EQ(select->value(0, FieldType::Integer).toInt(), 4);
    ASSERT_TRUE(select->step());
    EXPECT_FALSE(select->step());
    // A new type for the same name prepares the statement again.
    s->bindValue(QStringLiteral("min"), 4.5, FieldType::Float);
    // The fraction must survive the change of type: id >= 4.5 starts at 5, while a value still
    // sent as the integer 4 would give 4 first.
    ASSERT_TRUE(select->step());
    EXPECT_EQ(select->value(0, FieldType::Integer).toInt(), 5);
}

TEST_F(PostgresTest, transactionsBeginCommitAndRollBack)
{
    exec(QStringLiteral("CREATE TABLE t (id NUMBER(10))"));
    EXPECT_FALSE(m_connection->inTransaction());
    m_connection->begin();
    EXPECT_TRUE(m_connection->inTransaction());
    exec(QStringLiteral("INSERT INTO t VALUES (1)"));
    m_connection->rollback();
    EXPECT_FALSE(m_connection->inTransaction());
    m_connection->begin();
    exec(QStringLiteral("INSERT INTO t VALUES (2)"));
    m_connection->commit();
    // The sum tells the outcomes apart: 2 is right, 3 would mean the rollback kept row 1, and 0,
    // from a NULL sum, that the commit was lost.
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(id) FROM t")).toInt(), 2);
}

// Oracle undoes a failed statement alone: the transaction goes on with the work
// before it, and may still commit.
TEST_F(PostgresTest, aFailedStatementInATransactionIsUndoneAloneAndTheWorkGoesOn)
{
    exec(QStringLiteral("CREATE TABLE t (id NUMBER(10) PRIMARY KEY)"));
    exec(QStringLiteral("CREATE TABLE src (id NUMBER(10), ordem NUMBER(10))"));
    // The second number is the order of insertion: 2, 3 and 4 come before 1, so the insert from
    // src has normally put three rows in t by the time it meets the duplicate. A failure on the
    // first row would leave nothing to undo.
    admin(QStringLiteral("INSERT INTO src VALUES (2, 1), (3, 2), (4, 3), (1, 4)"));
    m_connection->begin();
    exec(QStringLiteral("INSERT INTO t VALUES (1)"));
    const DbError duplicate = failure(QStringLiteral("INSERT INTO t (id) SELECT id FROM src"));
    EXPECT_EQ(duplicate.nativeCode(), 1) << duplicate.message().toStdString();
    EXPECT_EQ(failure(QStringLiteral("SELECT 1 / 0 FROM dual")).nativeCode(), 1476);
    // PostgreSQL by itself refuses further statements in a transaction after an error until it is
    // rolled back, at least to a savepoint. This insert works only if the driver has gone back to
    // the point before each failed statement.
    exec(QStringLiteral("INSERT INTO t VALUES (9)"));
    EXPECT_TRUE(m_connection->inTransaction());
    m_connection->commit();
    // Rows 1 and 9 make 10; had rows 2, 3 and 4 stayed, the sum would be 19.
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(id) FROM t")).toInt(), 10) << "the failed insert's rows 2 to 4 are gone";
}

TEST_F(PostgresTest, aFailedBlockIsUndoneWholeInsideOrOutsideATransaction)
{
    exec(QStringLiteral("CREATE TABLE t (id NUMBER(10) PRIMARY KEY)"));
    // The first insert succeeds and the second breaks the primary key, so the block always fails
    // with work already done.
    const QString block = QStringLiteral("BEGIN\n INSERT INTO t VALUES (5);\n INSERT INTO t VALUES (5);\nEND;");
    EXPECT_EQ(failure(block).nativeCode(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 0);
    m_connection->begin();
    exec(QStringLiteral("INSERT INTO t VALUES (1)"));
    EXPECT_EQ(failure(block).nativeCode(), 1);
    m_connection->commit();
    // Only the row put in before the block is left; a block undone in part would leave 5 as well
    // and make the sum 6.
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(id) FROM t")).toInt(), 1);
}

TEST_F(PostgresTest, theCatalogAnswersForSchemasRoutinesAndColumns)
{
    exec(QStringLiteral("CREATE TABLE talvo.preco (codigo NUMBER(10), nome VARCHAR2(10), valor NUMBER(5,2), dia DATE, "
                        "foto BLOB, texto CLOB)"));
    admin(QStringLiteral("CREATE FUNCTION talvo.pkg_preco__dobro(v numeric) RETURNS numeric LANGUAGE sql AS 'SELECT v * 2'"));
    // The function was made through admin and not through this connection's exec, so the
    // connection is told of the change before its catalog is asked.
    m_connection->schemaChanged();
    PostgresCatalog& catalog = m_connection->catalog();
    EXPECT_TRUE(catalog.isSchema(QStringLiteral("TALVO")));
    EXPECT_FALSE(catalog.isSchema(QStringLiteral("preco")));
    // Two underscores join the parts of a name: talvo, pkg_preco and dobro are one key here, and
    // the server's function is pkg_preco__dobro in schema talvo. The dotted call at the end of the
    // test has to arrive at that same function.
    EXPECT_TRUE(catalog.isFunction(QStringLiteral("talvo__pkg_preco__dobro")));
    EXPECT_FALSE(catalog.isFunction(QStringLiteral("nvl"))) << "orafce's own are the adapter's business";
    EXPECT_EQ(catalog.columnNames(QStringLiteral("talvo__preco")),
              (QStringList{"codigo", "nome", "valor", "dia", "foto", "texto"}));
    const std::pair<const char*, FieldType> types[] = {{"codigo", FieldType::Integer}, {"nome", FieldType::Text},
                                                       {"valor", FieldType::Float},    {"dia", FieldType::DateTime},
                                                       {"foto", FieldType::Blob},      {"texto", FieldType::Memo}};
    for (const auto& [column, type] : types)
        EXPECT_EQ(catalog.columnType(QStringLiteral("talvo__preco"), QString::fromUtf8(column)), type) << column;
    // An unknown column gives no value at all, which a caller can tell from a column whose type is
    // Unknown.
    EXPECT_EQ(catalog.columnType(QStringLiteral("talvo__preco"), QStringLiteral("nada")), std::nullopt);
    exec(QStringLiteral("INSERT INTO talvo.preco (codigo, valor) VALUES (1, 2.25)"));
    // 2.25 doubled is 4.5, so the three-part Oracle name was resolved and the column's value
    // reached the function.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT TALVO.PKG_PRECO.DOBRO(valor) FROM talvo.preco")).toDouble(), 4.5);
}

TEST_F(PostgresTest, aPasswordGoesToTheServerAsAKeywordAndNeverIntoTheMessage)
{
    const QString port = PgTestServer::instance().port();
    if (port.isEmpty())
        GTEST_SKIP() << "the server has no TCP port to try a password on";
    // A fresh random text cannot occur in a server message by chance, so finding it there would be
    // a real leak.
    const QString secret = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString role = QStringLiteral("pw_") + m_scratch.name();  // roles are the cluster's: one per test database
    admin(QStringLiteral("CREATE FUNCTION make_role(r text, p text) RETURNS void LANGUAGE plpgsql AS "
                         "$$ BEGIN EXECUTE format('CREATE ROLE %I LOGIN PASSWORD %L', r, p); END $$"));
    admin(QStringLiteral("SELECT make_role($1, $2)"), {role, secret});
    const QString server = QStringLiteral("SERVER NAME=127.0.0.1:%1/%2").arg(port, m_scratch.name());
    PostgresDriver driver;
    auto connected = driver.connect({server, QStringLiteral("USER NAME=") + role, QStringLiteral("PASSWORD=") + secret});
    EXPECT_EQ(connected->userName(), role);
    connected.reset();
    // In a PostgreSQL connection string a blank ends a value. Pasted in unquoted, this would split
    // into the right password and a host "elsewhere"; taken whole it is simply a wrong password,
    // which is what the expected server message proves.
    const QString wrong = secret + QStringLiteral(" host=elsewhere");
    try {
        driver.connect({server, QStringLiteral("USER NAME=") + role, QStringLiteral("PASSWORD=") + wrong});
        // The test goes on after this failure, so the role is still dropped below.
        ADD_FAILURE() << "a wrong password was accepted";
    } catch (const DbError& e) {
        EXPECT_EQ(e.category(), ErrorCategory::Connection);
        EXPECT_FALSE(e.message().contains(secret));
        EXPECT_TRUE(e.message().contains(QStringLiteral("password authentication failed"))) << e.message().toStdString();
    }
    admin(QStringLiteral("DROP ROLE %1").arg(role));
}

TEST_F(PostgresTest, aRolesPasswordIsMaskedInTheTextShownAndInTheError)
{
    const QString sql = QStringLiteral("SET ROLE talvo_user IDENTIFIED BY segredo_1");
    auto statement = m_connection->prepare(sql);
    // The masking must already hold after prepare, since the text can be shown before the
    // statement runs.
    EXPECT_FALSE(statement->sentText().contains(QStringLiteral("segredo_1"))) << statement->sentText().toStdString();
    try {
        statement->execute();
        FAIL() << "a role that does not exist was set";
    } catch (const DbError& e) {
        // The error carries the secret's statement by two ways, the message and sentStatement, and
        // each has to be masked.
        EXPECT_FALSE(e.message().contains(QStringLiteral("segredo_1"))) << e.message().toStdString();
        EXPECT_FALSE(e.sentStatement().contains(QStringLiteral("segredo_1")));
    }
}
