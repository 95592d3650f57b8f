/*
 * Reads a database's column names into a sorted list of schema.table.column strings, so that two
 * databases can be compared as plain lists. columns() chooses the catalog query by the kind of
 * connection, and baseColumns() builds the reference list in a temporary in-memory database with
 * the same SQLite reader. differences() then compares two such lists by name alone; column types,
 * keys and indexes play no part.
 */
#include "suite/SchemaCatalog.h"

#include "suite/DemoTransfer.h"
#include "suite/RawQuery.h"
#include "suite/SuiteSchema.h"
#include "suite/SuiteTexts.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/postgresql/PostgresConnection.h"
#include "db/sqlite/SqliteConnection.h"

#include <sqlite3.h>

#include <QSet>

namespace suite {

namespace {

const QStringList& leftOut()
{
    static const QStringList tables{QStringLiteral("talvo.versao_esquema"), QStringLiteral("talvo.sessao"),
                                    QStringLiteral("talvo.talvo_session_linha"),
                                    QStringLiteral("talvo_fis.inconsistencia_contabilizacao_linha")};
    return tables;
}

QStringList sqliteColumns(sqlite3* handle)
{
    RawQuery query(handle, QStringLiteral("SELECT m.name, p.name FROM sqlite_master m, pragma_table_info(m.name) p"
                                          " WHERE m.type = 'table'"));
    QStringList columns;
    while (query.next()) {
        const QString table = DemoTransfer::targetName(query.value(0).toString());
        // targetName() gives the dotted form in which leftOut() is written; a table for which it
        // gives an empty name is skipped.
        if (!table.isEmpty() && !leftOut().contains(table))
            columns << table + QLatin1Char('.') + query.value(1).toString().toLower();
    }
    return columns;
}

QStringList serverColumns(db::PostgresConnection& server)
{
    // The schemas travel as one parameter in PostgreSQL's array notation, which the cast turns
    // into an array for ANY. The join on BASE TABLE keeps the columns of views out.
    const char* const sql =
        "SELECT c.table_schema || '.' || c.table_name, c.column_name FROM information_schema.columns c"
        " JOIN information_schema.tables t ON t.table_schema = c.table_schema AND t.table_name = c.table_name"
        " WHERE t.table_type = 'BASE TABLE' AND c.table_schema = ANY ($1::text[])";
    QStringList columns;
    for (const QStringList& row :
         server.selectText(sql, {QStringLiteral("{talvo,talvo_fis,talvo_ger,talvo_rh,talvo_man,talvo_mat}")}))
        if (!leftOut().contains(row.at(0)))
            columns << row.at(0) + QLatin1Char('.') + row.at(1);
    return columns;
}

} // namespace

QStringList SchemaCatalog::columns(db::Database& database)
{
    QStringList columns;
    if (auto* file = dynamic_cast<db::SqliteConnection*>(&database.native()))
        columns = sqliteColumns(file->raw());
    else if (auto* server = dynamic_cast<db::PostgresConnection*>(&database.native()))
        columns = serverColumns(*server);
    else
        throw db::DbError(QStringLiteral("Driver sem catálogo da suíte: %1").arg(database.driverName()));
    columns.sort();
    return columns;
}

QStringList SchemaCatalog::baseColumns()
{
    sqlite3* handle = nullptr;
    if (sqlite3_open(":memory:", &handle) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, so it is closed here too;
        // closing a null one does nothing.
        sqlite3_close(handle);
        throw db::DbError(QStringLiteral("SQLite em memória indisponível."));
    }
    QStringList columns;
    // The handle is a plain pointer, so both the failing and the normal path close it. By then the
    // query in sqliteColumns() has been finalized, without which the close would be refused.
    try {
        RawQuery::execScript(handle, SuiteSchema::script(QStringLiteral("schema")));
        columns = sqliteColumns(handle);
    } catch (...) {
        sqlite3_close(handle);
        throw;
    }
    sqlite3_close(handle);
    columns.sort();
    return columns;
}

QStringList SchemaCatalog::differences(const QStringList& actual, const QStringList& expected)
{
    // The sets serve the lookups, while the loops follow the lists to keep their order. With
    // actual t.a, t.b and expected t.a, t.c, the result is missing t.c, then extra t.b; a renamed
    // column therefore shows up twice.
    const QSet<QString> have(actual.cbegin(), actual.cend());
    const QSet<QString> want(expected.cbegin(), expected.cend());
    QStringList named;
    for (const QString& column : expected)
        if (!have.contains(column))
            named << SuiteTexts::pick("falta a coluna %1", "falta la columna %1", "missing column %1").arg(column);
    for (const QString& column : actual)
        if (!want.contains(column))
            named << SuiteTexts::pick("coluna a mais %1", "columna de más %1", "extra column %1").arg(column);
    return named;
}

} // namespace suite
