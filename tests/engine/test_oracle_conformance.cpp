// Oracle conformance: statements as Oracle's documentation gives them, with the
// results Oracle documents, run the way an administrator runs them in talvo-sql
// (its console, through the engine, on a fresh database per row). When a user's
// statement behaves differently from Oracle, it joins the table of its kind.
#include "SqlConsole.h"
#include "db/Decimal.h"
#include "db/Param.h"
#include "test_case_name.h"
#include "test_database_fixture.h"

#include <QTextStream>

namespace {

// One row of the tables below. Rows fill the members by position, so reordering them would
// silently swap the texts, all of them being plain C strings. The pointers are kept as they are,
// which suits string literals because those live as long as the program.
struct Conformance {
    // The test body doesn't read this. GoogleTest wants distinct test names within one
    // instantiation, so keep names unique inside a table.
    const char* name;
    // Handed to the console whole and run once, after the setup statements. Unlike setup, it is
    // not split at semicolons.
    const char* statement;
    // The first characters decide how this is read: "ORA-" and "refused: " mean a text to find in
    // the error, anything else is compared exactly with the printed rows. A result whose first
    // cell starts with either prefix can't be expected as rows. For a statement that changes data,
    // the rows are the console's count line, as in "1 linha(s) afetada(s)."
    const char* expected;     // the rows printed (cells by tabs, rows by new lines), the error's ORA- code,
                              // or "refused: " and the construct the adapter's refusal names
    const char* setup = "";   // statements run first, separated by ";"
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Conformance. Without it a failing row would be shown as the raw bytes of the struct, which are
// pointer values, instead of its SQL.
void PrintTo(const Conformance& c, std::ostream* os)
{
    *os << c.statement;
}

// Runs each table row against the engine in its own fixture object. WithParamInterface adds
// GetParam() without a second testing::Test base, which EngineTest already brings in. The order
// for a row is SetUp, then its setup statements, then its statement.
class OracleConformance : public EngineTest, public ::testing::WithParamInterface<Conformance> {
protected:
    // Creates the three priced rows that the tables count on. The valor column adds up to 0.6, and
    // valor times quantidade gives 0.1 + 0.4 + 0.9 = 1.4. Changing these values or the column
    // sizes changes many expected results.
    void SetUp() override
    {
        // Has to come first, since run() dereferences m_db, which belongs to the base fixture.
        EngineTest::SetUp();
        // The inserts leave pedido and dia null. The sizes matter to the size tests: nome holds 10
        // characters, valor goes up to 999.99 (so 999.995, which rounds to 1000.00, is too large)
        // and pedido up to 9999. If one of these statements fails, the fatal failure inside SetUp
        // makes GoogleTest skip the test body.
        runAll("CREATE TABLE talvo.preco (codigo NUMBER(10), nome VARCHAR2(10), valor NUMBER(5,2), "
               "quantidade NUMBER(15,4), pedido NUMBER(4), dia DATE);"
               "INSERT INTO talvo.preco (codigo, nome, valor, quantidade) VALUES (1, 'caneta', 0.1, 1);"
               "INSERT INTO talvo.preco (codigo, nome, valor, quantidade) VALUES (2, 'lapis', 0.2, 2);"
               "INSERT INTO talvo.preco (codigo, nome, valor, quantidade) VALUES (3, 'borracha', 0.3, 3)");
    }

    // Runs preparation statements in order and stops at the first that reports an error. It
    // returns void because the ASSERT macros need that. The split knows nothing of SQL quoting, so
    // a semicolon inside a literal would cut the statement in two.
    void runAll(const char* statements)
    {
        // Skipping empty parts means that a semicolon after the last statement adds no empty
        // statement. The texts are read as UTF-8, which accented literals need.
        for (const QString& statement : QString::fromUtf8(statements).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const Output result = run(statement);
            // Returns from runAll alone, not from its caller. The message carries the statement
            // because one setup text can hold several.
            ASSERT_TRUE(result.error.isEmpty()) << statement.toStdString() << ": " << result.error.toStdString();
        }
    }

    // What one statement printed, split into its two streams. runAll can use the type above its
    // declaration because member function bodies are compiled once the class is complete.
    struct Output {
        // Lines joined by new lines with no trailing one, the form that expected is written in.
        // The count line of a data change is kept here too.
        QString rows;   // without the header line
        // Trimmed error text, empty when the console wrote nothing to its error stream.
        QString error;
    };

