/*
 * Installs the suite by feeding each script to its own psql process, in load order, and stores
 * role passwords and synchronizes users through PL/SQL blocks run by the engine. The two paths
 * connect separately: psql from the Server settings, the blocks on a Database the caller supplies.
 * A failing script throws, which ends the installation.
 */
#include "suite/PostgresSuite.h"

#include "suite/PostgresScripts.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <QProcess>

namespace suite {

namespace {

// A script that hangs (a lock held by another session) is stopped, not waited on for ever.
constexpr int kScriptTimeoutMs = 10 * 60 * 1000;

// The two lists run in parallel: values needs an entry for each name, and each is bound as text.
void runBlock(db::Database& database, const QString& sql, const QStringList& names, const QVariantList& values)
{
    db::Query query(database.connectionName());
    query.setSessionName(database.sessionName());
    query.sql().setText(sql);
    for (int i = 0; i < names.size(); ++i)
        query.paramByName(names.at(i)).setTypedValue(values.at(i), db::FieldType::Text);
    query.execSql();
}

} // namespace

QStringList PostgresSuite::psqlArguments(const Server& server, const QString& scriptName)
{
    // psql stops at a script's first error and rolls that script back whole. Scripts that finished
    // before it stay committed. With no password prompt, a missing password fails instead of
    // waiting for input.
    QStringList arguments{QStringLiteral("--no-psqlrc"), QStringLiteral("--quiet"), QStringLiteral("--no-password"),
                          QStringLiteral("--set=ON_ERROR_STOP=1"), QStringLiteral("--single-transaction")};
    if (!server.host.isEmpty())
        arguments << QStringLiteral("--host=") + server.host;
    arguments << QStringLiteral("--port=%1").arg(server.port);
    if (!server.user.isEmpty())
        arguments << QStringLiteral("--username=") + server.user;
    arguments << QStringLiteral("--dbname=") + server.database;
    // The script comes on standard input; its name only labels psql's messages.
    arguments << QStringLiteral("--file=-") << QStringLiteral("--set=script=") + scriptName;
    return arguments;
}

QProcessEnvironment PostgresSuite::psqlEnvironment(const Server& server)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // An inherited PGPASSWORD is dropped first, so a server with no password set doesn't get one
    // meant for another connection.
    environment.remove(QStringLiteral("PGPASSWORD"));
    if (!server.password.isEmpty())
        environment.insert(QStringLiteral("PGPASSWORD"), server.password);
    environment.insert(QStringLiteral("PGCLIENTENCODING"), QStringLiteral("UTF8"));
    return environment;
}

void PostgresSuite::runScript(const Server& server, const QString& psqlProgram, const QString& name)
{
    // Read before psql starts, so an unknown script name throws without a process being launched.
    const QByteArray text = PostgresScripts::script(name).toUtf8();
    QProcess psql;
    psql.setProcessEnvironment(psqlEnvironment(server));
    psql.start(psqlProgram, psqlArguments(server, name));
    if (!psql.waitForStarted())
        throw db::DbError(QStringLiteral("Não foi possível executar %1: %2").arg(psqlProgram, psql.errorString()),
                          db::ErrorCategory::Connection);
    psql.write(text);
    // Marks the end of the script; without it psql would wait for more input until the timeout.
    psql.closeWriteChannel();
    if (!psql.waitForFinished(kScriptTimeoutMs)) {
        psql.kill();
        // Waits for the killed process to end before the QProcess is destroyed.
        psql.waitForFinished();
        throw db::DbError(QStringLiteral("O script %1 não terminou a tempo.").arg(name), db::ErrorCategory::Other);
    }
    if (psql.exitStatus() != QProcess::NormalExit || psql.exitCode() != 0) {
        const QString report = QString::fromUtf8(psql.readAllStandardError()).trimmed();
        throw db::DbError(QStringLiteral("O script %1 falhou: %2").arg(name, report), db::ErrorCategory::Other);
    }
}

void PostgresSuite::install(const Server& server, const QString& psqlProgram)
{
    for (const QString& name : PostgresScripts::loadOrder())
        runScript(server, psqlProgram, name);
}

void PostgresSuite::storeRolePassword(db::Database& database, const QString& role, const QString& password)
{
    runBlock(database, QStringLiteral("BEGIN TALVO.GRAVA_SENHA_PAPEL(:papel, :senha); END;"),
             {QStringLiteral("papel"), QStringLiteral("senha")}, {role, password});
}

void PostgresSuite::synchronizeUsers(db::Database& database)
{
    runBlock(database, QStringLiteral("BEGIN TALVO.SINCRONIZA_USUARIOS; END;"), {}, {});
}

} // namespace suite
