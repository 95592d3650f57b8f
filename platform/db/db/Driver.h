#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace db {

class NativeConnection;

// A backend. connect() reads what it needs from the component's parameter list
// ("SERVER NAME" is the database file for SQLite, the host/service for PostgreSQL;
// "USER NAME", "PASSWORD").
class Driver {
public:
    virtual ~Driver() = default;
    virtual QString name() const = 0;  // "SQLITE", "POSTGRESQL"
    virtual std::shared_ptr<NativeConnection> connect(const QStringList& params) = 0;
};

} // namespace db
