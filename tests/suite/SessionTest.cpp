// Log-in, session state private to each connection, rights per user and program,
// company permission and the role password.
#include "SuiteSql.h"
#include "support/SuiteFixture.h"

#include "db/Database.h"
#include "db/DbError.h"

#include <gtest/gtest.h>

namespace {

// Used both to set up the suite and in the SET ROLE statement, so the two cannot drift apart. The
// statement takes it without quotes, so a new value must be readable there as it stands.
const char* const kRolePassword = "senha-do-papel-nos-testes";

// The static fixture is made once per test suite, not once per test. The parameterized classes
// below inherit these hooks, so each of their suites builds and deletes its own; gtest runs suites
// one after another, which is why a single pointer is enough. Tests of one suite share the
// database, and anything they commit there stays for the next test.
class SessionTest : public ::testing::Test {
protected:
    // Demo data is off, yet the tests log in as TALVO, SEM_ALTERAR and SEM_EXCLUIR, so they rely
    // on the fixture having these users either way.
    static void SetUpTestSuite()
    {
        s_suite = new SuiteFixture(SuiteFixture::Options{.demoData = false, .rolePassword = QLatin1String(kRolePassword)});
    }
    static void TearDownTestSuite() { delete s_suite; }

    // Turns an expected database error into its message. An action that does not throw gives an
    // empty string, which fails the ORA- prefix checks of the callers, so a missing error cannot
    // pass unnoticed. Exceptions of other types go through to gtest.
    static QString failureOf(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const db::DbError& e) {
            return e.message();
        }
        return {};
    }

    // Static also so that the lambdas given to failureOf can use it without a capture.
    static SuiteFixture* s_suite;
};

SuiteFixture* SessionTest::s_suite = nullptr;

TEST_F(SessionTest, UnknownUserIsRefusedAsTheServerWould)
{
    const QString message = failureOf([] { s_suite->open(QStringLiteral("NINGUEM")); });
    EXPECT_TRUE(message.startsWith(QLatin1String("ORA-01017"))) << message.toStdString();
}

TEST_F(SessionTest, UserNameIsMatchedWithoutRegardToCase)
{
    // Kept in a variable until the test ends, because the queries reach the connection only by its
    // name, Data_Base when open is given none.
    auto database = s_suite->open(QStringLiteral("talvo"));
    EXPECT_EQ(SuiteSql::value(QStringLiteral("Data_Base"), QStringLiteral("select user u from dual")).toString(),
              QStringLiteral("TALVO"));
}

TEST_F(SessionTest, CurrentCompanyIsPrivateToEachConnection)
{
    // Both connections log in as the same user, so a difference between them can only come from
    // the connection. A company kept per user would read 3 on the second one at the end.
    auto first = s_suite->open(QStringLiteral("TALVO"), QStringLiteral("first"));
    auto second = s_suite->open(QStringLiteral("TALVO"), QStringLiteral("second"));
    const QString get = QStringLiteral("select talvo.pkg_talvo.get_empresa e from dual");
    // A new session starts in the user's default company.
    EXPECT_EQ(SuiteSql::value(QStringLiteral("first"), get).toInt(), 1);

    SuiteSql::exec(QStringLiteral("first"), QStringLiteral("BEGIN TALVO.PKG_TALVO.SET_EMPRESA(:empresa); END;"),
                   {{QStringLiteral("empresa"), 3.0}});
    EXPECT_EQ(SuiteSql::value(QStringLiteral("first"), get).toInt(), 3);
    EXPECT_EQ(SuiteSql::value(QStringLiteral("second"), get).toInt(), 1);
}

TEST_F(SessionTest, HandOverRowsAreVisibleOnlyToTheirConnection)
{
    auto host = s_suite->open(QStringLiteral("TALVO"), QStringLiteral("host"));
    auto other = s_suite->open(QStringLiteral("TALVO"), QStringLiteral("other"));
    SuiteSql::exec(QStringLiteral("host"),
                   QStringLiteral("insert into talvo.talvo_session (name, c_value, n_value) values ('*BDE*LANGUAGE', '2', 1)"));
    // In LIKE only % and _ are wildcards, so the asterisks stand for themselves and the pattern
    // finds names that begin with *BDE*.
    const QString count = QStringLiteral("select count(*) n from talvo.talvo_session where name like '*BDE*%'");
    // Seeing the row here first proves that the insert worked; without this the 0 of the other
    // connection would prove nothing.
    EXPECT_EQ(SuiteSql::value(QStringLiteral("host"), count).toInt(), 1);
    EXPECT_EQ(SuiteSql::value(QStringLiteral("other"), count).toInt(), 0);
}

// The flags are denials: 1 takes the right away and 0 leaves it, so {"SEM_ALTERAR", 0, 1, 0} may
// insert and delete but not update.
struct RightsCase {
    const char* user;
    int noInsert, noUpdate, noDelete;
};

class RightsTest : public SessionTest, public ::testing::WithParamInterface<RightsCase> {};

