#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace sheet {
class SheetWriter;
}

namespace grid {

class TableView;

// A grid written to a spreadsheet as the user sees it: the visible columns in the
// order the header shows them, their captions as shown (so in the session's
// language), and the rows of the view's query in its current filter and order.
// Cells keep their kind: numbers stay numbers and dates dates (with the field's
// display format in an XLSX file), everything else is written as text, which the
// writers never take for a formula.
class GridSheetExport {
public:
    // Told after each batch of rows; returning false stops the export.
    using Progress = std::function<bool(int written, int total)>;
    static constexpr int ProgressStep = 256;

    explicit GridSheetExport(const TableView& view);

    QList<int> columns() const { return m_columns; }  // view column indexes, as shown
    QStringList captions() const;
    int rowCount() const;  // reads every row of the query
    QList<QVariant> rowValues(int recNo) const;

    // Writes the caption row and every row; false when the writer failed or
    // progress said stop. The caller commits or cancels the writer.
    bool writeTo(sheet::SheetWriter& writer, const Progress& progress = {}) const;

    // A field's display format as a spreadsheet number format ("" for none).
    static QString spreadsheetFormat(const QString& displayFormat);

private:
    void setColumnFormats(sheet::SheetWriter& writer) const;
    QVariant cellValue(int recNo, int column) const;

    const TableView& m_view;
    QList<int> m_columns;
};

} // namespace grid
