#pragma once

#include "AdminArguments.h"

#include <QTextStream>

namespace db {
class Database;
}

// talvo-admin import, export and template: a company's master data in and out of
// a suite database through the kinds of tools/masterdata. Each refusal of an
// import is written to standard error as it is found, then how many there were;
// the result lines go to standard output. Returns the exit status: 0 done (import
// --check: nothing refused), 1 refused or failed.
class DataCommands {
public:
    DataCommands(const AdminArguments& args, QTextStream& out, QTextStream& err);

    int importFile(db::Database& database);
    int exportFile(db::Database& database);
    int writeTemplate();

private:
    AdminArguments m_args;
    QTextStream& m_out;
    QTextStream& m_err;
};
