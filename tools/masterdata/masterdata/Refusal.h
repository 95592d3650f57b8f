#pragma once

#include <QString>

namespace masterdata {

// One thing of a file that cannot be loaded: where a user finds it (the line, as an
// editor or the spreadsheet numbers it, and the column's header as the file writes
// it) and why, in the session's language. A refusal of the whole file has line 0.
struct Refusal {
    qint64 line = 0;
    QString column;
    QString why;

    // "linha 17, coluna CODIGO_GRUPO: o grupo 9 da família 2 não existe"
    QString text(int language) const;
};

} // namespace masterdata
