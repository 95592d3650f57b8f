#include "suite/DemoTransfer.h"

#include "suite/RawQuery.h"
#include "suite/SchemaUpgrade.h"
#include "suite/SchemaVersion.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Julian.h"
#include "db/Query.h"
#include "db/StatementLog.h"
#include "db/Transaction.h"
#include "db/postgresql/PostgresConnection.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <memory>
#include <sqlite3.h>

namespace suite {

namespace {

struct SqliteCloser {
    void operator()(sqlite3* handle) const { sqlite3_close_v2(handle); }
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;

SqliteHandle openReadOnly(const QString& path)
{
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    SqliteHandle handle(raw);
    if (rc != SQLITE_OK)
        throw db::DbError(QStringLiteral("Não foi possível abrir %1: %2")
                              .arg(path, QString::fromUtf8(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc))),
                          db::ErrorCategory::Connection);
    return handle;
}

// The suite's tables in the order they were created: a table's parents come first.
QStringList suiteTables(sqlite3* handle)
{
    RawQuery query(handle, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
    QStringList tables;
    while (query.next()) {
        const QString name = query.value(0).toString();
        // The server's schema version is its own, set when the suite was installed.
        if (!DemoTransfer::targetName(name).isEmpty() && DemoTransfer::targetName(name) != QLatin1String("talvo.versao_esquema"))
            tables << name;
    }
    return tables;
}

// The version the file records; 1 for a file made before versions were recorded.
int fileVersion(sqlite3* handle)
{
    if (!RawQuery::tableExists(handle, QStringLiteral("talvo__versao_esquema")))
        return 1;
    return RawQuery::scalar(handle, QStringLiteral("SELECT versao FROM talvo__versao_esquema")).toInt();
}

QList<DemoTransfer::Column> columnsOf(sqlite3* handle, const QString& table)
{
    // The name comes from sqlite_master, never from a user; quoted all the same.
    RawQuery query(handle, QStringLiteral("SELECT name, type FROM pragma_table_info(?1) ORDER BY cid"));
    query.bind(1, table);
    QList<DemoTransfer::Column> columns;
    while (query.next())
        columns.append({query.value(0).toString(), DemoTransfer::fieldType(query.value(1).toString())});
    return columns;
}

void runBlock(db::Database& database, const QString& sql, const QVariantList& values = {})
{
    db::Query query(database.connectionName());
    query.setSessionName(database.sessionName());
    query.sql().setText(sql);
    for (int i = 0; i < values.size(); ++i)
        query.paramByName(QStringLiteral("v%1").arg(i + 1)).setValue(values.at(i));
    query.execSql();
}

QStringList quotedNames(const QList<DemoTransfer::Column>& columns)
{
    // The names come from sqlite_master, never from a user; quoted all the same.
    QStringList names;
    for (const DemoTransfer::Column& column : columns)
        names << QLatin1Char('"') + column.name + QLatin1Char('"');
    return names;
}

QString sourceSelect(const QString& table, const QList<DemoTransfer::Column>& columns)
{
    return QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY rowid").arg(quotedNames(columns).join(QStringLiteral(", ")), table);
}

// Any other target: one bound INSERT per row through the engine.
qint64 insertRows(sqlite3* handle, db::Database& target, const QString& table, const QList<DemoTransfer::Column>& columns)
{
    RawQuery rows(handle, sourceSelect(table, columns));
    db::Query insert(target.connectionName());
    insert.setSessionName(target.sessionName());
    insert.sql().setText(DemoTransfer::insertStatement(DemoTransfer::targetName(table), columns));
    qint64 copied = 0;
    while (rows.next()) {
        for (int i = 0; i < columns.size(); ++i)
            insert.paramByName(QStringLiteral("v%1").arg(i + 1))
                .setTypedValue(DemoTransfer::targetValue(rows.value(i), columns.at(i).type), columns.at(i).type);
        insert.execSql();
        ++copied;
    }
    return copied;
}

// The statement log records a copy as one statement, with its time (never a value).
void logStatement(db::Database& target, const QString& statement, qint64 microseconds, const db::DbError* failure)
{
    db::StatementLogEntry entry;
    entry.event = db::StatementEvent::Execute;
    entry.connectionName = target.connectionName();
    entry.statement = statement;
    entry.sentStatement = statement;
    entry.elapsedMicroseconds = microseconds;
    entry.failed = failure != nullptr;
    entry.nativeCode = failure ? failure->nativeCode() : 0;
    db::StatementLog::record(entry);
}

// PostgreSQL: the whole table in one COPY, each value escaped as a bound one enters.
qint64 copyRows(sqlite3* handle, db::Database& target, db::PostgresConnection& server, const QString& table,
                const QList<DemoTransfer::Column>& columns)
{
    RawQuery rows(handle, sourceSelect(table, columns));
    std::vector<db::PostgresCopyText::Column> targetColumns;
    for (const DemoTransfer::Column& column : columns)
        targetColumns.push_back({column.name.toLower(), column.type});
    const QString name = DemoTransfer::targetName(table);
    const QString statement = QString::fromUtf8(server.copyStatement(name, targetColumns));
    const auto next = [&rows, &columns](QVariantList& row) {
        if (!rows.next())
            return false;
        for (int i = 0; i < columns.size(); ++i)
            row.append(DemoTransfer::targetValue(rows.value(i), columns.at(i).type));
        return true;
    };
    target.finishPendingReads();
    QElapsedTimer clock;
    clock.start();
    try {
        const qint64 copied = server.copyIn(name, targetColumns, next);
        logStatement(target, statement, clock.nsecsElapsed() / 1000, nullptr);
        return copied;
    } catch (db::DbError& e) {
        logStatement(target, statement, clock.nsecsElapsed() / 1000, &e);
        e.addContext(statement, statement, {});
        throw;
    }
}

qint64 copyTable(sqlite3* handle, db::Database& target, const QString& table)
{
    const QList<DemoTransfer::Column> columns = columnsOf(handle, table);
    if (auto* server = dynamic_cast<db::PostgresConnection*>(&target.native()))
        return copyRows(handle, target, *server, table, columns);
    return insertRows(handle, target, table, columns);
}

// A foreign key of the suite as the server's catalog writes it.
struct ForeignKey {
    QString table;       // schema.table, quoted where needed
    QString name;        // quoted where needed
    QString definition;  // FOREIGN KEY (...) REFERENCES ... [ON DELETE ...]
};

QList<ForeignKey> suiteForeignKeys(db::PostgresConnection& server)
{
    const char* const sql =
        "SELECT format('%I.%I', n.nspname, t.relname), quote_ident(c.conname), pg_get_constraintdef(c.oid)"
        "  FROM pg_constraint c JOIN pg_class t ON t.oid = c.conrelid JOIN pg_namespace n ON n.oid = t.relnamespace"
        " WHERE c.contype = 'f' AND n.nspname = ANY ($1::text[])"
        " ORDER BY 1, 2";
    QList<ForeignKey> keys;
    for (const QStringList& row : server.selectText(sql, {QStringLiteral("{talvo,talvo_fis,talvo_ger,talvo_rh,talvo_man,talvo_mat}")}))
        keys.append({row.at(0), row.at(1), row.at(2)});
    return keys;
}

// Runs catalog-made DDL (no value of any row in it) inside the load's transaction,
// logged as the engine logs its statements.
void runDefinition(db::Database& target, db::PostgresConnection& server, const QString& statement)
{
    QElapsedTimer clock;
    clock.start();
    try {
        server.command(statement.toUtf8().constData());
        logStatement(target, statement, clock.nsecsElapsed() / 1000, nullptr);
    } catch (db::DbError& e) {
        logStatement(target, statement, clock.nsecsElapsed() / 1000, &e);
        e.addContext(statement, statement, {});
        throw;
    }
}

// The server checks a foreign key row by row as rows arrive, which costs more than
// the copy itself; checked once per key over the loaded tables it costs a join. So
// the keys are taken off for the load and put back, each validated, before the
// commit: a row that refers to nothing still refuses the whole load (ORA-02291).
QList<ForeignKey> holdOffForeignKeys(db::Database& target, db::PostgresConnection* server)
{
    if (!server)
        return {};
    target.finishPendingReads();
    const QList<ForeignKey> keys = suiteForeignKeys(*server);
    for (const ForeignKey& key : keys)
        runDefinition(target, *server, QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(key.table, key.name));
    return keys;
}

void restoreForeignKeys(db::Database& target, db::PostgresConnection* server, const QList<ForeignKey>& keys)
{
    for (const ForeignKey& key : keys)
        runDefinition(target, *server, QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 %3").arg(key.table, key.name, key.definition));
}

// A bulk load leaves the planner's figures of the tables out of date until the
// server's next automatic pass; the demo is read at once.
void analyze(db::Database& target, const QList<DemoTransfer::Copied>& copied)
{
    auto* server = dynamic_cast<db::PostgresConnection*>(&target.native());
    if (!server)
        return;
    QByteArrayList tables;
    for (const DemoTransfer::Copied& table : copied)
        if (table.rows > 0)
            tables << db::PostgresConnection::quotedName(table.table);
    if (!tables.isEmpty())
        server->command(("ANALYZE " + tables.join(", ")).constData());
}

void continueSequences(sqlite3* handle, db::Database& target)
{
    if (!RawQuery::tableExists(handle, QStringLiteral("oracle_sequences")))
        return;
    RawQuery sequences(handle, QStringLiteral("SELECT name, next_value FROM oracle_sequences ORDER BY name"));
    while (sequences.next()) {
        const QString name = DemoTransfer::targetName(sequences.value(0).toString());
        if (!name.isEmpty())
            runBlock(target, QStringLiteral("BEGIN TALVO.CARGA_SEQUENCIA(:v1, :v2); END;"),
                     {name, sequences.value(1).toLongLong()});
    }
}

} // namespace

QString DemoTransfer::targetName(const QString& mappedName)
{
    static const QRegularExpression suiteName(QStringLiteral("^(talvo|talvo_fis|talvo_ger|talvo_rh|talvo_man|talvo_mat)__(\\w+)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = suiteName.match(mappedName);
    if (!match.hasMatch())
        return {};
    return (match.captured(1) + QLatin1Char('.') + match.captured(2)).toLower();
}

db::FieldType DemoTransfer::fieldType(const QString& declaredType)
{
    static const QRegularExpression number(QStringLiteral("^(NUMBER|NUMERIC|DECIMAL)\\s*(\\(\\s*\\d+\\s*(,\\s*(\\d+))?\\s*\\))?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QString type = declaredType.trimmed().toUpper();
    if (type.startsWith(QLatin1String("DATE")) || type.startsWith(QLatin1String("TIMESTAMP")))
        return db::FieldType::DateTime;
    if (type == QLatin1String("BLOB") || type == QLatin1String("RAW"))
        return db::FieldType::Blob;
    if (type == QLatin1String("CLOB"))
        return db::FieldType::Memo;
    if (type.startsWith(QLatin1String("INT")))
        return db::FieldType::Integer;
    if (const QRegularExpressionMatch match = number.match(type); match.hasMatch()) {
        const bool whole = !match.captured(2).isEmpty() && match.captured(4).toInt() == 0;
        return whole ? db::FieldType::Integer : db::FieldType::Float;
    }
    return db::FieldType::Text;
}

QVariant DemoTransfer::targetValue(const QVariant& stored, db::FieldType type)
{
    if (!stored.isValid() || stored.isNull())
        return {};
    if (type == db::FieldType::DateTime && stored.typeId() != QMetaType::QString)
        return db::fromJulian(stored.toDouble());
    return stored;
}

QString DemoTransfer::insertStatement(const QString& table, const QList<Column>& columns)
{
    QStringList names;
    QStringList values;
    for (int i = 0; i < columns.size(); ++i) {
        names << columns.at(i).name.toLower();
        values << QStringLiteral(":v%1").arg(i + 1);
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
}

QList<DemoTransfer::Copied> DemoTransfer::copyFrom(const QString& sqliteFile)
{
    const SqliteHandle source = openReadOnly(sqliteFile);
    const QStringList tables = suiteTables(source.get());
    // The server was just made at the scripts' version; the file's rows need the
    // file's schema, so the server takes the steps the file took first.
    SchemaUpgrade::applySteps(m_target, SchemaSteps::program(), SchemaVersion::assumed(m_target),
                              fileVersion(source.get()));
    QList<Copied> copied;
    db::Transaction transaction(m_target);
    runBlock(m_target, QStringLiteral("BEGIN TALVO.CARGA_INICIO; END;"));
    auto* server = dynamic_cast<db::PostgresConnection*>(&m_target.native());
    const QList<ForeignKey> foreignKeys = holdOffForeignKeys(m_target, server);
    for (const QString& table : tables)
        copied.append({targetName(table), copyTable(source.get(), m_target, table)});
    restoreForeignKeys(m_target, server, foreignKeys);
    runBlock(m_target, QStringLiteral("BEGIN TALVO.CARGA_FIM; END;"));
    continueSequences(source.get(), m_target);
    transaction.commit();
    analyze(m_target, copied);
    return copied;
}

} // namespace suite