TEST_P(RightsTest, RightsFollowUserAndProgram)
{
    auto database = s_suite->open(QString::fromLatin1(GetParam().user));
    // NVL folds a null flag into 0, so a right that was never restricted reads the same as one
    // expressly left open.
    const QString rights = QStringLiteral(
        "SELECT NVL(talvo.pkg_talvo.get_NO_INSERT,0) NO_INSERT, NVL(talvo.pkg_talvo.get_NO_UPDATE,0) NO_UPDATE, "
        "NVL(talvo.pkg_talvo.get_NO_DELETE,0) NO_DELETE from DUAL");
    auto query = SuiteSql::open(QStringLiteral("Data_Base"), rights);
    EXPECT_EQ(query->fieldByName(QStringLiteral("NO_INSERT")).value().toInt(), GetParam().noInsert);
    EXPECT_EQ(query->fieldByName(QStringLiteral("NO_UPDATE")).value().toInt(), GetParam().noUpdate);
    EXPECT_EQ(query->fieldByName(QStringLiteral("NO_DELETE")).value().toInt(), GetParam().noDelete);

    // A program without rights rows gives null: every right.
    SuiteSql::exec(QStringLiteral("Data_Base"), QStringLiteral("BEGIN TALVO.PKG_TALVO.SET_PROGRAMA('OUTRO_PROGRAMA'); END;"));
    // Read without NVL, unlike above, because null and 0 must be told apart here. For SEM_ALTERAR
    // this flag was 1 before the program changed, which shows that the rights follow the program
    // and not the user alone.
    EXPECT_TRUE(SuiteSql::value(QStringLiteral("Data_Base"), QStringLiteral("select talvo.pkg_talvo.get_NO_UPDATE v from dual")).isNull());
}

INSTANTIATE_TEST_SUITE_P(DemoUsers, RightsTest,
                         ::testing::Values(RightsCase{"TALVO", 0, 0, 0}, RightsCase{"SEM_ALTERAR", 0, 1, 0},
                                           RightsCase{"SEM_EXCLUIR", 0, 0, 1}));

// The user SEM_ALTERAR works for companies 1 and 2.
struct PermissionCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and hold only
    // characters gtest accepts in a name, with no spaces or hyphens.
    const char* name;
    // A variant rather than an int, so that the NoCompany case can bind a null.
    QVariant company;
    int expected;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of
// PermissionCase. Without it a failure would show the bytes of the struct.
void PrintTo(const PermissionCase& c, std::ostream* os)
{
    *os << c.name;
}

class CompanyPermissionTest : public SessionTest, public ::testing::WithParamInterface<PermissionCase> {};

TEST_P(CompanyPermissionTest, ComesFromTheUsersCompanies)
{
    auto database = s_suite->open(QStringLiteral("SEM_ALTERAR"));
    EXPECT_EQ(SuiteSql::value(QStringLiteral("Data_Base"), QStringLiteral("select talvo.permissao_empresa(:e) p from dual"),
                              {{QStringLiteral("e"), GetParam().company}})
                  .toInt(),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(SemAlterar, CompanyPermissionTest,
                         ::testing::Values(PermissionCase{"Company1", 1, 1}, PermissionCase{"Company2", 2, 1},
                                           PermissionCase{"Company3", 3, 0}, PermissionCase{"UnknownCompany", 999, 0},
                                           PermissionCase{"NoCompany", QVariant(), 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionTest, RolePasswordIsCheckedAndNeverStoredInClear)
{
    auto database = s_suite->open();
    // The role the session had (none, or on a server the one its log-in enabled)
    // stays as it was when a wrong password is given.
    const QVariant before =
        SuiteSql::value(QStringLiteral("Data_Base"), QStringLiteral("select talvo.pkg_talvo.get_papel p from dual"));
    // The wrong password is tried before the right one; afterwards the role would already be on,
    // and the comparison with the starting state would say less.
    const QString wrong = failureOf([] {
        SuiteSql::exec(QStringLiteral("Data_Base"), QStringLiteral("SET ROLE TALVO_USER IDENTIFIED BY outra_senha"));
    });
    EXPECT_TRUE(wrong.startsWith(QLatin1String("ORA-01979"))) << wrong.toStdString();
    EXPECT_EQ(SuiteSql::value(QStringLiteral("Data_Base"), QStringLiteral("select talvo.pkg_talvo.get_papel p from dual")),
              before);
    EXPECT_EQ(before.isNull(), !SuiteFixture::onServer());

    SuiteSql::exec(QStringLiteral("Data_Base"),
                   QStringLiteral("SET ROLE TALVO_USER IDENTIFIED BY %1").arg(QLatin1String(kRolePassword)));
    EXPECT_EQ(SuiteSql::value(QStringLiteral("Data_Base"), QStringLiteral("select talvo.pkg_talvo.get_papel p from dual")).toString(),
              QStringLiteral("TALVO_USER"));

    // Read from the storage table itself, not through the package. Salt and hash are joined so
    // that one pair of checks covers both columns. The check for an empty value is needed because
    // an empty string does not contain the password either.
    const QString stored = s_suite->nativeValue(QStringLiteral("SELECT senha_sal || senha_hash FROM talvo__papel")).toString();
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_FALSE(stored.contains(QLatin1String(kRolePassword)));
}

TEST_F(SessionTest, UnknownRoleIsRefused)
{
    auto database = s_suite->open();
    const QString message = failureOf([] {
        SuiteSql::exec(QStringLiteral("Data_Base"), QStringLiteral("SET ROLE OUTRO_PAPEL IDENTIFIED BY x"));
    });
    // A different code from the ORA-01979 of a wrong password, so the two refusals stay
    // distinguishable.
    EXPECT_TRUE(message.startsWith(QLatin1String("ORA-01924"))) << message.toStdString();
}

TEST_F(SessionTest, ErrorWordingIsReachableAsAServerFunction)
{
    auto database = s_suite->open();
    // The placeholder :1 is bound by name like the others, its name being the digit. The argument
    // is the wording SQLite itself uses for a broken foreign key.
    const QVariant text = SuiteSql::value(QStringLiteral("Data_Base"),
                                          QStringLiteral("select talvo.pkg_erro.mensagem_erro(:1) mensagem from dual"),
                                          {{QStringLiteral("1"), QStringLiteral("FOREIGN KEY constraint failed")}});
    EXPECT_TRUE(text.toString().startsWith(QString::fromUtf8("Operação não permitida"))) << text.toString().toStdString();
}

} // namespace
