/*
 * Rewrites the tail of a query's SQL so that the rows come back ordered by one column. The grid
 * version finds the query and field behind the column and passes them to the query version, which
 * edits the lines and reopens.
 */
#include "framework/TitleSort.h"

#include "db/Query.h"
#include "grid/Column.h"
#include "grid/TableView.h"
#include "ui/BusyCursor.h"

#include <QStringList>

namespace framework {

QString quotedIdentifier(const QString& name)
{
    QString doubled = name;
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

int lastLineContaining(const QStringList& lines, const QString& text)
{
    for (int i = int(lines.size()) - 1; i >= 0; --i)
        if (lines.at(i).contains(text))
            return i;
    return -1;
}

void sortByColumnTitle(db::Query& query, const QString& fieldName)
{
    ui::BusyCursor busy;
    QStringList lines = query.sql().lines();
    const int orderBy = lastLineContaining(lines, QString::fromLatin1(kOrderByMarker));
    if (orderBy >= 0)
        lines.erase(lines.begin() + orderBy, lines.end());
    else
        lines.append(QString::fromLatin1(kWhereMarker));
    lines.append(QString::fromLatin1(kOrderByMarker));
    lines.append(QStringLiteral("ORDER BY ") + quotedIdentifier(fieldName));
    query.sql().setLines(lines);
    query.open();
}

void sortByColumnTitle(grid::Column& column)
{
    grid::TableView& view = column.view();
    db::Query* query = view.query();
    if (!query)
        return;
    // Read before the query reopens: a view without columns of its own makes
    // them anew when the fields change.
    const QString fieldName = column.fieldName();
    sortByColumnTitle(*query, fieldName);
    view.showSortOrder(fieldName, grid::SortOrder::Ascending);
}

} // namespace framework
