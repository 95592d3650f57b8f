// Named parameters: one value per name, typed binding, bad names, hostile values,
// and the parameter list following edits of the SQL lines.
#include "test_case_name.h"
#include "test_database_fixture.h"

#include "db/Julian.h"

using namespace db;

using ParamsTest = EngineTest;

// Runs parameterised statements against a real database: a value is set through paramByName, the
// statement is opened or executed, and the result is read back from its fields. Each test that
// needs rows creates its own table first. One test repeats for each row of a case table, where a
// row holds a setter and the value expected back. The remaining ones look at how the parameter
// list is derived from the SQL text, also after its lines change under an open query.
TEST_F(ParamsTest, aNameUsedSeveralTimesIsOneParameterWithOneValue)
{
    exec(QStringLiteral("create table t (a integer, b integer)"));
    exec(QStringLiteral("insert into t values (1, 5)"));
    exec(QStringLiteral("insert into t values (5, 2)"));
    exec(QStringLiteral("insert into t values (3, 4)"));
    // The name is written :V and :v, yet one parameter is expected, so case does not count. With 5
    // in both places, (1, 5) matches on b and (5, 2) on a, while (3, 4) matches neither: the count
    // is 2.
    auto q = query(QStringLiteral("select count(*) N from t where a = :V or b = :v"));
    ASSERT_EQ(q->params().count(), 1);
    q->paramByName(QStringLiteral("v")).setAsInteger(5);
    q->open();
    EXPECT_EQ(q->field(0).asInteger(), 2);
}

struct TypedCase {
    const char* name;
    std::function<void(Param&)> set;
    // A function, so that noon() and toJulian() run inside the test and not while the static table
    // is built.
    std::function<QVariant()> expected;  // as stored: the untyped column gives back the storage class
    // GoogleTest finds this by argument lookup and shows the name in a failure instead of the raw
    // bytes of the struct.
    friend void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.name; }
};

QDateTime noon()
{
    return QDateTime(QDate(2024, 3, 1), QTime(12, 0));
}

// The date row expects the number toJulian gives, because an undeclared column hands back what was
// stored. The blob states its length of 2, since its first byte is zero and would end a C string.
const TypedCase typedCases[] = {
    {"integer", [](Param& p) { p.setAsInteger(42); }, [] { return QVariant(qint64(42)); }},
    {"float", [](Param& p) { p.setAsFloat(2.5); }, [] { return QVariant(2.5); }},
    {"text", [](Param& p) { p.setAsString(QStringLiteral("Código")); }, [] { return QVariant(QStringLiteral("Código")); }},
    {"date", [](Param& p) { p.setAsDateTime(noon()); }, [] { return QVariant(toJulian(noon())); }},
    {"blob", [](Param& p) { p.setAsBlob(QByteArray("\x00\x01", 2)); }, [] { return QVariant(QByteArray("\x00\x01", 2)); }},
    {"null", [](Param& p) { p.clear(); }, [] { return QVariant(); }},
    {"empty text is null, as in Oracle", [](Param& p) { p.setAsString(QString()); }, [] { return QVariant(); }},
    {"variant integer", [](Param& p) { p.setValue(QVariant(7)); }, [] { return QVariant(qint64(7)); }},
};

class TypedParams : public ParamsTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedParams, valuesAreBoundWithTheTypeTheyWereSetAs)
{
    if (onPostgres())
        GTEST_SKIP() << "a column of no declared type is SQLite's; PostgreSQL's typed reads are PostgresTypedReads";
    // With no declared type SQLite applies no conversion to the second column, so a value bound
    // with the wrong type shows up as such when read.
    exec(QStringLiteral("create table t (id integer, v)"));
    auto insert = query(QStringLiteral("insert into t (id, v) values (:id, :v)"));
    insert->paramByName(QStringLiteral("id")).setAsInteger(1);
    GetParam().set(insert->paramByName(QStringLiteral("v")));
    insert->execSql();
    EXPECT_EQ(insert->rowsAffected(), 1);

