/*
 * Prepares one suite database per fixture, either as an SQLite file or as a database on the test
 * server, chosen by TALVO_TEST_BACKEND. Both ways begin by generating the demo file. The embedded
 * way then opens it as m_admin; the server way uses it to fill a template, from which
 * ServerSuiteDatabase makes the copy. After construction exactly one of m_admin and m_server is
 * set, and the native calls choose their path by m_server.
 */
#include "support/SuiteFixture.h"

#include "support/PgOwnerSession.h"
#include "support/ServerSuiteDatabase.h"

#include "suite/DemoTransfer.h"
#include "suite/PostgresScripts.h"
#include "suite/PostgresSuite.h"
#include "suite/RawQuery.h"
#include "suite/SuiteInstaller.h"

#include "db/ConnectionSettings.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/SessionStatement.h"
#include "db/postgresql/PostgresDriver.h"
#include "db/sqlite/SqliteConnection.h"
#include "support/TestServer.h"

#include <dlfcn.h>
#include <libpq-fe.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QUuid>

SuiteFixture::SuiteFixture() : SuiteFixture(Options{}) {}

SuiteFixture::SuiteFixture(const Options& options)
{
    suite::SuiteInstaller::install();
    m_path = m_dir.filePath(QStringLiteral("suite.db"));
    m_rolePassword = options.rolePassword;
    suite::DemoGenerator::Options demo;
    demo.scale = options.scale;
    demo.today = options.today;
    demo.rolePassword = options.rolePassword;
    demo.withData = options.demoData;
    // Runs on the server too, even when the template already exists: path() and counts() come from
    // it, and fillServerDatabase reads the file if a template has to be built.
    m_counts = suite::DemoGenerator(demo).createFile(m_path);
    if (onServer()) {
        // The callback is used only while this constructor call runs, so capturing this is enough.
        // It needs m_path, which is set by now.
        m_server = std::make_unique<ServerSuiteDatabase>(
            serverTemplateKey(options), [this](const QString& serverName) { fillServerDatabase(serverName); });
        // Has to come before the first native statement, which opens the owner session and sends
        // this password.
        m_server->setRolePassword(options.rolePassword);
        m_server->execNative(loginRolesStatement());
        return;
    }
    // The unique connection name keeps several fixtures in one process apart, and apart from the
    // Data_Base name open() gives by default.
    m_admin = open(QLatin1String(suite::DemoGenerator::kUserAll),
                   QStringLiteral("suite_fixture_%1").arg(QUuid::createUuid().toString(QUuid::Id128)));
}

// Defined here because the unique_ptr members need the complete types, which the header only
// declares. Members go in reverse order, so m_admin is gone before m_dir removes the folder with
// its file.
SuiteFixture::~SuiteFixture() = default;

// Only the exact value postgresql selects the server; unset or spelled otherwise, the tests run on
// the embedded database.
bool SuiteFixture::onServer()
{
    return qEnvironmentVariable("TALVO_TEST_BACKEND") == QLatin1String("postgresql");
}

QString SuiteFixture::driverName()
{
    return onServer() ? QStringLiteral("POSTGRESQL") : QStringLiteral("SQLITE");
}

QString SuiteFixture::serverName() const
{
    return m_server ? m_server->serverName() : m_path;
}

// The caller owns the result and should let it go before the fixture, whose end removes the file
// or drops the copy.
std::unique_ptr<db::Database> SuiteFixture::open(const QString& user, const QString& connectionName) const
{
    auto database = std::make_unique<db::Database>(connectionName);
    connect(*database, user);
    return database;
}

void SuiteFixture::connect(db::Database& database, const QString& user) const
{
    database.setDriverName(driverName());
    database.params() << QStringLiteral("SERVER NAME=%1").arg(serverName()) << QStringLiteral("USER NAME=%1").arg(user);
    database.open();
    // A workstation's log-in enables the application role (the host does it); on
    // the server writes need it, on the embedded database nothing checks it.
    if (m_server)
        db::runSessionStatement(database, db::ConnectionSettings::setRoleStatement(
                                              QLatin1String(suite::DemoGenerator::kRole), m_rolePassword));
}

