/*
 * Hooks the suite into the SQLite driver and equips each connection in a fixed order: recognize
 * the database, register schemas, check the user, then add the server side. An exception from the
 * log-in check ends the sequence before any server function exists on the connection.
 */
#include "suite/SuiteInstaller.h"

#include "suite/AccountingPackage.h"
#include "suite/ErrorWording.h"
#include "suite/MaterialsPackage.h"
#include "suite/RawQuery.h"
#include "suite/ServerArgs.h"
#include "suite/SessionPackage.h"
#include "suite/SuiteSchema.h"

#include "db/sqlite/SqliteConnection.h"
#include "db/sqlite/SqliteDriver.h"

#include <mutex>

namespace suite {

using db::SqliteConnection;

// May be called repeatedly and from several threads; the once flag keeps a second hook from
// repeating the log-in check on every connection.
void SuiteInstaller::install()
{
    static std::once_flag once;
    std::call_once(once, [] { db::SqliteDriver::addConnectionHook(&SuiteInstaller::prepareConnection); });
}

// Looks for the same table that logOn queries, so the check never runs against a file lacking it.
bool SuiteInstaller::isSuiteDatabase(sqlite3* handle)
{
    return RawQuery::tableExists(handle, QStringLiteral("talvo__usuario"));
}

void SuiteInstaller::registerSchemas(SqliteConnection& connection)
{
    for (const char* schema : {"talvo", "talvo_mat", "talvo_fis", "talvo_ger", "talvo_rh", "talvo_man"})
        connection.catalog().addSchema(QLatin1String(schema));
}

void SuiteInstaller::prepareConnection(SqliteConnection& connection)
{
    if (!isSuiteDatabase(connection.raw()))
        return;
    registerSchemas(connection);
    SessionPackage::logOn(connection);
    registerServerSide(connection);
}

void SuiteInstaller::registerServerSide(SqliteConnection& connection)
{
    RawQuery::execScript(connection.raw(), QStringLiteral("PRAGMA foreign_keys = ON"));
    SuiteSchema::createSessionTables(connection.raw());
    SessionPackage::registerOn(connection);
    MaterialsPackage::registerOn(connection);
    AccountingPackage::registerOn(connection);
    connection.registerFunction(QStringLiteral("talvo.pkg_erro.mensagem_erro"), 1,
                                [](SqliteConnection&, const QVariantList& args) {
                                    return QVariant(ErrorWording::userMessage(ServerArgs(args).text(0)));
                                });
}

} // namespace suite
