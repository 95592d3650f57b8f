#pragma once

#include "db/Driver.h"

#include <functional>
#include <vector>

namespace db {

class PostgresConnection;

// PostgreSQL 15 with orafce, over libpq. Parameters of the component:
//   SERVER NAME  host[:port]/database; the host may be a unix socket folder
//                (/run/talvo:5433/suite)
//   USER NAME    the role
//   PASSWORD     set by the program from its settings; when absent libpq's own
//                sources apply (PGPASSWORD, the password file)
// Each goes to libpq as a keyword of its own, never inside a connection string
// built from text, so no value can add or change another setting.
//
// Connection hooks run on every new session, after the driver's own set-up: when
// the connection is made and each time it is made again after being lost (the
// server forgot the session's state with it). A hook may refuse the log-in by
// throwing DbError.
class PostgresDriver : public Driver {
public:
    using ConnectionHook = std::function<void(PostgresConnection&)>;

    QString name() const override { return QStringLiteral("POSTGRESQL"); }
    std::shared_ptr<NativeConnection> connect(const QStringList& params) override;

    static void addConnectionHook(ConnectionHook hook);
    static void clearConnectionHooks();

    struct Server {
        QString host;
        QString port;  // empty: libpq's default
        QString database;
    };
    // "host[:port]/database" as its parts; the database is after the last '/'.
    static Server parseServerName(const QString& serverName);
    // The login role of a user name of the log-in settings.
    static QString loginRole(const QString& userName);

private:
    static std::vector<ConnectionHook>& hooks();
};

} // namespace db
