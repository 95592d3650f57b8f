#include "db/Engine.h"

#include "db/ConnectionSettings.h"
#include "db/DbError.h"
#include "db/Driver.h"
#include "db/Session.h"
#include "db/postgresql/PostgresDriver.h"
#include "db/sqlite/SqliteDriver.h"
#include "db/StatementLog.h"

#include <QFile>

namespace db {

Engine& Engine::instance()
{
    // Never destroyed: database components that outlive static destruction (global
    // objects of a module, of the host) still unregister from their session safely.
    static Engine* engine = new Engine;
    return *engine;
}

namespace {

// Every date read from the database becomes a local date-time. With TZ unset, the C
// library looks at /etc/localtime again (a file-system call) on each conversion,
// which made reading dates the slowest part of walking a query. Naming that same
// file once keeps the zone and drops the repeated look-ups.
void pinLocalTimeZone()
{
    if (qEnvironmentVariableIsEmpty("TZ") && QFile::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
}

} // namespace

Engine::Engine()
{
    pinLocalTimeZone();
    session(QStringLiteral("Default"));
    registerDriver(std::make_shared<SqliteDriver>());
    registerDriver(std::make_shared<PostgresDriver>());
    setDriverAlias(QStringLiteral("ORACLE"), QStringLiteral("SQLITE"));
    // Whatever program runs the engine (the host, the console, another suite's host
    // with the module in it), support can switch the statement log on from outside.
    StatementLog::applySettings(ConnectionSettings::load());
}

Session& Engine::defaultSession()
{
    return session(QStringLiteral("Default"));
}

Session& Engine::session(const QString& name)
{
    const QString key = name.toUpper();
    auto it = m_sessions.find(key);
    if (it == m_sessions.end())
        it = m_sessions.emplace(key, std::make_unique<Session>(name)).first;
    return *it->second;
}

std::vector<Session*> Engine::sessions() const
{
    std::vector<Session*> out;
    for (const auto& entry : m_sessions)
        out.push_back(entry.second.get());
    return out;
}

void Engine::registerDriver(std::shared_ptr<Driver> driver)
{
    const QString key = driver->name().toUpper();
    m_drivers[key] = std::move(driver);
}

void Engine::setDriverAlias(const QString& alias, const QString& driverName)
{
    m_aliases[alias.toUpper()] = driverName.toUpper();
}

Driver& Engine::driver(const QString& nameOrAlias)
{
    QString key = nameOrAlias.toUpper();
    const auto alias = m_aliases.find(key);
    if (alias != m_aliases.end())
        key = alias->second;
    const auto it = m_drivers.find(key);
    if (it == m_drivers.end())
        throw DbError(QStringLiteral("Unknown database driver '%1'").arg(nameOrAlias), ErrorCategory::Connection);
    return *it->second;
}

} // namespace db
