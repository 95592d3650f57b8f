#pragma once

#include <QString>
#include <QVariantMap>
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
    // A statement that set up this session's state (the application role, the
    // company, the program), run successfully by the caller: a backend that can
    // lose its connection runs the kept statements again, in the order they were
    // first kept, on the connection it makes anew, so that the next action finds
    // the session as it was. Keyed by the statement's text: keeping it again
    // replaces its values. The embedded database never loses its connection and
    // keeps nothing.
    virtual void keepSessionStatement(const QString& /*oracleSql*/, const QVariantMap& /*params*/) {}
};

} // namespace db
