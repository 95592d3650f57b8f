#pragma once

#include "masterdata/HeaderMap.h"
#include "masterdata/Kind.h"
#include "masterdata/Refusal.h"
#include "masterdata/RowParser.h"

#include "sheet/SheetReader.h"

#include <QDateTime>
#include <QList>
#include <memory>
#include <optional>

namespace masterdata {

// A kind's file read row by row, streamed: the first sheet of an XLSX workbook or
// a CSV file, its first row the header. Both passes of an import read it this way,
// the check and then the write, so nothing of it is held in memory.
class KindFile {
public:
    KindFile(const QString& path, const Kind& kind, int language);
    ~KindFile();

    // The file opened and its header read; false with the refusals of the file or
    // its header (a workbook of several sheets, a header that is not the kind's).
    bool open(QList<Refusal>& refusals);
    // The next row that is not blank, its values typed; false at the end or when
    // the reader failed (see failure()).
    bool next(sheet::Row& row);
    const HeaderMap& header() const { return m_header; }
    const RowParser& parser() const { return *m_parser; }
    // Why the reader stopped before the end, if it did.
    std::optional<Refusal> failure() const;
    // Whether the file is still the one open() found (its size and time).
    bool unchanged() const;

private:
    QString m_path;
    const Kind& m_kind;
    int m_language;
    std::unique_ptr<sheet::SheetReader> m_reader;
    HeaderMap m_header;
    std::unique_ptr<RowParser> m_parser;
    qint64 m_size = -1;
    QDateTime m_modified;
};

} // namespace masterdata
