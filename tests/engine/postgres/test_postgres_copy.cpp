// Bulk loads with COPY ... FROM STDIN on the PostgreSQL driver: every value enters
// as the same value bound to an INSERT would, whatever bytes it holds; a refused row
// undoes the whole copy and nothing else.
#include "postgres_fixture.h"

#include "db/Julian.h"
#include "db/NativeStatement.h"
#include "db/postgresql/PostgresCopyText.h"
#include "test_case_name.h"

#include <QDateTime>
#include <algorithm>

using namespace db;

namespace {

QByteArray allBytes()
{
    QByteArray bytes(256, '\0');
    for (int i = 0; i < 256; ++i)
        bytes[i] = char(i);
    return bytes;
}

// The explicit size keeps what follows a NUL byte; built from the bare pointer, the array would
// end there.
QByteArray bytesOf(const char* text, int size) { return QByteArray(text, size); }

// One value with its declared type and the exact bytes expected in the copy stream. PrintTo makes
// GoogleTest show the case's name in a failure instead of the object's raw memory.
struct Encoding {
    const char* name;
    QVariant value;
    FieldType type;
    QByteArray written;
    friend void PrintTo(const Encoding& c, std::ostream* os) { *os << c.name; }
};

class PostgresCopyEncoding : public ::testing::TestWithParam<Encoding> {};

TEST_P(PostgresCopyEncoding, aValueIsWrittenAsDataThatNoByteOfItCanEnd)
{
    const Encoding& c = GetParam();
    QByteArray out;
    PostgresCopyText::appendValue(out, c.value, {QStringLiteral("v"), c.type});
    EXPECT_EQ(out, c.written);
}

// The expected bytes are C++ literals, so "a\\tb" is a backslash and the letter t, not a tab. A
// null is one backslash and N; the text of those two characters gets its backslash doubled, which
// keeps the two apart. For bytes, 00 5c ff 09 become the hex form \x005cff09, whose leading
// backslash is doubled as well, since COPY removes one level of escaping before the server reads
// the hex. 9007199254740993 is 2^53 + 1, which a double cannot hold, and 0.1 + 0.2 is slightly
// more than 0.3 as a double.
INSTANTIATE_TEST_SUITE_P(
    Values, PostgresCopyEncoding,
    ::testing::Values(
        Encoding{"plain text", QStringLiteral("abc"), FieldType::Text, "abc"},
        Encoding{"a tab would end the field", QStringLiteral("a\tb"), FieldType::Text, "a\\tb"},
        Encoding{"a line feed would end the row", QStringLiteral("a\nb"), FieldType::Memo, "a\\nb"},
        Encoding{"a carriage return", QStringLiteral("a\r\nb"), FieldType::Text, "a\\r\\nb"},
        Encoding{"a backslash would start an escape", QStringLiteral("a\\b"), FieldType::Text, "a\\\\b"},
        Encoding{"the text \\N is not null", QStringLiteral("\\N"), FieldType::Text, "\\\\N"},
        Encoding{"the text \\. does not end the copy", QStringLiteral("\\."), FieldType::Text, "\\\\."},
        Encoding{"quotes are data", QStringLiteral("'\";--"), FieldType::Text, "'\";--"},
        Encoding{"empty text is null as in Oracle", QStringLiteral(""), FieldType::Text, "\\N"},
        Encoding{"null", QVariant(), FieldType::Integer, "\\N"},
        Encoding{"a whole number past a double's digits", QVariant(qint64(9007199254740993)), FieldType::Integer,
                 "9007199254740993"},
        Encoding{"a number enters as the decimal it stands for", QVariant(0.1 + 0.2), FieldType::Float, "0.3"},
        Encoding{"a date to the millisecond", QVariant(wallClock(QDate(2024, 2, 29), QTime(23, 59, 58, 250))),
                 FieldType::DateTime, "2024-02-29 23:59:58.250"},
        Encoding{"bytes in the server's hex form", QVariant(bytesOf("\0\\\xff\t", 4)), FieldType::Blob,
                 "\\\\x005cff09"},
        Encoding{"empty bytes are null", QVariant(QByteArray()), FieldType::Blob, "\\N"},
        Encoding{"a value of no declared type as its own", QVariant(qint64(42)), FieldType::Unknown, "42"}),
    caseName<Encoding>);

TEST(PostgresCopyText, aRowSeparatesItsFieldsWithTabsAndEndsWithALineFeed)
{
    // Three fields give two raw tabs and one raw line feed. The tab inside the second value is
    // written as an escape, so a raw tab in the output is always a separator.
    QByteArray out;
    PostgresCopyText::appendRow(out, {qint64(1), QStringLiteral("x\ty"), QVariant()},
                                {{QStringLiteral("a"), FieldType::Integer},
                                 {QStringLiteral("b"), FieldType::Text},
                                 {QStringLiteral("c"), FieldType::DateTime}});
    EXPECT_EQ(out, QByteArray("1\tx\\ty\t\\N\n"));
}

TEST(PostgresCopyText, aValueItsColumnCannotTakeIsRefusedNamingTheColumn)
{
    QByteArray out;
    try {
        PostgresCopyText::appendValue(out, QStringLiteral("doze"), {QStringLiteral("quantidade"), FieldType::Integer});
        FAIL() << "text that is no number was taken for a number";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("quantidade"))) << e.message().toStdString();
    }
}

