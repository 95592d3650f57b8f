// What the server itself refuses a suite user who lacks a right, met through the
// engine as the module meets it: the demo installed on the server, its users
// SEM_ALTERAR and SEM_EXCLUIR logged in over TCP as login roles of their own with a
// password, no superuser. The server hides and refuses the lots, requests and
// attachments of a company the user does not work for, refuses a write the
// program's rights forbid or made before the role was enabled, with ORA-01031, and
// lets the same user do what the rights allow.
//
// Runs on the server TALVO_PG_SERVER names, else on the test cluster whose folder
// TALVO_PG_CLUSTER names (ctest -L server starts it); TALVO_PG_USER (default talvo)
// a superuser, PGPASSWORD when the server asks for one. Skipped without a server.
// The login roles are the cluster's: made for the run and dropped after it; roles of
// those names the test did not make stop it instead.
#include "suite/DemoGenerator.h"
#include "suite/PostgresSuite.h"
#include "suite/ServerDemo.h"

#include "SuiteSql.h"
#include "support/TestServer.h"

#include "db/ConnectionSettings.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <QCoreApplication>
#include <QUuid>
#include <cctype>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>

namespace {

using suite::DemoGenerator;
using suite::PostgresSuite;

enum class Outcome {
    Sees,           // counts the rows the owner counts with ownerSql (or sql)
    SeesNothing,    // counts none where the owner counts some
    Writes,         // changes at least one row
    WritesNothing,  // changes no row where the owner would change some
    Refused,        // fails with ORA-01031
};

struct RightsCase {
    const char* name;
    const char* user;
    bool roleEnabled;
    const char* program;  // the session's program; nullptr leaves the default
    const char* sql;
    Outcome outcome;
    const char* ownerSql = nullptr;
    friend void PrintTo(const RightsCase& c, std::ostream* os) { *os << c.name; }
};

constexpr const char* kOwner = "RIGHTS_OWNER";
constexpr const char* kUser = "RIGHTS_USER";
constexpr int kInsufficientPrivileges = 1031;
// The comment on the login roles the tests make (the suite fixture makes the same).
constexpr const char* kLoginMark = TestServer::kLoginMark;

// SEM_ALTERAR works for companies 1 and 2 and may not change; SEM_EXCLUIR may not
// delete, and here works for companies 1 and 2 too (the fixture takes company 3
// from him), so that his changes meet the row policies rather than the rights.
// Keys bound by name: :ano3/:numero3 a request of company 3, :lote3 a lot of it;
// :ano1/:numero1 an open request of company 1; :material a
// material.
const RightsCase kCases[] = {
    {"lots of another company are not seen", "SEM_ALTERAR", true, nullptr,
     "SELECT COUNT(*) FROM talvo_mat.solicitacao_lote WHERE codigo_empresa = 3", Outcome::SeesNothing},
    {"requests of another company are not seen", "SEM_EXCLUIR", true, nullptr,
     "SELECT COUNT(*) FROM talvo_mat.solicitacao_compra WHERE codigo_empresa = 3", Outcome::SeesNothing},
    {"requests read before the role is enabled are the users companies only", "SEM_ALTERAR", false, nullptr,
     "SELECT COUNT(*) FROM talvo_mat.solicitacao_compra", Outcome::Sees,
     "SELECT COUNT(*) FROM talvo_mat.solicitacao_compra WHERE codigo_empresa IN (1, 2)"},
    {"attachments are those of the requests the user sees", "SEM_EXCLUIR", true, nullptr,
     "SELECT COUNT(*) FROM talvo_mat.solicitacao_compra_anexos", Outcome::Sees,
     "SELECT COUNT(*) FROM talvo_mat.solicitacao_compra_anexos a WHERE EXISTS (SELECT 1 FROM "
     "talvo_mat.solicitacao_compra s WHERE s.ano_solicitacao = a.ano_solicitacao AND s.numero_solicitacao = "
     "a.numero_solicitacao AND s.codigo_empresa IN (1, 2))"},
    {"a lot for another company is refused", "SEM_EXCLUIR", true, nullptr,
     "INSERT INTO talvo_mat.solicitacao_lote (id_solicitacao_lote, codigo_empresa, data_solicitacao, descricao) "
     "VALUES (990001, 3, SYSDATE, 'LOTE DE OUTRA EMPRESA')",
     Outcome::Refused},
    {"a request for another company is refused", "SEM_ALTERAR", true, nullptr,
     "INSERT INTO talvo_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa, data, "
     "codigo_material, quantidade) VALUES (2099, 990001, 3, SYSDATE, :material, 1)",
     Outcome::Refused},
    {"a request moved to another company is refused", "SEM_EXCLUIR", true, nullptr,
     "UPDATE talvo_mat.solicitacao_compra SET codigo_empresa = 3 WHERE ano_solicitacao = :ano1 AND "
     "numero_solicitacao = :numero1",
     Outcome::Refused},
    {"a request put into another companys lot is refused", "SEM_EXCLUIR", true, nullptr,
     "UPDATE talvo_mat.solicitacao_compra SET id_solicitacao_lote = :lote3 WHERE ano_solicitacao = :ano1 AND "
     "numero_solicitacao = :numero1",
     Outcome::Refused},
    {"an attachment to another companys request is refused", "SEM_EXCLUIR", true, nullptr,
     "INSERT INTO talvo_mat.solicitacao_compra_anexos (id_solicitacao_compra_anexos, ano_solicitacao, "
     "numero_solicitacao, nome_arquivo) VALUES (990001, :ano3, :numero3, 'alheio.pdf')",
     Outcome::Refused},
    {"a lot of another company is not changed", "SEM_EXCLUIR", true, nullptr,
     "UPDATE talvo_mat.solicitacao_lote SET descricao = 'ALTERADO' WHERE id_solicitacao_lote = :lote3",
     Outcome::WritesNothing},
    {"a request of another company is not changed", "SEM_EXCLUIR", true, nullptr,
     "UPDATE talvo_mat.solicitacao_compra SET observacao = 'ALTERADA' WHERE ano_solicitacao = :ano3 AND "
     "numero_solicitacao = :numero3",
     Outcome::WritesNothing},
    {"a change without the right to change is refused", "SEM_ALTERAR", true, nullptr,
     "UPDATE talvo_mat.solicitacao_compra SET observacao = 'ALTERADA' WHERE ano_solicitacao = :ano1 AND "
     "numero_solicitacao = :numero1",
     Outcome::Refused},
    {"a delete without the right to delete is refused", "SEM_EXCLUIR", true, nullptr,
     "DELETE FROM talvo_mat.solicitacao_compra WHERE ano_solicitacao = :ano1 AND numero_solicitacao = :numero1",
     Outcome::Refused},
    {"naming another program keeps the requests refusal", "SEM_EXCLUIR", true, "OUTRO_PROGRAMA",
     "DELETE FROM talvo_mat.solicitacao_compra WHERE ano_solicitacao = :ano1 AND numero_solicitacao = :numero1",
     Outcome::Refused},
    {"a change before the role is enabled is refused", "SEM_EXCLUIR", false, nullptr,
     "UPDATE talvo_mat.solicitacao_compra SET observacao = 'ALTERADA' WHERE ano_solicitacao = :ano1 AND "
     "numero_solicitacao = :numero1",
     Outcome::Refused},
    {"a lot made before the role is enabled is refused", "SEM_ALTERAR", false, nullptr,
     "INSERT INTO talvo_mat.solicitacao_lote (id_solicitacao_lote, codigo_empresa, data_solicitacao, descricao) "
     "VALUES (990002, 1, SYSDATE, 'LOTE SEM PAPEL')",
     Outcome::Refused},
    {"a lot of the users company is made", "SEM_EXCLUIR", true, nullptr,
     "INSERT INTO talvo_mat.solicitacao_lote (id_solicitacao_lote, codigo_empresa, data_solicitacao, descricao) "
     "VALUES (990003, 1, SYSDATE, 'LOTE PERMITIDO')",
     Outcome::Writes},
    {"a request of the users company is changed", "SEM_EXCLUIR", true, nullptr,
     "UPDATE talvo_mat.solicitacao_compra SET observacao = 'ALTERADA' WHERE ano_solicitacao = :ano1 AND "
     "numero_solicitacao = :numero1",
     Outcome::Writes},
    {"an attachment to the users request is made", "SEM_EXCLUIR", true, nullptr,
     "INSERT INTO talvo_mat.solicitacao_compra_anexos (id_solicitacao_compra_anexos, ano_solicitacao, "
     "numero_solicitacao, nome_arquivo) VALUES (990002, :ano1, :numero1, 'proprio.pdf')",
     Outcome::Writes},
    {"a request of the users company is made", "SEM_ALTERAR", true, nullptr,
     "INSERT INTO talvo_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa, data, "
     "codigo_material, quantidade) VALUES (2099, 990002, 2, SYSDATE, :material, 1)",
     Outcome::Writes},
    {"a request of the users company is deleted", "SEM_ALTERAR", true, nullptr,
     "DELETE FROM talvo_mat.solicitacao_compra WHERE ano_solicitacao = :ano1 AND numero_solicitacao = :numero1",
     Outcome::Writes},
};

class ServerRightsTest : public ::testing::TestWithParam<RightsCase> {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    static void prepareServer();

