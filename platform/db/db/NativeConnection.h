#pragma once

#include <QString>
#include <memory>

namespace db {

class NativeStatement;

// One open connection of a backend. Statements are Oracle SQL; the connection's
// dialect adapter translates them (a construct it cannot translate fails with a
// DbError of category Syntax naming the construct).
class NativeConnection {
public:
    virtual ~NativeConnection() = default;
    virtual std::unique_ptr<NativeStatement> prepare(const QString& oracleSql) = 0;
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;
    virtual QString userName() const = 0;
    // Asks the backend to stop the statement running now on this connection; safe
    // from any thread (a user's "stop" while the session's thread waits). The
    // statement fails with ORA-01013. A backend that cannot does nothing.
    virtual void cancel() {}
};

} // namespace db