    auto read = query(QStringLiteral("select v from t where id = 1"));
    read->open();
    ASSERT_EQ(read->field(0).dataType(), FieldType::Unknown);
    const QVariant expected = GetParam().expected();
    // Types are compared first because QVariant equality converts between numbers: a double 42.0
    // would pass as the integer 42. A null must come back as an invalid QVariant, not as an empty
    // text.
    EXPECT_EQ(read->field(0).value().typeId(), expected.typeId());
    EXPECT_EQ(read->field(0).value(), expected);
}

INSTANTIATE_TEST_SUITE_P(Types, TypedParams, ::testing::ValuesIn(typedCases), caseName<TypedCase>);

TEST_F(ParamsTest, aParameterTheStatementDoesNotHaveIsANotFoundError)
{
    auto q = query(QStringLiteral("select 1 N from dual where 1 = :one"));
    try {
        q->paramByName(QStringLiteral("two"));
        FAIL() << "a missing parameter was found";
    } catch (const DbError& e) {
        EXPECT_EQ(e.category(), ErrorCategory::NotFound);
        EXPECT_TRUE(e.message().contains(QStringLiteral("two")));
    }
}

TEST_F(ParamsTest, aHostileValueIsStoredAndFoundExactlyAsTyped)
{
    // Pasted into the SQL text, the quote would end the literal and the rest would drop the table.
    // Bound, it stays data, and the final count shows the table still there with one row.
    const QString hostile = QStringLiteral("'; drop table x; --");
    exec(QStringLiteral("create table x (name varchar2(40))"));
    auto insert = query(QStringLiteral("insert into x (name) values (:name)"));
    insert->paramByName(QStringLiteral("name")).setAsString(hostile);
    insert->execSql();

    auto find = query(QStringLiteral("select name from x where name = :name"));
    find->paramByName(QStringLiteral("name")).setAsString(hostile);
    find->open();
    ASSERT_FALSE(find->isEmpty());
    EXPECT_EQ(find->field(0).asString(), hostile);
    EXPECT_EQ(count(QStringLiteral("x")), 1);
}

TEST_F(ParamsTest, editingTheSqlLinesClosesTheQueryAndKeepsValuesOfSurvivingNames)
{
    exec(QStringLiteral("create table t (a integer, b integer)"));
    exec(QStringLiteral("insert into t values (1, 2)"));
    exec(QStringLiteral("insert into t values (1, 3)"));
    auto q = query(QStringLiteral("select a, b from t\nwhere a = :a"));
    q->paramByName(QStringLiteral("a")).setAsInteger(1);
    q->open();
    ASSERT_EQ(q->recordCount(), 2);

    // Only b needs a value after this edit: a keeps its 1, so of the rows (1, 2) and (1, 3) the
    // second alone is left.
    q->sql().add(QStringLiteral("and b = :b"));
    EXPECT_FALSE(q->isActive());
    EXPECT_EQ(q->params().names(), (QStringList{"a", "b"}));
    q->paramByName(QStringLiteral("b")).setAsInteger(3);
    q->open();
    EXPECT_EQ(q->recordCount(), 1);

    const int where = q->sql().indexOfContaining(QStringLiteral("where"));
    ASSERT_EQ(where, 1);
    // This removes the last use of :a, so the name leaves the list, while b stays with its 3.
    q->sql().setLine(where, QStringLiteral("where 1 = 1"));
    EXPECT_FALSE(q->isActive());
    EXPECT_EQ(q->params().names(), QStringList{"b"});
    EXPECT_EQ(q->paramByName(QStringLiteral("b")).value().toLongLong(), 3);
    // The text has three lines, 0 to 2. Index 9 must throw, not lengthen the list.
    EXPECT_THROW(q->sql().setLine(9, QStringLiteral("x")), DbError);
}

TEST_F(ParamsTest, namesInsideTextsAndCommentsAreNotParameters)
{
    // The query is not opened: the names are known from the text alone.
    auto q = query(QStringLiteral("select ':x' T from dual /* :y */ where 1 = :z"));
    EXPECT_EQ(q->params().names(), QStringList{"z"});
}
