/*
 * Turns one target description into the two forms its users need: the parameters of a database
 * connection and the separate host, port and database for psql.
 */
#include "suite/SuiteTarget.h"

#include "db/ConnectionSettings.h"
#include "db/Database.h"
#include "db/Exception.h"
#include "db/postgresql/PostgresDriver.h"

namespace suite {

// An empty user or password is not written, so a value already among the parameters stays. A
// password set for an embedded file is ignored.
void SuiteTarget::configure(db::Database& database) const
{
    database.setDriverName(onServer ? QStringLiteral("POSTGRESQL") : QStringLiteral("SQLITE"));
    QStringList& params = database.params();
    db::setParamValue(params, QStringLiteral("SERVER NAME"), name);
    if (!user.isEmpty())
        db::setParamValue(params, QStringLiteral("USER NAME"), user);
    if (onServer && !password.isEmpty())
        db::setParamValue(params, QStringLiteral("PASSWORD"), password);
}

// For "db1:5433/suite" the parts are db1, 5433 and suite. Without a port, the default of
// PostgresSuite::Server remains.
PostgresSuite::Server SuiteTarget::server() const
{
    const db::PostgresDriver::Server parts = db::PostgresDriver::parseServerName(name);
    if (parts.database.isEmpty())
        throw db::Exception(QStringLiteral("Servidor sem banco: informe servidor[:porta]/banco (%1).").arg(name));
    PostgresSuite::Server server;
    server.host = parts.host;
    if (!parts.port.isEmpty())
        server.port = parts.port.toInt();
    server.database = parts.database;
    server.user = user;
    server.password = password;
    return server;
}

} // namespace suite
