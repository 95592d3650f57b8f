// The SQLite driver: connections, statements, bound values, typed columns, errors
// and registered server functions.
#include "db/DbError.h"
#include "db/Julian.h"
#include "db/sqlite/SqliteConnection.h"
#include "db/sqlite/SqliteDriver.h"
#include "db/sqlite/SqliteParameterText.h"
#include "db/sqlite/SqliteStatement.h"
#include "db/NativeStatement.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace db;

namespace {

// Exercises the SQLite driver directly, below the query layer: a connection prepares statements,
// values are bound by name, step and value read the rows, and failures arrive as DbError with a
// category. Tests that need tables get an in-memory database of their own from here, so none sees
// what another created. The driver object is local and gone when the caller uses the connection,
// which must therefore work without it. One test opens a file in a temporary folder instead, and
// one checks the rewriting of parameter text with no connection at all.
std::shared_ptr<SqliteConnection> openMemory(const QString& user = QStringLiteral("ana"))
{
    SqliteDriver driver;
    return std::static_pointer_cast<SqliteConnection>(
        driver.connect({QStringLiteral("SERVER NAME=:memory:"), QStringLiteral("USER NAME=") + user}));
}

// For statements that must fail. If none is thrown, ADD_FAILURE marks the test as failed but lets
// it run on, as FAIL cannot be used in a function that returns a value; Other is then just
// something to return.
ErrorCategory categoryOf(SqliteConnection& c, const QString& sql)
{
    try {
        c.exec(sql);
    } catch (const DbError& e) {
        return e.category();
    }
    ADD_FAILURE() << "no error for " << sql.toStdString();
    return ErrorCategory::Other;
}

} // namespace

TEST(SqliteDriver, opensAndCreatesAFileAndRefusesAMissingFolder)
{
    // Declared before the connection, so it is destroyed after it: the file is closed by the time
    // the folder is removed.
    QTemporaryDir dir;
    SqliteDriver driver;
    const QString file = dir.filePath(QStringLiteral("suite.db"));
    auto c = driver.connect({QStringLiteral("SERVER NAME=") + file});
    ASSERT_TRUE(c);
    EXPECT_TRUE(QFile::exists(file));
    try {
        // SQLite creates a missing file but not the folders above it, so the open itself fails.
        driver.connect({QStringLiteral("SERVER NAME=") + dir.filePath(QStringLiteral("no/such/dir/x.db"))});
        FAIL() << "opened a file in a missing folder";
    } catch (const DbError& e) {
        EXPECT_EQ(e.category(), ErrorCategory::Connection);
    }
}

TEST(SqliteDriver, statementBindsByNameStepsAndTypesColumns)
{
    auto c = openMemory();
    c->exec(QStringLiteral("CREATE TABLE t (id NUMBER(10), nome VARCHAR2(40), valor NUMBER(15,2), data DATE)"));
    // The parameters are written :id and :NOME but bound below as ID and nome: lookup ignores
    // case, while parameterNames keeps the spelling of the text.
    auto insert = c->prepare(QStringLiteral("INSERT INTO t VALUES (:id, :NOME, :valor, :data)"));
    // Only a typed view for calling bindValue; insert still owns the statement and must outlive
    // it.
    auto* s = static_cast<SqliteStatement*>(insert.get());
    EXPECT_EQ(insert->parameterNames(), (QStringList{"id", "NOME", "valor", "data"}));
    const QDateTime when = wallClock(QDate(2025, 3, 5), QTime(14, 30, 0));
    s->bindValue(QStringLiteral("ID"), 1, FieldType::Integer);
    s->bindValue(QStringLiteral("nome"), QStringLiteral("Código ção"), FieldType::Text);
    s->bindValue(QStringLiteral("valor"), 2.5, FieldType::Float);
    s->bindValue(QStringLiteral("data"), when, FieldType::DateTime);
    insert->execute();
    EXPECT_EQ(insert->rowsAffected(), 1);

    auto select = c->prepare(QStringLiteral("SELECT id, nome, valor, data, id + 1 AS soma FROM t"));
    ASSERT_EQ(select->columnCount(), 5);
    // Written nome in the query, reported in capitals.
    EXPECT_EQ(select->columnName(1), QStringLiteral("NOME"));
    // The types follow the declarations: NUMBER(10) is an integer, NUMBER(15,2) with its decimals
    // a float, and VARCHAR2(40) also gives the size 40.
    EXPECT_EQ(select->columnType(0), FieldType::Integer);
    EXPECT_EQ(select->columnType(1), FieldType::Text);
    EXPECT_EQ(select->columnSize(1), 40);
    EXPECT_EQ(select->columnType(2), FieldType::Float);
    EXPECT_EQ(select->columnType(3), FieldType::DateTime);
    EXPECT_EQ(select->columnType(4), FieldType::Integer);  // the adapter types id + 1
    ASSERT_TRUE(select->step());
    EXPECT_EQ(select->value(1, FieldType::Text).toString(), QStringLiteral("Código ção"));
    EXPECT_DOUBLE_EQ(select->value(2, FieldType::Float).toDouble(), 2.5);
    EXPECT_EQ(select->value(3, FieldType::DateTime).toDateTime(), when);
    // Read without naming a type, the computed column still gives 1 + 1 = 2.
    EXPECT_EQ(select->value(4, FieldType::Unknown).toLongLong(), 2);
    EXPECT_FALSE(select->step());
}

