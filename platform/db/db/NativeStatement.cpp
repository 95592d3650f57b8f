/*
 * Fills a row store row through value(), one virtual call and one QVariant per entry of asTypes.
 */
#include "db/NativeStatement.h"

#include "db/RowWriter.h"

namespace db {

void NativeStatement::readRow(RowWriter& row, const std::vector<FieldType>& asTypes) const
{
    for (int column = 0; column < int(asTypes.size()); ++column)
        row.setValue(column, value(column, asTypes[size_t(column)]));
}

} // namespace db