    void SetUp() override
    {
        if (TestServer::address().isEmpty())
            GTEST_SKIP() << "no PostgreSQL server to install the suite on (TALVO_PG_SERVER or TALVO_PG_CLUSTER)";
        if (!s_ready)
            FAIL() << "the demo was not made ready on the server: " << s_problem;
    }

    void TearDown() override
    {
        if (m_user && m_user->inTransaction())
            m_user->rollback();
        m_user.reset();
    }

    static std::unique_ptr<db::Database> openAs(const QString& name, const QString& serverName, const QString& user,
                                                const QString& password);
    static void enableRole(const QString& connection);
    static std::unique_ptr<db::Query> prepared(const QString& connection, const QString& sql);
    static qint64 count(const QString& connection, const QString& sql);
    static int rowsChanged(const QString& connection, const QString& sql);
    static int rowsTheOwnerWouldChange(const QString& sql);
    void openUser(const RightsCase& c);

    static inline bool s_ready = false;
    static inline std::string s_problem;
    static inline bool s_created = false;
    static inline PostgresSuite::Server s_server;
    static inline QString s_userServerName;
    static inline QString s_loginPassword;
    static inline QString s_rolePassword;
    static inline QVariantMap s_keys;
    static inline std::unique_ptr<db::Database> s_owner;

