#pragma once

#include <QString>
#include <functional>

namespace db {

class Database;
class NativeConnection;

// Test support: makes one chosen statement, or the next commit, of one native
// connection fail with a DbError, so that a test can show that a save leaves the
// database as it was whichever of its steps the database refuses.
//
// A statement counts once per execution: execute(), or the first step of a
// query (reading its further rows is the same execution). Counting starts when
// the fault is armed, so a test arms it just before the operation under test:
//
//     db::FaultHook::failStatement(database, 2);   // the 2nd statement from now
//     EXPECT_THROW(save(), db::DbError);
//     db::FaultHook::disarm(database);
//
// statementsSince(database) tells how many statements ran since the last arming
// (count(database) arms nothing and only counts), so a test can learn how many
// steps an operation has and fail each of them in turn. statementsBeforeLastCommit
// tells how many of them ran before the last commit (-1: none committed): the
// reads that follow a save's commit cannot undo it, and a test that walks the
// save's own steps stops there.
//
// The fault belongs to the native connection: every component that shares it
// (the host's and the module's adopted one) sees it. Nothing here costs more than
// one relaxed atomic read while no fault is armed.
class FaultHook {
public:
    static void failStatement(Database& database, int nth, const QString& message = defaultMessage());
    static void failCommit(Database& database, const QString& message = defaultMessage());
    // Runs the action just before the nth statement from now (or before the next
    // commit) instead of failing it: a test that takes the database away there
    // (a server dropping the connection) sees the statement meet what follows.
    static void atStatement(Database& database, int nth, std::function<void()> action);
    static void atCommit(Database& database, std::function<void()> action);
    static void count(Database& database);
    static void disarm(Database& database);
    static int statementsSince(Database& database);
    static int statementsBeforeLastCommit(Database& database);

    // The engine's call sites: throw the armed DbError when this one is due.
    static void beforeStatement(const NativeConnection& connection);
    static void beforeCommit(const NativeConnection& connection);

    static QString defaultMessage();
};

} // namespace db
