#pragma once

#include <QString>
#include <QTextStream>

namespace db {
class Database;
class Query;
}

// Runs statements through the engine on one database component and prints what
// they return: a header line of column names, then one line per row, columns
// separated by tabs, dates as dd/mm/yyyy hh:nn:ss. Failures go to the error stream.
class SqlConsole {
public:
    SqlConsole(db::Database& database, QTextStream& out, QTextStream& err);

    bool run(const QString& statement);  // false when it failed
    int failures() const { return m_failures; }

private:
    static bool returnsRows(const QString& statement);
    static bool changesRows(const QString& statement);
    void printRows(db::Query& query);
    static QString cellText(const QVariant& value);

    db::Database& m_database;
    QTextStream& m_out;
    QTextStream& m_err;
    int m_count = 0;
    int m_failures = 0;
};
