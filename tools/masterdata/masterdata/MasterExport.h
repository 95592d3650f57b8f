#pragma once

#include "masterdata/Kind.h"

namespace db {
class Database;
}

namespace masterdata {

// A kind's rows written to a file exactly as an import reads them back, in the
// order of their keys: codes and amounts as numbers, days as dates, texts as they
// are stored (one that a spreadsheet would take for a formula is written so that
// it stays a text). Rows are read and written one at a time; the file appears
// under its name only when whole. Reading never writes a row.
class MasterExport {
public:
    MasterExport(db::Database& database, const Kind& kind, int language);

    // The rows written; db::Exception when the file cannot be written.
    qint64 run(const QString& path);

private:
    db::Database& m_database;
    const Kind& m_kind;
    int m_language;
};

} // namespace masterdata
