#pragma once

#include <QString>
#include <QVariantMap>

namespace db {

class Database;

// Runs a statement that sets up the session's state (the application role, the
// national-language settings, the company, the program) on the component's
// connection, and has the connection keep it (NativeConnection::keepSessionStatement)
// so that a connection made anew after a loss starts with the same state.
// Values are bound by name; DbError as any statement.
void runSessionStatement(Database& database, const QString& sql, const QVariantMap& params = {});

} // namespace db
