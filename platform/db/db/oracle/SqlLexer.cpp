/*
 * One forward pass over the statement: run alternates readTrivia and readToken, which both advance
 * the shared position m_pos, until the End token comes out. The quotedEnd, wordEnd, numberEnd and
 * symbolAt helpers only look ahead from a given index and leave moving m_pos to readToken. Lead
 * and text joined over the tokens give back the statement, except for the colon of a parameter,
 * which its text drops. Keywords and plain names both come out as words.
 */
#include "db/oracle/SqlLexer.h"

#include "db/DbError.h"

namespace db {

namespace {

bool isWordStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

} // namespace

std::vector<SqlToken> SqlLexer::tokenize(const QString& sql)
{
    // The lexer keeps a reference to sql, so it must not outlive this call.
    SqlLexer lexer(sql);
    lexer.run();
    return std::move(lexer.m_tokens);
}

void SqlLexer::run()
{
    for (;;) {
        const QString lead = readTrivia();
        SqlToken token = readToken();
        token.lead = lead;
        const bool end = token.kind == SqlTokenKind::End;
        m_tokens.push_back(std::move(token));
        if (end)
            return;
    }
}

QString SqlLexer::readTrivia()
{
    const int start = m_pos;
    const int n = int(m_sql.size());
    while (m_pos < n) {
        const QChar c = m_sql[m_pos];
        if (c.isSpace()) {
            ++m_pos;
        } else if (m_sql.mid(m_pos, 2) == QLatin1String("--")) {
            const int eol = int(m_sql.indexOf(QLatin1Char('\n'), m_pos));
            m_pos = eol < 0 ? n : eol + 1;
        } else if (m_sql.mid(m_pos, 2) == QLatin1String("/*")) {
            const int close = int(m_sql.indexOf(QLatin1String("*/"), m_pos + 2));
            if (close < 0)
                throw DbError(QStringLiteral("unterminated comment in the statement"), ErrorCategory::Syntax);
            m_pos = close + 2;
        } else {
            break;
        }
    }
    return m_sql.mid(start, m_pos - start);
}

SqlToken SqlLexer::readToken()
{
    if (m_pos >= m_sql.size())
        return {SqlTokenKind::End, {}, {}};
    const int start = m_pos;
    const QChar c = m_sql[m_pos];
    SqlTokenKind kind;
    if (c == QLatin1Char('\'')) {
        kind = SqlTokenKind::String;
        m_pos = quotedEnd(m_pos, c);
    } else if (c == QLatin1Char('"')) {
        kind = SqlTokenKind::QuotedIdentifier;
        m_pos = quotedEnd(m_pos, c);
    } else if (isWordStart(c)) {
        kind = SqlTokenKind::Word;
        m_pos = wordEnd(m_pos);
    } else if (c.isDigit() || (c == QLatin1Char('.') && m_pos + 1 < m_sql.size() && m_sql[m_pos + 1].isDigit())) {
        kind = SqlTokenKind::Number;
        m_pos = numberEnd(m_pos);
    } else if (c == QLatin1Char(':') && m_pos + 1 < m_sql.size() && isWordChar(m_sql[m_pos + 1])) {
        // A name may start with a digit here (:1), unlike a word. The = of := is no word
        // character, so an assignment falls through to the symbols.
        m_pos = wordEnd(m_pos + 1);
        return {SqlTokenKind::Parameter, m_sql.mid(start + 1, m_pos - start - 1), {}};
    } else {
        kind = SqlTokenKind::Symbol;
        const QString symbol = symbolAt(m_pos);
        if (symbol.isEmpty())
            throw DbError(QStringLiteral("unexpected character '%1' in the statement").arg(c), ErrorCategory::Syntax);
        m_pos += int(symbol.size());
    }
    return {kind, m_sql.mid(start, m_pos - start), {}};
}

int SqlLexer::quotedEnd(int from, QChar quote) const
{
    int i = from + 1;
    const int n = int(m_sql.size());
    while (i < n) {
        if (m_sql[i] == quote) {
            if (i + 1 < n && m_sql[i + 1] == quote) {
                // A doubled quote stands for one inside the text and does not end it: 'it''s' is
                // one token of seven characters, both inner quotes kept.
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    throw DbError(quote == QLatin1Char('\'') ? QStringLiteral("unterminated text literal in the statement")
                                             : QStringLiteral("unterminated quoted name in the statement"),
                  ErrorCategory::Syntax);
}

int SqlLexer::wordEnd(int from) const
{
    int i = from;
    while (i < m_sql.size() && isWordChar(m_sql[i]))
        ++i;
    return i;
}

int SqlLexer::numberEnd(int from) const
{
    int i = from;
    const int n = int(m_sql.size());
    while (i < n && m_sql[i].isDigit())
        ++i;
    // A point followed by another point is left out, so the number in 1..10 ends after the 1.
    if (i < n && m_sql[i] == QLatin1Char('.') && !(i + 1 < n && m_sql[i + 1] == QLatin1Char('.'))) {
        ++i;
        while (i < n && m_sql[i].isDigit())
            ++i;
    }
    // An exponent needs a digit after the e or its sign: 2E-3 is one number, while 1em gives the
    // number 1 and the word em.
    if (i + 1 < n && (m_sql[i] == QLatin1Char('e') || m_sql[i] == QLatin1Char('E'))
        && (m_sql[i + 1].isDigit() || ((m_sql[i + 1] == QLatin1Char('+') || m_sql[i + 1] == QLatin1Char('-')) && i + 2 < n && m_sql[i + 2].isDigit()))) {
        i += 2;
        while (i < n && m_sql[i].isDigit())
            ++i;
    }
    return i;
}

QString SqlLexer::symbolAt(int from) const
{
    // Tried before the single characters, or <= would come out as < and =.
    static const char* const twoChar[] = {"||", "<>", "!=", "^=", "<=", ">=", ":=", "=>"};
    const QString two = m_sql.mid(from, 2);
    for (const char* s : twoChar) {
        if (two == QLatin1String(s))
            return two;
    }
    const QChar c = m_sql[from];
    if (QStringLiteral("(),.;+-*/=<>@%").contains(c))
        return QString(c);
    // Empty tells readToken to fail; a lone | or ! ends here.
    return {};
}

} // namespace db
