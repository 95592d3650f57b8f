#pragma once

#include <QColor>
#include <QString>
#include <QVariant>

namespace grid {

class Column;
class TableView;

// What a custom-draw handler is given for one cell about to be painted: the cell's
// row (read without moving the current record) and the colours the view would
// use. The handler changes textColor, background or bold; the view paints with
// what it leaves.
class CustomDrawCellEvent {
public:
    CustomDrawCellEvent(const TableView& view, const Column& column, int recNo, bool selected);

    const TableView& view() const { return m_view; }
    const Column& column() const { return m_column; }
    int recNo() const { return m_recNo; }        // 1-based row of the query
    bool isSelected() const { return m_selected; }  // the row is the current record

    // The row's value of any field of the query, shown or not; DbError naming the
    // field when the query has none of that name.
    QVariant value(const QString& fieldName) const;
    QString displayText(const QString& fieldName) const;
    QVariant cellValue() const;  // the value this cell shows (null when unbound)

    QColor textColor;
    QColor background;
    bool bold = false;

private:
    const TableView& m_view;
    const Column& m_column;
    int m_recNo;
    bool m_selected;
};

} // namespace grid
