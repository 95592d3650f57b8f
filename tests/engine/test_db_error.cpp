// What a database error carries beside the server's own text: native code, the
// statement as written and as sent, parameter names; never a value or a password.
#include "test_database_fixture.h"

#include "db/SqlSecrets.h"
#include "db/UpdateSql.h"

#include <sqlite3.h>

using namespace db;

namespace {

// Every text the error holds, to look for what must never be there.
QString everyText(const DbError& error)
{
    // Joins the texts so that one search covers them all. A new text member of the error has to be
    // added here, or the tests for leaked values will not look at it.
    return QStringList{error.message(), QString::fromUtf8(error.what()), error.statement(), error.sentStatement(),
                       error.parameterNames().join(QLatin1Char(','))}
        .join(QLatin1Char('\n'));
}

} // namespace

class DbErrorTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        exec(QStringLiteral("create table item (id number(10) primary key, name varchar2(20))"));
        exec(QStringLiteral("insert into item (id, name) values (1, 'alpha')"));
    }

    // Runs the work and hands back a copy of the DbError it threw, so that a test can check its
    // parts outside the catch block. Other exception types pass through.
    DbError failureOf(const std::function<void()>& work)
    {
        try {
            work();
        } catch (const DbError& error) {
            return error;
        }
        // ADD_FAILURE marks the test as failed and carries on, whereas FAIL returns without a
        // value and so cannot be used in a function that returns an error. The empty error then
        // fails the checks that follow.
        ADD_FAILURE() << "no error";
        return DbError(QString());
    }
};

// SetUp has already stored id 1, so this insert breaks the primary key. The message must be
// SQLite's text alone, with the statement and the parameter names in their own members and the
// typed value in none of them.
TEST_F(DbErrorTest, aRefusedStatementKeepsTheServerTextApartFromItsContext)
{
    const QString written = QStringLiteral("insert into item (id, name)\nvalues (:id, :name)");
    const DbError error = failureOf([&] {
        auto q = query(written);
        q->paramByName(QStringLiteral("id")).setAsInteger(1);
        q->paramByName(QStringLiteral("name")).setAsString(QStringLiteral("VALOR-DIGITADO"));
        q->execSql();
    });
    EXPECT_EQ(error.message(), QStringLiteral("UNIQUE constraint failed: item.id"));
    EXPECT_EQ(error.category(), ErrorCategory::Constraint);
    // This is SQLite's extended result code, which tells a primary key failure from other
    // constraint failures; the plain SQLITE_CONSTRAINT would not.
    EXPECT_EQ(error.nativeCode(), SQLITE_CONSTRAINT_PRIMARYKEY);
    // Compared exactly, line break included: the error keeps the statement as the caller wrote it,
    // while the sent text is checked loosely because the adapter may lay it out differently.
    EXPECT_EQ(error.statement(), written);
    EXPECT_TRUE(error.sentStatement().contains(QLatin1String("INSERT INTO item"), Qt::CaseInsensitive))
        << error.sentStatement().toStdString();
    EXPECT_EQ(error.parameterNames(), (QStringList{"id", "name"}));
    EXPECT_FALSE(everyText(error).contains(QLatin1String("VALOR-DIGITADO")));
}

// The same context has to be there when the failure comes from open and not from execSql. SQLite
// reports the missing table with its general error code, so the message is what tells the cause.
TEST_F(DbErrorTest, aQueryThatCannotOpenNamesItsStatement)
{
    const QString written = QStringLiteral("select name from nada where id = :id");
    const DbError error = failureOf([&] {
        auto q = query(written);
        q->paramByName(QStringLiteral("id")).setAsInteger(1);
        q->open();
    });
    EXPECT_EQ(error.message(), QStringLiteral("no such table: nada"));
    EXPECT_EQ(error.nativeCode(), SQLITE_ERROR);
    EXPECT_EQ(error.statement(), written);
    EXPECT_TRUE(error.sentStatement().contains(QLatin1String("nada"))) << "the adapter translated it";
    EXPECT_EQ(error.parameterNames(), QStringList{"id"});
}

