#pragma once

#include "masterdata/Kind.h"

#include "sheet/SheetWriter.h"

#include <memory>

namespace masterdata {

// The file a kind is written to: XLSX when its name ends in .xlsx, CSV when in .csv
// (the forms import reads); its one sheet named after the kind, its first row the
// header in the session's language.
class KindSheet {
public:
    // Null when the name ends in neither (`why` says so).
    static std::unique_ptr<sheet::SheetWriter> create(const QString& path, const Kind& kind, int language, QString& why);
    // The writer's failure as the user reads it, naming the file.
    static QString failure(const sheet::SheetWriter& writer, const QString& path, int language);
};

} // namespace masterdata
