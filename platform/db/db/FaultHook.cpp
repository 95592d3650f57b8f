/*
 * Keeps a process-wide table of test faults, one entry per native connection, and acts on it just
 * before a statement or a commit. Setting up a fault, an action or a plain count replaces that
 * connection's entry, so counting restarts at zero each time. The two engine-side checks then look
 * up the connection, update its counters under the mutex, and only after unlocking throw or run
 * the action. Results stay readable until the entry is replaced or disarmed.
 */
#include "db/FaultHook.h"

#include "db/Database.h"
#include "db/DbError.h"

#include <QHash>
#include <QMutex>
#include <atomic>

namespace db {

namespace {

struct ArmedFault {
    // Counted from 1. With 2, the first statement passes, the second fires, and the third passes
    // again because seen has moved on to 3.
    int failAt = 0;          // 0: count only
    bool failCommit = false;
    int seen = 0;
    // Value of seen at the latest commit attempt, or -1 while none has been made since arming.
    int seenAtCommit = -1;
    QString message;
    std::function<void()> action;  // run instead of failing
};

// Faults are a test's business and rare: one lock and one table are plenty, and
// the atomic keeps the engine's path free of both while the table is empty.
std::atomic<int> g_armedCount{0};
QMutex g_mutex;
QHash<const NativeConnection*, ArmedFault>& faults()
{
    static QHash<const NativeConnection*, ArmedFault> table;
    return table;
}

void arm(Database& database, const ArmedFault& fault)
{
    // The address serves only as a key, so the table neither owns the connection nor keeps it
    // alive.
    const NativeConnection* connection = &database.native();
    QMutexLocker lock(&g_mutex);
    faults().insert(connection, fault);
    // Stored while the mutex is held, so the count stays in step with the table.
    g_armedCount.store(int(faults().size()), std::memory_order_relaxed);
}

// An injected failure reads as the database's own refusal: category Other, a
// native code no real engine uses, the text the test chose.
[[noreturn]] void raise(const QString& message)
{
    throw DbError(message, ErrorCategory::Other, -20999);
}

} // namespace

void FaultHook::failStatement(Database& database, int nth, const QString& message)
{
    ArmedFault fault;
    fault.failAt = nth;
    fault.message = message;
    arm(database, fault);
}

void FaultHook::failCommit(Database& database, const QString& message)
{
    ArmedFault fault;
    fault.failCommit = true;
    fault.message = message;
    arm(database, fault);
}

void FaultHook::atStatement(Database& database, int nth, std::function<void()> action)
{
    ArmedFault fault;
    fault.failAt = nth;
    fault.action = std::move(action);
    arm(database, fault);
}

void FaultHook::atCommit(Database& database, std::function<void()> action)
{
    ArmedFault fault;
    fault.failCommit = true;
    fault.action = std::move(action);
    arm(database, fault);
}

void FaultHook::count(Database& database)
{
    arm(database, ArmedFault{});
}

void FaultHook::disarm(Database& database)
{
    // Without a connection there is no key to look up, so cleanup code may call this after the
    // connection is gone.
    if (!database.isConnected())
        return;
    const NativeConnection* connection = &database.native();
    QMutexLocker lock(&g_mutex);
    faults().remove(connection);
    g_armedCount.store(int(faults().size()), std::memory_order_relaxed);
}

int FaultHook::statementsSince(Database& database)
{
    const NativeConnection* connection = &database.native();
    QMutexLocker lock(&g_mutex);
    const auto it = faults().constFind(connection);
    return it == faults().cend() ? 0 : it->seen;
}

int FaultHook::statementsBeforeLastCommit(Database& database)
{
    const NativeConnection* connection = &database.native();
    QMutexLocker lock(&g_mutex);
    const auto it = faults().constFind(connection);
    return it == faults().cend() ? -1 : it->seenAtCommit;
}

void FaultHook::beforeStatement(const NativeConnection& connection)
{
    // Only a shortcut around the lock. The decision itself rests on the table, which is read under
    // the mutex.
    if (g_armedCount.load(std::memory_order_relaxed) == 0)
        return;
    QString message;
    std::function<void()> action;
    {
        QMutexLocker lock(&g_mutex);
        const auto it = faults().find(&connection);
        if (it == faults().end())
            return;
        ++it->seen;
        if (it->failAt == 0 || it->seen != it->failAt)
            return;
        // Copied out because the action runs unlocked: it may disarm or arm faults itself, which
        // would deadlock on this non-recursive mutex or invalidate the iterator.
        message = it->message;
        action = it->action;
    }
    // When the action returns normally, so does this call and the statement goes ahead. An
    // exception from the action reaches the caller instead.
    if (action)
        return action();
    raise(message);
}

void FaultHook::beforeCommit(const NativeConnection& connection)
{
    if (g_armedCount.load(std::memory_order_relaxed) == 0)
        return;
    QString message;
    std::function<void()> action;
    {
        QMutexLocker lock(&g_mutex);
        const auto it = faults().find(&connection);
        if (it == faults().end())
            return;
        // Recorded before the failCommit test, so a count-only entry also learns how many
        // statements preceded the commit.
        it->seenAtCommit = it->seen;
        if (!it->failCommit)
            return;
        // Once: the rollback that follows, and a retry, go through.
        it->failCommit = false;
        message = it->message;
        action = it->action;
    }
    if (action)
        return action();
    raise(message);
}

QString FaultHook::defaultMessage()
{
    return QStringLiteral("ORA-20999: injected fault");
}

} // namespace db
