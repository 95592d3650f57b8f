/*
 * Upgrades a suite database in a fixed order: establish its version, copy the embedded file,
 * record version 1 where there is no record, then run each missing step. currentVersion() makes
 * its checks before anything is changed and sets m_unrecorded, which run() reads afterwards.
 * Because the version is committed together with the step that makes it, a run that stopped midway
 * can be started again and goes on from the last finished step. An embedded connection is told of
 * the changed schema after each commit.
 */
#include "suite/SchemaUpgrade.h"

#include "suite/EngineSql.h"
#include "suite/PostgresScripts.h"
#include "suite/PrivateFile.h"
#include "suite/RawQuery.h"
#include "suite/SchemaCatalog.h"
#include "suite/SchemaVersion.h"
#include "suite/SuiteSchema.h"
#include "suite/SuiteTexts.h"

#include "db/Database.h"
#include "db/Exception.h"
#include "db/Transaction.h"
#include "db/postgresql/PostgresConnection.h"
#include "db/sqlite/SqliteColumnRules.h"
#include "db/sqlite/SqliteConnection.h"

#include <QDateTime>
#include <QFile>

namespace suite {

int SchemaUpgrade::currentVersion()
{
    const QString target = m_database.paramValue(QStringLiteral("SERVER NAME"));
    if (const auto version = SchemaVersion::recorded(m_database)) {
        m_unrecorded = false;
        if (*version > m_steps.latest())
            throw db::Exception(SchemaVersion::refusal(*version, m_steps.latest(), target));
        return *version;
    }
    // Without a record the columns decide: with none at all this is not a suite database.
    const QStringList columns = SchemaCatalog::columns(m_database);
    if (columns.isEmpty())
        throw db::Exception(SuiteTexts::pick("%1 não é um banco da suíte; nada foi alterado.",
                                             "%1 no es una base de la suite; no se cambió nada.",
                                             "%1 is not a suite database; nothing was changed.")
                                .arg(target));
    // The match must be exact in both directions: one extra column refuses the database just as a
    // missing one does.
    const QStringList differences = SchemaCatalog::differences(columns, SchemaCatalog::baseColumns());
    if (!differences.isEmpty())
        throw db::Exception(SuiteTexts::pick("O banco %1 não registra sua versão e suas tabelas não são as da versão 1; "
                                             "nada foi alterado. Diferenças:",
                                             "La base %1 no registra su versión y sus tablas no son las de la versión 1; "
                                             "no se cambió nada. Diferencias:",
                                             "The database %1 records no version and its tables are not version 1's; "
                                             "nothing was changed. Differences:")
                                    .arg(target)
                                + QStringLiteral("\n  ") + differences.join(QStringLiteral("\n  ")));
    m_unrecorded = true;
    return 1;
}

QStringList SchemaUpgrade::run(const QString& embeddedFile, const Progress& progress)
{
    const int from = currentVersion();
    const QList<SchemaStep> steps = m_steps.after(from);
    QStringList done;
    // An unrecorded database goes on even when no step is missing, because its version 1 still has
    // to be written down.
    if (!m_unrecorded && steps.isEmpty()) {
        done << SuiteTexts::pick("O banco já está na versão %1; nada a fazer.", "La base ya está en la versión %1; nada que hacer.",
                                 "The database is already at version %1; nothing to do.")
                    .arg(from);
        return done;
    }
    if (!embeddedFile.isEmpty()) {
        // An exception from the copy ends the run with the database unchanged. The copy also has
        // to stay outside the transactions below, as SQLite refuses VACUUM inside one.
        backUp(embeddedFile, from);
        done << SuiteTexts::pick("Cópia de segurança: %1", "Copia de seguridad: %1", "Backup copy: %1").arg(m_backup);
    }
    if (m_unrecorded) {
        // This must come before the steps: runStep() updates the version row but does not create
        // the table that holds it.
        if (recordVersionOne())
            done << SuiteTexts::pick("A chave das solicitações passou a vir da sua sequência (o arquivo é de antes disso).",
                                     "La clave de las solicitudes pasó a venir de su secuencia (el archivo es de antes de eso).",
                                     "The requests' key now comes from its sequence (the file was made before it did).");
        done << SuiteTexts::pick("Versão 1 registrada (as tabelas são as da versão 1).",
                                 "Versión 1 registrada (las tablas son las de la versión 1).",
                                 "Version 1 recorded (the tables are version 1's).");
    }
    int index = 0;
    for (const SchemaStep& step : steps) {
        if (progress)
            progress(++index, int(steps.size()), step.description);
        runStep(m_database, step);
        done << SuiteTexts::pick("Versão %1: %2", "Versión %1: %2", "Version %1: %2").arg(step.version).arg(step.description);
    }
    return done;
}

// The upper limit allows a database to be brought to a version short of the latest: with steps 2,
// 3 and 4, from 1 to 3 runs 2 and 3. The version table must already exist, since each step updates
// it.
void SchemaUpgrade::applySteps(db::Database& database, const SchemaSteps& steps, int fromVersion, int toVersion)
{
    for (const SchemaStep& step : steps.after(fromVersion))
        if (step.version <= toVersion)
            runStep(database, step);
}

void SchemaUpgrade::runStep(db::Database& database, const SchemaStep& step)
{
    // The statements and the new version number share this transaction; an exception from any of
    // them leaves before commit(), so neither is kept without the other.
    db::Transaction transaction(database);
    for (const QString& statement : step.statements)
        EngineSql::exec(database, statement);
    EngineSql::exec(database, QStringLiteral("update talvo.versao_esquema set versao = :versao where id_versao = 1"),
                    {{QStringLiteral("versao"), step.version}});
    transaction.commit();
    // Later statements are translated against the new catalog.
    if (auto* file = dynamic_cast<db::SqliteConnection*>(&database.native()))
        file->schemaChanged();
}

// A file made before the request key came from its sequence has version 1's tables
// but not its key rule: it gets the rule in the transaction that records version 1.
bool SchemaUpgrade::recordVersionOne()
{
    bool movedRequestKey = false;
    db::Transaction transaction(m_database);
    if (auto* file = dynamic_cast<db::SqliteConnection*>(&m_database.native())) {
        // Asked before the move, and kept for the return value, so that run() reports the change
        // only when it was made.
        movedRequestKey = SuiteSchema::hasRequestKeyWithoutSequence(file->raw());
        if (movedRequestKey)
            SuiteSchema::moveRequestKeyToSequence(*file);
        RawQuery::execScript(file->raw(), SuiteSchema::script(QStringLiteral("schema_version")));
        // The rules are installed under the table's name in the embedded file, where a double
        // underscore stands between schema and table.
        db::SqliteColumnRules::install(file->raw(), QStringLiteral("talvo__versao_esquema"));
    } else {
        // Casting to a reference throws std::bad_cast for a connection of neither kind, before
        // anything is committed.
        auto& server = dynamic_cast<db::PostgresConnection&>(m_database.native());
        server.command(PostgresScripts::script(QStringLiteral("schema_version.sql")).toUtf8().constData());
        // Granted in the transaction that creates the table, so no other session sees the table
        // without the grant.
        server.command("GRANT SELECT ON talvo.versao_esquema TO talvo_usuarios");
    }
    transaction.commit();
    if (auto* file = dynamic_cast<db::SqliteConnection*>(&m_database.native()))
        file->schemaChanged();
    return movedRequestKey;
}

// A whole copy of the file as it is before the first change, beside it and as
// private as it: if anything goes wrong past the steps' own transactions (a disk
// lost), the administrator still has the old version.
void SchemaUpgrade::backUp(const QString& file, int version)
{
    // Only an embedded connection can be copied this way; with a server connection the cast throws
    // std::bad_cast.
    auto& connection = dynamic_cast<db::SqliteConnection&>(m_database.native());
    // For suite.db at version 1 the name is suite.db.v1-, the local time to the second, and .bak,
    // so a later run gets a name of its own.
    m_backup = QStringLiteral("%1.v%2-%3.bak")
                   .arg(file)
                   .arg(version)
                   .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    // VACUUM INTO accepts an existing target only if it is empty, as create() makes it. Creating
    // it first gives the copy its owner-only permissions before any data arrives.
    PrivateFile::create(m_backup);
    try {
        // SQLite writes the copy from a consistent view of the database, including changes still
        // in a write-ahead log, which copying the main file alone would miss.
        RawQuery copy(connection.raw(), QStringLiteral("VACUUM INTO ?1"));
        copy.bind(1, m_backup);
        copy.run();
    } catch (...) {
        // A copy cut short (a full disk) is no copy: nothing is changed without one.
        QFile::remove(m_backup);
        // Cleared so that backupFile() does not name a copy that has been removed.
        m_backup.clear();
        throw;
    }
}

} // namespace suite