// Names are lower-cased before quoting, to match PostgreSQL's folding of unquoted names. The dot
// separates schema and table, which are quoted one by one, and a quote inside a name is doubled.
TEST(PostgresCopyText, namesAreQuotedCaseAside)
{
    EXPECT_EQ(PostgresConnection::copyStatement(QStringLiteral("Talvo_Mat.Material"),
                                                {{QStringLiteral("NOME"), FieldType::Text},
                                                 {QStringLiteral("a\"b"), FieldType::Text}}),
              QByteArray("COPY \"talvo_mat\".\"material\" (\"nome\", \"a\"\"b\") FROM STDIN"));
}

// Copies `rows` with copyIn; each row as a list of values.
qint64 copyRows(PostgresConnection& connection, const QString& table, const std::vector<PostgresCopyText::Column>& columns,
                const QList<QVariantList>& rows)
{
    // copyIn pulls the rows: the callback fills one and returns true, or returns false at the end.
    // It holds next and rows by reference, so it is valid only during this call.
    qsizetype next = 0;
    return connection.copyIn(table, columns, [&](QVariantList& row) {
        if (next == rows.size())
            return false;
        row = rows.at(next++);
        return true;
    });
}

// The order must match the columns in kTable and the values in hostileRows(): the INSERT lists its
// values by position, and readRow() reads SELECT * by index. The names double as the INSERT's
// parameter names.
const std::vector<PostgresCopyText::Column> kColumns{
    {QStringLiteral("id"), FieldType::Integer}, {QStringLiteral("texto"), FieldType::Text},
    {QStringLiteral("memo"), FieldType::Memo},  {QStringLiteral("valor"), FieldType::Float},
    {QStringLiteral("data"), FieldType::DateTime}, {QStringLiteral("bytes"), FieldType::Blob}};

// NUMBER(15,4) leaves eleven digits before the point and four after it, so 12345678901.1234 just
// fits and -0.0001 is the smallest step below zero. A number with more decimals would be rounded
// and no longer compare equal.
const char* const kTable = "(id NUMBER(10) PRIMARY KEY, texto VARCHAR2(2000), memo CLOB, valor NUMBER(15,4), "
                           "data DATE, bytes BLOB)";

QList<QVariantList> hostileRows()
{
    const QStringList texts{
        QStringLiteral("tab\there"), QStringLiteral("line\nfeed"), QStringLiteral("carriage\r\nreturn"),
        QStringLiteral("back\\slash"), QStringLiteral("trailing backslash\\"), QStringLiteral("\\N"),
        QStringLiteral("\\."), QStringLiteral("\\x41"), QStringLiteral("quote ' and \" double"),
        QStringLiteral("'); DROP TABLE por_copia; --"), QStringLiteral(" "), QStringLiteral("Ação 日本 😀 \u200f"),
        QStringLiteral("\\\t\\n\\\\"), QStringLiteral("control \x01\x1f\x7f"), QString(), QStringLiteral("")};
    QByteArray reversed = allBytes();
    std::reverse(reversed.begin(), reversed.end());
    // The 600 KiB of backslashes make a single field of more than 1.2 million hex digits, far
    // longer than its neighbours.
    const QList<QVariant> bytes{allBytes(), reversed, QByteArray("\\"), QByteArray("\t\n\r"), QByteArray(1, '\0'),
                                QByteArray(600 * 1024, '\\'), QByteArray(), QVariant()};
    const QList<QVariant> numbers{0.1, -0.0001, 12345678901.1234, 0.0, 1e10, QVariant()};
    // Midnight of 4 November 2018 was skipped in São Paulo, where summer time began at that
    // moment, so a conversion through local time there could shift it. The times are whole
    // seconds, as an Oracle DATE holds no fraction.
    const QList<QVariant> dates{wallClock(QDate(2024, 2, 29), QTime(23, 59, 58)), wallClock(QDate(1900, 1, 1)),
                                wallClock(QDate(2018, 11, 4)), QVariant()};
    QList<QVariantList> rows;
    // There is one row per text, with ids from 1. The memo column takes the texts from the other
    // end, and the shorter lists start over: row 7 (i = 6) has the first number again, the third
    // date and the empty byte array.
    for (qsizetype i = 0; i < texts.size(); ++i)
        rows << QVariantList{qint64(i + 1), texts.at(i), texts.at(texts.size() - 1 - i), numbers.at(i % numbers.size()),
                             dates.at(i % dates.size()), bytes.at(i % bytes.size())};
    return rows;
}

