#pragma once

// Exports a grid through its "Exporta" command to XLSX and reads the file back
// with the sheet reader, checking it against the grid itself: the captions of
// the visible columns in their order, one row per listed row in the list's order,
// numbers as number cells, dates as date cells, everything else as the text the
// grid shows. Header-only: only the test programs that export include it.
#include "db/Field.h"
#include "db/Query.h"
#include "framework/GridExportCommand.h"
#include "grid/Column.h"
#include "grid/GridModel.h"
#include "grid/TableView.h"
#include "sheet/SheetReader.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace test {

inline void expectCellShowsField(const sheet::Cell& cell, const db::Field& field, int recNo)
{
    const QVariant value = field.query().valueAt(recNo, field.index());
    const QString shown = field.query().displayTextAt(recNo, field.index());
    SCOPED_TRACE(field.fieldName().toStdString() + " row " + std::to_string(recNo));
    if (value.isNull() || !value.isValid() || shown.isEmpty()) {
        EXPECT_EQ(cell.kind, sheet::CellKind::Empty) << cell.text.toStdString();
    } else if (field.dataType() == db::FieldType::Integer || field.dataType() == db::FieldType::Float) {
        EXPECT_EQ(cell.kind, sheet::CellKind::Number);
        EXPECT_DOUBLE_EQ(cell.number, value.toDouble());
    } else if (field.dataType() == db::FieldType::DateTime) {
        EXPECT_EQ(cell.kind, sheet::CellKind::Date);
        EXPECT_EQ(cell.date, value.toDateTime().date());
    } else {
        EXPECT_EQ(cell.kind, sheet::CellKind::Text);
        // A cell breaks its lines at LF only (a CR LF is written as one LF).
        EXPECT_EQ(cell.text, QString(shown).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    }
}

// Returns the number of rows exported (caption row left out).
inline int expectExportShowsGrid(grid::TableView& view)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("grade.xlsx"));
    EXPECT_TRUE(framework::GridExportCommand(view, view.window()).exportTo(path));
    auto reader = sheet::SheetReader::open(path);
    QList<sheet::Row> rows;
    sheet::Row row;
    while (reader->next(row))
        rows << row;
    EXPECT_FALSE(reader->failed());
    if (rows.isEmpty()) {
        ADD_FAILURE() << "no caption row";
        return 0;
    }
    QList<int> shown;
    QStringList captions;
    for (int i = 0; i < view.columnCount(); ++i) {
        if (view.column(i).isVisible() && !view.column(i).fieldName().isEmpty()) {
            shown << i;
            captions << view.column(i).caption();
        }
    }
    QStringList written;
    for (const sheet::Cell& cell : rows.first().cells)
        written << cell.text;
    EXPECT_EQ(written, captions);
    db::Query* query = view.query();
    EXPECT_EQ(rows.size() - 1, query ? query->recordCount() : 0);
    for (int r = 1; r < rows.size() && query && r <= query->recordCount(); ++r)
        for (int c = 0; c < shown.size(); ++c)
            if (const db::Field* field = view.gridModel().fieldOf(shown[c]))
                expectCellShowsField(rows[r].cell(c), *field, r);
    return int(rows.size()) - 1;
}

} // namespace test
