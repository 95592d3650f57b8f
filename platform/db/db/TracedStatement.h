#pragma once

#include "db/NativeStatement.h"
#include "db/StatementLog.h"

#include <memory>

namespace db {

class NativeConnection;

// The engine's side of every statement it sends, whatever the driver: the prepare
// and each execution are timed and handed to the statement log, and a DbError
// leaving the driver gets the statement's context (as written, as sent, parameter
// names). An execution is execute(), or the first step() after new values were
// bound; reading further rows is the same execution.
class TracedStatement : public NativeStatement {
public:
    static std::unique_ptr<NativeStatement> prepare(NativeConnection& connection, const QString& connectionName,
                                                    const QString& sql);

    QStringList parameterNames() const override { return m_inner->parameterNames(); }
    QString sentText() const override { return m_inner->sentText(); }
    void bind(const Param& param) override;
    void execute() override;
    bool step() override;
    int rowsAffected() const override { return m_inner->rowsAffected(); }

    int columnCount() const override;
    QString columnName(int column) const override;
    FieldType columnType(int column) const override;
    int columnSize(int column) const override;
    QVariant value(int column, FieldType asType) const override { return m_inner->value(column, asType); }
    void readRow(RowWriter& row, const std::vector<FieldType>& asTypes) const override
    {
        m_inner->readRow(row, asTypes);
    }

private:
    TracedStatement(std::unique_ptr<NativeStatement> inner, const NativeConnection& connection,
                    const QString& connectionName, const QString& sql);
    template <typename Work> auto withContext(Work&& work) const;
    template <typename Work> auto timed(StatementEvent event, Work&& work);

    std::unique_ptr<NativeStatement> m_inner;
    const NativeConnection& m_connection;  // outlives its statements (FaultHook keys on it)
    QString m_connectionName;
    QString m_sql;
    bool m_executing = false;  // rows of the current execution are being read
};

} // namespace db
