#pragma once

#include <QVariantList>
#include <functional>

namespace masterdata {

// The next row to write, its values in the kind's column order; false when none is left.
using RowSource = std::function<bool(QVariantList& values)>;

} // namespace masterdata
