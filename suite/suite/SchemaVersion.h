#pragma once

#include <QString>
#include <optional>

namespace db {
class Database;
}

namespace suite {

// The schema version a suite database records (talvo.versao_esquema), and the
// refusal of a program whose version is another: programs never change a schema
// themselves, talvo-admin upgrade does.
class SchemaVersion {
public:
    // The recorded version; none for a database made before versions were recorded.
    static std::optional<int> recorded(db::Database& database);
    // The recorded version, or 1 for a database without a record (every database
    // made before versions were recorded is version 1's, or was refused by
    // talvo-admin: the program does not compare catalogs when it opens one).
    static int assumed(db::Database& database);
    // Throws db::Exception with refusal() unless the database is of the program's version.
    static void require(db::Database& database, int programVersion, const QString& target);
    // The message for a database of another version, in the session's language: both
    // versions, and the command that upgrades the database (or, for a newer database,
    // that the program must be upgraded).
    static QString refusal(int databaseVersion, int programVersion, const QString& target);
};

} // namespace suite
