#pragma once

#include "db/NativeStatement.h"
#include "db/oracle/OracleToSqlite.h"
#include "db/RowBlock.h"

#include <QHash>
#include <memory>
#include <vector>

struct sqlite3_stmt;
struct sqlite3_value;

namespace db {

class SqliteConnection;

// A prepared Oracle statement on SQLite. The adapter's translation may be several
// SQLite statements (an anonymous block, some DDL): they run in order, atomically,
// and give no rows. Bound values are kept, so a statement whose
// translation depends on the parameter types is recompiled when they change.
// A statement that may take a sequence number, run outside a transaction, runs in
// one of its own (see SqliteConnection): its rows are read whole into a buffer
// and the transaction ends before the first row is handed out.
// The statement must not outlive its connection.
class SqliteStatement : public NativeStatement {
public:
    SqliteStatement(SqliteConnection& connection, const QString& oracleSql);
    ~SqliteStatement() override;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    QStringList parameterNames() const override { return m_parameterNames; }
    QString sentText() const override;
    void bind(const Param& param) override;
    // Binds by name; a QDateTime travels as a Julian REAL, empty text as null (as in Oracle).
    void bindValue(const QString& name, const QVariant& value, FieldType type);
    void execute() override;
    bool step() override;
    int rowsAffected() const override { return m_rowsAffected; }

    int columnCount() const override;
    QString columnName(int column) const override;
    FieldType columnType(int column) const override;
    int columnSize(int column) const override;
    QVariant value(int column, FieldType asType) const override;
    void readRow(RowWriter& row, const std::vector<FieldType>& asTypes) const override;

private:
    struct Bound {
        QVariant value;
        FieldType type = FieldType::Unknown;
    };
    struct Compiled {
        sqlite3_stmt* stmt = nullptr;
        std::vector<std::pair<int, QString>> parameters;  // SQLite index, lower-case name
    };
    struct Column {
        QString name;
        FieldType type = FieldType::Unknown;
        int size = 0;
    };

    void ensureCompiled() const;
    void compile() const;
    Compiled compileOne(const QString& sql) const;
    void finalize() const;
    void readColumns() const;
    QString typeSignature() const;
    ParameterTypes boundTypes() const;
    void start();
    void startRun();
    void readIntoBuffer();
    void clearBuffer();
    bool nextBufferedRow();
    sqlite3_value* columnValue(int column) const;
    void bindAll(const Compiled& compiled);
    void bindOne(sqlite3_stmt* stmt, int index, const Bound& bound);
    bool stepOnce(sqlite3_stmt* stmt);
    void runToEnd(sqlite3_stmt* stmt);
    void runBlock();
    void afterSchemaChange();
    [[noreturn]] void fail(int rc, const QString& sql) const;

    SqliteConnection& m_connection;
    QString m_oracleSql;
    QStringList m_parameterNames;
    QHash<QString, Bound> m_bound;
    mutable std::shared_ptr<const SqlTranslation> m_translation;
    mutable QString m_compiledSignature;
    mutable RowBlock m_singleValue{1};  // value() keeps one value the way rows are kept
    mutable std::vector<Compiled> m_compiled;  // the one statement that gives rows; empty for a block
    mutable bool m_compiledOnce = false;
    bool m_typeDependent = false;  // retranslated when the bound types change
    mutable std::vector<Column> m_columns;
    sqlite3_stmt* m_rows = nullptr;  // the statement whose rows are being read
    bool m_running = false;
    bool m_buffered = false;                 // rows come from m_buffer, not from m_rows
    std::vector<sqlite3_value*> m_buffer;    // row after row, each column a copy
    int m_bufferRow = -1;
    int m_rowsAffected = 0;
};

} // namespace db
