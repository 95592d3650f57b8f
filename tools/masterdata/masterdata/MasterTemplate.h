#pragma once

#include "masterdata/Kind.h"

namespace masterdata {

// The empty file of a kind for a company to fill: the header in the session's
// language and one example row, written as an export writes its rows.
class MasterTemplate {
public:
    // db::Exception when the file cannot be written.
    static void write(const Kind& kind, const QString& path, int language);
    // The example row's values, typed as the import reads them.
    static QList<QVariant> exampleRow(const Kind& kind, int language);
};

} // namespace masterdata