// Fills the comparison table through one prepared statement, executed once per row. Binding the
// declared type with each value gives the INSERT the same type information that the copy gets from
// its column list.
void insertBound(PostgresConnection& connection, const QList<QVariantList>& rows)
{
    auto insert = connection.prepare(
        QStringLiteral("INSERT INTO por_parametro VALUES (:id, :texto, :memo, :valor, :data, :bytes)"));
    auto* statement = static_cast<PostgresStatement*>(insert.get());
    for (const QVariantList& row : rows) {
        for (size_t c = 0; c < kColumns.size(); ++c)
            statement->bindValue(kColumns[c].name, row.at(qsizetype(c)), kColumns[c].type);
        insert->execute();
    }
}

// Returns the row's values in kColumns order, or an empty list when no row has that id; callers
// check the size before they index.
QVariantList readRow(PostgresConnection& connection, const char* table, qint64 id)
{
    auto select = connection.prepare(QStringLiteral("SELECT * FROM %1 WHERE id = :id").arg(QLatin1String(table)));
    static_cast<PostgresStatement*>(select.get())->bindValue(QStringLiteral("id"), id, FieldType::Integer);
    QVariantList row;
    if (!select->step())
        return row;
    for (size_t c = 0; c < kColumns.size(); ++c)
        row << select->value(int(c), kColumns[c].type);
    return row;
}

// What a value reads back as: Oracle has no empty text nor empty bytes.
QVariant stored(const QVariant& value)
{
    // A null QString counts as empty too, so QString() and "" both become a null variant. A single
    // space, a zero number and a lone NUL byte are not empty and stay as they are.
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        return {};
    if (value.typeId() == QMetaType::QByteArray && value.toByteArray().isEmpty())
        return {};
    return value;
}

} // namespace

TEST_F(PostgresTest, hostileValuesCopiedReadBackEqualToTheSameValuesBound)
{
    exec(QStringLiteral("CREATE TABLE por_parametro %1").arg(QLatin1String(kTable)));
    exec(QStringLiteral("CREATE TABLE por_copia %1").arg(QLatin1String(kTable)));
    const QList<QVariantList> rows = hostileRows();
    insertBound(*m_connection, rows);
    EXPECT_EQ(copyRows(*m_connection, QStringLiteral("por_copia"), kColumns, rows), rows.size());

    for (const QVariantList& row : rows) {
        const qint64 id = row.at(0).toLongLong();
        const QVariantList copied = readRow(*m_connection, "por_copia", id);
        const QVariantList bound = readRow(*m_connection, "por_parametro", id);
        // A missing row comes back as an empty list; stopping here keeps at(c) below from reading
        // past its end.
        ASSERT_EQ(copied.size(), row.size()) << "row " << id;
        for (qsizetype c = 0; c < row.size(); ++c) {
            // The copied value is held against the source as well as against the bound one. If
            // both ways altered a value alike, comparing only the two tables would not show it.
            EXPECT_EQ(copied.at(c), stored(row.at(c))) << "row " << id << " column " << kColumns[size_t(c)].name.toStdString();
            EXPECT_EQ(copied.at(c), bound.at(c)) << "row " << id << " column " << kColumns[size_t(c)].name.toStdString();
        }
    }
}

// A row the table refuses, or one the client cannot write, ends the copy: none of
// its rows is kept, the transaction keeps what came before and may still commit.
struct Refusal {
    const char* name;
    QVariantList row;
    int oracleCode;  // 0: refused by the client, before the server saw it
    friend void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }
};

// PostgresTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base. Each case gets a database
// of its own, which is why all of them can create a table t.
class PostgresCopyRefusals : public PostgresTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(PostgresCopyRefusals, aRefusedRowUndoesTheWholeCopyAndNothingElse)
{
    exec(QStringLiteral("CREATE TABLE t (id NUMBER(10) PRIMARY KEY, nome VARCHAR2(5) NOT NULL)"));
    const std::vector<PostgresCopyText::Column> columns{{QStringLiteral("id"), FieldType::Integer},
                                                        {QStringLiteral("nome"), FieldType::Text}};
    QList<QVariantList> rows;
    for (int i = 1; i <= 5000; ++i)
        rows << QVariantList{i, QStringLiteral("n%1").arg(i % 100)};
    // The row to refuse has 2500 good rows before it and 2500 after it, so the copy is well under
    // way when it arrives. Key 7000 lies outside 1 to 5000 and cannot clash, while key 17 repeats
    // an earlier row. The names of the good rows have at most three characters and fit the column.
    rows.insert(2500, GetParam().row);

