#pragma once

#include <QString>

namespace sheet {

// Why a value, a file or a write was refused. The library sits under the
// translation layer, so it returns these codes and `reasonText` gives the text in
// the session's language.
enum class Reason {
    None,
    // values
    EmptyValue,
    NotANumber,
    AmbiguousNumber,
    NotWhole,
    OutOfRange,
    NotADate,
    DateFormat,
    NoSuchDate,
    // files
    CannotOpen,
    NotASpreadsheet,
    DamagedFile,
    TooManyColumns,
    CannotWrite,
};

// Language numbered as the language dispatcher numbers them: 1 Portuguese,
// 2 Spanish, 3 English; any other number gives Portuguese.
QString reasonText(Reason reason, int language);

} // namespace sheet
