#pragma once

#include "db/FieldType.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <vector>

namespace db {

// Rows in the text format of COPY ... FROM STDIN. Each value is first made what a
// parameter bound with the same type would send (ValueConversion, then
// PostgresValues), so a copied row holds exactly what a bound INSERT would store:
// an empty text or empty bytes is null, a number enters as its decimal. Then COPY's
// escapes keep every byte of it data: backslash, tab, line feed and carriage return
// are escaped, null is \N, and bytes are the server's hex form, so no value can end
// a field, a row or the copy itself.
class PostgresCopyText {
public:
    struct Column {
        QString name;
        FieldType type = FieldType::Unknown;  // Unknown: taken from each value, as a bound one
    };

    // Appends one row, its fields separated by tabs, ended by a line feed. A value
    // the column's type cannot take throws DbError naming the column.
    static void appendRow(QByteArray& out, const QVariantList& row, const std::vector<Column>& columns);
    static void appendValue(QByteArray& out, const QVariant& value, const Column& column);

private:
    static void appendEscaped(QByteArray& out, const QByteArray& text);
    static void appendBytes(QByteArray& out, const QByteArray& bytes);
};

} // namespace db