// Everything the template's content depends on: the demo's options, the server
// scripts, and the test program (the generator is built into it).
QString SuiteFixture::serverTemplateKey(const Options& options) const
{
    QCryptographicHash scripts(QCryptographicHash::Sha1);
    // Names come in load order, so a changed script and a changed order both give another hash.
    for (const QString& name : suite::PostgresScripts::loadOrder())
        scripts.addData(suite::PostgresScripts::script(name).toUtf8());
    const QFileInfo program(QCoreApplication::applicationFilePath());
    Dl_info library{};
    // Asks the loader which binary file holds the suite's code. When that is a shared library,
    // rebuilding it alone changes the key, although the test program's own time stays the same.
    dladdr(reinterpret_cast<void*>(&suite::PostgresScripts::loadOrder), &library);
    const QFileInfo suiteLibrary(QString::fromLocal8Bit(library.dli_fname ? library.dli_fname : ""));
    // Scale 1 with demo data starts the key with "1|1|". The password enters as a digest, so it
    // does not stand readable in the key. The date defaults to the current day, which means
    // default fixtures get a new template each day.
    return QStringList{QString::number(options.scale), QString::number(options.demoData),
                       QString::fromLatin1(QCryptographicHash::hash(options.rolePassword.toUtf8(),
                                                                    QCryptographicHash::Sha1).toHex()),
                       options.today.toString(Qt::ISODate), QString::fromLatin1(scripts.result().toHex()),
                       program.absoluteFilePath(), QString::number(program.lastModified().toMSecsSinceEpoch()),
                       QString::number(suiteLibrary.lastModified().toMSecsSinceEpoch())}
        .join(QLatin1Char('|'));
}

// The suite installed, the demo file copied in, and a login role for each of its
// users (the test cluster's socket lets them in without a password).
void SuiteFixture::fillServerDatabase(const QString& serverName) const
{
    // The name passed in carries no user or password, so those come from the environment and only
    // the database is taken from it. It is the database still being built, not the final template.
    suite::PostgresSuite::Server server = TestServer::fromEnvironment();
    server.database = db::PostgresDriver::parseServerName(serverName).database;
    suite::PostgresSuite::install(server);
    db::Database owner(QStringLiteral("suite_fixture_owner_%1").arg(QUuid::createUuid().toString(QUuid::Id128)));
    owner.setDriverName(QStringLiteral("POSTGRESQL"));
    owner.params() << QStringLiteral("SERVER NAME=") + serverName << QStringLiteral("USER NAME=") + server.user;
    owner.open();
    // Needs the installed schema to copy into, and has to precede the role statement, which reads
    // the users from talvo.usuario.
    suite::DemoTransfer(owner).copyFrom(m_path);
    owner.close();
    pg_conn* connection = PgOwnerSession::connect(server.host, server.port, server.user, server.database);
    // The connection is a bare pointer, so it is closed on both ways out; left open after a
    // failure it would keep a session on the unfinished database.
    try {
        PgOwnerSession::exec(connection, loginRolesStatement());
        PgOwnerSession::exec(connection, QStringLiteral("SELECT talvo.sincroniza_usuarios()"));
    } catch (...) {
        PQfinish(connection);
        throw;
    }
    PQfinish(connection);
}

// A login role for each of the suite's users, marked as the tests'. Made on every
// fixture, not only with its template: roles belong to the whole cluster.
QString SuiteFixture::loginRolesStatement()
{
    return QStringLiteral(R"(DO $$
DECLARE u record;
BEGIN
    FOR u IN SELECT lower(usuario) AS role FROM talvo.usuario LOOP
        BEGIN
            IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = u.role) THEN
                EXECUTE format('CREATE ROLE %I LOGIN', u.role);
                EXECUTE format('COMMENT ON ROLE %I IS %L', u.role, '%1');
            END IF;
        EXCEPTION WHEN duplicate_object OR unique_violation THEN
            NULL;  -- made meanwhile by another test process
        END;
    END LOOP;
END $$)").arg(QLatin1String(TestServer::kLoginMark));
}

db::SqliteConnection& SuiteFixture::adminConnection()
{
    // Callers want the raw SQLite handle, which only this connection type has. On the server
    // m_admin is never opened, so this is for the embedded database only.
    auto* connection = dynamic_cast<db::SqliteConnection*>(&m_admin->native());
    if (!connection)
        throw db::DbError(QStringLiteral("the suite fixture needs the SQLITE driver"));
    return *connection;
}

void SuiteFixture::execNative(const QString& sql, std::initializer_list<QVariant> values)
{
    if (m_server)
        return m_server->execNative(sql, values);
    // Here the statement runs as written, with its mapped names and ?N parameters; only the server
    // path rewrites it.
    suite::RawQuery query(adminConnection().raw(), sql);
    query.bindAll(values);
    query.run();
}

QVariant SuiteFixture::nativeValue(const QString& sql, std::initializer_list<QVariant> values)
{
    if (m_server)
        return m_server->nativeValue(sql, values);
    return suite::RawQuery::scalar(adminConnection().raw(), sql, values);
}

QVariantList SuiteFixture::nativeColumn(const QString& sql, std::initializer_list<QVariant> values)
{
    if (m_server)
        return m_server->nativeColumn(sql, values);
    suite::RawQuery query(adminConnection().raw(), sql);
    query.bindAll(values);
    QVariantList column;
    // Takes the first column alone, as the server path does.
    while (query.next())
        column << query.value(0);
    return column;
}
