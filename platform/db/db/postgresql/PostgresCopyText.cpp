/*
 * Turns rows of values into COPY text. appendRow checks the row's width and joins the fields;
 * appendValue passes each value through convertForField and PostgresValues, then writes the null
 * mark, hex bytes or escaped text at the end of out.
 */
#include "db/postgresql/PostgresCopyText.h"

#include "db/DbError.h"
#include "db/ValueConversion.h"
#include "db/postgresql/PostgresValues.h"

namespace db {

void PostgresCopyText::appendRow(QByteArray& out, const QVariantList& row, const std::vector<Column>& columns)
{
    // Checked before the first append, so a row of the wrong width leaves out as it was.
    if (size_t(row.size()) != columns.size())
        throw DbError(QStringLiteral("COPY row of %1 values for %2 columns").arg(row.size()).arg(columns.size()));
    for (size_t i = 0; i < columns.size(); ++i) {
        if (i > 0)
            out += '\t';
        appendValue(out, row.at(qsizetype(i)), columns[i]);
    }
    out += '\n';
}

void PostgresCopyText::appendValue(QByteArray& out, const QVariant& value, const Column& column)
{
    const FieldType type = column.type == FieldType::Unknown ? fieldTypeOfValue(value) : column.type;
    const std::optional<QByteArray> sent = PostgresValues::parameterValue(convertForField(value, type, column.name), type);
    // An unescaped \N marks null; a text of those same two characters goes through appendEscaped,
    // leaves as \\N and so stays text.
    if (!sent)
        out += "\\N";
    else if (type == FieldType::Blob)
        appendBytes(out, *sent);
    else
        appendEscaped(out, *sent);
}

void PostgresCopyText::appendEscaped(QByteArray& out, const QByteArray& text)
{
    out.reserve(out.size() + text.size());
    for (const char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c; break;
        }
    }
}

void PostgresCopyText::appendBytes(QByteArray& out, const QByteArray& bytes)
{
    // bytea's input reads \x then hex digits; COPY's own escape doubles the backslash.
    out += "\\\\x";
    // The bytes 01 AB are written as \\x01ab, which COPY unescapes to \x01ab for bytea.
    out += bytes.toHex();
}

} // namespace db
