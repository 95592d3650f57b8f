#pragma once

#include <QString>
#include <vector>

namespace db {

// The adapter writes parameters as "?n" (n: the parameter's number in order of
// first use). SQLite looks a numbered or named parameter up in a list each time
// it compiles a use of it, so a statement of thousands (a filter's IN list)
// would cost their square; an anonymous "?" costs nothing. This rewrites every
// "?n" outside quotes and comments as "?" and appends each n, in order, to
// numbers: the k-th "?" (from 1) binds parameter numbers[k - 1].
QString anonymousParameters(const QString& sql, std::vector<int>& numbers);

} // namespace db
