#pragma once

#include "sheet/SheetReader.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

namespace sheet {

class ZipXmlPart;

// The first sheet of an XLSX workbook, its rows streamed from the archive.
// - Shared strings are held in memory (a cell refers to them by number, anywhere in
//   the sheet); everything else is read as it is inflated.
// - A number cell whose style's number format shows a day, month or year is a Date
//   (the 1900 and 1904 date systems both); booleans and error values keep their kind.
// - A formula's cell holds its cached value and is flagged `formula`; a cell inside a
//   merged range is flagged `merged` (the merged ranges are read in a first pass over
//   the sheet, since the file lists them after the rows).
class XlsxReader : public SheetReader {
public:
    static constexpr int kMaxColumns = 16384;   // the format's own limit (XFD)

    explicit XlsxReader(const QString& path);
    ~XlsxReader() override;

    bool next(Row& row) override;
    int sheetCount() const override { return m_sheetCount; }

private:
    struct Range {
        int firstRow, firstColumn, lastRow, lastColumn;
    };

    bool readWorkbook(QString& firstSheetId);
    bool readSheetPath(const QString& firstSheetId);
    bool readStyles();
    bool readSharedStrings();
    bool readMergedRanges();
    bool readCell(Row& row);
    Cell typedCell(const QString& type, int style, const QString& value, bool inlineText) const;
    void flagMerged(Row& row) const;

    void* m_zip = nullptr;
    std::unique_ptr<ZipXmlPart> m_sheet;
    QString m_sheetPath;
    int m_sheetCount = 0;
    QDate m_epoch{1899, 12, 30};
    QStringList m_sharedStrings;
    QList<bool> m_dateStyles;
    QList<Range> m_merged;
    qint64 m_lastRow = 0;
    bool m_started = false;
};

} // namespace sheet
