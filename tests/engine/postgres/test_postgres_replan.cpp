// A query prepared on one connection while another changes the table it reads: the
// server refuses to run the old plan (its rows would change shape), and the driver
// prepares it again and runs it, inside a transaction as outside one.
#include "postgres_fixture.h"

#include "test_case_name.h"

#include <vector>

using namespace db;

struct TableChange {
    const char* name;
    std::vector<const char*> change;  // run on the other connection
    int columns;                      // of SELECT * after it
    bool inTransaction;
    friend void PrintTo(const TableChange& c, std::ostream* os) { *os << c.name; }
};

const std::vector<const char*> kColumnAdded{"ALTER TABLE item ADD (preco NUMBER(10,2))"};
// The same name, other columns: a text column now a number, two more.
const std::vector<const char*> kMadeAgain{
    "DROP TABLE item", "CREATE TABLE item (id NUMBER(10), nome NUMBER(10), obs VARCHAR2(5), dia DATE)",
    "INSERT INTO item (id) VALUES (1)", "INSERT INTO item (id) VALUES (2)"};

class PostgresStalePlans : public PostgresTest, public ::testing::WithParamInterface<TableChange> {
protected:
    void SetUp() override
    {
        PostgresTest::SetUp();
        if (IsSkipped())
            return;
        exec(QStringLiteral("CREATE TABLE item (id NUMBER(10), nome VARCHAR2(20))"));
        exec(QStringLiteral("INSERT INTO item (id, nome) VALUES (1, 'um')"));
        exec(QStringLiteral("INSERT INTO item (id, nome) VALUES (2, 'dois')"));
        m_other = connect();
    }

    // The ids the statement gives, read to the end.
    static QList<int> ids(NativeStatement& statement)
    {
        QList<int> found;
        while (statement.step())
            found << statement.value(0, FieldType::Integer).toInt();
        return found;
    }

    std::shared_ptr<PostgresConnection> m_other;
};

TEST_P(PostgresStalePlans, aQueryPreparedBeforeAnotherConnectionChangedItsTableRunsAgainstTheNewTable)
{
    const TableChange& c = GetParam();
    auto query = m_connection->prepare(QStringLiteral("SELECT * FROM item ORDER BY id"));
    ASSERT_EQ(ids(*query), (QList<int>{1, 2}));
    ASSERT_EQ(query->columnCount(), 2);

    for (const char* statement : c.change)
        m_other->exec(QString::fromUtf8(statement));
    if (c.inTransaction) {
        m_connection->begin();
        exec(QStringLiteral("INSERT INTO item (id) VALUES (10)"));
    }

    EXPECT_EQ(ids(*query), c.inTransaction ? (QList<int>{1, 2, 10}) : (QList<int>{1, 2}));
    EXPECT_EQ(query->columnCount(), c.columns);
    if (!c.inTransaction)
        return;
    EXPECT_TRUE(m_connection->inTransaction());
    exec(QStringLiteral("INSERT INTO item (id) VALUES (11)"));
    m_connection->commit();
    EXPECT_EQ(m_other->queryValue(QStringLiteral("SELECT COUNT(*) FROM item WHERE id >= 10")).toInt(), 2)
        << "the work done in the transaction before and after the query was kept";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PostgresStalePlans,
    ::testing::Values(TableChange{"a column added", kColumnAdded, 3, false},
                      TableChange{"a column added, in a transaction", kColumnAdded, 3, true},
                      TableChange{"the table made again", kMadeAgain, 4, false},
                      TableChange{"the table made again, in a transaction", kMadeAgain, 4, true}),
    caseName<TableChange>);

// The plan is made again once: a query whose table is gone fails as it would have.
TEST_F(PostgresTest, aQueryWhoseTableIsGoneFailsAsTheTableDoesNotExist)
{
    exec(QStringLiteral("CREATE TABLE item (id NUMBER(10))"));
    auto query = m_connection->prepare(QStringLiteral("SELECT * FROM item"));
    query->execute();
    connect()->exec(QStringLiteral("DROP TABLE item"));
    try {
        query->execute();
        ADD_FAILURE() << "a query on a dropped table ran";
    } catch (const DbError& e) {
        EXPECT_EQ(e.nativeCode(), 942) << e.message().toStdString();
    }
    EXPECT_EQ(value(QStringLiteral("SELECT 7 FROM dual")).toInt(), 7);
}
