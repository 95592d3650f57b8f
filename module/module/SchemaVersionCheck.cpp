/*
 * Compares the schema version recorded in the database with the one this module was built for and
 * words the refusal when they differ. refusal() reads the version through recordedVersion() and
 * returns nothing on a match; otherwise message() picks a text by language and by which side is
 * older. Nothing is written to the database.
 */
#include "module/SchemaVersionCheck.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Field.h"
#include "db/Query.h"

#include "TalvoVersion.h"

namespace {

constexpr int kTableNotFound = 942;

int recordedVersion(db::Database& database)
{
    db::Query query(database.connectionName());
    query.setSessionName(database.sessionName());
    query.sql().setText(QStringLiteral("select versao VERSAO from talvo.versao_esquema"));
    query.declareField(QStringLiteral("VERSAO"), db::FieldType::Integer);
    try {
        query.open();
    } catch (const db::DbError& error) {
        // Either sign of a missing table is enough to mean version 1; other database errors go on
        // to the caller, so a failed read never passes for an old schema.
        if (error.nativeCode() == kTableNotFound || error.category() == db::ErrorCategory::NotFound)
            return 1;
        throw;
    }
    // An empty table counts as version 1 too; only the first row is read.
    return query.eof() ? 1 : int(query.field(0).asInteger());
}

} // namespace

std::optional<QString> SchemaVersionCheck::refusal(db::Database& database, int language)
{
    const int version = recordedVersion(database);
    if (version == TALVO_SCHEMA_VERSION)
        return std::nullopt;
    return message(version, TALVO_SCHEMA_VERSION, language, database.paramValue(QStringLiteral("SERVER NAME")));
}

QString SchemaVersionCheck::message(int databaseVersion, int moduleVersion, int language, const QString& target)
{
    // Versions 1 and 2 (database, module) give the upgrade text, 3 and 2 the newer-database text.
    // Equal versions would also give the latter, but refusal() returns before that.
    const bool older = databaseVersion < moduleVersion;
    const char* text = nullptr;
    if (language == 2)
        text = older ? "La base de datos %3 tiene la versión %1 del esquema y este módulo usa la versión %2. "
                       "El administrador actualiza la base con: talvo-admin upgrade %3"
                     : "La base de datos %3 tiene la versión %1 del esquema, más nueva que la versión %2 de este módulo. "
                       "Instale la versión del módulo que acompaña a la base.";
    else if (language == 3)
        text = older ? "The database %3 has schema version %1 and this module uses version %2. "
                       "The administrator upgrades the database with: talvo-admin upgrade %3"
                     : "The database %3 has schema version %1, newer than this module's version %2. "
                       "Install the module's version that goes with the database.";
    else
        text = older ? "O banco de dados %3 tem a versão %1 do esquema e este módulo usa a versão %2. "
                       "O administrador atualiza o banco com: talvo-admin upgrade %3"
                     : "O banco de dados %3 tem a versão %1 do esquema, mais nova que a versão %2 deste módulo. "
                       "Instale a versão do módulo que acompanha o banco.";
    // The target goes in last, so a percent sign followed by a digit in a server name is not taken
    // for a placeholder; it fills each %3 in the text.
    return QString::fromUtf8(text).arg(databaseVersion).arg(moduleVersion).arg(target);
}