    m_connection->begin();
    exec(QStringLiteral("INSERT INTO t VALUES (0, 'antes')"));
    try {
        copyRows(*m_connection, QStringLiteral("t"), columns, rows);
        ADD_FAILURE() << "the copy took a row it should refuse";
    } catch (const DbError& e) {
        if (GetParam().oracleCode != 0)
            EXPECT_EQ(e.nativeCode(), GetParam().oracleCode) << e.message().toStdString();
    }
    // After an error PostgreSQL rejects further statements in a transaction until it is rolled
    // back, fully or to a savepoint. That this query runs and still counts the row 'antes' shows
    // that only the copy was undone. The next insert and the commit then bring the count to 2.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 1);
    exec(QStringLiteral("INSERT INTO t VALUES (9999, 'apos')"));
    m_connection->commit();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 2);
}

// Refusals by the server are expected under Oracle's error numbers: 12899 for a value too long,
// 1400 for a null, 1 for a duplicate key. The last two cases carry 0, so only the DbError itself
// is checked for them.
INSTANTIATE_TEST_SUITE_P(
    Rows, PostgresCopyRefusals,
    ::testing::Values(Refusal{"a text longer than its column", {7000, QStringLiteral("longo demais")}, 12899},
                      Refusal{"a null in a column that takes none", {7000, QVariant()}, 1400},
                      Refusal{"an empty text is that null", {7000, QStringLiteral("")}, 1400},
                      Refusal{"a key given twice", {17, QStringLiteral("dup")}, 1},
                      Refusal{"a NUL character, which no server text holds", {7000, QStringLiteral("a\u0000b")}, 0},
                      Refusal{"a text that is no number, refused by the client", {QStringLiteral("sete"), QStringLiteral("x")}, 0}),
    caseName<Refusal>);

TEST_F(PostgresTest, aCopyOutsideATransactionIsWholeOrNothingAndTheConnectionGoesOn)
{
    exec(QStringLiteral("CREATE TABLE t (id NUMBER(10) PRIMARY KEY)"));
    const std::vector<PostgresCopyText::Column> columns{{QStringLiteral("id"), FieldType::Integer}};
    // The third row repeats key 1. With no begin() before the copy, the count of 0 shows that the
    // first two rows did not stay, and the same keys can be loaded again below.
    EXPECT_THROW(copyRows(*m_connection, QStringLiteral("t"), columns, {{1}, {2}, {1}}), DbError);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 0);
    EXPECT_FALSE(m_connection->inTransaction());
    EXPECT_EQ(copyRows(*m_connection, QStringLiteral("t"), columns, {{1}, {2}, {3}}), 3);
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(id) FROM t")).toInt(), 6);
}

// The copy takes the connection's line: a statement still reading keeps its rows.
TEST_F(PostgresTest, aStatementStillReadingKeepsItsRowsWhenACopyTakesTheLine)
{
    exec(QStringLiteral("CREATE TABLE origem (id NUMBER(10))"));
    exec(QStringLiteral("CREATE TABLE destino (id NUMBER(10))"));
    // admin() uses a connection of its own, so it sees the table only because the CREATE above ran
    // outside a transaction and is already committed.
    admin(QStringLiteral("INSERT INTO origem SELECT generate_series(1, 20)"));
    auto reading = m_connection->prepare(QStringLiteral("SELECT id FROM origem ORDER BY id"));
    // The first step is taken before the copy, so more tells whether the statement stands on a row
    // not yet copied. The callback reads that row and then advances, and returns false on the call
    // after the twentieth row.
    bool more = reading->step();
    ASSERT_TRUE(more);
    const std::vector<PostgresCopyText::Column> columns{{QStringLiteral("id"), FieldType::Integer}};
    const qint64 copied = m_connection->copyIn(QStringLiteral("destino"), columns, [&](QVariantList& row) {
        if (!more)
            return false;
        // Appending relies on copyIn handing over an empty row each time; copyRows() assigns the
        // whole row instead. The step() that follows runs in the middle of the COPY, when the
        // connection cannot serve another query, so the remaining rows must already be on the
        // client's side.
        row << reading->value(0, FieldType::Integer);
        more = reading->step();
        return true;
    });
    EXPECT_EQ(copied, 20);
    // 1 to 20 add up to 210, so with the count of 20 a row lost, repeated or changed on the way
    // would show.
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(id) FROM destino")).toInt(), 210);
}
