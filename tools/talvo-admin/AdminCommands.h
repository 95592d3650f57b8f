#pragma once

#include "AdminArguments.h"

#include "suite/SuiteTarget.h"

#include <QTextStream>
#include <memory>

namespace db {
class Database;
}

// The commands of talvo-admin over the suite's administration classes. Each
// checks everything it can before it writes, and writes in transactions: a refusal
// leaves the target as it was. Returns the exit status: 0 done (check: all well),
// 1 refused or failed (check: a problem found).
class AdminCommands {
public:
    AdminCommands(const AdminArguments& args, QTextStream& out, QTextStream& err);

    int run();

private:
    int create();
    int createDemo();
    int upgrade();
    int check();
    // The target opened as its owner; refuses a file that does not exist (SQLite
    // would make an empty one) and anything that is not a suite database.
    std::unique_ptr<db::Database> openSuite();
    QString rolePassword();

    AdminArguments m_args;
    suite::SuiteTarget m_target;
    QTextStream& m_out;
    QTextStream& m_err;
};
