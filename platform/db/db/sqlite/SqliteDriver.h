#pragma once

#include "db/Driver.h"

#include <functional>
#include <vector>

namespace db {

class SqliteConnection;

// The embedded backend: one SQLite file ("SERVER NAME"; ":memory:" for a private
// in-memory database) holding the whole suite database. "USER NAME" becomes the
// connection's user (USER in SQL). Connection hooks run on every new connection,
// after the Oracle built-ins are registered: the suite database registers its
// schemas, server functions and session tables there, and may refuse the log-in
// (throwing DbError) for an unknown user.
//
// Oracle behaviour kept on SQLite: foreign keys enforced, LIKE case-sensitive,
// empty text bound as null, result columns named in upper case unless quoted.
class SqliteDriver : public Driver {
public:
    using ConnectionHook = std::function<void(SqliteConnection&)>;

    QString name() const override { return QStringLiteral("SQLITE"); }
    std::shared_ptr<NativeConnection> connect(const QStringList& params) override;

    static void addConnectionHook(ConnectionHook hook);
    static void clearConnectionHooks();

private:
    static std::vector<ConnectionHook>& hooks();
};

} // namespace db
