// The PostgreSQL suite's pieces that need no server: the scripts and their order,
// how psql is called, the digest both backends share, and how the demo copy names
// and converts what it reads from the embedded database.
#include "suite/DemoTransfer.h"
#include "suite/PasswordHash.h"
#include "suite/PostgresScripts.h"
#include "suite/PostgresSuite.h"

#include "db/DbError.h"
#include "db/Julian.h"

#include <QDir>
#include <QSet>
#include <gtest/gtest.h>

namespace {

using suite::DemoTransfer;
using suite::PostgresScripts;
using suite::PostgresSuite;

// Compares the load order with the scripts actually built into the program's resources, in both
// directions. A script missing from the order and an entry without a script both break the
// equality of the sets.
TEST(PostgresScriptsTest, LoadOrderRunsEveryScriptOnceAndNamesNoMissingOne)
{
    const QStringList order = PostgresScripts::loadOrder();
    const QStringList present = QDir(QStringLiteral(":/suite/sql/postgresql")).entryList({QStringLiteral("*.sql")});
    // A set drops duplicates, so an order of a, b, a has 3 entries but a set of 2. This has to be
    // checked apart, as the comparison of sets below can't see a repeat.
    EXPECT_EQ(QSet<QString>(order.begin(), order.end()).size(), order.size()) << "a script runs twice";
    EXPECT_EQ(QSet<QString>(order.begin(), order.end()), QSet<QString>(present.begin(), present.end()));
    for (const QString& name : order)
        EXPECT_FALSE(PostgresScripts::script(name).trimmed().isEmpty()) << name.toStdString();
}

// Checks the pairs whose order matters rather than the whole list, so unrelated scripts can move
// without touching this test.
TEST(PostgresScriptsTest, ObjectsComeBeforeWhatUsesThem)
{
    const QStringList order = PostgresScripts::loadOrder();
    // A missing name fails in either position. indexOf gives -1 for it, which the first condition
    // rejects for the earlier script, and no valid position is below -1 when the later one is
    // absent.
    const auto before = [&order](const char* first, const char* then) {
        return order.indexOf(QLatin1String(first)) >= 0 && order.indexOf(QLatin1String(first)) < order.indexOf(QLatin1String(then));
    };
    EXPECT_TRUE(before("00_schemas.sql", "schema.sql"));
    EXPECT_TRUE(before("schema.sql", "session.sql"));
    EXPECT_TRUE(before("session.sql", "roles.sql"));         // set_role keeps the role in the session
    EXPECT_TRUE(before("accounting.sql", "triggers.sql"));   // the online accounting trigger calls it
    EXPECT_TRUE(before("sequences.sql", "triggers.sql"));    // the request key comes from its sequence
    EXPECT_TRUE(before("views.sql", "security.sql"));        // grants reach every table and view
    EXPECT_EQ(order.last(), QStringLiteral("security.sql"));
}

TEST(PostgresScriptsTest, LoadOrderSkipsCommentsAndBlankLines)
{
    // The one input covers a comment, an empty line, spaces around a name, a Windows line end and
    // a comment without a space after its sign. What remains are the two names, trimmed and in
    // their written order.
    EXPECT_EQ(PostgresScripts::parseLoadOrder(QStringLiteral("# order\n\n a.sql \r\nb.sql\n#c.sql\n")),
              (QStringList{QStringLiteral("a.sql"), QStringLiteral("b.sql")}));
}

TEST(PostgresScriptsTest, UnknownScriptIsReportedByName)
{
    try {
        PostgresScripts::script(QStringLiteral("nenhum.sql"));
        // Reached only when script() returns normally. Without it, a missing script that raised no
        // error would let the test pass.
        FAIL() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("nenhum.sql"))) << e.message().toStdString();
    }
}

