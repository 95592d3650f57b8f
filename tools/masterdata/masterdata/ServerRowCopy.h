#pragma once

#include "masterdata/Kind.h"
#include "masterdata/RowSource.h"

#include "db/postgresql/PostgresCopyText.h"

#include <vector>

namespace db {
class Database;
class PostgresConnection;
}

namespace masterdata {

// Writes a kind's rows on a PostgreSQL server with COPY, the suite's bulk path
// (every value escaped as data, as a bound parameter of its column's type would
// enter): straight into the table when the file adds rows only; with rows to
// update, into a temporary table that lives until the commit, from which the new
// rows are inserted and the rows that differ updated, each in one statement. Each
// statement checks its foreign keys at its end, so a row may name one that comes
// later in the file.
class ServerRowCopy {
public:
    ServerRowCopy(db::Database& database, db::PostgresConnection& server, const Kind& kind, bool update);

    qint64 write(const RowSource& next);

private:
    qint64 copyInto(const QString& table, const RowSource& next);
    void run(const QString& statement);
    QString keyMatch(const QString& left, const QString& right) const;
    QStringList nonKeyColumns() const;

    db::Database& m_database;
    db::PostgresConnection& m_server;
    const Kind& m_kind;
    bool m_update;
    std::vector<db::PostgresCopyText::Column> m_columns;
};

} // namespace masterdata
