#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace db {
class Database;
}

namespace suite {

// The suite's database on a PostgreSQL server (15, with orafce).
//
// install() runs the scripts, in their load order, with psql: they are PL/pgSQL
// and DDL in PostgreSQL's own dialect, which the engine's Oracle adapter does not
// take. Everything after (role passwords, users, the demo copy) goes through the
// engine with bound parameters.
class PostgresSuite {
public:
    // Where psql connects. The password comes from settings or the environment and
    // reaches psql in its environment (PGPASSWORD), never on its command line.
    struct Server {
        QString host;  // host name, or the folder of the server's socket
        int port = 5432;
        QString database;
        QString user;  // the installer: owner of the objects, superuser or with CREATEROLE
        QString password;
    };

    // Installs the suite into the server's database (empty, orafce available).
    // DbError with psql's report when a script fails; nothing after it runs.
    static void install(const Server& server, const QString& psqlProgram = QStringLiteral("psql"));

    // Stores the role's password as the suite's salted digest (an empty password:
    // the role is NOT IDENTIFIED).
    static void storeRolePassword(db::Database& database, const QString& role, const QString& password);
    // Makes the login roles of the active users of talvo.usuario members of the
    // suite's group role, and takes the membership from its locked ones; login roles
    // this database does not know are left alone.
    static void synchronizeUsers(db::Database& database);

    static QStringList psqlArguments(const Server& server, const QString& scriptName);
    static QProcessEnvironment psqlEnvironment(const Server& server);

private:
    static void runScript(const Server& server, const QString& psqlProgram, const QString& name);
};

} // namespace suite