// Parameters reach SQLite anonymous, each use bound to its name: a name used
// twice, names out of their first order (the limit goes last), and texts that
// only look like parameters.
TEST(SqliteDriver, parametersAreBoundByNameWhereverTheAdapterPutsThem)
{
    auto c = openMemory();
    c->exec(QStringLiteral("CREATE TABLE t (id NUMBER(10))"));
    for (int id = 1; id <= 5; ++id)
        c->exec(QStringLiteral("INSERT INTO t VALUES (%1)").arg(id));
    // In this text the real uses come in the order b, a, b, n; those in the literal and the
    // comment must not take a place. Rows 2 and 4 pass the IN list and the limit of 1 leaves one
    // of them.
    auto select = c->prepare(QStringLiteral("SELECT :b AS b, ':a ?1' AS lit /* :n ?2 */ FROM t "
                                            "WHERE id IN (:a, :b) AND ROWNUM <= :n"));
    auto* s = static_cast<SqliteStatement*>(select.get());
    s->bindValue(QStringLiteral("a"), 2, FieldType::Integer);
    s->bindValue(QStringLiteral("b"), 4, FieldType::Integer);
    s->bindValue(QStringLiteral("n"), 1, FieldType::Integer);
    ASSERT_TRUE(select->step());
    EXPECT_EQ(select->value(0, FieldType::Integer).toLongLong(), 4);
    EXPECT_EQ(select->value(1, FieldType::Text).toString(), QStringLiteral(":a ?1"));
    EXPECT_FALSE(select->step()) << "the limit bound to n";
}

TEST(SqliteParameterText, NumberedParametersBecomeAnonymousOutsideQuotesAndComments)
{
    // The numbers list says, for each ? from left to right, which parameter it stood for, so
    // values can be bound by position. ?1, ?12, ?1 gives 1, 12, 1: repeats stay, and 12 is read
    // whole. The other rows check where skipping ends: a line comment stops at the line break, so
    // ?4 counts, and a doubled quote does not close a literal.
    const struct {
        const char* sql;
        const char* anonymous;
        std::vector<int> numbers;
    } cases[] = {
        {"SELECT ?1, ?12 FROM t WHERE a = ?1", "SELECT ?, ? FROM t WHERE a = ?", {1, 12, 1}},
        {"SELECT '?1', \"?2\" FROM t -- ?3\nWHERE b = ?4 /* ?5 */", "SELECT '?1', \"?2\" FROM t -- ?3\nWHERE b = ? /* ?5 */", {4}},
        {"SELECT 'it''s ?1' FROM t WHERE c = ?2", "SELECT 'it''s ?1' FROM t WHERE c = ?", {2}},
        {"SELECT 1 FROM t", "SELECT 1 FROM t", {}},
    };
    for (const auto& c : cases) {
        // An output of the call, new for each case so that no numbers carry over from the one
        // before.
        std::vector<int> numbers;
        EXPECT_EQ(anonymousParameters(QString::fromLatin1(c.sql), numbers), QString::fromLatin1(c.anonymous)) << c.sql;
        EXPECT_EQ(numbers, c.numbers) << c.sql;
    }
}

TEST(SqliteDriver, emptyTextIsStoredAsNullAsInOracle)
{
    auto c = openMemory();
    c->exec(QStringLiteral("CREATE TABLE t (a VARCHAR2(5))"));
    c->exec(QStringLiteral("INSERT INTO t VALUES (:a)"), {{QStringLiteral("a"), QString()}});
    // SQLite itself tells an empty text from NULL, so a count of 1 proves that the value was
    // turned into NULL on its way in.
    EXPECT_EQ(c->queryValue(QStringLiteral("SELECT COUNT(*) FROM t WHERE a IS NULL")).toInt(), 1);
}

