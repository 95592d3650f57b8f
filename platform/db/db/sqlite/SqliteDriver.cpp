#include "db/sqlite/SqliteDriver.h"

#include "db/DbError.h"
#include "db/sqlite/OracleBuiltins.h"
#include "db/sqlite/SqliteConnection.h"

#include <sqlite3.h>

namespace db {

namespace {

QString parameter(const QStringList& params, const QString& name)
{
    for (const QString& line : params) {
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && line.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed();
    }
    return {};
}

// How long a statement waits for another workstation's save on the same file
// before it fails with "database is locked" (worded for the user as busy, try
// again): long enough for a save, short enough that nobody thinks the program hung.
constexpr int kDefaultLockTimeoutMs = 5000;

int lockTimeout(const QStringList& params)
{
    bool ok = false;
    const int value = parameter(params, QStringLiteral("LOCK TIMEOUT")).toInt(&ok);
    return ok && value >= 0 ? value : kDefaultLockTimeoutMs;
}

sqlite3* openFile(const QString& path, int lockTimeoutMs)
{
    sqlite3* handle = nullptr;
    // A connection is only ever used by the thread of its session, so SQLite's own
    // per-call locking (every column read takes the connection's mutex) is left out.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &handle, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(handle);
        throw DbError(QStringLiteral("%1: %2").arg(message, path), ErrorCategory::Connection);
    }
    sqlite3_extended_result_codes(handle, 1);
    sqlite3_busy_timeout(handle, lockTimeoutMs);
    return handle;
}

} // namespace

std::shared_ptr<NativeConnection> SqliteDriver::connect(const QStringList& params)
{
    const QString path = parameter(params, QStringLiteral("SERVER NAME"));
    if (path.isEmpty())
        throw DbError(QStringLiteral("SERVER NAME (the database file) is not set"), ErrorCategory::Connection);
    auto connection = std::make_shared<SqliteConnection>(openFile(path, lockTimeout(params)), parameter(params, QStringLiteral("USER NAME")));
    // Oracle enforces foreign keys and compares text with case.
    connection->execNative("PRAGMA foreign_keys = ON");
    connection->execNative("PRAGMA case_sensitive_like = ON");
    // SQLite's default page cache (2 MB) holds a few thousand pages; the list and
    // lookup queries over years of requests and a whole material catalogue touch far
    // more, and every miss is a read from the operating system. The cache takes
    // memory only as pages are read, up to this bound per connection.
    connection->execNative("PRAGMA cache_size = -65536");
    registerOracleBuiltins(*connection);
    for (const ConnectionHook& hook : hooks())
        hook(*connection);
    return connection;
}

void SqliteDriver::addConnectionHook(ConnectionHook hook)
{
    hooks().push_back(std::move(hook));
}

void SqliteDriver::clearConnectionHooks()
{
    hooks().clear();
}

std::vector<SqliteDriver::ConnectionHook>& SqliteDriver::hooks()
{
    static std::vector<ConnectionHook> registered;
    return registered;
}

} // namespace db
