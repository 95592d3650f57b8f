/*
 * Gives a test its own database by copying a template, and runs the fixtures' native SQL on that
 * copy. The constructor finds or builds the template, creates the copy and points m_server at it;
 * the destructor drops it. Statements that create, rename or drop databases go through short-lived
 * connections to the postgres database, since a session cannot drop or rename the database it is
 * in. Native statements are rewritten by serverSql and share one owner session, opened on first
 * use.
 */
#include "support/ServerSuiteDatabase.h"

#include "support/PgOwnerSession.h"
#include "support/TestServer.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QUuid>
#include <libpq-fe.h>

#include <memory>
#include <stdexcept>

namespace {

struct ConnectionCloser {
    void operator()(pg_conn* connection) const { PQfinish(connection); }
};
using Owner = std::unique_ptr<pg_conn, ConnectionCloser>;

Owner ownerOn(const suite::PostgresSuite::Server& server, const QString& database)
{
    return Owner(PgOwnerSession::connect(server.host, server.port, server.user, database));
}

// Database names made here are [a-z0-9_] only, so they may stand in statements that
// take no parameters (CREATE, ALTER, DROP DATABASE).
QString quoted(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// The server refuses to rename a database that others are connected to, so their sessions are
// ended first. The calling session is left out of the list.
void dropConnectionsTo(pg_conn* owner, const QString& database)
{
    PgOwnerSession::exec(owner,
                         QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
                                        " WHERE datname = $1 AND pid <> pg_backend_pid()"),
                         {database});
}

} // namespace

ServerSuiteDatabase::ServerSuiteDatabase(const QString& templateKey, const Fill& fill)
{
    // Tested first because fromEnvironment would turn an empty address into an empty host with
    // port 5432.
    if (TestServer::address().isEmpty())
        throw std::runtime_error("no test server: run under ctest -L server, or set TALVO_PG_SERVER");
    m_server = TestServer::fromEnvironment();
    const QString source = ensureTemplate(m_server, templateKey, fill);
    // Id128 writes 32 hex digits without dashes or braces, which keeps the name within [a-z0-9_].
    // With the prefix it has 40 characters, below the server's limit of 63 bytes.
    m_name = QStringLiteral("talvo_t_") + QUuid::createUuid().toString(QUuid::Id128);
    const Owner owner = ownerOn(m_server, QStringLiteral("postgres"));
    // If this throws, the destructor does not run, and there is no copy to drop.
    PgOwnerSession::exec(owner.get(), QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(quoted(m_name), quoted(source)));
    m_server.database = m_name;
}

ServerSuiteDatabase::~ServerSuiteDatabase()
{
    // The owner session is closed by hand before the drop; FORCE deals with sessions a test left
    // open on the copy.
    if (m_owner)
        PQfinish(m_owner);
    // An exception leaving a destructor would end the whole test program, so a failed drop is
    // swallowed.
    try {
        const Owner owner = ownerOn(m_server, QStringLiteral("postgres"));
        PgOwnerSession::exec(owner.get(), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quoted(m_name)));
    } catch (const std::exception&) {
        // A server gone before the test's end leaves nothing to drop.
    }
}

QString ServerSuiteDatabase::serverName() const
{
    return TestServer::serverName(m_server);
}