    // Runs one statement through a console of its own and captures what it prints. Errors come
    // back as text in the result, so the callers decide whether an error is a failure or the
    // expected answer.
    Output run(const QString& statement)
    {
        // The strings are declared before the streams, and the streams before the console, so each
        // outlives whatever writes to it.
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        // A new console for every statement, all on the same m_db. Whatever setup changes must
        // therefore be kept by the database side: the row that sets NLS_DATE_LANGUAGE in setup
        // expects "Tuesday" from a later console.
        SqlConsole console(*m_db, outStream, errStream);
        console.run(statement);
        // Dropping empty parts removes the final line end, but also any line that is blank. A row
        // printed as nothing would disappear here, so a null result is better shown through NVL,
        // as the tables do.
        const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Query output starts with a header line, while a data change prints just its count,
        // recognised by its ending. For "SELECT 7 / 2" the first line is dropped and "3.5"
        // remains; for an insert, "1 linha(s) afetada(s)." is kept.
        const bool hasHeader = !lines.isEmpty() && !lines.first().endsWith(QLatin1String("afetada(s)."));
        // With no output at all the list is empty, mid() yields an empty list and rows is an empty
        // string. Rows are not trimmed, so padding inside them is compared as printed.
        return {lines.mid(hasHeader ? 1 : 0).join(QLatin1Char('\n')), err.trimmed()};
    }
};

// Instantiated once for each row of every table below, under the table's prefix. A new row needs
// no code here as long as its outcome fits one of the forms of expected.
TEST_P(OracleConformance, givesOraclesResult)
{
    const Conformance& c = GetParam();
    // Applied on top of the three rows from SetUp. In "an update rounded too", 0.3 / 7 = 0.0428…
    // is stored as 0.04 and 0.1 + 0.004 as 0.10, so the sum is 0.10 + 0.2 + 0.04 = .34. A failure
    // here ends runAll but not this test, so read the first message reported.
    runAll(c.setup);
    const Output result = run(QString::fromUtf8(c.statement));
    const QString expected = QString::fromUtf8(c.expected);
    const QLatin1String refused("refused: ");
    // Both kinds of failure are checked in the same way, by searching the error text; they differ
    // in whether the prefix belongs to the text sought.
    if (expected.startsWith(QLatin1String("ORA-")) || expected.startsWith(refused)) {
        // "ORA-01476" is sought whole, since the code is part of the message. From "refused: (+)
        // outer join" the marker is cut and "(+) outer join" is sought.
        const QString named = expected.startsWith(refused) ? expected.mid(refused.size()) : expected;
        // A substring is enough, so the wording around the code or construct may change freely.
        // The rows are printed as well, because a statement that should have failed may have
        // answered something, with an empty error.
        EXPECT_TRUE(result.error.contains(named)) << "error: " << result.error.toStdString() << "\nrows: " << result.rows.toStdString();
        // Rows printed before an expected error are not compared.
        return;
    }
    // Checked apart from the rows and without stopping, so an unexpected error appears beside the
    // row mismatch. Qt treats a null and an empty QString as equal, so either form passes.
    EXPECT_EQ(result.error, QString());
    // An exact comparison that includes row order, tabs and the form of numbers, such as ".25"
    // with no leading zero.
    EXPECT_EQ(result.rows, expected);
}

// NUMBER arithmetic: exact in decimal, written as Oracle writes numbers.
INSTANTIATE_TEST_SUITE_P(
    Numbers, OracleConformance,
    ::testing::Values(
        Conformance{"whole numbers divide exactly", "SELECT 7 / 2 FROM DUAL", "3.5"},
        Conformance{"integer columns divide exactly", "SELECT codigo / 2 FROM talvo.preco WHERE codigo = 3", "1.5"},
        Conformance{"tenths add up to nothing", "SELECT 0.1 + 0.2 - 0.3 FROM DUAL", "0"},
        Conformance{"prices sum exactly", "SELECT SUM(valor) - 0.6 FROM talvo.preco", "0"},
        Conformance{"sums compare exactly", "SELECT COUNT(*) FROM talvo.preco HAVING SUM(valor) = 0.6", "3"},
        Conformance{"a price times a quantity", "SELECT 3 * 1.15 FROM DUAL", "3.45"},
        Conformance{"products of columns", "SELECT SUM(valor * quantidade) FROM talvo.preco", "1.4"},
        Conformance{"average", "SELECT AVG(quantidade) FROM talvo.preco WHERE codigo < 3", "1.5"},
        Conformance{"average of tenths", "SELECT AVG(valor) FROM talvo.preco", ".2"},
        Conformance{"running sum", "SELECT SUM(valor) OVER (ORDER BY codigo) FROM talvo.preco", ".1\n.3\n.6"},
        Conformance{"no zero before the point", "SELECT 1 / 4, -1 / 8 FROM DUAL", ".25\t-.125"},
        Conformance{"round to tenths", "SELECT ROUND(15.193, 1) FROM DUAL", "15.2"},
        Conformance{"round to tens", "SELECT ROUND(15.193, -1) FROM DUAL", "20"},
        Conformance{"round a half cent up", "SELECT ROUND(1.005, 2) FROM DUAL", "1.01"},
        Conformance{"round a negative half away from zero", "SELECT ROUND(-2.5) FROM DUAL", "-3"},
        Conformance{"trunc to tenths", "SELECT TRUNC(15.79, 1) FROM DUAL", "15.7"},
        Conformance{"trunc to tens", "SELECT TRUNC(15.79, -1) FROM DUAL", "10"},
        Conformance{"mod", "SELECT MOD(11, 4), MOD(-11, 4), MOD(11, 0) FROM DUAL", "3\t-3\t11"},
        Conformance{"mod of fractions", "SELECT MOD(5.5, 2) FROM DUAL", "1.5"},
        Conformance{"remainder rounds the quotient", "SELECT REMAINDER(15, 4), REMAINDER(11, 4) FROM DUAL", "-1\t-1"},
        Conformance{"sign", "SELECT SIGN(-15), SIGN(0), SIGN(0.5) FROM DUAL", "-1\t0\t1"},
        Conformance{"floor and ceil", "SELECT FLOOR(15.7), CEIL(15.7), FLOOR(-15.7) FROM DUAL", "15\t16\t-16"},
        Conformance{"power", "SELECT POWER(3, 2), POWER(1.1, 2), POWER(2, -2) FROM DUAL", "9\t1.21\t.25"},
        Conformance{"square root", "SELECT SQRT(26) FROM DUAL", "5.09901951359278"},
        Conformance{"logarithms", "SELECT LOG(10, 100), LN(1), EXP(0) FROM DUAL", "2\t0\t1"},
        Conformance{"text converted for arithmetic", "SELECT '10' + 1 FROM DUAL", "11"},
        Conformance{"to_number", "SELECT TO_NUMBER(' 12.5 ') * 2 FROM DUAL", "25"},
        Conformance{"number joined to text", "SELECT 'total ' || (0.1 + 0.2) FROM DUAL", "total .3"}),
    caseName<Conformance>);

// Errors Oracle raises where SQLite would answer something.
INSTANTIATE_TEST_SUITE_P(
    Errors, OracleConformance,
    ::testing::Values(
        Conformance{"division by zero", "SELECT 1 / 0 FROM DUAL", "ORA-01476"},
        Conformance{"division of a column by zero", "SELECT valor / 0 FROM talvo.preco", "ORA-01476"},
        Conformance{"text that is not a number", "SELECT TO_NUMBER('abc') FROM DUAL", "ORA-01722"},
        Conformance{"text with a comma is not a number", "SELECT TO_NUMBER('1,5') FROM DUAL", "ORA-01722"},
        Conformance{"text in arithmetic", "SELECT 'abc' + 1 FROM DUAL", "ORA-01722"},
        Conformance{"the 31st of February", "SELECT TO_DATE('31/02/2024', 'DD/MM/YYYY') FROM DUAL", "ORA-01839"},
        Conformance{"the 32nd day", "SELECT TO_DATE('32/01/2024', 'DD/MM/YYYY') FROM DUAL", "ORA-01847"},
        Conformance{"the 13th month", "SELECT TO_DATE('01/13/2024', 'DD/MM/YYYY') FROM DUAL", "ORA-01843"},
        Conformance{"the 60th minute", "SELECT TO_DATE('01/01/2024 10:60', 'DD/MM/YYYY HH24:MI') FROM DUAL", "ORA-01851"},
        Conformance{"square root of a negative", "SELECT SQRT(-1) FROM DUAL", "ORA-01428"}),
    caseName<Conformance>);

// Column sizes the database holds, as Oracle does.
INSTANTIATE_TEST_SUITE_P(
    Sizes, OracleConformance,
    ::testing::Values(
        Conformance{"text longer than its column", "INSERT INTO talvo.preco (codigo, nome) VALUES (9, 'apontador grande')",
                    "ORA-12899"},
        Conformance{"text updated longer than its column", "UPDATE talvo.preco SET nome = nome || ' azul e vermelha'",
                    "ORA-12899"},
        Conformance{"text as long as its column", "INSERT INTO talvo.preco (codigo, nome) VALUES (9, 'apontadorç')",
                    "1 linha(s) afetada(s)."},
        Conformance{"number larger than its precision", "INSERT INTO talvo.preco (codigo, valor) VALUES (9, 1000)",
                    "ORA-01438"},
        Conformance{"number that rounds beyond its precision", "INSERT INTO talvo.preco (codigo, valor) VALUES (9, 999.995)",
                    "ORA-01438"},
        Conformance{"whole number too large", "UPDATE talvo.preco SET pedido = 12345", "ORA-01438"},
        Conformance{"number rounded to its scale", "SELECT valor FROM talvo.preco WHERE codigo = 9", "999.99",
                    "INSERT INTO talvo.preco (codigo, valor) VALUES (9, 999.994)"},
        Conformance{"half rounded away from zero", "SELECT valor FROM talvo.preco WHERE codigo = 9", "-1.01",
                    "INSERT INTO talvo.preco (codigo, valor) VALUES (9, -1.005)"},
        Conformance{"an update rounded too", "SELECT SUM(valor) FROM talvo.preco", ".34",
                    "UPDATE talvo.preco SET valor = valor / 7 WHERE codigo = 3;UPDATE talvo.preco SET valor = valor + 0.004 WHERE codigo = 1"},
        Conformance{"a whole column rounds", "SELECT pedido FROM talvo.preco WHERE codigo = 1", "3",
                    "UPDATE talvo.preco SET pedido = 2.5 WHERE codigo = 1"},
        Conformance{"text in a number column", "INSERT INTO talvo.preco (codigo, valor) VALUES (9, 'abc')", "ORA-01722"}),
    caseName<Conformance>);

// Dates: ANSI literals, ROUND and TRUNC with formats, names in the session's language.
INSTANTIATE_TEST_SUITE_P(
    Dates, OracleConformance,
    ::testing::Values(
        Conformance{"ansi date literal", "SELECT DATE '2024-02-29' + 1 FROM DUAL", "01/03/2024 00:00:00"},
        Conformance{"ansi timestamp literal", "SELECT TIMESTAMP '2024-02-29 10:30:00' FROM DUAL", "29/02/2024 10:30:00"},
        Conformance{"an impossible ansi date", "SELECT DATE '2023-02-29' FROM DUAL", "ORA-01839"},
        Conformance{"round to the day from noon", "SELECT ROUND(TO_DATE('27/10/2024 12:00', 'DD/MM/YYYY HH24:MI')) FROM DUAL",
                    "28/10/2024 00:00:00"},
        Conformance{"round to the month from the 16th",
                    "SELECT ROUND(DATE '2024-02-16', 'MM'), ROUND(DATE '2024-02-15', 'MM') FROM DUAL",
                    "01/03/2024 00:00:00\t01/02/2024 00:00:00"},
        Conformance{"round to the year from July", "SELECT ROUND(DATE '1992-07-01', 'YEAR') FROM DUAL", "01/01/1993 00:00:00"},
        Conformance{"trunc to the year", "SELECT TRUNC(DATE '1992-10-27', 'YEAR') FROM DUAL", "01/01/1992 00:00:00"},
        Conformance{"extract", "SELECT EXTRACT(YEAR FROM DATE '2024-03-05'), EXTRACT(MONTH FROM DATE '2024-03-05') FROM DUAL",
                    "2024\t3"},
        Conformance{"month names in portuguese",
                    "SELECT TO_CHAR(DATE '2024-03-05', 'DD \"de\" FMMonth \"de\" YYYY') FROM DUAL", "05 de Março de 2024"},
        Conformance{"day names in portuguese", "SELECT TO_CHAR(DATE '2024-03-05', 'FMDAY, DY, MON') FROM DUAL",
                    "TERÇA-FEIRA, TER, MAR"},
        Conformance{"names padded without FM", "SELECT TO_CHAR(DATE '2024-05-05', 'MONTH') || '|' FROM DUAL", "MAIO     |"},
        Conformance{"names in the language asked for",
                    "SELECT TO_CHAR(DATE '2024-03-05', 'FMMonth', 'NLS_DATE_LANGUAGE = ENGLISH') FROM DUAL", "March"},
        Conformance{"names in the session's language", "SELECT TO_CHAR(DATE '2024-03-05', 'FMDay') FROM DUAL", "Tuesday",
                    "ALTER SESSION SET NLS_DATE_LANGUAGE = 'AMERICAN'"}),
    caseName<Conformance>);

// Text functions in their Oracle forms.
INSTANTIATE_TEST_SUITE_P(
    Text, OracleConformance,
    ::testing::Values(
        Conformance{"instr from a position", "SELECT INSTR('CORPORATE FLOOR', 'OR', 3, 2) FROM DUAL", "14"},
        Conformance{"instr backwards", "SELECT INSTR('CORPORATE FLOOR', 'OR', -3, 2) FROM DUAL", "2"},
        Conformance{"instr not found", "SELECT INSTR('CORPORATE FLOOR', 'OR', 1, 4) FROM DUAL", "0"},
        Conformance{"trim leading", "SELECT TRIM(LEADING 0 FROM '0009872340') FROM DUAL", "9872340"},
        Conformance{"trim trailing", "SELECT TRIM(TRAILING 'x' FROM 'xxaxx') FROM DUAL", "xxa"},
        Conformance{"trim both", "SELECT TRIM(BOTH 'x' FROM 'xxaxx'), TRIM('x' FROM 'xxaxx') FROM DUAL", "a\ta"},
        Conformance{"trim to nothing is null", "SELECT NVL(TRIM('   '), 'nulo') FROM DUAL", "nulo"},
        Conformance{"translate", "SELECT TRANSLATE('SQL*Plus User''s Guide', ' */''', '___') FROM DUAL",
                    "SQL_Plus_Users_Guide"},
        Conformance{"concat", "SELECT CONCAT(CONCAT('a', NULL), 'b') FROM DUAL", "ab"}),
    caseName<Conformance>);

// Query forms: WITH, ROWNUM, the CONNECT BY LEVEL row generator.
INSTANTIATE_TEST_SUITE_P(
    Queries, OracleConformance,
    ::testing::Values(
        Conformance{"with", "WITH caros AS (SELECT codigo, valor FROM talvo.preco WHERE valor > 0.1) "
                            "SELECT SUM(valor) / COUNT(*) FROM caros",
                    ".25"},
        Conformance{"with typed columns", "WITH t AS (SELECT DATE '2024-01-31' d FROM DUAL) SELECT ADD_MONTHS(d, 1) FROM t",
                    "29/02/2024 00:00:00"},
        Conformance{"recursive with", "WITH n (k) AS (SELECT 1 FROM DUAL UNION ALL SELECT k + 1 FROM n WHERE k < 4) "
                                      "SELECT SUM(k) FROM n",
                    "10"},
        Conformance{"rownum limits the rows", "SELECT codigo FROM talvo.preco WHERE ROWNUM <= 2", "1\n2"},
        Conformance{"rownum with other conditions", "SELECT codigo FROM talvo.preco WHERE codigo > 1 AND ROWNUM < 2", "2"},
        Conformance{"first row", "SELECT nome FROM (SELECT nome FROM talvo.preco ORDER BY nome) WHERE ROWNUM = 1", "borracha"},
        Conformance{"rownum numbers the rows", "SELECT ROWNUM, nome FROM talvo.preco WHERE codigo >= 2", "1\tlapis\n2\tborracha"},
        Conformance{"rownum before order by is refused", "SELECT nome FROM talvo.preco WHERE ROWNUM <= 2 ORDER BY nome",
                    "refused: ROWNUM with ORDER BY"},
        Conformance{"rownum before an aggregate is refused", "SELECT COUNT(*) FROM (SELECT codigo FROM talvo.preco) WHERE ROWNUM <= 2",
                    "refused: ROWNUM with an aggregate"},
        Conformance{"rownum before a sum is refused", "SELECT SUM(quantidade) FROM talvo.preco WHERE ROWNUM < 3",
                    "refused: ROWNUM with an aggregate"},
        Conformance{"rownum before distinct is refused", "SELECT DISTINCT pedido FROM talvo.preco WHERE ROWNUM <= 2",
                    "refused: ROWNUM with an aggregate, DISTINCT"},
        Conformance{"rownum before an analytic count is refused", "SELECT COUNT(*) OVER () FROM talvo.preco WHERE ROWNUM <= 2",
                    "refused: ROWNUM with an aggregate"},
        Conformance{"rows limited in a sub-select, then counted", "SELECT COUNT(*) FROM (SELECT codigo FROM talvo.preco WHERE ROWNUM <= 2)",
                    "2"},
        Conformance{"an aggregate of a sub-select beside rownum",
                    "SELECT codigo, (SELECT MAX(codigo) FROM talvo.preco) FROM talvo.preco WHERE ROWNUM <= 2", "1\t3\n2\t3"},
        Conformance{"connect by level generates rows", "SELECT LEVEL FROM DUAL CONNECT BY LEVEL <= 3", "1\n2\n3"},
        Conformance{"generated days", "SELECT DATE '2024-02-27' + LEVEL FROM DUAL CONNECT BY LEVEL < 3",
                    "28/02/2024 00:00:00\n29/02/2024 00:00:00"},
        Conformance{"hierarchical queries are refused", "SELECT codigo FROM talvo.preco CONNECT BY PRIOR codigo = pedido",
                    "refused: CONNECT BY (hierarchical queries)"},
        Conformance{"(+) joins are refused", "SELECT a.codigo FROM talvo.preco a, talvo.preco b WHERE a.codigo = b.pedido(+)",
                    "refused: (+) outer join"}),
    caseName<Conformance>);

// Upgrades of the suite's own tables.
INSTANTIATE_TEST_SUITE_P(
    Schema, OracleConformance,
    ::testing::Values(
        Conformance{"added columns hold their sizes", "UPDATE talvo.preco SET sigla = 'ABCD'", "ORA-12899",
                    "ALTER TABLE talvo.preco ADD (sigla VARCHAR2(3), desconto NUMBER(4,2) DEFAULT 0)"},
        Conformance{"added numbers are rounded", "SELECT desconto FROM talvo.preco WHERE codigo = 1", "1.23",
                    "ALTER TABLE talvo.preco ADD desconto NUMBER(4,2);UPDATE talvo.preco SET desconto = 1.234"},
        Conformance{"a dropped column is gone", "SELECT COUNT(*) FROM talvo.preco", "3",
                    "ALTER TABLE talvo.preco DROP COLUMN valor;INSERT INTO talvo.preco (codigo) VALUES (4);"
                    "DELETE FROM talvo.preco WHERE codigo = 4"},
        Conformance{"a renamed column", "SELECT SUM(preco_unitario) FROM talvo.preco", ".6",
                    "ALTER TABLE talvo.preco RENAME COLUMN valor TO preco_unitario"},
        Conformance{"a column's size cannot change in place", "ALTER TABLE talvo.preco MODIFY (nome VARCHAR2(20))",
                    "refused: ALTER TABLE ... MODIFY"}),
    caseName<Conformance>);

// CAST AS NUMBER with a precision: a limit, as in Oracle. The casts used to pass
// 12345.678 through NUMBER(6,2) untouched, so a query Oracle refuses ran here.
INSTANTIATE_TEST_SUITE_P(
    Casts, OracleConformance,
    ::testing::Values(
        Conformance{"a cast rounds to its scale", "SELECT CAST(1234.567 AS NUMBER(6,2)) FROM DUAL", "1234.57"},
        Conformance{"a cast too large is refused", "SELECT CAST(12345.678 AS NUMBER(6,2)) FROM DUAL", "ORA-01438"},
        Conformance{"a column too large for its cast", "SELECT CAST(valor * 100000 AS NUMBER(6,2)) FROM talvo.preco",
                    "ORA-01438"},
        Conformance{"a cast to a whole number", "SELECT CAST(2.5 AS NUMBER(3)) FROM DUAL", "3"},
        Conformance{"a cast without precision keeps the value", "SELECT CAST(12345.678 AS NUMBER) FROM DUAL", "12345.678"},
        Conformance{"a cast of null", "SELECT NVL(CAST(NULL AS NUMBER(6,2)), -1) FROM DUAL", "-1"}),
    caseName<Conformance>);

// Checks that decimals stay exact through the query and parameter interface, without the console
// and its number formatting. It builds its own small table instead of the one used by
// OracleConformance.
class DecimalFields : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // taxa has no precision or scale, so the column itself gives no reason to round what is
        // bound to it. With NUMBER(15,2) there, the bound number could become 0.3 by column
        // rounding and the binding test would prove nothing.
        exec(QStringLiteral("CREATE TABLE talvo.preco (codigo NUMBER(10), valor NUMBER(15,2), taxa NUMBER)"));
        // The values are pasted in as text, so no binary floating point touches them on the way
        // in. All three rows share codigo 1 and leave taxa null, so they can't match the later
        // search on taxa.
        for (const char* value : {"0.1", "0.2", "0.3"})
            exec(QStringLiteral("INSERT INTO talvo.preco (codigo, valor) VALUES (1, %1)").arg(QLatin1String(value)));
    }
};