TEST(PostgresSuiteTest, PasswordTravelsInPsqlsEnvironmentNeverOnItsCommandLine)
{
    // The password is made for this run, so finding it among the arguments can't be a coincidence
    // with some fixed option text.
    const QString password = QStringLiteral("segredo-%1").arg(QDateTime::currentMSecsSinceEpoch());
    // The values are given by position: host, port, database, user, password. A host that starts
    // with a slash is a socket folder.
    const PostgresSuite::Server server{QStringLiteral("/run/pg"), 5433, QStringLiteral("talvo"), QStringLiteral("instalador"),
                                       password};
    const QStringList arguments = PostgresSuite::psqlArguments(server, QStringLiteral("schema.sql"));
    // Joining the arguments makes the search find the password inside a longer option as well, not
    // just as an argument of its own.
    EXPECT_FALSE(arguments.join(QLatin1Char(' ')).contains(password));
    EXPECT_TRUE(arguments.contains(QStringLiteral("--host=/run/pg")));
    EXPECT_TRUE(arguments.contains(QStringLiteral("--port=5433")));
    EXPECT_TRUE(arguments.contains(QStringLiteral("--dbname=talvo")));
    // By default psql goes on after a failed statement and still reports success at the end. With
    // this setting it stops at the first error in a script.
    EXPECT_TRUE(arguments.contains(QStringLiteral("--set=ON_ERROR_STOP=1")));
    EXPECT_TRUE(arguments.contains(QStringLiteral("--no-password")));  // never waits at a prompt
    EXPECT_EQ(PostgresSuite::psqlEnvironment(server).value(QStringLiteral("PGPASSWORD")), password);
}

TEST(PostgresSuiteTest, NoPasswordLeavesNoneFromTheCallersEnvironment)
{
    // Puts a password into this process's environment, where a psql started with an unchanged copy
    // would inherit it and use it for a server that was given none.
    qputenv("PGPASSWORD", "herdada");
    const PostgresSuite::Server server{{}, 5432, QStringLiteral("talvo"), {}, {}};
    EXPECT_FALSE(PostgresSuite::psqlEnvironment(server).contains(QStringLiteral("PGPASSWORD")));
    // The environment belongs to the whole process, so the value is taken out again before other
    // tests run.
    qunsetenv("PGPASSWORD");
}

// The server's talvo.digest_senha gives these same digests (scripts/pg-suite-check.sql),
// so a role password stored by either backend opens the role on the other.
TEST(PostgresSuiteTest, RoleDigestIsTheOneTheServerComputes)
{
    EXPECT_EQ(suite::PasswordHash::digest(QStringLiteral("senha"), QStringLiteral("00ff")),
              QStringLiteral("0b7ad5c302f7aa56983c5818ee44b88f516f1cf3e4f58cf2bbb93da19951914e"));
    // Accented letters pin down the text encoding too. Plain letters have the same bytes in
    // Latin-1 and UTF-8, so the case above would match even if the two backends encoded passwords
    // differently.
    EXPECT_EQ(suite::PasswordHash::digest(QStringLiteral("çã"), QStringLiteral("abc")),
              QStringLiteral("68ff452f050ba9f4c4850da4795be044e78de038b6b00b9255b83faad28d4edc"));
}

// An embedded table name and the server name expected for it. An empty target means the name has
// no place in the server's schemas.
struct NameCase {
    const char* mapped;
    const char* target;
};

class DemoTransferNames : public ::testing::TestWithParam<NameCase> {};

// Shows the name in both spellings as Latin-1 text, which is enough as the cases hold plain
// letters.
TEST_P(DemoTransferNames, MapsTheEmbeddedNamesToSchemas)
{
    EXPECT_EQ(DemoTransfer::targetName(QString::fromLatin1(GetParam().mapped)), QString::fromLatin1(GetParam().target));
}

// The schema ends at the first double underscore, and later ones stay in the object's name. Upper
// case is folded to lower. Names with an unknown schema, with no schema or with nothing after the
// separator give an empty result, which covers the engine's and SQLite's own tables.
INSTANTIATE_TEST_SUITE_P(
    Names, DemoTransferNames,
    ::testing::Values(NameCase{"talvo_mat__material", "talvo_mat.material"},
                      NameCase{"talvo__usuario_empresa", "talvo.usuario_empresa"},
                      NameCase{"talvo_fis__conta_contabil", "talvo_fis.conta_contabil"},
                      NameCase{"TALVO_MAT__SQ_SOLICITACAO_LOTE", "talvo_mat.sq_solicitacao_lote"},
                      // the sequence of a table with a double underscore in its own name
                      NameCase{"talvo_mat__a__b", "talvo_mat.a__b"},
                      NameCase{"oracle_sequences", ""}, NameCase{"sqlite_stat1", ""},
                      NameCase{"outro__tabela", ""}, NameCase{"talvo_mat__", ""}));

