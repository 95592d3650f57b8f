#pragma once

#include <QString>
#include <vector>

namespace db {

class Database;

// An engine session: the namespace in which database components are found by
// connection name (without regard to case).
class Session {
public:
    explicit Session(const QString& name) : m_name(name) {}
    const QString& name() const { return m_name; }

    Database* findDatabase(const QString& connectionName) const;
    Database& databaseByName(const QString& connectionName) const;  // DbError (Connection) when absent
    const std::vector<Database*>& databases() const { return m_databases; }

    void addDatabase(Database* database);  // DbError on a duplicate connection name
    void removeDatabase(Database* database);

private:
    QString m_name;
    std::vector<Database*> m_databases;
};

} // namespace db