// Prices read from fields used to add up to 0.6000000000000001 through asFloat().
TEST_F(DecimalFields, addUpExactlyAsDecimals)
{
    auto q = query(QStringLiteral("select valor from talvo.preco"));
    q->open();
    // The sum starts from a default Decimal, which has to be zero for the expected total to hold:
    // 0.1, then 0.3, then 0.6.
    db::Decimal total;
    // Testing eof() before each read means that an empty result would leave the total untouched
    // instead of reading a field with no row.
    for (q->first(); !q->eof(); q->next())
        total = total + q->field(0).asDecimal();
    // toString() keeps the zero before the point, unlike the console, which prints ".6" for the
    // same number.
    EXPECT_EQ(total.toString(), QStringLiteral("0.6"));
    // Strict equality is intended. The total has to convert to the very double that the literal
    // 0.6 denotes; adding the three prices as doubles gives a neighbouring value and would fail.
    EXPECT_EQ(total.toDouble(), 0.6);
}

// A number computed in binary by the caller (0.1 + 0.2) is stored as the decimal it stands for.
TEST_F(DecimalFields, aBoundNumberEntersAsItsDecimal)
{
    // The colon marks the parameter in the SQL and is left out of the name given to paramByName.
    auto insert = query(QStringLiteral("insert into talvo.preco (codigo, taxa) values (2, :taxa)"));
    // In binary this sum is 0.30000000000000004, not the double nearest to 0.3. Passing the
    // literal 0.3 instead would leave the conversion untested.
    insert->paramByName(QStringLiteral("taxa")).setAsFloat(0.1 + 0.2);
    insert->execSql();
    // The comparison happens in the engine against the literal 0.3, so the count is 1 only if the
    // stored value equals it. A row stored with the binary excess would give 0.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from talvo.preco where taxa = 0.3")).toInt(), 1);
}

