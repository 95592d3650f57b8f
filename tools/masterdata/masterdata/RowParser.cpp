/*
 * Turns the cells of one file row into typed values in the kind's column order. parse() finds each
 * column's cell through the HeaderMap and gives it to parseCell(), which refuses cells that are
 * not plain, settles empty ones and sends the rest to the parser of the column's type. These
 * methods report failure by returning false with a reason in `why`; parse() alone turns reasons
 * into refusals with a line and a column. The object keeps references to the kind and the header,
 * so both must outlive it.
 */
#include "masterdata/RowParser.h"

#include "masterdata/Texts.h"

#include "sheet/ValueParser.h"

#include <cmath>

namespace masterdata {

namespace {

// The text a user sees in a cell the spreadsheet typed, for a text column.
QString cellText(const sheet::Cell& cell)
{
    switch (cell.kind) {
    case sheet::CellKind::Number:
        // A number typed as 3101 reads "3101" and not "3101,0". From 1e15 on, and for fractions,
        // 15 significant digits are kept with a decimal comma: 2.5 reads "2,5".
        if (cell.number == std::floor(cell.number) && std::fabs(cell.number) < 1e15)
            return QString::number(qint64(cell.number));
        return QString::number(cell.number, 'g', 15).replace(u'.', u',');
    case sheet::CellKind::Date:
        return cell.date.toString(QStringLiteral("dd/MM/yyyy"));
    default:
        return cell.text;
    }
}

bool isEmpty(const sheet::Cell& cell)
{
    // An error cell does not count as empty, so it is refused and not skipped.
    return cell.kind == sheet::CellKind::Empty || (cell.kind == sheet::CellKind::Text && cell.text.isEmpty());
}

double powerOfTen(int exponent)
{
    return std::pow(10.0, exponent);
}

} // namespace

RowParser::RowParser(const Kind& kind, const HeaderMap& header, int language)
    : m_kind(kind), m_header(header), m_language(language)
{
}

bool RowParser::isBlank(const sheet::Row& row)
{
    // A formula counts as content even when its result is empty, so its row is still parsed and
    // refused.
    for (const sheet::Cell& cell : row.cells)
        if (!isEmpty(cell) || cell.formula)
            return false;
    return true;
}

QString RowParser::columnLetters(int fileColumn)
{
    QString letters;
    // Letters have no zero digit, hence the n - 1 at each step. Column 26 starts with n = 27: 26 %
    // 26 gives A, n becomes 26 / 26 = 1, which gives another A, and then 0 ends the loop with
    // "AA".
    for (int n = fileColumn + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

// `values` and `parsed` are set afresh for every row, while `refusals` grows across rows. A
// refused column keeps its place in `values`, so a caller must look at `parsed` before using it.
bool RowParser::parse(const sheet::Row& row, QVariantList& values, QList<bool>& parsed, QList<Refusal>& refusals) const
{
    values = QVariantList(m_kind.columns.size());
    parsed = QList<bool>(m_kind.columns.size(), true);
    bool ok = true;
    for (int f = 0; f < row.cells.size(); ++f) {
        // Such a value belongs to no column and would otherwise be dropped silently. Lacking a
        // header, the column is named by its letters.
        if (m_header.columnAt(f) < 0 && !isEmpty(row.cells.at(f))) {
            refusals << Refusal{row.line, columnLetters(f),
                                Texts{"valor numa coluna sem cabeçalho", "valor en una columna sin encabezado",
                                      "a value in a column without a header"}
                                    .in(m_language)};
            ok = false;
        }
    }
    for (int c = 0; c < m_kind.columns.size(); ++c) {
        QString why;
        // The loop goes on after a refusal, so one pass reports all the faulty cells of the row.
        if (!parseCell(c, row.cell(m_header.fileColumnOf(c)), values[c], why)) {
            refusals << Refusal{row.line, m_header.headerOf(c), why};
            parsed[c] = false;
            ok = false;
        }
    }
    return ok;
}

bool RowParser::parseCell(int kindColumn, const sheet::Cell& cell, QVariant& value, QString& why) const
{
    const Column& column = m_kind.columns.at(kindColumn);
    // Comes before the test for emptiness, so a formula with an empty result is refused and does
    // not take the fallback.
    if (!cellIsPlain(cell, why))
        return false;
    if (!isEmpty(cell))
        return parseValue(column, cell, value, why);
    // The fallback is parsed like a typed cell, so "0" for a flag comes out as a number and meets
    // the same limits. It also goes before `required`: a required column with a fallback is never
    // refused for being empty.
    if (!column.fallback.isEmpty()) {
        sheet::Cell fallback;
        fallback.kind = sheet::CellKind::Text;
        fallback.text = column.fallback;
        return parseValue(column, fallback, value, why);
    }
    // Clears what the caller's variable held, so an empty optional cell is null.
    value = QVariant();
    if (!column.required)
        return true;
    why = Texts{"valor obrigatório", "valor obligatorio", "a value is required"}.in(m_language);
    return false;
}

bool RowParser::cellIsPlain(const sheet::Cell& cell, QString& why) const
{
    if (cell.formula) {
        why = Texts{"a célula tem uma fórmula; grave o valor, não a fórmula",
                    "la celda tiene una fórmula; grabe el valor, no la fórmula",
                    "the cell holds a formula; save the value, not the formula"}
                  .in(m_language);
        return false;
    }
    if (cell.merged) {
        why = Texts{"a célula faz parte de células mescladas", "la celda forma parte de celdas combinadas",
                    "the cell is part of merged cells"}
                  .in(m_language);
        return false;
    }
    if (cell.kind == sheet::CellKind::Error) {
        why = Texts{"a célula mostra um erro da planilha (%1)", "la celda muestra un error de la planilla (%1)",
                    "the cell shows a spreadsheet error (%1)"}
                  .in(m_language)
                  .arg(cell.text);
        return false;
    }
    return true;
}

// Takes only a plain cell with content, or a fallback made into one; parseCell() sees to both.
bool RowParser::parseValue(const Column& column, const sheet::Cell& cell, QVariant& value, QString& why) const
{
    switch (column.type) {
    case ValueType::Code:
    case ValueType::Flag: return parseCode(column, cell, value, why);
    case ValueType::Decimal: return parseDecimal(column, cell, value, why);
    case ValueType::Text: return parseText(column, cell, value, why);
    case ValueType::Letter: return parseLetter(column, cell, value, why);
    case ValueType::Date: return parseDate(cell, value, why);
    }
    return false;
}

bool RowParser::parseCode(const Column& column, const sheet::Cell& cell, QVariant& value, QString& why) const
{
    const sheet::Parsed<qint64> code = sheet::ValueParser::code(cell);
    if (!code.ok()) {
        why = sheet::reasonText(code.reason, m_language);
        return false;
    }
    // A flag is a code with a narrower range, so 2 is refused here before its digits are counted.
    if (column.type == ValueType::Flag && code.value > 1) {
        why = Texts{"deve ser 0 ou 1", "debe ser 0 o 1", "must be 0 or 1"}.in(m_language);
        return false;
    }
    // Counts the digits of the parsed number, not of the cell's text. With a size of 3, 999 passes
    // and 1000 is refused.
    if (QString::number(code.value).size() > column.size) {
        why = Texts{"número com mais de %1 dígitos", "número de más de %1 dígitos", "a number of more than %1 digits"}
                  .in(m_language)
                  .arg(column.size);
        return false;
    }
    value = code.value;
    return true;
}

bool RowParser::parseDecimal(const Column& column, const sheet::Cell& cell, QVariant& value, QString& why) const
{
    const sheet::Parsed<double> number = sheet::ValueParser::decimal(cell);
    if (!number.ok()) {
        why = sheet::reasonText(number.reason, m_language);
        return false;
    }
    // `size` counts all the digits, decimals included. With size 10 and scale 2, 8 are left for
    // the whole part: 99999999.99 passes and 100000000 is refused.
    const int wholeDigits = column.size - column.scale;
    if (std::fabs(number.value) >= powerOfTen(wholeDigits)) {
        why = Texts{"número grande demais: até %1 dígitos antes da vírgula",
                    "número demasiado grande: hasta %1 dígitos antes de la coma",
                    "number too large: at most %1 digits before the decimal comma"}
                  .in(m_language)
                  .arg(wholeDigits);
        return false;
    }
    // The column keeps `scale` decimals; more would be rounded away without a word.
    const double scaled = number.value * powerOfTen(column.scale);
    // The tolerance is there because decimals are inexact in binary: at scale 2, 0.29 becomes
    // 28.999999999999996 and must pass. 1.005 becomes about 100.5, half a unit from a whole
    // number, and is refused. The margin grows with the value, since the rounding error does too.
    if (std::fabs(scaled - std::round(scaled)) > 1e-6 * std::max(1.0, std::fabs(scaled))) {
        why = Texts{"mais de %1 casas decimais", "más de %1 decimales", "more than %1 decimal places"}
                  .in(m_language)
                  .arg(column.scale);
        return false;
    }
    value = number.value;
    return true;
}

bool RowParser::parseText(const Column& column, const sheet::Cell& cell, QVariant& value, QString& why) const
{
    // A number or date cell is accepted in a text column, as the text cellText() makes of it; the
    // size is measured on that text.
    const QString text = cellText(cell);
    if (text.size() > column.size) {
        why = Texts{"texto de %1 caracteres; a coluna aceita até %2", "texto de %1 caracteres; la columna acepta hasta %2",
                    "a text of %1 characters; the column takes at most %2"}
                  .in(m_language)
                  .arg(text.size())
                  .arg(column.size);
        return false;
    }
    // The text is refused, not converted, so what is loaded is what the file shows.
    if (column.upperCase && text != text.toUpper()) {
        why = Texts{"use letras maiúsculas", "use letras mayúsculas", "use capital letters"}.in(m_language);
        return false;
    }
    value = text;
    return true;
}

bool RowParser::parseLetter(const Column& column, const sheet::Cell& cell, QVariant& value, QString& why) const
{
    const QString text = cellText(cell).trimmed();
    // Spaces around the letter are forgiven, small letters are not if the column lists only
    // capitals. The length is tested first, because contains() would also accept two neighbouring
    // letters of the list, or an empty text.
    if (text.size() != 1 || !column.letters.contains(text)) {
        QStringList letters;
        for (const QChar letter : column.letters)
            letters << QString(letter);
        why = Texts{"deve ser uma destas letras: %1", "debe ser una de estas letras: %1", "must be one of these letters: %1"}
                  .in(m_language)
                  .arg(letters.join(QStringLiteral(", ")));
        return false;
    }
    value = text;
    return true;
}

bool RowParser::parseDate(const sheet::Cell& cell, QVariant& value, QString& why) const
{
    // Yields a QDate without a time; ServerRowCopy adds the start of the day when it copies.
    const sheet::Parsed<QDate> date = sheet::ValueParser::date(cell);
    if (!date.ok()) {
        why = sheet::reasonText(date.reason, m_language);
        return false;
    }
    value = date.value;
    return true;
}

} // namespace masterdata
