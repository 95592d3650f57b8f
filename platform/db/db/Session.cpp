/*
 * Keeps the databases of a session and finds them by connection name with a linear search that
 * ignores case. The list holds plain pointers and deletes none of them. addDatabase() uses the
 * same search, so "Main" and "MAIN" count as duplicates.
 */
#include "db/Session.h"

#include "db/Database.h"
#include "db/DbError.h"

#include <algorithm>

namespace db {

Database* Session::findDatabase(const QString& connectionName) const
{
    for (Database* database : m_databases) {
        if (database->connectionName().compare(connectionName, Qt::CaseInsensitive) == 0)
            return database;
    }
    return nullptr;
}

Database& Session::databaseByName(const QString& connectionName) const
{
    if (Database* database = findDatabase(connectionName))
        return *database;
    throw DbError(QStringLiteral("Database '%1' not found in session '%2'").arg(connectionName, m_name),
                  ErrorCategory::Connection);
}

void Session::addDatabase(Database* database)
{
    Database* other = findDatabase(database->connectionName());
    // Adding the same database twice does nothing; without this test it would be reported as its
    // own duplicate.
    if (other == database)
        return;
    if (other)
        throw DbError(QStringLiteral("Duplicate database name '%1'").arg(database->connectionName()));
    m_databases.push_back(database);
}

void Session::removeDatabase(Database* database)
{
    m_databases.erase(std::remove(m_databases.begin(), m_databases.end(), database), m_databases.end());
}

} // namespace db
