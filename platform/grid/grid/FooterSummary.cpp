#include "grid/FooterSummary.h"

#include "db/Format.h"
#include "db/Query.h"

#include <QStringList>

namespace grid {

namespace {

bool isPictureChar(QChar c)
{
    return c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char(',') || c == QLatin1Char('.');
}

// Literal text around the picture may be quoted ('kg' or "kg") or bare.
QString unquoted(QString literal)
{
    literal.remove(QLatin1Char('"'));
    literal.remove(QLatin1Char('\''));
    return literal;
}

QString formatSection(const QString& section, double value)
{
    int first = -1;
    int last = -1;
    for (int i = 0; i < section.size(); ++i) {
        if (!isPictureChar(section[i]))
            continue;
        if (first < 0)
            first = i;
        last = i;
    }
    if (first < 0)
        return unquoted(section);
    const QString picture = section.mid(first, last - first + 1);
    return unquoted(section.left(first)) + db::formatFloat(picture, value) + unquoted(section.mid(last + 1));
}

} // namespace

double FooterSummary::compute(db::Query& query, int fieldIndex, SummaryKind kind)
{
    const int rows = query.recordCount();
    if (kind == SummaryKind::Count)
        return rows;
    double sum = 0;
    for (int recNo = 1; recNo <= rows; ++recNo) {
        const QVariant v = query.valueAt(recNo, fieldIndex);
        if (!v.isNull())
            sum += v.toDouble();
    }
    return sum;
}

QString FooterSummary::text(const QString& format, double value)
{
    if (format.isEmpty())
        return db::formatFloat(QString(), value);
    const QStringList sections = format.split(QLatin1Char(';'));
    // A section for negative values is written without the sign; so is the zero section.
    if (value < 0 && sections.size() > 1 && !sections[1].isEmpty())
        return formatSection(sections[1], -value);
    if (value == 0 && sections.size() > 2 && !sections[2].isEmpty())
        return formatSection(sections[2], value);
    return formatSection(sections[0], value);
}

} // namespace grid
