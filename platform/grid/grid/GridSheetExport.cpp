/*
 * Writes a grid's shown columns and the rows of its query to a sheet writer. The constructor fixes
 * the list of columns, so hiding or moving one later does not change the export; captions, cell
 * values and number formats all walk that list and so agree on positions. writeTo sets the
 * formats, writes the caption row and then each record in order, and ends at the first refused
 * write or progress call. The view is held by reference and must outlive the export.
 */
#include "grid/GridSheetExport.h"

#include "db/Field.h"
#include "db/Query.h"
#include "grid/Column.h"
#include "grid/GridModel.h"
#include "grid/TableView.h"
#include "sheet/SheetWriter.h"
#include "sheet/XlsxWriter.h"

#include <QHeaderView>
#include <algorithm>

namespace grid {

namespace {

bool isNumberField(const db::Field& field)
{
    return field.dataType() == db::FieldType::Integer || field.dataType() == db::FieldType::Float;
}

// SQLite may hand a computed number over as text: it is still a number cell when
// it reads as one, and stays the text the grid shows when it does not.
QVariant numberValue(const QVariant& value)
{
    if (value.typeId() != QMetaType::QString)
        return value.toDouble();
    // "12.50" becomes 12.5. The conversion follows the C locale, so "1,5" does not read as a
    // number and stays text.
    bool ok = false;
    const double number = value.toString().trimmed().toDouble(&ok);
    return ok ? QVariant(number) : value;
}

// A date at midnight is a day; the grid shows it without a time, and so does the file.
QVariant dateValue(const QVariant& value)
{
    const QDateTime moment = value.toDateTime();
    if (!moment.isValid())
        return value.toString();
    return moment.time() == QTime(0, 0) ? QVariant(moment.date()) : QVariant(moment);
}

} // namespace

GridSheetExport::GridSheetExport(const TableView& view)
    : m_view(view)
{
    for (int i = 0; i < view.columnCount(); ++i) {
        const Column& column = view.column(i);
        if (column.isVisible() && !column.fieldName().isEmpty())
            m_columns << i;
    }
    const QHeaderView* header = view.horizontalHeader();
    // Dragging a column in the header changes only its visual index. If columns 0, 1 and 2 stand
    // at positions 2, 0 and 1, the list becomes 1, 2, 0.
    std::stable_sort(m_columns.begin(), m_columns.end(),
                     [header](int a, int b) { return header->visualIndex(a) < header->visualIndex(b); });
}

QStringList GridSheetExport::captions() const
{
    QStringList captions;
    for (int column : m_columns) {
        const QString shown = m_view.gridModel().headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        captions << (shown.isEmpty() ? m_view.column(column).fieldName() : shown);
    }
    return captions;
}

int GridSheetExport::rowCount() const
{
    const db::Query* query = m_view.gridModel().activeQuery();
    // With no open query the export is just the caption row.
    return query ? query->recordCount() : 0;
}

QVariant GridSheetExport::cellValue(int recNo, int column) const
{
    const db::Field* field = m_view.gridModel().fieldOf(column);
    if (!field)
        return {};
    // Read from the query and not through GridModel::valueAt, which turns a failed read into an
    // empty cell; here the exception reaches the caller.
    const QVariant value = field->query().valueAt(recNo, field->index());
    // Tested before the types, since numberValue would turn a null number into 0.
    if (value.isNull() || !value.isValid())
        return {};
    if (isNumberField(*field))
        return numberValue(value);
    if (field->dataType() == db::FieldType::DateTime)
        return dateValue(value);
    if (field->dataType() == db::FieldType::Blob)
        return {};
    return field->query().displayTextAt(recNo, field->index());
}

QList<QVariant> GridSheetExport::rowValues(int recNo) const
{
    QList<QVariant> values;
    values.reserve(m_columns.size());
    for (int column : m_columns)
        values << cellValue(recNo, column);
    return values;
}

QString GridSheetExport::spreadsheetFormat(const QString& displayFormat)
{
    // The grid's pictures are spreadsheet formats already, but for minutes,
    // which they write "nn".
    QString format = displayFormat;
    return format.replace(QStringLiteral("nn"), QStringLiteral("mm"), Qt::CaseInsensitive);
}

void GridSheetExport::setColumnFormats(sheet::SheetWriter& writer) const
{
    auto* xlsx = dynamic_cast<sheet::XlsxWriter*>(&writer);
    if (!xlsx)
        return;
    for (int i = 0; i < m_columns.size(); ++i) {
        // The writer counts columns by their place in the export, i, while fieldOf takes the
        // view's column index.
        const db::Field* field = m_view.gridModel().fieldOf(m_columns.at(i));
        if (!field)
            continue;
        const QString format = spreadsheetFormat(field->displayFormat());
        if (!format.isEmpty() && (isNumberField(*field) || field->dataType() == db::FieldType::DateTime))
            xlsx->setNumberFormat(i, format);
    }
}

bool GridSheetExport::writeTo(sheet::SheetWriter& writer, const Progress& progress) const
{
    setColumnFormats(writer);
    QList<QVariant> heading;
    for (const QString& caption : captions())
        heading << caption;
    if (!writer.writeRow(heading))
        return false;
    const int total = rowCount();
    for (int recNo = 1; recNo <= total; ++recNo) {
        if (!writer.writeRow(rowValues(recNo)))
            return false;
        // With 600 rows progress is told at 256, 512 and 600. A stop at the last row still makes
        // the export return false.
        if (progress && (recNo % ProgressStep == 0 || recNo == total) && !progress(recNo, total))
            return false;
    }
    return true;
}

} // namespace grid
