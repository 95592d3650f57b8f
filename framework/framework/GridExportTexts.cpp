/*
 * Holds the export command's wording in three languages and picks one by key and language number.
 * Callers that give no language get the session's, which sessionLanguage() asks of the main
 * dispatcher on each call, so a change of language shows in the next text fetched.
 */
#include "framework/GridExportTexts.h"

#include "lang/LangDispatcher.h"

#include <iterator>

namespace framework {

namespace {

// One row of the table; the strings are UTF-8 and are decoded when fetched.
struct Worded {
    GridExportText key;
    const char* pt;
    const char* es;
    const char* en;
};

// In the order of GridExportText.
const Worded kTexts[] = {
    {GridExportText::Command, "E&xporta", "E&xporta", "Ex&port"},
    {GridExportText::Hint, "Exporta a lista para uma planilha (XLSX ou CSV)",
     "Exporta la lista a una hoja de cálculo (XLSX o CSV)", "Exports the list to a spreadsheet (XLSX or CSV)"},
    {GridExportText::DialogCaption, "Exportar", "Exportar", "Export"},
    {GridExportText::XlsxFilter, "Pasta de trabalho do Excel (*.xlsx)", "Libro de Excel (*.xlsx)",
     "Excel workbook (*.xlsx)"},
    {GridExportText::CsvFilter, "CSV separado por ponto e vírgula (*.csv)", "CSV separado por punto y coma (*.csv)",
     "CSV separated by semicolons (*.csv)"},
    {GridExportText::Progress, "Exportando: %1 de %2 linhas", "Exportando: %1 de %2 filas",
     "Exporting: %1 of %2 rows"},
    {GridExportText::Cancel, "Cancelar", "Cancelar", "Cancel"},
    {GridExportText::Cancelled, "Exportação cancelada: o arquivo %1 não foi gravado.",
     "Exportación cancelada: el archivo %1 no se grabó.", "Export cancelled: the file %1 was not written."},
    {GridExportText::Failed, "Não foi possível exportar para o arquivo %1: %2",
     "No fue posible exportar al archivo %1: %2", "The list could not be exported to the file %1: %2"},
};

// The key is used as an index, so a new key needs its row at the same position. Failed is number
// 8, hence 9 rows; this checks the count, not the order.
static_assert(std::size(kTexts) == size_t(GridExportText::Failed) + 1);

} // namespace

QString gridExportText(GridExportText text, int language)
{
    const Worded& worded = kTexts[size_t(text)];
    // A language number other than Spanish or English falls back to Portuguese.
    switch (language) {
    case lang::LangDispatcher::Spanish: return QString::fromUtf8(worded.es);
    case lang::LangDispatcher::English: return QString::fromUtf8(worded.en);
    default: return QString::fromUtf8(worded.pt);
    }
}

int sessionLanguage()
{
    const lang::LangDispatcher* dispatcher = lang::LangDispatcher::main();
    return dispatcher ? dispatcher->activeLanguage() : lang::LangDispatcher::Portuguese;
}

QString gridExportText(GridExportText text)
{
    return gridExportText(text, sessionLanguage());
}

} // namespace framework
