/*
 * Builds a new suite holding one company and one administrator, either as an embedded SQLite file
 * or inside an existing PostgreSQL database. Both routes check the options before touching
 * anything, lay down the schema and server objects, add the same base rows and then run the schema
 * steps over them. They differ in how a failure is undone: the file grows under a temporary name
 * that is simply deleted, while on the server a record taken beforehand decides which grants and
 * extension to take back along with the schemas.
 */
#include "suite/EmptySuite.h"

#include "suite/EngineSql.h"
#include "suite/PostgresSuite.h"
#include "suite/PrivateFile.h"
#include "suite/SchemaUpgrade.h"
#include "suite/SessionPackage.h"
#include "suite/SuiteInstaller.h"
#include "suite/SuiteSchema.h"
#include "suite/SuiteTarget.h"
#include "suite/SuiteTexts.h"

#include "db/Database.h"
#include "db/Exception.h"
#include "db/Transaction.h"
#include "db/postgresql/PostgresConnection.h"
#include "db/sqlite/SqliteConnection.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

namespace suite {

namespace {

QString uniqueConnectionName()
{
    // EngineSql reaches a database through its connection name, so a name of its own keeps this
    // create apart from other open connections.
    return QStringLiteral("talvo_admin_%1").arg(QUuid::createUuid().toString(QUuid::Id128));
}

// What a create on a server changes outside the suite's own schemas, as it was
// before: a create that fails puts it back.
struct ServerBefore {
    // When false, the undo drops orafce; when true, it was there for other uses and must stay.
    bool hadOrafce = false;
    // Also true when the right comes from the default ACL rather than from an explicit grant.
    bool publicConnected = false;
    // Counts only a grant made to the group itself, not what its members get through PUBLIC.
    bool groupConnected = false;
};

// PostgreSQL writes a true boolean as "t" in text form; a missing row gives an empty value and so
// counts as false.
bool serverAnswer(db::PostgresConnection& server, const char* sql)
{
    return server.selectText(sql, {}).value(0).value(0) == QLatin1String("t");
}

// Must run before the install, which may change these very things. On a fresh database with a null
// datacl, publicConnected is true and groupConnected false, so an undo grants CONNECT to PUBLIC
// again and revokes it from the group.
ServerBefore serverBefore(db::PostgresConnection& server)
{
    // A database without an ACL has the default one: PUBLIC may connect.
    return {serverAnswer(server, "SELECT EXISTS (SELECT 1 FROM pg_extension WHERE extname = 'orafce')"),
            serverAnswer(server, "SELECT datacl IS NULL OR EXISTS (SELECT 1 FROM aclexplode(datacl) a WHERE a.grantee = 0"
                                 " AND a.privilege_type = 'CONNECT') FROM pg_database WHERE datname = current_database()"),
            serverAnswer(server, "SELECT EXISTS (SELECT 1 FROM pg_database d, aclexplode(d.datacl) a JOIN pg_roles r"
                                 " ON r.oid = a.grantee WHERE d.datname = current_database() AND r.rolname = 'talvo_usuarios'"
                                 " AND a.privilege_type = 'CONNECT')")};
}

// The database held none of the suite's schemas before (createOnServer checked), so
// everything in them is this create's. The group role is the cluster's, shared with
// every suite database on it, and stays.
void undoServerCreate(db::PostgresConnection& server, const ServerBefore& before)
{
    // IF EXISTS because the install may have stopped after making only some of them. This list
    // must match the one createOnServer checks: a schema dropped here but not checked there could
    // hold data from before the create.
    server.command("DROP SCHEMA IF EXISTS talvo, talvo_fis, talvo_ger, talvo_rh, talvo_man, talvo_mat CASCADE");
    if (!before.hadOrafce)
        server.command("DROP EXTENSION IF EXISTS orafce CASCADE");
    if (before.publicConnected)
        server.command("DO $$ BEGIN EXECUTE format('GRANT CONNECT ON DATABASE %I TO PUBLIC', current_database()); END $$");
    // The install may have failed before the group role existed, and a REVOKE from an unknown role
    // would itself be an error.
    if (!before.groupConnected)
        server.command("DO $$ BEGIN IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'talvo_usuarios') THEN"
                       " EXECUTE format('REVOKE CONNECT ON DATABASE %I FROM talvo_usuarios', current_database());"
                       " END IF; END $$");
}

// Turns a failing undo into a text instead of an exception, so that the caller can still report
// the error that stopped the create.
QString undoneReport(db::PostgresConnection& server, const ServerBefore& before, const QString& target)
{
    try {
        undoServerCreate(server, before);
    } catch (const db::Exception&) {
        return SuiteTexts::pick("O banco %1 ficou incompleto: apague-o e crie-o de novo, vazio, antes de repetir.",
                                "La base %1 quedó incompleta: bórrela y créela de nuevo, vacía, antes de repetir.",
                                "The database %1 was left incomplete: drop it and create it again, empty, before trying again.")
            .arg(target);
    }
    return SuiteTexts::pick("Nada foi criado: o banco %1 ficou como estava.", "No se creó nada: la base %1 quedó como estaba.",
                            "Nothing was created: the database %1 is as it was.")
        .arg(target);
}

} // namespace

// Collects the faults instead of stopping at the first, so a form can show them together. The role
// password is not judged here, since an empty one is allowed.
QStringList EmptySuite::problems() const
{
    QStringList faults;
    // Codes are NUMBER(10); names and users the columns' sizes.
    if (m_options.companyCode < 1 || m_options.companyCode > 9999999999LL)
        faults << SuiteTexts::pick("O código da empresa deve ser um número de 1 a 9999999999.",
                                   "El código de la empresa debe ser un número de 1 a 9999999999.",
                                   "The company code must be a number from 1 to 9999999999.");
    // Trimmed as insertRows trims it, so the length checked is that of the stored name and a name
    // of blanks counts as empty.
    const QString name = m_options.companyName.trimmed();
    if (name.isEmpty() || name.size() > 100)
        faults << SuiteTexts::pick("O nome da empresa deve ter de 1 a 100 caracteres.",
                                   "El nombre de la empresa debe tener de 1 a 100 caracteres.",
                                   "The company name must have 1 to 100 characters.");
    // One letter plus up to 29 more characters makes the limit of 30. "ana_1" passes; "1ana" and
    // "joão" do not, as only unaccented letters are taken.
    static const QRegularExpression userName(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,29}$"));
    if (!userName.match(m_options.adminUser.trimmed()).hasMatch())
        faults << SuiteTexts::pick(
            "O administrador deve ser um nome de usuário de até 30 letras, algarismos ou _, começando por letra.",
            "El administrador debe ser un nombre de usuario de hasta 30 letras, dígitos o _, comenzando por letra.",
            "The administrator must be a user name of up to 30 letters, digits or _, starting with a letter.");
    return faults;
}

// Puts the faults into one exception, a line for each.
void EmptySuite::requireValid() const
{
    const QStringList faults = problems();
    if (!faults.isEmpty())
        throw db::Exception(faults.join(QLatin1Char('\n')));
}

// Runs on both backends, after the tables exist and before the schema steps. Rows whose keys
// others repeat go first: the program, the company and the user come before the rows that join
// them.
void EmptySuite::insertRows(db::Database& database) const
{
    // Stored in capitals: " ana_1 " becomes "ANA_1", and the same value is used in the three rows
    // that name the user.
    const QString user = m_options.adminUser.trimmed().toUpper();
    const QVariantMap company{{QStringLiteral("empresa"), m_options.companyCode}};
    db::Transaction transaction(database);
    EngineSql::exec(database, QStringLiteral("insert into talvo.config_talvo (id_config) values (1)"));
    EngineSql::exec(database, QStringLiteral("insert into talvo.programa (programa, descricao) values (:programa, :descricao)"),
                    {{QStringLiteral("programa"), QLatin1String(SessionPackage::kDefaultProgram)},
                     {QStringLiteral("descricao"), QStringLiteral("Solicitação de Compra")}});
    // The trade name is the company name cut to 60 characters, while razao_social takes the full
    // name of up to 100.
    EngineSql::exec(database, QStringLiteral("insert into talvo_fis.empresa (codigo_empresa, razao_social, nome_fantasia)"
                                             " values (:empresa, :razao, :fantasia)"),
                    {{QStringLiteral("empresa"), m_options.companyCode},
                     {QStringLiteral("razao"), m_options.companyName.trimmed()},
                     {QStringLiteral("fantasia"), m_options.companyName.trimmed().left(60)}});
    EngineSql::exec(database, QStringLiteral("insert into talvo_mat.parametro_materiais (codigo_empresa, ativar_alcadas_compras)"
                                             " values (:empresa, 0)"),
                    company);
    EngineSql::exec(database, QStringLiteral("insert into talvo.usuario (usuario, nome, codigo_empresa_padrao, ativo)"
                                             " values (:usuario, :nome, :empresa, 1)"),
                    {{QStringLiteral("usuario"), user}, {QStringLiteral("nome"), user},
                     {QStringLiteral("empresa"), m_options.companyCode}});
    EngineSql::exec(database, QStringLiteral("insert into talvo.usuario_empresa (usuario, codigo_empresa) values (:usuario, :empresa)"),
                    {{QStringLiteral("usuario"), user}, {QStringLiteral("empresa"), m_options.companyCode}});
    // The three flags deny rights, so 0 in each of them leaves the administrator free to insert,
    // update and delete.
    EngineSql::exec(database, QStringLiteral("insert into talvo.permissao_programa (usuario, programa, no_insert, no_update, no_delete)"
                                             " values (:usuario, :programa, 0, 0, 0)"),
                    {{QStringLiteral("usuario"), user},
                     {QStringLiteral("programa"), QLatin1String(SessionPackage::kDefaultProgram)}});
    transaction.commit();
}

// Leaves either the finished file at the path or an exception and no file of its own making.
void EmptySuite::createFile(const QString& path) const
{
    requireValid();
    if (QFileInfo::exists(path))
        throw db::Exception(SuiteTexts::pick("O arquivo %1 já existe; nada foi criado.",
                                             "El archivo %1 ya existe; no se creó nada.",
                                             "The file %1 already exists; nothing was created.")
                                .arg(path));
    const QString creating = path + QStringLiteral(".creating");
    // Clears what an interrupted earlier run may have left under the temporary name.
    QFile::remove(creating);
    // Made before SQLite opens it, so the data goes into a file that is already private rather
    // than one created with default permissions.
    PrivateFile::create(creating);
    // The database object lives inside the try block, so it is destroyed before the handler
    // deletes the file.
    try {
        db::Database database(uniqueConnectionName());
        database.setDriverName(QStringLiteral("SQLITE"));
        database.params() << QStringLiteral("SERVER NAME=") + creating;
        database.open();
        auto& connection = dynamic_cast<db::SqliteConnection&>(database.native());
        SuiteSchema::createTables(connection.raw());
        SuiteSchema::createTriggers(connection.raw());
        SuiteInstaller::registerSchemas(connection);
        SuiteInstaller::registerServerSide(connection);  // the steps' changes may fire the suite's triggers
        SuiteSchema::createSequences(connection, {});
        insertRows(database);
        SchemaUpgrade::applySteps(database, m_steps, 1);
        SessionPackage::storeRolePassword(connection, QStringLiteral("TALVO_USER"), m_options.rolePassword);
        // Closed before the rename, because Windows does not rename a file that is still open.
        database.close();
    } catch (...) {
        QFile::remove(creating);
        throw;
    }
    // QFile::rename does not overwrite, so a file that appeared at the path since the first check
    // is kept and this create fails instead.
    if (!QFile::rename(creating, path)) {
        QFile::remove(creating);
        throw db::Exception(SuiteTexts::pick("Não foi possível criar o banco em %1.", "No fue posible crear la base en %1.",
                                             "The database could not be created at %1.")
                                .arg(path));
    }
}

// Works on an existing database and needs it free of the suite's schemas; that check is also what
// entitles the undo to drop them whole.
void EmptySuite::createOnServer(const SuiteTarget& target) const
{
    requireValid();
    db::Database database(uniqueConnectionName());
    target.configure(database);
    database.open();
    auto& server = dynamic_cast<db::PostgresConnection&>(database.native());
    const auto schemas = server.selectText("SELECT count(*) FROM pg_namespace WHERE nspname = ANY ($1::text[])",
                                           {QStringLiteral("{talvo,talvo_fis,talvo_ger,talvo_rh,talvo_man,talvo_mat}")});
    // One schema of the six is enough to refuse, since a partial suite could not be told apart
    // from this create's own work later.
    if (schemas.value(0).value(0).toInt() > 0)
        throw db::Exception(SuiteTexts::pick("O banco %1 já tem a suíte (ou parte dela); nada foi criado.",
                                             "La base %1 ya tiene la suite (o parte de ella); no se creó nada.",
                                             "The database %1 already holds the suite (or part of it); nothing was created.")
                                .arg(target.name));
    // Each script runs in a transaction of its own (psql): a create that fails after
    // some of them drops what it made, so that the database is as it was.
    const ServerBefore before = serverBefore(server);
    try {
        PostgresSuite::install(target.server());
        // The scripts have committed by now, so this separate connection sees their tables.
        insertRows(database);
        SchemaUpgrade::applySteps(database, m_steps, 1);
        PostgresSuite::storeRolePassword(database, QStringLiteral("TALVO_USER"), m_options.rolePassword);
        // Comes after insertRows, which puts the administrator into talvo.usuario.
        PostgresSuite::synchronizeUsers(database);
    } catch (const db::Exception& error) {
        // The cause comes first and the state of the database after the undo on the next line.
        throw db::Exception(error.message() + QLatin1Char('\n') + undoneReport(server, before, target.name));
    }
}

} // namespace suite