QString ServerSuiteDatabase::ensureTemplate(const suite::PostgresSuite::Server& server, const QString& templateKey,
                                            const Fill& fill)
{
    // Hashing turns a key of any length and characters into a valid name: 9 characters of prefix
    // and 24 hex digits. Processes with the same key arrive at the same name and therefore at the
    // same lock.
    const QString name = QStringLiteral("talvo_fx_")
                         + QString::fromLatin1(
                             QCryptographicHash::hash(templateKey.toUtf8(), QCryptographicHash::Sha1).toHex().left(24));
    const Owner owner = ownerOn(server, QStringLiteral("postgres"));
    // Held until the connection closes: another test process wanting the same
    // template waits here and then finds it made.
    PgOwnerSession::exec(owner.get(), QStringLiteral("SELECT pg_advisory_lock(hashtext($1))"), {name});
    // The look-up has to follow the lock. Made before it, two processes could both miss the
    // template and both start building.
    if (!PgOwnerSession::value(owner.get(), QStringLiteral("SELECT 1 FROM pg_database WHERE datname = $1"), {name})
             .isNull())
        return name;
    // Made under another name and renamed when whole, so that a process killed
    // half-way leaves no template that looks ready.
    const QString building = name + QStringLiteral("_wip");
    // Whatever is found under this name is left from a build that failed or was killed, because a
    // running build would still hold the lock.
    PgOwnerSession::exec(owner.get(), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quoted(building)));
    PgOwnerSession::exec(owner.get(),
                         QStringLiteral("CREATE DATABASE %1 TEMPLATE talvo_template").arg(quoted(building)));
    suite::PostgresSuite::Server target = server;
    target.database = building;
    // fill gets the name of the unfinished database. If it throws, the final name never comes into
    // being and the next attempt starts over.
    fill(TestServer::serverName(target));
    dropConnectionsTo(owner.get(), building);
    PgOwnerSession::exec(owner.get(), QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quoted(building), quoted(name)));
    return name;
}

pg_conn* ServerSuiteDatabase::ownerConnection()
{
    if (!m_owner) {
        m_owner = PgOwnerSession::connect(m_server.host, m_server.port, m_server.user, m_name);
        // The role is enabled once, when the session opens, so setRolePassword must come before
        // the first native statement; a password set later is not sent.
        PgOwnerSession::exec(m_owner, QStringLiteral("SELECT talvo.set_role('TALVO_USER', $1)"), {m_rolePassword});
    }
    return m_owner;
}

void ServerSuiteDatabase::execNative(const QString& sql, std::initializer_list<QVariant> values)
{
    PgOwnerSession::exec(ownerConnection(), serverSql(sql), QVariantList(values));
}

QVariant ServerSuiteDatabase::nativeValue(const QString& sql, std::initializer_list<QVariant> values)
{
    return PgOwnerSession::value(ownerConnection(), serverSql(sql), QVariantList(values));
}

QVariantList ServerSuiteDatabase::nativeColumn(const QString& sql, std::initializer_list<QVariant> values)
{
    return PgOwnerSession::column(ownerConnection(), serverSql(sql), QVariantList(values));
}

// Rewrites by pattern, without parsing, so matching text inside string literals changes too.
QString ServerSuiteDatabase::serverSql(const QString& nativeSql)
{
    QString sql = nativeSql;
    // The name splits at the first double underscore after the prefix: talvo_mat__material becomes
    // talvo_mat.material.
    static const QRegularExpression mapped(QStringLiteral("\\b(talvo[a-z_]*?)__(\\w+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    sql.replace(mapped, QStringLiteral("\\1.\\2"));
    static const QRegularExpression numbered(QStringLiteral("\\?(\\d+)"));
    sql.replace(numbered, QStringLiteral("$\\1"));
    // The embedded database's functions the fixtures' statements use.
    static const QRegularExpression daysAgo(QStringLiteral("julianday\\('now'\\)\\s*-\\s*(\\d+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Must precede the plain replacement below. julianday('now') - 30 becomes a timestamp less
    // interval '30 days'; done the other way round, a bare 30 would be subtracted from a
    // timestamp, which the server does not accept.
    sql.replace(daysAgo, QStringLiteral("(LOCALTIMESTAMP(0) - interval '\\1 days')"));
    sql.replace(QStringLiteral("julianday('now')"), QStringLiteral("LOCALTIMESTAMP(0)"), Qt::CaseInsensitive);
    static const QRegularExpression ifnull(QStringLiteral("\\bifnull\\s*\\("), QRegularExpression::CaseInsensitiveOption);
    sql.replace(ifnull, QStringLiteral("coalesce("));
    static const QRegularExpression insertOrIgnore(QStringLiteral("^\\s*insert\\s+or\\s+ignore\\s+into\\b"),
                                                   QRegularExpression::CaseInsensitiveOption);
    if (sql.contains(insertOrIgnore)) {
        sql.replace(insertOrIgnore, QStringLiteral("INSERT INTO"));
        // The clause is added at the very end, so such a statement must not finish with a
        // semicolon or a RETURNING list.
        sql += QStringLiteral(" ON CONFLICT DO NOTHING");
    }
    return sql;
}
