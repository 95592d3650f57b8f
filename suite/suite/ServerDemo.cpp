/*
 * Builds the demo database on a PostgreSQL server by way of a temporary embedded file. The suite
 * is installed first, the generator then fills the file, and its content is copied over a
 * connection opened as the owner. Synchronizing the users comes last, once the copied rows are
 * there. The counts returned are those of the generated file.
 */
#include "suite/ServerDemo.h"

#include "suite/DemoTransfer.h"
#include "suite/PostgresSuite.h"

#include "db/Database.h"
#include "db/Exception.h"
#include "db/postgresql/PostgresDriver.h"

#include <QTemporaryDir>

namespace suite {

DemoGenerator::Counts ServerDemo::create(const DemoGenerator::Options& options) const
{
    const db::PostgresDriver::Server parts = db::PostgresDriver::parseServerName(m_serverName);
    if (parts.database.isEmpty())
        throw db::Exception(QStringLiteral("Servidor sem banco: informe servidor[:porta]/banco (%1).").arg(m_serverName));
    suite::PostgresSuite::Server server;
    server.host = parts.host;
    // Without a port in the server name, the structure's own default stays.
    if (!parts.port.isEmpty())
        server.port = parts.port.toInt();
    server.database = parts.database;
    server.user = m_owner;
    server.password = m_password;
    suite::PostgresSuite::install(server);

    // The folder and the file in it are deleted when this object goes out of scope, also when a
    // later stage throws.
    QTemporaryDir folder;
    if (!folder.isValid())
        throw db::Exception(QStringLiteral("Não foi possível criar uma pasta temporária: %1").arg(folder.errorString()));
    const QString file = folder.filePath(QStringLiteral("demo.db"));
    const suite::DemoGenerator::Counts counts = suite::DemoGenerator(options).createFile(file);

    db::Database database(QStringLiteral("talvo_sql_server_demo"));
    database.setDriverName(QStringLiteral("POSTGRESQL"));
    database.params() << QStringLiteral("SERVER NAME=") + m_serverName << QStringLiteral("USER NAME=") + m_owner;
    if (!m_password.isEmpty())
        database.params() << QStringLiteral("PASSWORD=") + m_password;
    database.open();
    suite::DemoTransfer(database).copyFrom(file);
    suite::PostgresSuite::synchronizeUsers(database);
    return counts;
}

} // namespace suite
