#pragma once

#include "db/DbError.h"
#include "db/NativeConnection.h"
#include "db/oracle/OracleToSqlite.h"
#include "db/sqlite/SqliteCatalog.h"

#include <QMap>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

struct sqlite3;

namespace db {

// An open SQLite connection speaking Oracle SQL through the adapter.
//
// Sequences: numbering lives outside the caller's transaction, as Oracle's does.
// SQLite has one writer per file, so the number is taken inside the caller's
// transaction (under its write lock, which no other connection can then take) and
// the connection remembers how far each sequence went. Whatever undoes the work
// (rollback(), a failed statement, a failed anonymous block) puts the sequences
// back at least that far before the lock is let go: a number once handed out is
// never handed out again, by this connection or another one on the file. Outside a
// transaction a statement that may take a number runs in a transaction of its own,
// begun IMMEDIATE: two workstations taking numbers at once wait for each other
// instead of failing on a lock upgrade SQLite cannot wait for.
class SqliteConnection : public NativeConnection {
public:
    // A server function or procedure: receives the SQL arguments (qint64, double,
    // QString, QByteArray or null; dates arrive as Julian REALs) and returns a value
    // (null for procedures; a QDateTime is stored as a Julian REAL). Throwing
    // DbError or Exception fails the statement with that message.
    using ServerFunction = std::function<QVariant(SqliteConnection&, const QVariantList& args)>;

    SqliteConnection(sqlite3* handle, const QString& userName);
    ~SqliteConnection() override;

    std::unique_ptr<NativeStatement> prepare(const QString& oracleSql) override;
    void begin() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;
    QString userName() const override { return m_userName; }

    sqlite3* raw() const { return m_handle; }
    SqliteCatalog& catalog() { return m_catalog; }

    // Registers a function under its Oracle name ("talvo.pkg_talvo.get_empresa",
    // "talvo_mat.saidas", "nvl"); nArgs -1 for any number. The name is mapped with
    // the catalog's rules and recorded so the adapter knows it is a function.
    // A SessionConstant function gives the same value for the same arguments for the
    // life of the connection (the connected user): SQLite then computes a call
    // without arguments once per statement run instead of once per row.
    enum class Volatility { Volatile, SessionConstant };
    void registerFunction(const QString& oracleName, int nArgs, ServerFunction function,
                          Volatility volatility = Volatility::Volatile);

    // Runs Oracle SQL on this connection from inside server functions (nested use is
    // allowed) and returns the first column of the first row, or null.
    QVariant queryValue(const QString& oracleSql, const QVariantMap& params = {});
    void exec(const QString& oracleSql, const QVariantMap& params = {});

    // Session state private to this connection (current company, program, role ...).
    QVariant sessionValue(const QString& key) const { return m_session.value(key); }
    void setSessionValue(const QString& key, const QVariant& value) { m_session[key] = value; }

    // --- driver internals ---
    // The adapter's translation, cached by text (and parameter types when it depends
    // on them); the cache is dropped when a statement changes the schema.
    std::shared_ptr<const SqlTranslation> translation(const QString& oracleSql, const ParameterTypes* parameterTypes);
    void schemaChanged();
    // The DbError for a failed SQLite call: SQLite's own message, categorised. A
    // failure raised by a registered function keeps the category it was raised with.
    DbError error(int resultCode) const;
    void noteFunctionError(const QString& message, ErrorCategory category);

    // --- sequences (see above) ---
    // NEXTVAL took a number: the sequence must stay at nextValue or beyond.
    void noteSequenceAdvance(const QString& mappedName, qint64 nextValue);
    // A statement failed: its own undo may have put a sequence back.
    void statementFailed();
    // A statement finished outside any transaction: what it took is committed.
    void statementCommitted();
    // Statements being stepped right now: a statement run from a server function
    // is nested and joins whatever its caller runs in.
    int steppingDepth() const { return m_steppingDepth; }
    void enterStep() { ++m_steppingDepth; }
    void leaveStep() { --m_steppingDepth; }
    // Puts every sequence this connection advanced back to where it went.
    void keepSequences();
    // Runs SQLite's own SQL (no adapter): transaction control, savepoints, set-up.
    void execNative(const char* sql);

private:
    sqlite3* m_handle;
    QString m_userName;
    SqliteCatalog m_catalog;
    OracleToSqlite m_translator{m_catalog};
    QMap<QString, QVariant> m_session;
    QHash<QString, std::shared_ptr<const SqlTranslation>> m_translations;
    mutable std::optional<std::pair<QString, ErrorCategory>> m_functionError;
    QHash<QString, qint64> m_sequenceFloors;  // next value by mapped name, since the work began
    int m_steppingDepth = 0;
};

} // namespace db
