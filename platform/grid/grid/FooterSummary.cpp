#include "grid/FooterSummary.h"

#include "db/Format.h"
#include "db/Query.h"

namespace grid {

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
    return db::formatFloat(format, value);
}

} // namespace grid
