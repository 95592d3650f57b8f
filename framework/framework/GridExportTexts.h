#pragma once

#include <QString>

namespace framework {

// What the export command says, in the three languages (numbered as the language
// dispatcher numbers them: 1 pt, 2 es, 3 en).
enum class GridExportText {
    Command,        // the tool bar's and the menus' caption
    Hint,
    DialogCaption,
    XlsxFilter,
    CsvFilter,
    Progress,       // %1 rows written of %2
    Cancel,
    Cancelled,      // %1 the file
    Failed,         // %1 the file, %2 the reason
};

QString gridExportText(GridExportText text, int language);
// In the session's language (Portuguese before the module set one).
QString gridExportText(GridExportText text);
int sessionLanguage();

} // namespace framework