// A column type as the embedded table declares it, and the engine's field type expected for it.
struct TypeCase {
    const char* declared;
    db::FieldType type;
};

class DemoTransferTypes : public ::testing::TestWithParam<TypeCase> {};

TEST_P(DemoTransferTypes, ReadsTheDeclaredOracleType)
{
    EXPECT_EQ(DemoTransfer::fieldType(QString::fromLatin1(GetParam().declared)), GetParam().type) << GetParam().declared;
}

// For NUMBER the scale decides: (10) and (6, 0) hold whole numbers and give Integer, (15,4) gives
// Float. A bare NUMBER may hold fractions in Oracle, so it is Float as well. Letter case and the
// space after the comma make no difference, and a column without a declared type is read as Text.
INSTANTIATE_TEST_SUITE_P(
    Types, DemoTransferTypes,
    ::testing::Values(TypeCase{"NUMBER(10)", db::FieldType::Integer}, TypeCase{"NUMBER(15,4)", db::FieldType::Float},
                      TypeCase{"NUMBER(6, 0)", db::FieldType::Integer}, TypeCase{"NUMBER", db::FieldType::Float},
                      TypeCase{"number(1)", db::FieldType::Integer}, TypeCase{"DATE", db::FieldType::DateTime},
                      TypeCase{"BLOB", db::FieldType::Blob}, TypeCase{"CLOB", db::FieldType::Memo},
                      TypeCase{"VARCHAR2(30)", db::FieldType::Text}, TypeCase{"CHAR(1)", db::FieldType::Text},
                      TypeCase{"INTEGER", db::FieldType::Integer}, TypeCase{"", db::FieldType::Text}));

TEST(DemoTransferTest, JulianDayBecomesTheDateAndTimeItStandsFor)
{
    // This moment is Julian day 2460828 plus 3.5 hours, or about 0.145833 of a day. A double can't
    // hold that fraction exactly, yet the comparison is exact, so the conversion has to recover
    // the time itself.
    const QDateTime moment(QDate(2025, 6, 1), QTime(15, 30, 0));
    EXPECT_EQ(DemoTransfer::targetValue(db::toJulian(moment), db::FieldType::DateTime).toDateTime(), moment);
    // noon is a whole Julian day number, which SQLite stores as an integer
    const QDateTime noon(QDate(2025, 6, 1), QTime(12, 0));
    // The cast loses nothing because the value is whole. The integer 2460828 must come back as
    // noon and not as the midnight a plain count of days would suggest.
    EXPECT_EQ(DemoTransfer::targetValue(qint64(db::toJulian(noon)), db::FieldType::DateTime).toDateTime(), noon);
}

TEST(DemoTransferTest, OtherValuesAndNullsPassUnchanged)
{
    // A null stays null even for a date column. Converted as a number it would be 0 and turn into
    // a date thousands of years back.
    EXPECT_TRUE(DemoTransfer::targetValue(QVariant(), db::FieldType::DateTime).isNull());
    EXPECT_EQ(DemoTransfer::targetValue(qint64(9001), db::FieldType::Integer), QVariant(qint64(9001)));
    EXPECT_EQ(DemoTransfer::targetValue(9.5, db::FieldType::Float), QVariant(9.5));
    // The length is given because the first byte is zero: without it the text would end there and
    // the array would be empty. The case shows that binary values keep their zero bytes.
    EXPECT_EQ(DemoTransfer::targetValue(QByteArray("\0\1", 2), db::FieldType::Blob), QVariant(QByteArray("\0\1", 2)));
}

// Placeholders are numbered by column position, starting at 1, so values must be bound in the
// order of the column list. Column names are put in lower case, as NOME becomes nome here.
TEST(DemoTransferTest, InsertBindsEveryValue)
{
    EXPECT_EQ(DemoTransfer::insertStatement(QStringLiteral("talvo_mat.familia"),
                                            {{QStringLiteral("codigo_familia"), db::FieldType::Integer},
                                             {QStringLiteral("NOME"), db::FieldType::Text}}),
              QStringLiteral("INSERT INTO talvo_mat.familia (codigo_familia, nome) VALUES (:v1, :v2)"));
}

} // namespace
