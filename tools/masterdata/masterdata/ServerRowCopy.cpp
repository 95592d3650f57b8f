/*
 * Writes rows to a PostgreSQL server with COPY. Without update they go straight into the kind's
 * table; with update they go into a temporary table first, from which one INSERT adds the missing
 * keys and one UPDATE changes the rows that differ. Commands and copies share the connection with
 * the engine, so both finish its pending reads first. Nothing here commits: the caller's
 * transaction decides.
 */
#include "masterdata/ServerRowCopy.h"

#include "db/Database.h"
#include "db/postgresql/PostgresConnection.h"

#include <QDate>
#include <QDateTime>

namespace masterdata {

namespace {

const QString kStage = QStringLiteral("talvo_carga_cadastro");

QString quoted(const QString& name)
{
    return QString::fromUtf8(db::PostgresConnection::quotedName(name));
}

} // namespace

ServerRowCopy::ServerRowCopy(db::Database& database, db::PostgresConnection& server, const Kind& kind, bool update)
    : m_database(database), m_server(server), m_kind(kind), m_update(update)
{
    // Same order as the kind's columns, which is also the order of the values in each row.
    for (const Column& column : kind.columns)
        m_columns.push_back({column.name, column.fieldType()});
}

void ServerRowCopy::run(const QString& statement)
{
    m_database.finishPendingReads();
    m_server.command(statement.toUtf8().constData());
}

qint64 ServerRowCopy::copyInto(const QString& table, const RowSource& next)
{
    // Wraps the caller's source so that a QDate leaves as a QDateTime at the start of that day;
    // other values, nulls included, pass unchanged.
    const RowSource typed = [&next](QVariantList& values) {
        if (!next(values))
            return false;
        for (QVariant& value : values)
            if (value.typeId() == QMetaType::QDate)
                value = value.toDate().startOfDay();
        return true;
    };
    m_database.finishPendingReads();
    return m_server.copyIn(table, m_columns, typed);
}

QString ServerRowCopy::keyMatch(const QString& left, const QString& right) const
{
    // For the branches kind with t and s this compares `codigo_empresa` and
    // `codigo_empresa_filial` of both sides, joined by AND.
    QStringList conditions;
    for (const QString& key : m_kind.key)
        conditions << QStringLiteral("%1.%3 = %2.%3").arg(left, right, quoted(key));
    return conditions.join(QStringLiteral(" AND "));
}

QStringList ServerRowCopy::nonKeyColumns() const
{
    QStringList names;
    for (const Column& column : m_kind.columns)
        if (!m_kind.key.contains(column.name))
            names << quoted(column.name);
    return names;
}

qint64 ServerRowCopy::write(const RowSource& next)
{
    if (!m_update)
        return copyInto(m_kind.table, next);
    // Names come from the kind's description, never from a file; values only
    // through the COPY.
    const QString table = quoted(m_kind.table);
    QStringList names;
    for (const Column& column : m_kind.columns)
        names << quoted(column.name);
    const QString columns = names.join(QStringLiteral(", "));
    // Takes the names and types of the columns but no rows, and no constraints of the real table.
    run(QStringLiteral("CREATE TEMPORARY TABLE %1 AS SELECT %2 FROM %3 WITH NO DATA").arg(kStage, columns, table));
    const qint64 copied = copyInto(kStage, next);
    // Runs before the UPDATE; the rows added here already equal their staged ones, so the UPDATE
    // passes over them.
    run(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 s WHERE NOT EXISTS (SELECT 1 FROM %1 t WHERE %4)")
            .arg(table, columns, kStage, keyMatch(QStringLiteral("t"), QStringLiteral("s"))));
    const QStringList changed = nonKeyColumns();
    // A kind made only of key columns, such as user-companies, has nothing to set, and an UPDATE
    // with an empty SET would be a syntax error.
    if (!changed.isEmpty()) {
        QStringList sets;
        QStringList targets;
        QStringList sources;
        for (const QString& name : changed) {
            sets << QStringLiteral("%1 = s.%1").arg(name);
            targets << QStringLiteral("t.%1").arg(name);
            sources << QStringLiteral("s.%1").arg(name);
        }
        // IS DISTINCT FROM treats two nulls as equal and a null against a value as different,
        // where <> would give null and miss the change. Rows that already match are not rewritten.
        run(QStringLiteral("UPDATE %1 t SET %2 FROM %3 s WHERE %4 AND (%5) IS DISTINCT FROM (%6)")
                .arg(table, sets.join(QStringLiteral(", ")), kStage, keyMatch(QStringLiteral("t"), QStringLiteral("s")),
                     targets.join(QStringLiteral(", ")), sources.join(QStringLiteral(", "))));
    }
    // The name is fixed and a temporary table lasts for the session, so the next load on this
    // connection needs it gone.
    run(QStringLiteral("DROP TABLE %1").arg(kStage));
    // Counts the rows copied from the file, including those that changed nothing.
    return copied;
}

} // namespace masterdata