    std::unique_ptr<db::Database> m_user;
};

std::unique_ptr<db::Database> ServerRightsTest::openAs(const QString& name, const QString& serverName,
                                                       const QString& user, const QString& password)
{
    auto database = std::make_unique<db::Database>(name);
    database->setDriverName(QStringLiteral("POSTGRESQL"));
    database->params() << QStringLiteral("SERVER NAME=") + serverName << QStringLiteral("USER NAME=") + user;
    if (!password.isEmpty())
        database->params() << QStringLiteral("PASSWORD=") + password;
    database->open();
    return database;
}

void ServerRightsTest::enableRole(const QString& connection)
{
    const QString role = QLatin1String(DemoGenerator::kRole);
    SuiteSql::exec(connection, db::ConnectionSettings::setRoleStatement(role, s_rolePassword));
}

// The statement with the keys it names bound.
std::unique_ptr<db::Query> ServerRightsTest::prepared(const QString& connection, const QString& sql)
{
    auto query = std::make_unique<db::Query>(connection);
    query->sql().setText(sql);
    for (auto it = s_keys.begin(); it != s_keys.end(); ++it) {
        if (sql.contains(QLatin1Char(':') + it.key()))
            query->paramByName(it.key()).setValue(it.value());
    }
    return query;
}

qint64 ServerRightsTest::count(const QString& connection, const QString& sql)
{
    auto query = prepared(connection, sql);
    query->open();
    return query->field(0).value().toLongLong();
}

int ServerRightsTest::rowsChanged(const QString& connection, const QString& sql)
{
    auto query = prepared(connection, sql);
    query->execSql();
    return query->rowsAffected();
}

int ServerRightsTest::rowsTheOwnerWouldChange(const QString& sql)
{
    s_owner->startTransaction();
    const int changed = rowsChanged(QLatin1String(kOwner), sql);
    s_owner->rollback();
    return changed;
}

void ServerRightsTest::SetUpTestSuite()
{
    if (TestServer::address().isEmpty())
        return;
    try {
        prepareServer();
    } catch (const std::exception& e) {
        s_problem = e.what();
        return;
    }
    s_ready = s_problem.empty() && !::testing::Test::HasFailure();
}

// The demo on a database of its own, the users' login roles, their role's password,
// and the keys the cases name.
void ServerRightsTest::prepareServer()
{
    s_server = TestServer::fromEnvironment();
    s_server.database = QStringLiteral("talvo_rights_%1").arg(QCoreApplication::applicationPid());
    TestServer::run(s_server, QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1").arg(s_server.database));
    s_created = true;
    suite::DemoGenerator::Options options;
    options.seed = 7;
    options.today = QDate(2025, 6, 15);
    suite::ServerDemo(TestServer::serverName(s_server), s_server.user, s_server.password).create(options);

    // The users' own logins come over TCP, where the server asks every role for its
    // password: a socket folder's cluster listens on the loopback as well.
    const QString host = s_server.host.startsWith(QLatin1Char('/')) ? QStringLiteral("127.0.0.1") : s_server.host;
    s_userServerName = QStringLiteral("%1:%2/%3").arg(host).arg(s_server.port).arg(s_server.database);
    s_loginPassword = QUuid::createUuid().toString(QUuid::WithoutBraces);
    s_rolePassword = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // A role of those names that the test did not make is left alone: the test
    // stops rather than take over a real user's login.
    TestServer::run(s_server, s_server.database,
                    QStringLiteral("CREATE FUNCTION public.login_de_teste(p_nome text, p_senha text) RETURNS void "
                                   "LANGUAGE plpgsql AS $$ BEGIN "
                                   "IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = p_nome) THEN "
                                   "EXECUTE format('CREATE ROLE %I', p_nome); "
                                   "EXECUTE format('COMMENT ON ROLE %I IS %L', p_nome, '%1'); "
                                   "ELSIF shobj_description((SELECT oid FROM pg_roles WHERE rolname = p_nome), "
                                   "'pg_authid') IS DISTINCT FROM '%1' THEN "
                                   "RAISE EXCEPTION 'the role % is not a login of the rights test', p_nome; END IF; "
                                   "EXECUTE format('ALTER ROLE %I LOGIN NOSUPERUSER NOBYPASSRLS PASSWORD %L', "
                                   "p_nome, p_senha); END $$;")
                        .arg(QLatin1String(kLoginMark)));

    s_owner = openAs(QLatin1String(kOwner), TestServer::serverName(s_server), s_server.user, s_server.password);
    const QString owner = QLatin1String(kOwner);
    for (const char* user : {DemoGenerator::kUserNoUpdate, DemoGenerator::kUserNoDelete}) {
        const QVariantMap login{{QStringLiteral("nome"), QString::fromLatin1(user).toLower()},
                                {QStringLiteral("senha"), s_loginPassword}};
        SuiteSql::exec(owner, QStringLiteral("BEGIN LOGIN_DE_TESTE(:nome, :senha); END;"), login);
    }
    PostgresSuite::synchronizeUsers(*s_owner);
    PostgresSuite::storeRolePassword(*s_owner, QLatin1String(DemoGenerator::kRole), s_rolePassword);
    SuiteSql::exec(owner,
                   QStringLiteral("DELETE FROM talvo.usuario_empresa WHERE usuario = :usuario AND codigo_empresa = 3"),
                   {{QStringLiteral("usuario"), QLatin1String(DemoGenerator::kUserNoDelete)}});
    // The owner is the demo's user TALVO: his writes, too, need the role.
    if (s_server.user.toUpper() == QLatin1String(DemoGenerator::kUserAll))
        enableRole(owner);

    const auto request = [&](const QString& where) {
        auto query = SuiteSql::open(owner, QStringLiteral("SELECT ano_solicitacao, numero_solicitacao FROM "
                                                          "talvo_mat.solicitacao_compra WHERE %1 "
                                                          "ORDER BY ano_solicitacao, numero_solicitacao")
                                               .arg(where));
        return std::make_pair(query->field(0).value(), query->field(1).value());
    };
    std::tie(s_keys[QStringLiteral("ano3")], s_keys[QStringLiteral("numero3")]) =
        request(QStringLiteral("codigo_empresa = 3"));
    std::tie(s_keys[QStringLiteral("ano1")], s_keys[QStringLiteral("numero1")]) =
        request(QStringLiteral("codigo_empresa = 1 AND data_baixa IS NULL AND id_item_compra IS NULL"));
    s_keys[QStringLiteral("lote3")] = SuiteSql::value(
        owner, QStringLiteral("SELECT MIN(id_solicitacao_lote) FROM talvo_mat.solicitacao_lote "
                              "WHERE codigo_empresa = 3"));
    s_keys[QStringLiteral("material")] =
        SuiteSql::value(owner, QStringLiteral("SELECT MIN(codigo_material) FROM talvo_mat.material"));
    for (auto it = s_keys.begin(); it != s_keys.end(); ++it) {
        if (it.value().isNull())
            s_problem += "no row for the key " + it.key().toStdString() + "; ";
    }
}

void ServerRightsTest::TearDownTestSuite()
{
    s_owner.reset();
    if (!s_created)
        return;
    // The database first: the roles hold grants in it until it is gone.
    TestServer::run(s_server, QStringLiteral("postgres"),
                    // The logins stay, as the suite fixture's tests use them too, but lose
                    // the password that let them in over TCP.
                    QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE);\n"
                                   "DO $$ DECLARE login text; BEGIN "
                                   "FOR login IN SELECT r.rolname FROM pg_roles r WHERE r.rolname IN ('%2', '%3') "
                                   "AND shobj_description(r.oid, 'pg_authid') = '%4' LOOP "
                                   "EXECUTE format('ALTER ROLE %I PASSWORD NULL', login); END LOOP; END $$;")
                        .arg(s_server.database, QString::fromLatin1(DemoGenerator::kUserNoUpdate).toLower(),
                             QString::fromLatin1(DemoGenerator::kUserNoDelete).toLower(), QLatin1String(kLoginMark)));
}