TEST(SqliteDriver, errorsCarrySqliteMessageAndCategory)
{
    auto c = openMemory();
    c->exec(QStringLiteral("CREATE TABLE t (id NUMBER(10) PRIMARY KEY)"));
    c->exec(QStringLiteral("INSERT INTO t VALUES (1)"));
    // The key 1 is already there, so the primary key refuses the second row.
    EXPECT_EQ(categoryOf(*c, QStringLiteral("INSERT INTO t VALUES (1)")), ErrorCategory::Constraint);
    // A missing table and a missing column share one category.
    EXPECT_EQ(categoryOf(*c, QStringLiteral("SELECT * FROM nada")), ErrorCategory::NotFound);
    EXPECT_EQ(categoryOf(*c, QStringLiteral("SELECT nada FROM t")), ErrorCategory::NotFound);
    try {
        c->exec(QStringLiteral("SELECT * FROM nada"));
    } catch (const DbError& e) {
        // The text is SQLite's own, with nothing put before or after it.
        EXPECT_EQ(e.message(), QStringLiteral("no such table: nada"));
    }
}

TEST(SqliteDriver, registeredFunctionFailureReachesTheCallerWithItsText)
{
    auto c = openMemory();
    // Registered with dots and called with double underscores in their place. The 1 is the number
    // of arguments. Registering also makes the first part of the name known to the catalog as a
    // schema.
    c->registerFunction(QStringLiteral("talvo.pkg_x.falha"), 1, [](SqliteConnection&, const QVariantList& args) -> QVariant {
        // A C++ exception must not unwind through SQLite's C code, so the driver has to carry the
        // text and category across and raise them again. Both are checked below: the fixed text
        // followed by the argument, doc 7.
        throw DbError(QStringLiteral("CTB_ONLINE falhou ") + args.value(0).toString(), ErrorCategory::Constraint);
    });
    EXPECT_TRUE(c->catalog().isSchema(QStringLiteral("TALVO")));
    try {
        c->queryValue(QStringLiteral("SELECT talvo__pkg_x__falha('doc 7')"));
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("CTB_ONLINE falhou doc 7"));
        EXPECT_EQ(e.category(), ErrorCategory::Constraint);
    }
}

TEST(SqliteDriver, transactionsBeginCommitAndRollBack)
{
    auto c = openMemory();
    c->exec(QStringLiteral("CREATE TABLE t (id NUMBER(10))"));
    EXPECT_FALSE(c->inTransaction());
    c->begin();
    EXPECT_TRUE(c->inTransaction());
    c->exec(QStringLiteral("INSERT INTO t VALUES (1)"));
    c->rollback();
    EXPECT_FALSE(c->inTransaction());
    c->begin();
    c->exec(QStringLiteral("INSERT INTO t VALUES (2)"));
    c->commit();
    // The sum shows both outcomes at once: 3 would mean that the rolled back row 1 had stayed, and
    // 0 that the committed row 2 was lost.
    EXPECT_EQ(c->queryValue(QStringLiteral("SELECT SUM(id) FROM t")).toInt(), 2);
}

// UPPER and LOWER map most texts byte by byte; whatever the path, the result is
// Unicode's, as QString gives it: every character of Latin-1 and Latin Extended,
// alone and inside words, and texts the byte mapping must hand over (ß, µ, ÿ, Greek).
TEST(SqliteDriver, upperAndLowerAgreeWithUnicodeForEveryLatinCharacter)
{
    auto c = openMemory();
    // Some of these change length or leave Latin-1: straße becomes STRASSE, and the capital of ÿ
    // lies outside Latin-1.
    QStringList texts{QStringLiteral("rolamento 6205-2RS"), QStringLiteral("Conexão Ação ÇÃÕ àéîõü ×÷"),
                      QStringLiteral("straße µm ÿ"), QStringLiteral("αβγ ΑΒΓ"), QStringLiteral("emoji 😀 fim")};
    // Runs to U+024F, the end of Latin Extended-B. Each of the 591 characters is tried alone and
    // between a and Z, so upper and lower both have a plain letter to change beside it.
    for (char16_t code = 1; code < 0x250; ++code)
        texts << QString(QChar(code)) << QStringLiteral("a%1Z").arg(QChar(code));
    for (const QString& text : texts) {
        const QVariantMap params{{QStringLiteral("t"), text}};
        EXPECT_EQ(c->queryValue(QStringLiteral("SELECT upper(:t) FROM dual"), params).toString(), text.toUpper())
            << text.toStdString();
        EXPECT_EQ(c->queryValue(QStringLiteral("SELECT lower(:t) FROM dual"), params).toString(), text.toLower())
            << text.toStdString();
    }
    // Null in gives null out, not an empty text.
    EXPECT_TRUE(c->queryValue(QStringLiteral("SELECT upper(:t) FROM dual"), {{QStringLiteral("t"), QString()}}).isNull());
    // A number is taken as its text, which has no letters to change.
    EXPECT_EQ(c->queryValue(QStringLiteral("SELECT upper(12.5) FROM dual")).toString(), QStringLiteral("12.5"));
}
