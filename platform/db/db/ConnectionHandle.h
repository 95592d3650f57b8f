#pragma once

#include <QString>
#include <memory>

namespace db {

class NativeConnection;

// The open native connection of a database component, as a value that can cross
// the module boundary as one pointer. It belongs to the engine session of the
// component that opened it; a component of another session refuses to adopt it.
class ConnectionHandle {
public:
    ConnectionHandle(std::shared_ptr<NativeConnection> connection, QString sessionName)
        : m_connection(std::move(connection)), m_sessionName(std::move(sessionName)) {}

    const std::shared_ptr<NativeConnection>& connection() const { return m_connection; }
    const QString& sessionName() const { return m_sessionName; }

private:
    std::shared_ptr<NativeConnection> m_connection;
    QString m_sessionName;
};

} // namespace db
