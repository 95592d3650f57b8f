/*
 * Wraps a driver's statement so that its work is timed, logged and, on failure, explained.
 * prepare() has the connection make the inner statement and returns the wrapper around it. Later
 * calls go to the inner statement through withContext(), which completes a passing DbError, and
 * executions go through timed() as well, which adds the log entry. The flag m_executing tells
 * step() whether it starts an execution or reads on in one.
 */
#include "db/TracedStatement.h"

#include "db/DbError.h"
#include "db/FaultHook.h"
#include "db/NativeConnection.h"
#include "db/SqlParameterNames.h"
#include "db/SqlSecrets.h"

#include <QElapsedTimer>

namespace db {

namespace {

// Both texts are masked here, so callers can pass the statement as it was written.
StatementLogEntry entryFor(StatementEvent event, const QString& connectionName, const QString& sql,
                           const QString& sent, const QStringList& parameterNames)
{
    StatementLogEntry entry;
    entry.event = event;
    entry.connectionName = connectionName;
    entry.statement = maskSecrets(sql);
    entry.sentStatement = maskSecrets(sent);
    entry.parameterNames = parameterNames;
    return entry;
}

} // namespace

std::unique_ptr<NativeStatement> TracedStatement::prepare(NativeConnection& connection, const QString& connectionName,
                                                          const QString& sql)
{
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<NativeStatement> inner;
    try {
        inner = connection.prepare(sql);
    } catch (DbError& error) {
        // Not translated, or refused by the driver: the sent text is the driver's to
        // tell, and it has no statement to ask.
        error.addContext(sql, QString(), sqlParameterNames(sql));
        if (StatementLog::isOn()) {
            StatementLogEntry entry = entryFor(StatementEvent::Prepare, connectionName, sql, QString(),
                                               sqlParameterNames(sql));
            entry.elapsedMicroseconds = clock.nsecsElapsed() / 1000;
            entry.failed = true;
            entry.nativeCode = error.nativeCode();
            StatementLog::record(entry);
        }
        throw;
    }
    // Asking first spares the masking and the entry when the log is off.
    if (StatementLog::isOn()) {
        StatementLogEntry entry =
            entryFor(StatementEvent::Prepare, connectionName, sql, inner->sentText(), inner->parameterNames());
        entry.elapsedMicroseconds = clock.nsecsElapsed() / 1000;
        StatementLog::record(entry);
    }
    // The constructor is private, out of reach for std::make_unique.
    return std::unique_ptr<NativeStatement>(new TracedStatement(std::move(inner), connection, connectionName, sql));
}

TracedStatement::TracedStatement(std::unique_ptr<NativeStatement> inner, const NativeConnection& connection,
                                 const QString& connectionName, const QString& sql)
    : m_inner(std::move(inner)), m_connection(connection), m_connectionName(connectionName), m_sql(sql)
{
}

// Catches by non-const reference, so addContext() changes the very exception that the bare throw
// passes on. The deduced return type lets bind() use it with no result and step() with a bool.
template <typename Work> auto TracedStatement::withContext(Work&& work) const
{
    try {
        return work();
    } catch (DbError& error) {
        error.addContext(m_sql, m_inner->sentText(), m_inner->parameterNames());
        throw;
    }
}

template <typename Work> auto TracedStatement::timed(StatementEvent event, Work&& work)
{
    if (!StatementLog::isOn())
        return withContext(work);
    QElapsedTimer clock;
    clock.start();
    // The sent text is filled in after the run: from the inner statement on success, from the
    // error on failure, where withContext() has already added it.
    StatementLogEntry entry = entryFor(event, m_connectionName, m_sql, QString(), m_inner->parameterNames());
    try {
        auto result = withContext(work);
        entry.elapsedMicroseconds = clock.nsecsElapsed() / 1000;
        entry.sentStatement = maskSecrets(m_inner->sentText());
        StatementLog::record(entry);
        return result;
    } catch (const DbError& error) {
        entry.elapsedMicroseconds = clock.nsecsElapsed() / 1000;
        entry.sentStatement = error.sentStatement();
        entry.failed = true;
        entry.nativeCode = error.nativeCode();
        StatementLog::record(entry);
        throw;
    }
}

void TracedStatement::bind(const Param& param)
{
    // New values begin a new execution, so the next step() is timed and logged again.
    m_executing = false;
    withContext([&] { m_inner->bind(param); });
}

void TracedStatement::execute()
{
    m_executing = false;
    timed(StatementEvent::Execute, [&] {
        // Called inside the timed work, so that a DbError thrown here is logged and given its
        // context like one from the driver.
        FaultHook::beforeStatement(m_connection);
        m_inner->execute();
        // timed() keeps the result in a variable, so the work has to return something.
        return true;
    });
}

bool TracedStatement::step()
{
    // The flag is cleared before the call, so a step that throws leaves it off. A query of two
    // rows takes three steps: the first is timed and logged, the second and third read on, and the
    // third returns false and ends the execution.
    const bool continuing = m_executing;
    m_executing = false;
    const bool row = continuing ? withContext([&] { return m_inner->step(); })
                                : timed(StatementEvent::Execute, [&] {
                                      FaultHook::beforeStatement(m_connection);
                                      return m_inner->step();
                                  });
    m_executing = row;
    return row;
}

int TracedStatement::columnCount() const
{
    return withContext([&] { return m_inner->columnCount(); });
}

QString TracedStatement::columnName(int column) const
{
    return withContext([&] { return m_inner->columnName(column); });
}

FieldType TracedStatement::columnType(int column) const
{
    return withContext([&] { return m_inner->columnType(column); });
}

int TracedStatement::columnSize(int column) const
{
    return withContext([&] { return m_inner->columnSize(column); });
}

} // namespace db
