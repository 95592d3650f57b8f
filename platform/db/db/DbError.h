#pragma once

#include "db/Exception.h"

#include <QStringList>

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
// Kept apart from it, for whoever has to find out what went wrong: the driver's
// native code, and for a failed statement the statement as the program wrote it,
// as the driver ran it (after the dialect adapter) and the names of its parameters.
// Parameter values are never kept, and the operand of IDENTIFIED BY is masked in
// both statement texts (see SqlSecrets.h).
class DbError : public Exception {
public:
    DbError(const QString& message, ErrorCategory category = ErrorCategory::Other, int nativeCode = 0)
        : Exception(message), m_category(category), m_nativeCode(nativeCode) {}
    ErrorCategory category() const noexcept { return m_category; }

    int nativeCode() const noexcept { return m_nativeCode; }  // 0 when the engine itself refused
    const QString& statement() const noexcept { return m_statement; }
    const QString& sentStatement() const noexcept { return m_sentStatement; }
    const QStringList& parameterNames() const noexcept { return m_parameterNames; }
    bool hasStatement() const noexcept { return !m_statement.isEmpty(); }

    // Called where the statement is known, on the way out. The first context added
    // stays: the innermost statement is the one that failed.
    void addContext(const QString& statement, const QString& sentStatement, const QStringList& parameterNames);

private:
    ErrorCategory m_category;
    int m_nativeCode;
    QString m_statement;
    QString m_sentStatement;
    QStringList m_parameterNames;
};

} // namespace db
