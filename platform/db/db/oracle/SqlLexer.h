#pragma once

#include "db/oracle/SqlToken.h"

#include <vector>

namespace db {

// Splits Oracle SQL into tokens, keeping blanks and comments as the lead of the
// token that follows them (the last token, End, carries the trailing ones).
// An unterminated quote or comment fails with DbError (Syntax).
class SqlLexer {
public:
    static std::vector<SqlToken> tokenize(const QString& sql);

private:
    explicit SqlLexer(const QString& sql) : m_sql(sql) {}
    void run();
    QString readTrivia();
    SqlToken readToken();
    int quotedEnd(int from, QChar quote) const;
    int wordEnd(int from) const;
    int numberEnd(int from) const;
    QString symbolAt(int from) const;

    const QString& m_sql;
    int m_pos = 0;
    std::vector<SqlToken> m_tokens;
};

} // namespace db
