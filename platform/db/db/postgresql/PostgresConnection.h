#pragma once

#include "db/DbError.h"
#include "db/NativeConnection.h"
#include "db/oracle/OracleToPostgres.h"
#include "db/postgresql/PostgresCatalog.h"
#include "db/postgresql/PostgresCopyText.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

struct pg_conn;
struct pg_result;
struct pg_cancel;

namespace db {

class PostgresStatement;

// An open PostgreSQL connection speaking Oracle SQL through the adapter.
//
// Oracle undoes a failed statement alone and keeps the transaction; PostgreSQL
// aborts the whole transaction. So inside a transaction every statement runs under
// a savepoint, released when it succeeds and rolled back to when it fails. Outside
// one, a translation of several statements (a block, DDL that makes its schema)
// runs in a transaction of its own, so it succeeds or fails whole.
//
// Rows are read one by one as the server sends them (single-row mode), so a large
// result is never held whole by libpq. The connection carries one command at a
// time: before it sends another, the statement still reading keeps its remaining
// rows itself.
//
// A lost connection fails the statement with ORA-03113 and the transaction with
// it; the next action reconnects (ORA-03114 if it cannot).
class PostgresConnection : public NativeConnection {
public:
    // Connection keywords for libpq (host, port, dbname, user, password ...);
    // kept for reconnecting, never logged.
    using Keywords = QList<std::pair<QByteArray, QByteArray>>;

    explicit PostgresConnection(Keywords keywords);
    ~PostgresConnection() override;
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    std::unique_ptr<NativeStatement> prepare(const QString& oracleSql) override;
    void begin() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override { return m_inTransaction; }
    QString userName() const override { return m_userName; }

    // Asks the server to stop the statement running now; safe from any thread.
    // The statement fails with ORA-01013.
    void cancel() override;
    void keepSessionStatement(const QString& oracleSql, const QVariantMap& params) override;
    // The server's process for this connection (pg_terminate_backend's argument).
    int serverProcessId() const;

    PostgresCatalog& catalog() { return m_catalog; }

    // Runs now and on every session made again after a loss (see PostgresDriver).
    void setSessionSetUp(std::function<void(PostgresConnection&)> setUp);

    // Runs Oracle SQL on this connection and returns the first column of the first
    // row, or null; values are bound by name.
    QVariant queryValue(const QString& oracleSql, const QVariantMap& params = {});
    void exec(const QString& oracleSql, const QVariantMap& params = {});

    // A bulk load of one table (schema.table) with COPY ... FROM STDIN: `next` fills
    // the next row and returns false when there is none left. Each value enters as
    // a bound parameter of its column's type would (PostgresCopyText); names are
    // quoted, values are never part of the statement. Inside a transaction the copy
    // runs under the statement's savepoint: a refused row undoes the whole copy and
    // leaves the transaction usable. Returns the rows copied.
    using CopyRowSource = std::function<bool(QVariantList& row)>;
    qint64 copyIn(const QString& table, const std::vector<PostgresCopyText::Column>& columns, const CopyRowSource& next);
    // The statement copyIn sends for that table and those columns.
    static QByteArray copyStatement(const QString& table, const std::vector<PostgresCopyText::Column>& columns);
    // A name (schema.table, a column) as a statement writes it: case aside, quoted.
    static QByteArray quotedName(const QString& name);

    // --- driver internals ---
    pg_conn* raw() const { return m_conn; }
    // Changes each time the connection is made again: statements prepared before
    // are gone from the server.
    int generation() const { return m_generation; }
    QByteArray newStatementName();
    void forgetStatement(const QByteArray& name);
    std::shared_ptr<const SqlTranslation> translation(const QString& oracleSql, const ParameterTypes* parameterTypes);
    void schemaChanged();

    // Before any command: the reading statement keeps its rows, a lost connection
    // is made again, statements dropped since are deallocated.
    void readyForCommand(const PostgresStatement* sender);
    void setReading(PostgresStatement* statement) { m_reading = statement; }
    void stopReading(const PostgresStatement* statement);

    // A statement's scope (see above): entered before it is sent, left when its
    // last result has come. leave() never throws over a failure being reported.
    void enterStatement(bool severalStatements);
    void leaveStatement(bool succeeded);

    // The DbError for a failed result (null: the call itself failed); notes a lost
    // connection. The result is not freed.
    DbError error(const pg_result* result);
    // Runs a command with no parameters and no rows; DbError when it fails.
    void command(const char* sql);
    PostgresCatalog::Rows selectText(const char* sql, const QStringList& params);

private:
    void open();
    void setUpSession();
    void reconnect();
    void connectionLost();
    void deallocateDropped();
    void sendCopyRows(const std::vector<PostgresCopyText::Column>& columns, const CopyRowSource& next, qint64& sent);
    void sendCopyData(const QByteArray& data);
    qint64 finishCopy(const char* abandoned);

    Keywords m_keywords;
    QString m_userName;
    pg_conn* m_conn = nullptr;
    mutable std::mutex m_cancelMutex;
    pg_cancel* m_cancel = nullptr;
    bool m_lost = false;
    bool m_inTransaction = false;
    bool m_ownTransaction = false;  // begun by enterStatement for a translation of several statements
    int m_generation = 0;
    quint64 m_statementCounter = 0;
    QList<QByteArray> m_dropped;
    PostgresStatement* m_reading = nullptr;
    std::function<void(PostgresConnection&)> m_sessionSetUp;
    // Held in memory only: the role's statement carries its password.
    QList<std::pair<QString, QVariantMap>> m_sessionStatements;
    PostgresCatalog m_catalog;
    OracleToPostgres m_translator{m_catalog};
    QHash<QString, std::shared_ptr<const SqlTranslation>> m_translations;
};

} // namespace db
