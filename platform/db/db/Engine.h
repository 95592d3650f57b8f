#pragma once

#include <QString>
#include <map>
#include <memory>
#include <vector>

namespace db {

class Driver;
class Session;

// The process-wide engine: its named sessions ("Default" always exists) and its
// drivers. A driver name such as "ORACLE" is an alias that the engine maps to the
// backend actually installed ("SQLITE" by default, "POSTGRESQL" when configured).
class Engine {
public:
    static Engine& instance();

    Session& defaultSession();
    Session& session(const QString& name);  // created on first use; names matched without regard to case
    std::vector<Session*> sessions() const;

    void registerDriver(std::shared_ptr<Driver> driver);  // by driver->name()
    void setDriverAlias(const QString& alias, const QString& driverName);
    Driver& driver(const QString& nameOrAlias);  // DbError (Connection) when unknown

private:
    Engine();
    std::map<QString, std::unique_ptr<Session>> m_sessions;
    std::map<QString, std::shared_ptr<Driver>> m_drivers;
    std::map<QString, QString> m_aliases;
};

} // namespace db
