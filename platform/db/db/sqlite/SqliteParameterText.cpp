/*
 * Rewrites numbered parameter marks in one pass over the SQL. Each turn of the loop either copies
 * a quoted run, a comment or a single character unchanged, or replaces a mark and records its
 * number, so marks inside quotes and comments stay as they are.
 */
#include "db/sqlite/SqliteParameterText.h"

namespace db {

namespace {

// Index just past a run quoted by q (a doubled q stays inside).
qsizetype pastQuoted(const QString& sql, qsizetype i, QChar q)
{
    for (++i; i < sql.size(); ++i) {
        if (sql[i] != q)
            continue;
        // In 'it''s' the doubled quote is stepped over as a pair and the run ends at the last
        // quote; a run that is never closed reaches to the end of the text.
        if (i + 1 < sql.size() && sql[i + 1] == q) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return i;
}

// Index just past a comment starting at i, or i when none starts there.
qsizetype pastComment(const QString& sql, qsizetype i)
{
    if (QStringView(sql).mid(i, 2) == QLatin1String("--")) {
        const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
        return end < 0 ? sql.size() : end;
    }
    if (QStringView(sql).mid(i, 2) == QLatin1String("/*")) {
        const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
        return end < 0 ? sql.size() : end + 2;
    }
    return i;
}

} // namespace

QString anonymousParameters(const QString& sql, std::vector<int>& numbers)
{
    QString out;
    out.reserve(sql.size());
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        qsizetype next = i + 1;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            next = pastQuoted(sql, i, c);
        } else if (const qsizetype comment = pastComment(sql, i); comment > i) {
            next = comment;
        } else if (c == QLatin1Char('?') && i + 1 < sql.size() && sql[i + 1].isDigit()) {
            // All the digits belong to the mark: ?12 records 12 and leaves a single question mark.
            qsizetype end = i + 1;
            while (end < sql.size() && sql[end].isDigit())
                ++end;
            numbers.push_back(sql.mid(i + 1, end - i - 1).toInt());
            out += QLatin1Char('?');
            i = end;
            continue;
        }
        out += QStringView(sql).mid(i, next - i);
        i = next;
    }
    return out;
}

} // namespace db
