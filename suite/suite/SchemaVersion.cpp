/*
 * Reads the schema version a database records and refuses a database whose version is not the
 * program's. recorded() does the reading, assumed() puts 1 in place of a missing record, and
 * require() tests the result for equality, so both older and newer databases are refused.
 * refusal() only builds the text, which lets other callers throw it after a check of their own.
 * Nothing here writes to the database.
 */
#include "suite/SchemaVersion.h"

#include "suite/EngineSql.h"
#include "suite/SuiteTexts.h"

#include "db/DbError.h"

namespace suite {

namespace {
constexpr int kTableNotFound = 942;  // ORA-00942 on both backends
}

std::optional<int> SchemaVersion::recorded(db::Database& database)
{
    try {
        const QVariant version = EngineSql::value(database, QStringLiteral("select versao from talvo.versao_esquema"));
        // A null value counts as no record, the same as a missing table.
        if (!version.isNull())
            return version.toInt();
        return std::nullopt;
    } catch (const db::DbError& error) {
        // Only a table that is not found means there is no record. Other errors, such as a lost
        // connection, must reach the caller: swallowed here, they would make assumed() report
        // version 1.
        if (error.nativeCode() == kTableNotFound || error.category() == db::ErrorCategory::NotFound)
            return std::nullopt;
        throw;
    }
}

int SchemaVersion::assumed(db::Database& database)
{
    return recorded(database).value_or(1);
}

void SchemaVersion::require(db::Database& database, int programVersion, const QString& target)
{
    const int version = assumed(database);
    if (version != programVersion)
        throw db::Exception(refusal(version, programVersion, target));
}

QString SchemaVersion::refusal(int databaseVersion, int programVersion, const QString& target)
{
    // Database 1 with program 2 gets the advice to upgrade the database; database 3 with program 2
    // gets the message below. Equal versions would also fall through to that one, so callers
    // establish a difference first.
    if (databaseVersion < programVersion)
        return SuiteTexts::pick("O banco de dados %1 tem a versão %2 do esquema e este programa usa a versão %3. "
                                "O administrador atualiza o banco com: talvo-admin upgrade %1",
                                "La base de datos %1 tiene la versión %2 del esquema y este programa usa la versión %3. "
                                "El administrador actualiza la base con: talvo-admin upgrade %1",
                                "The database %1 has schema version %2 and this program uses version %3. "
                                "The administrator upgrades the database with: talvo-admin upgrade %1")
            .arg(target)
            .arg(databaseVersion)
            .arg(programVersion);
    return SuiteTexts::pick("O banco de dados %1 tem a versão %2 do esquema, mais nova que a versão %3 deste programa. "
                            "Instale a versão do programa que acompanha o banco; nada foi alterado.",
                            "La base de datos %1 tiene la versión %2 del esquema, más nueva que la versión %3 de este "
                            "programa. Instale la versión del programa que acompaña a la base; no se cambió nada.",
                            "The database %1 has schema version %2, newer than this program's version %3. "
                            "Install the program's version that goes with the database; nothing was changed.")
        .arg(target)
        .arg(databaseVersion)
        .arg(programVersion);
}

} // namespace suite