void ServerRightsTest::openUser(const RightsCase& c)
{
    m_user = openAs(QLatin1String(kUser), s_userServerName, QString::fromLatin1(c.user).toLower(), s_loginPassword);
    if (c.roleEnabled)
        enableRole(QLatin1String(kUser));
    if (c.program)
        SuiteSql::exec(QLatin1String(kUser), QStringLiteral("BEGIN TALVO.PKG_TALVO.SET_PROGRAMA(:programa); END;"),
                       {{QStringLiteral("programa"), QString::fromLatin1(c.program)}});
    m_user->startTransaction();  // rolled back: each case starts from the demo as it was made
}

TEST_P(ServerRightsTest, TheServerRefusesWhatTheUserHasNoRightToAndAllowsTheRest)
{
    const RightsCase& c = GetParam();
    ASSERT_NO_THROW(openUser(c));
    const QString user = QLatin1String(kUser);
    const QString sql = QString::fromUtf8(c.sql);
    const QString ownerSql = c.ownerSql ? QString::fromUtf8(c.ownerSql) : sql;
    try {
        switch (c.outcome) {
        case Outcome::Sees:
            EXPECT_GT(count(QLatin1String(kOwner), ownerSql), 0);
            EXPECT_EQ(count(user, sql), count(QLatin1String(kOwner), ownerSql));
            break;
        case Outcome::SeesNothing:
            EXPECT_GT(count(QLatin1String(kOwner), ownerSql), 0);
            EXPECT_EQ(count(user, sql), 0);
            break;
        case Outcome::Writes:
            EXPECT_GT(rowsChanged(user, sql), 0);
            break;
        case Outcome::WritesNothing:
            EXPECT_GT(rowsTheOwnerWouldChange(sql), 0);
            EXPECT_EQ(rowsChanged(user, sql), 0);
            break;
        case Outcome::Refused:
            rowsChanged(user, sql);
            ADD_FAILURE() << "the server let it through";
            break;
        }
    } catch (const db::DbError& e) {
        if (c.outcome != Outcome::Refused)
            FAIL() << e.message().toStdString();
        EXPECT_EQ(e.nativeCode(), kInsufficientPrivileges) << e.message().toStdString();
    }
}

std::string rightsCaseName(const ::testing::TestParamInfo<RightsCase>& info)
{
    std::string out;
    bool upper = true;
    for (const char ch : std::string(info.param.name)) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) {
            upper = true;
            continue;
        }
        out += upper ? char(std::toupper(static_cast<unsigned char>(ch))) : ch;
        upper = false;
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Demo, ServerRightsTest, ::testing::ValuesIn(kCases), rightsCaseName);

} // namespace