class OracleErrors : public EngineTest {};

// Covers callers that catch exceptions, where the conformance tables see only the console's error
// text. Both the numeric code and the start of the message are checked, so code can branch on the
// number while users still see the familiar form.
TEST_F(OracleErrors, carryOraclesNumberAsTheNativeCode)
{
    // The codes are plain integers without their leading zero, as nativeCode() returns them. The
    // statements select from DUAL, so no table has to be created.
    for (const auto& [sql, code] : std::vector<std::pair<const char*, int>>{
             {"select 1 / 0 from dual", 1476},
             {"select to_number('x') from dual", 1722},
             {"select to_date('30/02/2024', 'DD/MM/YYYY') from dual", 1839}}) {
        // The try sits inside the loop so that one statement's outcome doesn't keep the others
        // from being checked. An exception of another type is not caught here and fails the whole
        // test.
        try {
            scalar(QString::fromLatin1(sql));
            // Reached when no exception was thrown. It records a failure without leaving the loop;
            // without it, a statement that quietly succeeded would pass.
            ADD_FAILURE() << sql << " did not fail";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.nativeCode(), code) << sql;
            // The code is padded with zeros to five digits, so 1476 becomes "ORA-01476". The
            // message has to begin with it, which is stricter than the substring search used for
            // console errors.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("ORA-%1").arg(code, 5, 10, QLatin1Char('0')))) << sql;
        }
    }
}

} // namespace
