#pragma once

#include <QString>
#include <optional>

namespace db {
class Database;
}

// The module works only on the schema version it was built for
// (TALVO_SCHEMA_VERSION): on a database of another version its statements would
// fail half-way or, worse, write what the schema no longer means. It never changes
// the schema itself; the administrator upgrades the database with talvo-admin.
class SchemaVersionCheck {
public:
    // The refusal in the given language (1 Portuguese, 2 Spanish, 3 English), or
    // nothing when the database is of the module's version. A database that records
    // no version was made before versions were recorded, and is version 1.
    static std::optional<QString> refusal(db::Database& database, int language);
    // target: the database's SERVER NAME, as the upgrade command takes it.
    static QString message(int databaseVersion, int moduleVersion, int language, const QString& target);
};
