#pragma once

#include "masterdata/Texts.h"
#include "masterdata/ValueType.h"

#include "db/FieldType.h"

#include <QString>

namespace masterdata {

// One column of a kind: the table's column, its header in the three languages,
// how its cells are read, and what an empty cell means. Made with the builders:
//
//     Column::code("codigo_grupo", {"CODIGO_GRUPO", "CODIGO_GRUPO", "GROUP_CODE"}, 10).needed().example("1")
struct Column {
    QString name;        // the table's column, lower case
    Texts header;        // the file's header, in the session's language when written
    ValueType type = ValueType::Text;
    int size = 0;        // Text: characters; Code: digits; Decimal: precision
    int scale = 0;       // Decimal: digits after the comma
    bool required = false;
    bool upperCase = false;      // Text: refused with a lower-case letter (user and program names)
    QString fallback;            // the table's default, taken for an empty cell; "" = null
    QString letters;             // Letter: the letters accepted
    QString sample;              // the template's example, as a user types it

    static Column code(const char* name, Texts header, int digits = 10);
    static Column decimal(const char* name, Texts header, int precision, int scale);
    static Column text(const char* name, Texts header, int characters);
    static Column flag(const char* name, Texts header);
    static Column letter(const char* name, Texts header, const char* letters);
    static Column date(const char* name, Texts header);

    Column needed() const;
    Column orElse(const char* value) const;
    Column upper() const;
    Column example(const char* value) const;

    // The engine's type of the column's values.
    db::FieldType fieldType() const;
};

} // namespace masterdata
