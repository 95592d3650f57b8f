/*
 * Writes the rows of one kind into its table through prepared statements that are reused for every
 * row. In update mode a row is first tried as an update and inserted only if none matched.
 * Placeholders are numbered by column position, which lets bind fill either statement from the
 * same list of values.
 */
#include "masterdata/EngineRowWriter.h"

#include "db/Database.h"
#include "db/NativeStatement.h"
#include "db/sqlite/SqliteConnection.h"

namespace masterdata {

EngineRowWriter::EngineRowWriter(db::Database& database, const Kind& kind, bool update)
    : m_database(database), m_kind(kind), m_update(update)
{
}

EngineRowWriter::~EngineRowWriter() = default;

EngineRowWriter::Statement EngineRowWriter::prepareInsert()
{
    // Names come from the kind's description, never from a file.
    Statement statement;
    QStringList names;
    QStringList values;
    for (int c = 0; c < m_kind.columns.size(); ++c) {
        names << m_kind.columns.at(c).name;
        values << QStringLiteral(":v%1").arg(c + 1);
        statement.params.emplace_back(QStringLiteral("v%1").arg(c + 1));
        statement.columns.push_back(c);
    }
    statement.native = m_database.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                              .arg(m_kind.table, names.join(QStringLiteral(", ")),
                                                   values.join(QStringLiteral(", "))));
    return statement;
}

// Key columns go to the WHERE clause and the others to SET. With key a and columns a, b this gives
// "SET b = :v2 WHERE a = :v1".
EngineRowWriter::Statement EngineRowWriter::prepareUpdate()
{
    Statement statement;
    QStringList sets;
    QStringList keys;
    for (int c = 0; c < m_kind.columns.size(); ++c) {
        const QString& name = m_kind.columns.at(c).name;
        const QString assignment = QStringLiteral("%1 = :v%2").arg(name).arg(c + 1);
        (m_kind.key.contains(name) ? keys : sets) << assignment;
        // One parameter per column, even when a kind of keys only uses its first placeholder in
        // both clauses.
        statement.params.emplace_back(QStringLiteral("v%1").arg(c + 1));
        statement.columns.push_back(c);
    }
    // A kind of keys only has nothing to change: the key itself is the row.
    if (sets.isEmpty())
        sets << keys.first();
    statement.native = m_database.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                              .arg(m_kind.table, sets.join(QStringLiteral(", ")),
                                                   keys.join(QStringLiteral(" AND "))));
    return statement;
}

void EngineRowWriter::bind(Statement& statement, const QVariantList& values)
{
    for (size_t i = 0; i < statement.params.size(); ++i) {
        const int c = statement.columns.at(i);
        // The type comes from the column's description and not from the value, so a null is typed
        // as well.
        statement.params[i].setTypedValue(values.at(c), m_kind.columns.at(c).fieldType());
        statement.native->bind(statement.params[i]);
    }
}

// Does nothing on a connection that is not SQLite.
void EngineRowWriter::deferForeignKeys()
{
    // SQLite checks a foreign key at the end of each statement; deferred, at the
    // commit, which ends the setting too. The check pass has settled every reference.
    if (auto* file = dynamic_cast<db::SqliteConnection*>(&m_database.native()))
        file->execNative("PRAGMA defer_foreign_keys = ON");
}

qint64 EngineRowWriter::write(const RowSource& next)
{
    // SQLite drops this setting at each commit, so it covers all the rows only inside a
    // transaction the caller has opened.
    deferForeignKeys();
    Statement insert = prepareInsert();
    Statement update = m_update ? prepareUpdate() : Statement{};
    QVariantList values;
    qint64 written = 0;
    while (next(values)) {
        if (m_update) {
            bind(update, values);
            update.native->execute();
            // SQLite also counts a matched row whose values stay the same, so an existing row is
            // not inserted twice. With keys 1 and 2 given and only 1 stored, 1 is updated, 2 is
            // inserted, and the result is 2.
            if (update.native->rowsAffected() > 0) {
                ++written;
                continue;
            }
        }
        bind(insert, values);
        insert.native->execute();
        ++written;
    }
    return written;
}

} // namespace masterdata
