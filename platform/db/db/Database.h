#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace db {

class ConnectionHandle;
class NativeConnection;
class NativeStatement;
class Query;
class DatabasePrivate;

// A database component: a connection name (unique in its engine session, matched
// without regard to case), a driver name and a parameter list of "NAME=value" lines.
//
// open() logs in with the parameters and runs afterConnect; queries open the
// component by themselves when it is closed. setHandle() adopts another
// component's open handle instead: no log-in, no afterConnect; a handle of another
// session is refused with "Database handle owned by a different session". An
// adopted handle is dropped, never closed, when this component closes.
//
// Outside an explicit transaction every statement commits at once.
class Database {
public:
    explicit Database(const QString& connectionName = {}, const QString& sessionName = QStringLiteral("Default"));
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& connectionName() const;
    void setConnectionName(const QString& name);  // registers in the session; DbError on a duplicate
    const QString& sessionName() const;
    const QString& driverName() const;
    void setDriverName(const QString& name);
    bool loginPrompt() const { return false; }

    QStringList& params();
    const QStringList& params() const;
    QString paramValue(const QString& name) const;  // "" when absent; name matched without regard to case

    void open();
    void close();
    bool isConnected() const;
    void closeDataSets();            // closes every open query on this component
    int dataSetCount() const;

    ConnectionHandle* handle() const;   // nullptr when closed
    void setHandle(ConnectionHandle* handle);  // adopt; nullptr releases an adopted handle
    bool isHandleShared() const;        // true while the handle is adopted

    void startTransaction();   // DbError when one is already open
    void commit();
    void rollback();
    bool inTransaction() const;

    // Runs one statement outside any query object (no rows).
    void execute(const QString& sql);

    std::function<void(Database&)> afterConnect;
    std::function<void(Database&)> beforeDisconnect;

    // --- engine internals ---
    NativeConnection& native() const;  // opens the component when closed
    // Every statement the engine sends goes through here: logged, and its failures
    // carry the statement (see TracedStatement).
    std::unique_ptr<NativeStatement> prepare(const QString& sql);
    void registerQuery(Query* query);
    void unregisterQuery(Query* query);
    // Before a write or a transaction command: every open query on this native
    // connection (in any component sharing it) reads its remaining rows, so that no
    // half-read statement keeps the write from committing at once.
    void finishPendingReads();

private:
    std::unique_ptr<DatabasePrivate> m_d;
};

} // namespace db
