#include "grid/FooterSummary.h"

#include "db/Decimal.h"
#include "db/Format.h"
#include "db/Query.h"

namespace grid {

double FooterSummary::compute(db::Query& query, int fieldIndex, SummaryKind kind)
{
    const int rows = query.recordCount();
    if (kind == SummaryKind::Count)
        return rows;
    // Added as the decimals the values stand for: a column of prices adds up to the
    // cent, as Oracle's SUM would give it.
    db::Decimal sum;
    for (int recNo = 1; recNo <= rows; ++recNo) {
        const QVariant v = query.valueAt(recNo, fieldIndex);
        if (!v.isNull())
            sum = sum + db::Decimal::fromDouble(v.toDouble());
    }
    return sum.toDouble();
}

QString FooterSummary::text(const QString& format, double value)
{
    return db::formatFloat(format, value);
}

} // namespace grid
