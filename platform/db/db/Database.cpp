/*
 * Manages a database component: its registration in an engine session, its log-in or adoption of
 * another component's connection, its transactions and its open queries. Work that needs the
 * connection goes through native(), which logs in on first use. Components that share a native
 * connection also share its transaction, so before a write or transaction command
 * finishPendingReads() drains the queries of all of them. close() undoes things in order: queries,
 * the beforeDisconnect handler, an open transaction of its own connection, then the handle.
 */
#include "db/Database.h"

#include "db/DatabasePrivate.h"
#include "db/DbError.h"
#include "db/Driver.h"
#include "db/Engine.h"
#include "db/FaultHook.h"
#include "db/NativeConnection.h"
#include "db/NativeStatement.h"
#include "db/Query.h"
#include "db/QueryPrivate.h"
#include "db/Session.h"
#include "db/StatementLog.h"
#include "db/TracedStatement.h"

#include <QElapsedTimer>
#include <algorithm>

namespace db {

namespace {

// Runs a transaction command of the connection, handing it to the statement log.
template <typename Command> void logged(StatementEvent event, const QString& connectionName, Command command)
{
    // With the log off, the command runs without a clock or an entry.
    if (!StatementLog::isOn()) {
        command();
        return;
    }
    StatementLogEntry entry;
    entry.event = event;
    entry.connectionName = connectionName;
    QElapsedTimer clock;
    clock.start();
    try {
        command();
    } catch (const DbError& error) {
        // The failure is timed and recorded before it travels on unchanged. Only a DbError is
        // caught here; another exception passes without an entry.
        entry.elapsedMicroseconds = clock.nsecsElapsed() / 1000;
        entry.failed = true;
        entry.nativeCode = error.nativeCode();
        StatementLog::record(entry);
        throw;
    }
    entry.elapsedMicroseconds = clock.nsecsElapsed() / 1000;
    StatementLog::record(entry);
}

} // namespace

Database::Database(const QString& connectionName, const QString& sessionName)
    : m_d(std::make_unique<DatabasePrivate>())
{
    // Must come before setConnectionName(), which looks up the session by this name.
    m_d->sessionName = sessionName;
    setConnectionName(connectionName);
}

Database::~Database()
{
    try {
        close();
    } catch (...) {
        // A destructor must not throw; the native connection is released all the same.
    }
    // Needed when close() threw before reaching its own reset. The component then leaves its
    // session, so that the session keeps no pointer to a destroyed object.
    m_d->handle.reset();
    if (!m_d->connectionName.isEmpty())
        Engine::instance().session(m_d->sessionName).removeDatabase(this);
}

const QString& Database::connectionName() const { return m_d->connectionName; }

void Database::setConnectionName(const QString& name)
{
    if (name == m_d->connectionName)
        return;
    Session& session = Engine::instance().session(m_d->sessionName);
    if (!name.isEmpty()) {
        Database* other = session.findDatabase(name);
        // Checked before the old name is given up, so a refused name leaves the component
        // registered as it was. Finding this very component is no conflict, which allows a change
        // that the lookup treats as the same name.
        if (other && other != this)
            throw DbError(QStringLiteral("Duplicate database name '%1'").arg(name));
    }
    if (!m_d->connectionName.isEmpty())
        session.removeDatabase(this);
    m_d->connectionName = name;
    if (!name.isEmpty())
        session.addDatabase(this);
}

const QString& Database::sessionName() const { return m_d->sessionName; }
const QString& Database::driverName() const { return m_d->driverName; }
// The driver name and the parameters are read by open(), so changing them on a connected component
// has no effect until it is next opened.
void Database::setDriverName(const QString& name) { m_d->driverName = name; }
QStringList& Database::params() { return m_d->params; }
const QStringList& Database::params() const { return m_d->params; }

// The first matching line wins, and only its first '=' separates: "PASSWORD=a=b" gives "a=b". The
// value is returned untrimmed, and lines without '=' are skipped.
QString Database::paramValue(const QString& name) const
{
    for (const QString& line : m_d->params) {
        const int eq = int(line.indexOf(QLatin1Char('=')));
        if (eq >= 0 && line.left(eq).trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

void Database::open()
{
    if (isConnected())
        return;
    if (m_d->driverName.isEmpty())
        throw DbError(QStringLiteral("Database '%1' has no driver name").arg(m_d->connectionName),
                      ErrorCategory::Connection);
    std::shared_ptr<NativeConnection> connection = Engine::instance().driver(m_d->driverName).connect(m_d->params);
    // The handle carries the session name so that setHandle() of another component can compare it
    // with its own.
    m_d->handle = std::make_unique<ConnectionHandle>(std::move(connection), m_d->sessionName);
    m_d->adopted = false;
    // Connected before the handler runs: its statements use this very connection.
    if (afterConnect)
        afterConnect(*this);
}

// Queries are closed while the connection still exists, and beforeDisconnect runs before the
// handle goes, so its statements can still use the connection.
void Database::close()
{
    if (!isConnected())
        return;
    closeDataSets();
    if (beforeDisconnect)
        beforeDisconnect(*this);
    // On an adopted connection a transaction may belong to the owner or to another sharer, so it
    // is left open. On its own connection the component rolls back what was not committed.
    if (!m_d->adopted) {
        NativeConnection& connection = *m_d->handle->connection();
        if (connection.inTransaction())
            logged(StatementEvent::Rollback, m_d->connectionName, [&] { connection.rollback(); });
    }
    // Gives up this component's share only; the native connection lives on while another handle
    // still shares it.
    m_d->handle.reset();
    m_d->adopted = false;
}

bool Database::isConnected() const { return m_d->handle != nullptr; }

void Database::closeDataSets()
{
    // Works on a copy, so the loop stays valid if closing a query changes the registered list.
    const std::vector<Query*> queries = m_d->queries;
    for (Query* query : queries)
        query->close();
}

int Database::dataSetCount() const { return int(m_d->queries.size()); }

ConnectionHandle* Database::handle() const { return m_d->handle.get(); }

void Database::setHandle(ConnectionHandle* handle)
{
    // Adopting its own handle must stop here: close() would free the object that the lines below
    // still read.
    if (handle && handle == m_d->handle.get())
        return;
    // Comes before the session check, so a refused handle leaves the component closed. A null
    // handle ends here too, which closes a connection the component opened itself as well as an
    // adopted one.
    close();
    if (!handle)
        return;
    if (handle->sessionName().compare(m_d->sessionName, Qt::CaseInsensitive) != 0)
        throw DbError(QStringLiteral("Database handle owned by a different session"), ErrorCategory::Connection);
    // Makes a handle of its own around the same native connection, so the owner may close and free
    // its handle without leaving this one dangling.
    m_d->handle = std::make_unique<ConnectionHandle>(handle->connection(), handle->sessionName());
    m_d->adopted = true;
}

bool Database::isHandleShared() const { return isConnected() && m_d->adopted; }

void Database::startTransaction()
{
    // Opens the component when it is closed, so a transaction can be the first thing asked of it.
    NativeConnection& connection = native();
    if (connection.inTransaction())
        throw DbError(QStringLiteral("A transaction is already active"));
    finishPendingReads();
    logged(StatementEvent::Begin, m_d->connectionName, [&] { connection.begin(); });
}

void Database::commit()
{
    if (!inTransaction())
        throw DbError(QStringLiteral("No transaction is active"));
    finishPendingReads();
    logged(StatementEvent::Commit, m_d->connectionName, [&] {
        // Runs inside the logged command: a DbError thrown here is recorded as a failed commit,
        // and the commit itself is not sent.
        FaultHook::beforeCommit(native());
        native().commit();
    });
}

void Database::rollback()
{
    // Called on failure paths: with nothing to undo it must not raise a second error.
    if (!inTransaction())
        return;
    finishPendingReads();
    logged(StatementEvent::Rollback, m_d->connectionName, [&] { native().rollback(); });
}

bool Database::inTransaction() const
{
    // Asks the native connection, so a transaction begun by one component is seen by every
    // component sharing that connection.
    return isConnected() && m_d->handle->connection()->inTransaction();
}

void Database::execute(const QString& sql)
{
    native();  // logged in (and afterConnect run) before the pending reads are looked at
    finishPendingReads();
    prepare(sql)->execute();
}

std::unique_ptr<NativeStatement> Database::prepare(const QString& sql)
{
    return TracedStatement::prepare(native(), m_d->connectionName, sql);
}

NativeConnection& Database::native() const
{
    // Opening on demand changes only the state behind m_d, which is why a const method may do it
    // through the cast.
    if (!isConnected())
        const_cast<Database*>(this)->open();
    return *m_d->handle->connection();
}

void Database::registerQuery(Query* query)
{
    // A query registered twice is kept once, so it is closed and drained once.
    if (std::find(m_d->queries.begin(), m_d->queries.end(), query) == m_d->queries.end())
        m_d->queries.push_back(query);
}

void Database::unregisterQuery(Query* query)
{
    auto& queries = m_d->queries;
    queries.erase(std::remove(queries.begin(), queries.end(), query), queries.end());
}

void Database::finishPendingReads()
{
    if (!isConnected())
        return;
    const NativeConnection* mine = m_d->handle->connection().get();
    for (Session* session : Engine::instance().sessions()) {
        for (Database* database : session->databases()) {
            // Compares the native connections, not the handles, because each adopting component
            // has a handle object of its own.
            if (!database->isConnected() || database->m_d->handle->connection().get() != mine)
                continue;
            // Copied because fetching may run code that registers or removes queries.
            for (Query* query : std::vector<Query*>(database->m_d->queries))
                query->d().fetchAll();
        }
    }
}

} // namespace db
