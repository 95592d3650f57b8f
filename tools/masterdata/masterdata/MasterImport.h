#pragma once

#include "masterdata/ImportCheck.h"
#include "masterdata/Kind.h"

namespace db {
class Database;
}

namespace masterdata {

// A kind's file loaded into a suite database: checked whole first (ImportCheck),
// then, when nothing was refused, written in one transaction, all or nothing. The
// check runs inside that transaction, so on the embedded file (whose transaction
// takes the write lock at once) no other workstation changes a row between the
// check and the write. `checkOnly` stops after the check and writes nothing.
class MasterImport {
public:
    struct Options {
        bool checkOnly = false;
        bool update = false;   // keys the database holds are updated (otherwise refused)
        int language = 1;
    };

    struct Result {
        ImportCheck::Result check;
        bool written = false;
    };

    MasterImport(db::Database& database, const Kind& kind, const Options& options);

    // Refusals reach `refused` as they are found. A failure while writing throws
    // (db::DbError, db::Exception) after the transaction has been rolled back.
    Result run(const QString& path, const ImportCheck::RefusalSink& refused);

private:
    void write(const QString& path, qint64 present);

    db::Database& m_database;
    const Kind& m_kind;
    Options m_options;
};

} // namespace masterdata
