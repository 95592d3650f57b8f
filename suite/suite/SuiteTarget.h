#pragma once

#include "suite/PostgresSuite.h"

#include <QString>

namespace db {
class Database;
}

namespace suite {

// Where an administration command works: the embedded database's file, or a
// database on a PostgreSQL server ("host[:port]/database"), and who logs in. On a
// server the user is the database's owner; the password comes from the log-in
// settings, never from a command line.
class SuiteTarget {
public:
    QString name;
    bool onServer = false;
    QString user;
    QString password;

    // The driver and log-in parameters of a connection to the target.
    void configure(db::Database& database) const;
    // Where psql connects for the server's scripts; refuses a name without database.
    PostgresSuite::Server server() const;
};

} // namespace suite
