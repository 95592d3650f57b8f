/*
 * Gives a custom-draw handler the data of the row being painted, read from the view's active query
 * at the event's record number. value() and displayText() find the field by name.
 */
#include "grid/CustomDrawCellEvent.h"

#include "db/Field.h"
#include "db/Query.h"
#include "grid/Column.h"
#include "grid/GridModel.h"
#include "grid/TableView.h"

namespace grid {

CustomDrawCellEvent::CustomDrawCellEvent(const TableView& view, const Column& column, int recNo, bool selected)
    : m_view(view)
    , m_column(column)
    , m_recNo(recNo)
    , m_selected(selected)
{
}

QVariant CustomDrawCellEvent::value(const QString& fieldName) const
{
    // Without an active query the result is an invalid value, and no field lookup is tried.
    db::Query* q = m_view.gridModel().activeQuery();
    if (!q)
        return {};
    return q->valueAt(m_recNo, q->fieldByName(fieldName).index());
}

QString CustomDrawCellEvent::displayText(const QString& fieldName) const
{
    db::Query* q = m_view.gridModel().activeQuery();
    if (!q)
        return {};
    return q->displayTextAt(m_recNo, q->fieldByName(fieldName).index());
}

QVariant CustomDrawCellEvent::cellValue() const
{
    // Goes by the column's position through the grid model, not by field name.
    return m_view.gridModel().valueAt(m_recNo, m_column.index());
}

} // namespace grid
