#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Query;
}
namespace grid {
class Column;
}

namespace framework {

// The clause markers the framework finds in SQL texts (substring of a line).
inline constexpr char kWhereMarker[] = "/* Clausula WHERE */";
inline constexpr char kOrderByMarker[] = "/* Clausula ORDER BY */";

// A name as a double-quoted SQL identifier (a quote inside is doubled).
QString quotedIdentifier(const QString& name);

// Index of the last line containing the text, or -1.
int lastLineContaining(const QStringList& lines, const QString& text);

// Column-title sort of the consult and detail forms: everything from the last
// ORDER BY marker on is replaced (a WHERE marker is appended first when the SQL
// has no ORDER BY marker), then "ORDER BY" + the quoted field, ascending, and
// the query is opened. Hourglass meanwhile; a failing open propagates with the
// new lines kept.
void sortByColumnTitle(db::Query& query, const QString& fieldName);

// The same for a column of a grid view, sorting the query behind the view; the
// view's titles then show the ascending order. A view not bound to a query yet
// has nothing to sort.
void sortByColumnTitle(grid::Column& column);

} // namespace framework
