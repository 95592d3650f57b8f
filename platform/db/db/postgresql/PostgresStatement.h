#pragma once

#include "db/DbError.h"
#include "db/NativeStatement.h"
#include "db/oracle/SqlTranslation.h"
#include "db/RowBlock.h"

#include <QByteArray>
#include <QHash>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

struct pg_result;

namespace db {


class PostgresConnection;

// A prepared Oracle statement on PostgreSQL. A translation of one statement is a
// server-side prepared statement, made when it first runs (or its columns are
// asked for) with the types of the values bound, and made again when they change.
// A translation of several (an anonymous block, some DDL) runs statement by
// statement, atomically, and gives no rows.
//
// A prepared query that another session's change of its tables made stale (the
// server refuses it: its rows would change shape) is prepared again and run once
// more, unseen by the caller, when nothing of it was read yet.
//
// Rows arrive one by one (single-row mode). When the connection must carry another
// command before they have all been read, the statement keeps the rest itself
// (keepRemainingRows) and hands them out from there.
// The statement must not outlive its connection.
class PostgresStatement : public NativeStatement {
public:
    PostgresStatement(PostgresConnection& connection, const QString& oracleSql);
    ~PostgresStatement() override;
    PostgresStatement(const PostgresStatement&) = delete;
    PostgresStatement& operator=(const PostgresStatement&) = delete;

    QStringList parameterNames() const override { return m_parameterNames; }
    QString sentText() const override;
    void bind(const Param& param) override;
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

    // The connection needs the line: the rows not read yet are taken now.
    void keepRemainingRows();

private:
    struct Bound {
        QVariant value;
        FieldType type = FieldType::Unknown;
    };
    struct Column {
        QString name;
        FieldType type = FieldType::Unknown;
        int size = 0;
        unsigned oid = 0;
    };
    struct Values {
        std::vector<std::optional<QByteArray>> texts;
        std::vector<const char*> pointers;
        std::vector<int> lengths;
        std::vector<int> formats;
    };

    QString typeSignature() const;
    ParameterTypes boundTypes() const;
    void retranslateIfNeeded() const;
    void retranslate() const;
    void ensurePrepared() const;
    void prepareOnServer() const;
    void describe() const;
    Values values(int count) const;
    std::vector<unsigned> parameterTypes(int count) const;

    void start();
    void runOne();
    void runBlock();
    void runBlockStatement(const QString& sql);
    bool nextRow();
    bool takeResult(pg_result* result);
    bool mayRunAgain() const;
    void runWithNewPlan();
    void finishRun(bool succeeded);
    bool discardRemaining();  // true when the rest held a failure
    void stopRunning();
    void clearRows();
    void afterSchemaChange();

    PostgresConnection& m_connection;
    QString m_oracleSql;
    QStringList m_parameterNames;
    QHash<QString, Bound> m_bound;
    mutable std::shared_ptr<const SqlTranslation> m_translation;
    bool m_typeDependent = false;
    mutable QString m_translatedSignature;
    mutable QByteArray m_name;  // the server's prepared statement; empty when none
    mutable int m_preparedGeneration = 0;
    mutable QString m_preparedSignature;
    mutable std::vector<unsigned> m_preparedTypes;
    mutable std::vector<Column> m_columns;
    mutable RowBlock m_singleValue{1};

    bool m_running = false;    // an execution is under way (rows may still come)
    bool m_streaming = false;  // its results still come from the server
    bool m_rowArrived = false; // the server has sent a row of this run
    bool m_replanned = false;  // this execution was prepared again after the tables changed
    std::deque<pg_result*> m_kept;
    std::optional<DbError> m_keptError;
    pg_result* m_current = nullptr;
    int m_currentRow = 0;
    int m_rowsAffected = 0;
};

} // namespace db
