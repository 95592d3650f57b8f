// The shared data module logging in by itself when a query needs the connection
// before any host handle was handed over.

#include "support/SuiteFixture.h"

#include "db/ConnectionSettings.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "shared/TDataModule_Library.h"
#include "shared/U_TALVO.h"

#include <gtest/gtest.h>

namespace {

const char* const kRolePassword = "senha-do-papel-de-teste";

// The log-in settings come from the environment, as an administrator sets them.
class Environment {
public:
    // Must be built after the suite, whose server name it needs, and before the data module, so
    // the variables are in place whenever the module reads them.
    Environment(const QString& file, const QByteArray& rolePassword)
    {
        // A path not expected to exist, so that no connection file on the machine mixes its values
        // with the variables below.
        qputenv("TALVO_SETTINGS", "/nonexistent/connection.ini");
        qputenv("TALVO_SERVER_NAME", file.toUtf8());
        qputenv("TALVO_DRIVER", SuiteFixture::driverName().toUtf8());
        qputenv("TALVO_USER_NAME", "TALVO");
        qputenv("TALVO_ROLE_PASSWORD", rolePassword);
    }
    // The environment belongs to the whole process and googletest runs the tests of a program in
    // it one after another, so variables left behind would reach later tests.
    ~Environment()
    {
        for (const char* name :
             {"TALVO_SETTINGS", "TALVO_SERVER_NAME", "TALVO_USER_NAME", "TALVO_ROLE_PASSWORD", "TALVO_DRIVER"})
            qunsetenv(name);
    }
};

// The password set on the role here is the one the tests normally give to Environment, so both
// sides agree. A test of a refused log-in changes only the Environment side.
SuiteFixture::Options withRolePassword()
{
    SuiteFixture::Options options;
    options.demoData = false;
    options.rolePassword = QString::fromLatin1(kRolePassword);
    return options;
}

} // namespace

namespace {

struct CompanyCase {
    const char* name;
    QString defaultCompany;  // empty: no such parameter
    qint64 expected;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CompanyCase.
void PrintTo(const CompanyCase& c, std::ostream* out)
{
    *out << c.name;
}

class OwnLogInCompany : public ::testing::TestWithParam<CompanyCase> {};

} // namespace

TEST_P(OwnLogInCompany, RunsTheSessionStatementsBeforeTheFirstQuery)
{
    const CompanyCase& c = GetParam();
    SuiteFixture suite(withRolePassword());
    Environment environment(suite.serverName(), kRolePassword);
    TDataModule_Library dataModule;
    QStringList& params = dataModule.Database1.params();
    // Any line already there goes first: otherwise the case without a default company would still
    // have one, and the other cases would have two.
    params.removeIf([](const QString& line) { return line.startsWith(QStringLiteral("DEFAULT COMPANY")); });
    if (!c.defaultCompany.isEmpty())
        params << QStringLiteral("DEFAULT COMPANY=") + c.defaultCompany;
    EXPECT_FALSE(dataModule.Database1.isConnected());
    // This call is the first to need the connection, so it has to log in and set the company
    // before its own query runs. The checks around it show the connection closed before and open
    // after.
    EXPECT_EQ(GetEmpresaAtual(), QVariant(c.expected));
    EXPECT_TRUE(dataModule.Database1.isConnected());
    // Not shared means the module opened this connection itself and did not take over a host's
    // handle.
    EXPECT_FALSE(dataModule.Database1.isHandleShared());
}

// Company 1 is the fallback. "2" gives 2, while a missing parameter and the unreadable "dois" both
// give 1, so a bad value does not stop the log-in.
INSTANTIATE_TEST_SUITE_P(OwnLogIn, OwnLogInCompany,
                         ::testing::Values(CompanyCase{"DefaultCompanyGiven", QStringLiteral("2"), 2},
                                           CompanyCase{"NoDefaultCompany", QString(), 1},
                                           CompanyCase{"DefaultCompanyNotANumber", QStringLiteral("dois"), 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OwnLogIn, AWrongRolePasswordFailsTheQueryThatLoggedIn)
{
    SuiteFixture suite(withRolePassword());
    Environment environment(suite.serverName(), "errada");
    // Stands outside EXPECT_THROW on purpose: building the module must not fail, and the error has
    // to come out of the first query.
    TDataModule_Library dataModule;
    EXPECT_THROW(GetUsuarioBanco(), db::DbError);
}

// A role created without password is enabled by a plain SET ROLE: the log-in
// used to send "IDENTIFIED BY" with nothing after it, which no server accepts.
TEST(OwnLogIn, RoleWithoutPasswordIsEnabledByAPlainSetRole)
{
    SuiteFixture suite(SuiteFixture::Options{.demoData = false});
    Environment environment(suite.serverName(), QByteArray());
    TDataModule_Library dataModule;
    // Logs in as a side effect; the query below then asks that same session which role is in
    // force.
    EXPECT_EQ(GetUsuarioBanco(), QStringLiteral("TALVO"));
    db::Query role(QStringLiteral("Data_Base"));
    role.sql().setText(QStringLiteral("select talvo.pkg_talvo.get_papel PAPEL from dual"));
    role.declareField(QStringLiteral("PAPEL"), db::FieldType::Text);
    role.open();
    EXPECT_EQ(role.field(0).asString().toStdString(), "TALVO_USER");
}

TEST(OwnLogIn, PasswordsComeFromTheSettingsNotTheCode)
{
    qputenv("TALVO_SETTINGS", "/nonexistent/connection.ini");
    qunsetenv("TALVO_PASSWORD");
    // The list is static and needs no server or module, so this test sets its own variables
    // instead of using Environment.
    const QStringList params = TDataModule_Library::defaultParams();
    // contains() compares whole entries, so this passes only if nothing follows the equals sign,
    // that is, with an empty password.
    EXPECT_TRUE(params.contains(QStringLiteral("PASSWORD=")));
    EXPECT_TRUE(params.contains(QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT")));
    EXPECT_TRUE(params.contains(QStringLiteral("DEFAULT COMPANY=1")));
    qputenv("TALVO_PASSWORD", "vinda-do-ambiente");
    // The second call sees the variable set just before it, so the settings are read on each call
    // and not kept from the first.
    EXPECT_TRUE(TDataModule_Library::defaultParams().contains(QStringLiteral("PASSWORD=vinda-do-ambiente")));
    qunsetenv("TALVO_PASSWORD");
    qunsetenv("TALVO_SETTINGS");
}
