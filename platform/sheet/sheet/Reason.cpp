/*
 * Turns a reason code into the text shown to the user, from one constant table that holds the
 * three languages. The lookup compares codes instead of indexing by the enum's value, so the order
 * of the rows is free. The array takes its size from its rows, so a reason added to the enum
 * without a row here still compiles and shows up only as an empty text.
 */
#include "sheet/Reason.h"

#include <array>

namespace sheet {

namespace {

// The pointers refer to string literals, which live as long as the program, so nothing here is
// owned or freed. The bytes are read back as UTF-8, which the accented letters depend on.
struct ReasonTexts {
    Reason reason;
    const char* pt;
    const char* es;
    const char* en;
};

// One row per reason, the three languages side by side.
constexpr std::array kTexts{
    ReasonTexts{Reason::None, "", "", ""},
    ReasonTexts{Reason::EmptyValue, "valor vazio", "valor vacío", "empty value"},
    ReasonTexts{Reason::NotANumber, "não é um número", "no es un número", "not a number"},
    ReasonTexts{Reason::AmbiguousNumber,
                "número ambíguo: use vírgula para decimais e ponto só para milhares (1.000,5)",
                "número ambiguo: use coma para decimales y punto solo para miles (1.000,5)",
                "ambiguous number: use a comma for decimals and a dot only for thousands (1.000,5)"},
    ReasonTexts{Reason::NotWhole, "não é um número inteiro", "no es un número entero",
                "not a whole number"},
    ReasonTexts{Reason::OutOfRange, "número fora do intervalo aceito",
                "número fuera del intervalo aceptado", "number out of the accepted range"},
    ReasonTexts{Reason::NotADate, "não é uma data", "no es una fecha", "not a date"},
    ReasonTexts{Reason::DateFormat, "data fora do formato dd/mm/aaaa",
                "fecha fuera del formato dd/mm/aaaa", "date not in the format dd/mm/yyyy"},
    ReasonTexts{Reason::NoSuchDate, "data inexistente", "fecha inexistente", "no such date"},
    ReasonTexts{Reason::CannotOpen, "o arquivo não pode ser aberto", "el archivo no se puede abrir",
                "the file cannot be opened"},
    ReasonTexts{Reason::NotASpreadsheet, "o arquivo não é uma planilha (XLSX ou CSV)",
                "el archivo no es una planilla (XLSX o CSV)",
                "the file is not a spreadsheet (XLSX or CSV)"},
    ReasonTexts{Reason::DamagedFile, "a planilha está danificada", "la planilla está dañada",
                "the spreadsheet is damaged"},
    ReasonTexts{Reason::TooManyColumns, "coluna além do limite da planilha",
                "columna más allá del límite de la planilla", "column beyond the sheet's limit"},
    ReasonTexts{Reason::CannotWrite, "o arquivo não pôde ser gravado",
                "el archivo no se pudo grabar", "the file could not be written"},
};

} // namespace

QString reasonText(Reason reason, int language)
{
    for (const auto& t : kTexts) {
        if (t.reason != reason)
            continue;
        // Only 2 and 3 are tested, so 1 and every unknown number, such as 0 or 9, fall through to
        // Portuguese.
        if (language == 2)
            return QString::fromUtf8(t.es);
        if (language == 3)
            return QString::fromUtf8(t.en);
        return QString::fromUtf8(t.pt);
    }
    // Reached only by a code that has no row; it looks the same to a caller as the empty text of
    // None.
    return {};
}

} // namespace sheet
