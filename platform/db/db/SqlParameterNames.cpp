/*
 * Collects the names that follow a colon in one pass over the SQL, stepping over quoted runs and
 * comments so that colons inside them do not count. Names come back in order of first appearance,
 * without regard to case when repeated.
 */
#include "db/SqlParameterNames.h"

#include <QSet>

namespace db {

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

// Index just past the quoted run starting at i (quote char q, doubled quote escapes).
int skipQuoted(const QString& sql, int i, QChar q)
{
    ++i;
    while (i < sql.size()) {
        if (sql[i] == q) {
            // A doubled quote stays inside the run, so 'it''s' is skipped as one. A run that is
            // never closed reaches the end of the text.
            if (i + 1 < sql.size() && sql[i + 1] == q) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return i;
}

} // namespace

QStringList sqlParameterNames(const QString& sql)
{
    QStringList names;
    QSet<QString> seen;  // lower case: a statement may carry thousands (a filter's IN list)
    int i = 0;
    const int n = sql.size();
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            i = skipQuoted(sql, i, c);
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const int end = sql.indexOf(QLatin1String("*/"), i + 2);
            // An unclosed comment takes the rest of the text.
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char(':')) {
            // Both characters are skipped together; otherwise the second colon of a::b would make
            // b a parameter.
            if (i + 1 < n && (sql[i + 1] == QLatin1Char(':') || sql[i + 1] == QLatin1Char('='))) {
                i += 2;
                continue;
            }
            int j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            // A colon with no name after it adds nothing, and the scan still moves on.
            if (j > i + 1) {
                const QString name = sql.mid(i + 1, j - i - 1);
                // The first spelling is kept: ":Id, :ID" gives only "Id".
                if (!seen.contains(name.toLower())) {
                    seen.insert(name.toLower());
                    names << name;
                }
            }
            i = j;
        } else {
            ++i;
        }
    }
    return names;
}

} // namespace db
