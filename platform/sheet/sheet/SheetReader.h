#pragma once

#include "sheet/Reason.h"
#include "sheet/Row.h"

#include <memory>

namespace sheet {

// Rows of the first sheet of a CSV or XLSX file, one at a time, so memory stays flat
// whatever the file's size. The kind of file is told by its content, not its name.
//
//     QString why;
//     auto reader = sheet::SheetReader::open(path);
//     sheet::Row row;
//     while (reader->next(row)) { ... row.line, row.cell(0).text ... }
//     if (reader->failed()) ... reader->errorText(language) ...
class SheetReader {
public:
    virtual ~SheetReader();

    // Never null: a file that cannot be opened gives a reader that has failed.
    static std::unique_ptr<SheetReader> open(const QString& path);

    // The next row, false at the end or on a failure (see failed()).
    virtual bool next(Row& row) = 0;

    // How many sheets the file holds; rows come from the first one only.
    virtual int sheetCount() const { return 1; }

    bool failed() const { return m_reason != Reason::None; }
    Reason reason() const { return m_reason; }
    // Where in the file the failure was: a line for CSV, a part for XLSX.
    QString where() const { return m_where; }
    QString errorText(int language) const;

protected:
    bool fail(Reason reason, const QString& where = {});

private:
    Reason m_reason = Reason::None;
    QString m_where;
};

} // namespace sheet
