#pragma once

#include "suite/PostgresSuite.h"

#include <QProcessEnvironment>
#include <QString>

// The PostgreSQL server tests run on: the one TALVO_PG_SERVER names ("host:port",
// the host may be a socket folder), else the test cluster whose folder
// TALVO_PG_CLUSTER names (ctest -L server starts it). TALVO_PG_USER (default talvo)
// is a superuser; PGPASSWORD when the server asks for one. Without either variable
// there is no server, and such tests are skipped.
class TestServer {
public:
    // The comment on the login roles the tests make for the suite's users: a role
    // of such a name without it is somebody's real login, and no test touches it.
    static constexpr const char* kLoginMark = "talvo: a login of the tests";

    static QString address();  // empty: no server
    static suite::PostgresSuite::Server fromEnvironment();
    // "host:port/database", the SERVER NAME the engine's driver takes.
    static QString serverName(const suite::PostgresSuite::Server& server);
    // The environment of a workstation whose log-in settings point at the server's
    // database as the server's user, and nothing else (no settings file).
    static QProcessEnvironment workstation(const suite::PostgresSuite::Server& server);
    // Runs SQL with psql on one database of the server (CREATE and DROP DATABASE
    // included); a failure fails the calling test.
    static void run(suite::PostgresSuite::Server server, const QString& database, const QString& sql);
};
