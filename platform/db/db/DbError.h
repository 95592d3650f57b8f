#pragma once

#include "db/Exception.h"

namespace db {

enum class ErrorCategory {
    Constraint,  // unique, foreign key, check or not-null violation
    NotFound,    // a table, column, sequence, function, field or parameter that does not exist
    Connection,  // cannot open, lost, handle refused
    Syntax,      // the statement does not parse, or the adapter cannot translate it
    Other,
};

// A failure of the database or of the engine. message() is the server's own text,
// unchanged: the error window hands that raw text to the suite's wording function.
class DbError : public Exception {
public:
    DbError(const QString& message, ErrorCategory category = ErrorCategory::Other)
        : Exception(message), m_category(category) {}
    ErrorCategory category() const noexcept { return m_category; }

private:
    ErrorCategory m_category;
};

} // namespace db