// CONNECT BY is refused during translation, before SQLite is given anything; hence an empty sent
// statement and a native code of 0, with the written statement still there.
TEST_F(DbErrorTest, aStatementTheAdapterCannotTranslateHasNothingSent)
{
    const QString written = QStringLiteral("select name from item connect by prior id = id");
    const DbError error = failureOf([&] { query(written)->open(); });
    EXPECT_EQ(error.category(), ErrorCategory::Syntax);
    EXPECT_EQ(error.statement(), written);
    EXPECT_TRUE(error.sentStatement().isEmpty());
    EXPECT_EQ(error.nativeCode(), 0) << "the engine refused it, not SQLite";
}

// Updates are not cached here, so post looks up the parameters of the modify statement at once and
// finds no field for :nome. The error must name that statement and not the select the query was
// opened with.
TEST_F(DbErrorTest, anEngineRefusalAboutAStatementNamesItToo)
{
    const QString modify = QStringLiteral("update item set name = :nome where id = :OLD_id");
    UpdateSql update;
    update.modifySql().setText(modify);
    auto q = query(QStringLiteral("select id, name from item"));
    q->setUpdateObject(&update);
    q->open();
    q->edit();
    q->fieldByName(QStringLiteral("name")).setAsString(QStringLiteral("beta"));
    const DbError error = failureOf([&] { q->post(); });
    EXPECT_EQ(error.message(), QStringLiteral("Parameter 'nome' names no field of the query"));
    EXPECT_EQ(error.statement(), modify);
    EXPECT_EQ(error.parameterNames(), (QStringList{"nome", "OLD_id"}));
    // The refused post leaves the row in Edit with the new name, so the change is dropped before
    // the query goes away.
    q->cancel();
}

TEST_F(DbErrorTest, aRolesPasswordIsMaskedInEveryTextTheErrorKeeps)
{
    // The semicolon and the space lie inside the quoted password, so masking that stopped at
    // either of them would let the rest of it through.
    const QString password = QStringLiteral("s3gr3d0;x y");
    const DbError error = failureOf([&] { exec(QStringLiteral("SET ROLE TALVO_USER IDENTIFIED BY \"%1\"").arg(password)); });
    EXPECT_EQ(error.message(), QStringLiteral("ORA-01924: role 'TALVO_USER' not granted or does not exist"));
    EXPECT_EQ(error.statement(), QStringLiteral("SET ROLE TALVO_USER IDENTIFIED BY ***"));
    // The adapter turns SET ROLE into a call of set_role with the password as its second argument,
    // so the sent text needs masking in a different place from the written one.
    EXPECT_EQ(error.sentStatement(), QStringLiteral("SELECT set_role('TALVO_USER', ***)"));
    EXPECT_FALSE(everyText(error).contains(QLatin1String("s3gr3d0")));
}

struct MaskCase {
    const char* sql;
    const char* shown;
    friend void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.sql; }
};

class SecretMasking : public ::testing::TestWithParam<MaskCase> {};

// Compares the whole masked text, so a case also fails when something outside the operand is
// changed.
TEST_P(SecretMasking, hidesTheOperandOfIdentifiedByAndWhateverFollows)
{
    EXPECT_EQ(maskSecrets(QString::fromUtf8(GetParam().sql)), QString::fromUtf8(GetParam().shown));
}

// Everything after IDENTIFIED BY gives way to ***, including a quoted operand with a space, text
// after a semicolon and the semicolon at the end. The words are found in any case and with any
// spacing or line break between them, and are written back as IDENTIFIED BY. A statement without
// the operand, or with a column named identified, comes back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Statements, SecretMasking,
    ::testing::Values(MaskCase{"SET ROLE TALVO_USER IDENTIFIED BY segredo", "SET ROLE TALVO_USER IDENTIFIED BY ***"},
                      MaskCase{"set role r identified   by \"com espaço\";", "set role r IDENTIFIED BY ***"},
                      MaskCase{"SET ROLE R IDENTIFIED\nBY a;b c", "SET ROLE R IDENTIFIED BY ***"},
                      MaskCase{"SET ROLE TALVO_USER", "SET ROLE TALVO_USER"},
                      MaskCase{"select identified from t", "select identified from t"}));
