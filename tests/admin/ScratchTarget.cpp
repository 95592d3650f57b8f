/*
 * Gives an admin test a database of its own, a file in a private folder or a new database on the
 * test server, and hides which of the two it is. The constructor picks the backend and names the
 * target, loadVersionOneFixture fills it, and open hands out sessions of the kind the program
 * uses. The native methods go round those sessions, straight to SQLite or libpq, so a test can
 * change or inspect the database in the backend's own SQL. schemaObjects and rows are built on
 * nativeColumn and return text lists that can be compared for equality.
 */
#include "ScratchTarget.h"

#include "support/PgOwnerSession.h"
#include "support/TestServer.h"

#include "suite/DemoTransfer.h"
#include "suite/PostgresSuite.h"
#include "suite/RawQuery.h"
#include "suite/SuiteInstaller.h"

#include "db/Database.h"
#include "db/sqlite/SqliteConnection.h"

#include <QFile>
#include <QRegularExpression>
#include <QUuid>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace {

// The fixture folder is a string literal the build defines, joined to the file name by the
// compiler. A missing file throws, so it cannot pass for an empty script.
QString fixtureScript()
{
    QFile file(QStringLiteral(TALVO_ADMIN_FIXTURES "/suite-v1.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("fixture suite-v1.sql not found");
    return QString::fromUtf8(file.readAll());
}

// Runs the script on a plain SQLite handle, which creates the file if it is absent. The handle is
// closed on failure too, before the exception goes on.
void loadDump(const QString& path)
{
    sqlite3* handle = nullptr;
    sqlite3_open(path.toUtf8().constData(), &handle);
    try {
        suite::RawQuery::execScript(handle, fixtureScript());
    } catch (...) {
        sqlite3_close(handle);
        throw;
    }
    sqlite3_close(handle);
}

} // namespace

bool ScratchTarget::forServer()
{
    return qEnvironmentVariable("TALVO_TEST_BACKEND") == QLatin1String("postgresql");
}

// Empty means the tests can run, which is the answer whenever the backend is the file. Otherwise
// it is the reason to give when skipping.
QString ScratchTarget::unavailable()
{
    return forServer() && TestServer::address().isEmpty() ? QStringLiteral("no test server") : QString();
}

// Backend::File forces a file even in a server run; any other value follows the environment.
ScratchTarget::ScratchTarget(Backend backend)
{
    if (backend == Backend::File || !forServer()) {
        // Only the path is set here. A test may therefore copy another file to it, which
        // QFile::copy refuses when the destination exists.
        m_target.name = m_folder.filePath(QStringLiteral("suite.db"));
        return;
    }
    const suite::PostgresSuite::Server server = TestServer::fromEnvironment();
    // Id128 gives 32 hexadecimal digits without braces or hyphens, so the name needs no quotes in
    // SQL. With the 12-character prefix it has 44, within PostgreSQL's limit of 63 bytes.
    m_database = QStringLiteral("talvo_admin_%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    // Sent from the postgres database because PostgreSQL will not copy a template that other
    // sessions are using.
    TestServer::run(server, QStringLiteral("postgres"),
                    QStringLiteral("CREATE DATABASE %1 TEMPLATE talvo_template").arg(m_database));
    suite::PostgresSuite::Server own = server;
    own.database = m_database;
    m_target.onServer = true;
    m_target.name = TestServer::serverName(own);
    m_target.user = server.user;
    m_target.password = server.password;
}

ScratchTarget::~ScratchTarget()
{
    // An empty m_database marks a file target, with nothing to drop. FORCE ends sessions still
    // open on the database, which would otherwise make the drop fail.
    if (!m_database.isEmpty())
        TestServer::run(TestServer::fromEnvironment(), QStringLiteral("postgres"),
                        QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_database));
}

QProcessEnvironment ScratchTarget::environment() const
{
    if (m_target.onServer) {
        suite::PostgresSuite::Server server = TestServer::fromEnvironment();
        server.database = m_database;
        return TestServer::workstation(server);
    }
    // Starts from the surrounding environment, then takes out the connection variables so that a
    // server run's values do not reach a process meant for the file.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"TALVO_USER_NAME", "TALVO_DRIVER", "TALVO_SERVER_NAME", "TALVO_PASSWORD", "TALVO_ROLE_PASSWORD"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("TALVO_SETTINGS"), QStringLiteral("/nonexistent/connection.ini"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

void ScratchTarget::loadVersionOneFixture()
{
    if (!m_target.onServer) {
        loadDump(m_target.name);
        return;
    }
    const QString file = m_folder.filePath(QStringLiteral("fixture.db"));
    loadDump(file);
    // The script is in SQLite's form, so on the server it first fills a side file. The tables must
    // be installed before the rows are copied from it.
    suite::PostgresSuite::install(m_target.server());
    {
        // The block ends this session before the DROP TABLE below, which needs an exclusive lock.
        const auto database = open();
        suite::DemoTransfer(*database).copyFrom(file);
    }
    // The scripts of this tree record the version; the fixture's time did not.
    execNative(QStringLiteral("DROP TABLE talvo.versao_esquema"));
}

std::unique_ptr<db::Database> ScratchTarget::open() const
{
    // A fresh connection name for each call lets a test hold several sessions at once.
    auto database = std::make_unique<db::Database>(QStringLiteral("admin_test_%1").arg(QUuid::createUuid().toString(QUuid::Id128)));
    m_target.configure(*database);
    database->open();
    // A SQLite connection gets its schemas and server-side functions registered on each open; a
    // server session skips this.
    if (auto* file = dynamic_cast<db::SqliteConnection*>(&database->native())) {
        suite::SuiteInstaller::registerSchemas(*file);
        suite::SuiteInstaller::registerServerSide(*file);
    }
    return database;
}

// Takes names as the backend stores them: talvo_fis.empresa on the server is talvo_fis__empresa in
// the file. On SQLite several statements may be given, and the first failure stops the rest.
void ScratchTarget::execNative(const QString& sql) const
{
    if (!m_target.onServer) {
        sqlite3* handle = nullptr;
        sqlite3_open(m_target.name.toUtf8().constData(), &handle);
        const int rc = sqlite3_exec(handle, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
        // The message belongs to the handle, so it is copied before the close.
        const QString error = QString::fromUtf8(sqlite3_errmsg(handle));
        sqlite3_close(handle);
        if (rc != SQLITE_OK)
            throw std::runtime_error(error.toStdString());
        return;
    }
    const suite::PostgresSuite::Server server = m_target.server();
    pg_conn* connection = PgOwnerSession::connect(server.host, server.port, server.user, server.database);
    try {
        PgOwnerSession::exec(connection, sql);
    } catch (...) {
        PQfinish(connection);
        throw;
    }
    PQfinish(connection);
}

QVariant ScratchTarget::nativeValue(const QString& sql) const
{
    if (!m_target.onServer) {
        sqlite3* handle = nullptr;
        // Opened read-only, so a query cannot change the file or create a missing one.
        sqlite3_open_v2(m_target.name.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
        const QVariant value = suite::RawQuery::scalar(handle, sql);
        sqlite3_close(handle);
        return value;
    }
    const suite::PostgresSuite::Server server = m_target.server();
    pg_conn* connection = PgOwnerSession::connect(server.host, server.port, server.user, server.database);
    QVariant value;
    try {
        value = PgOwnerSession::value(connection, sql);
    } catch (...) {
        PQfinish(connection);
        throw;
    }
    PQfinish(connection);
    return value;
}

// On the file, a row's columns are joined with a bar: values 7 and X give 7|X. Server queries must
// return one column, so callers join or cast in SQL.
QStringList ScratchTarget::nativeColumn(const QString& sql) const
{
    QStringList values;
    if (!m_target.onServer) {
        sqlite3* handle = nullptr;
        sqlite3_open_v2(m_target.name.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
        try {
            // The query lives inside the try block and is gone before the close, since
            // sqlite3_close refuses a handle with unfinalized statements.
            suite::RawQuery query(handle, sql);
            while (query.next()) {
                QStringList row;
                for (int i = 0; i < query.columnCount(); ++i)
                    row << query.value(i).toString();
                values << row.join(QLatin1Char('|'));
            }
        } catch (...) {
            sqlite3_close(handle);
            throw;
        }
        sqlite3_close(handle);
        return values;
    }
    const suite::PostgresSuite::Server server = m_target.server();
    pg_conn* connection = PgOwnerSession::connect(server.host, server.port, server.user, server.database);
    try {
        for (const QVariant& value : PgOwnerSession::column(connection, sql))
            values << value.toString();
    } catch (...) {
        PQfinish(connection);
        throw;
    }
    PQfinish(connection);
    return values;
}

QStringList ScratchTarget::schemaObjects() const
{
    if (!m_target.onServer) {
        // What SQLite acts on: a file made by older scripts keeps their comments and
        // line breaks in its catalog.
        static const QRegularExpression comment(QStringLiteral("--[^\\n]*"));
        // Comments must go before white space is folded: they end at the line break, and on a
        // single line the pattern would swallow the rest of the definition.
        static const QRegularExpression spaces(QStringLiteral("\\s+"));
        QStringList objects;
        for (QString row : nativeColumn(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master WHERE name NOT LIKE"
                                                       " 'sqlite%' AND name <> 'oracle_sequences' ORDER BY type, name")))
            objects << row.remove(comment).replace(spaces, QStringLiteral(" ")).trimmed();
        return objects;
    }
    // Columns are listed by name, so their position in the table does not count. concat_ws skips
    // nulls, where the || operator would make the whole line null.
    const QString schemas = QStringLiteral("('talvo','talvo_fis','talvo_ger','talvo_rh','talvo_man','talvo_mat')");
    return nativeColumn(QStringLiteral(
               "SELECT concat_ws('|', table_schema, table_name, column_name, data_type, character_maximum_length,"
               " numeric_precision, numeric_scale, is_nullable, column_default) FROM information_schema.columns"
               " WHERE table_schema IN %1 ORDER BY table_schema, table_name, column_name").arg(schemas))
        + nativeColumn(QStringLiteral("SELECT concat_ws('|', schemaname, indexname, indexdef) FROM pg_indexes"
                                      " WHERE schemaname IN %1 ORDER BY 1").arg(schemas))
        + nativeColumn(QStringLiteral("SELECT concat_ws('|', n.nspname, c.conname, pg_get_constraintdef(c.oid)) FROM pg_constraint c"
                                      " JOIN pg_namespace n ON n.oid = c.connamespace WHERE n.nspname IN %1 ORDER BY 1").arg(schemas))
        + nativeColumn(QStringLiteral("SELECT concat_ws('|', event_object_schema, event_object_table, trigger_name, event_manipulation,"
                                      " action_statement) FROM information_schema.triggers WHERE event_object_schema IN %1 ORDER BY 1")
                           .arg(schemas));
}

QStringList ScratchTarget::rows(const QString& tableName) const
{
    if (m_target.onServer)
        return nativeColumn(QStringLiteral("SELECT t::text FROM %1 t ORDER BY 1").arg(tableName));
    // Sorted here, as the server branch sorts in SQL, so storage order does not matter. Row text
    // and sort order differ between backends; compare lists only within one.
    QStringList all = nativeColumn(QStringLiteral("SELECT * FROM %1").arg(QString(tableName).replace(QLatin1Char('.'), QStringLiteral("__"))));
    all.sort();
    return all;
}
