/*
 * Builds column descriptions in a chain: a static builder sets the type and size, then each
 * modifier returns a changed copy.
 */
#include "masterdata/Column.h"

namespace masterdata {

namespace {

// The fields not set here keep the defaults of the struct: optional, no fallback, no sample.
Column made(const char* name, Texts header, ValueType type, int size, int scale = 0)
{
    Column column;
    column.name = QString::fromUtf8(name);
    column.header = header;
    column.type = type;
    column.size = size;
    column.scale = scale;
    return column;
}

} // namespace

Column Column::code(const char* name, Texts header, int digits)
{
    return made(name, header, ValueType::Code, digits);
}

Column Column::decimal(const char* name, Texts header, int precision, int scale)
{
    return made(name, header, ValueType::Decimal, precision, scale);
}

Column Column::text(const char* name, Texts header, int characters)
{
    return made(name, header, ValueType::Text, characters);
}

Column Column::flag(const char* name, Texts header)
{
    return made(name, header, ValueType::Flag, 1);
}

// The accepted letters are given as one string, so "LB" allows L or B; the size is one character.
Column Column::letter(const char* name, Texts header, const char* letters)
{
    Column column = made(name, header, ValueType::Letter, 1);
    column.letters = QString::fromUtf8(letters);
    return column;
}

// Size 0, because a date has no length to configure.
Column Column::date(const char* name, Texts header)
{
    return made(name, header, ValueType::Date, 0);
}

// Works on a copy, so a shared column can be made mandatory for one kind only. The result must be
// used; calling this alone changes nothing.
Column Column::needed() const
{
    Column column = *this;
    column.required = true;
    return column;
}

Column Column::orElse(const char* value) const
{
    Column column = *this;
    column.fallback = QString::fromUtf8(value);
    return column;
}

Column Column::upper() const
{
    Column column = *this;
    column.upperCase = true;
    return column;
}

Column Column::example(const char* value) const
{
    Column column = *this;
    column.sample = QString::fromUtf8(value);
    return column;
}

db::FieldType Column::fieldType() const
{
    // Flags are stored as integers, like codes. Text and Letter leave the switch and reach the
    // final return.
    switch (type) {
    case ValueType::Code:
    case ValueType::Flag: return db::FieldType::Integer;
    case ValueType::Decimal: return db::FieldType::Float;
    case ValueType::Date: return db::FieldType::DateTime;
    case ValueType::Text:
    case ValueType::Letter: break;
    }
    return db::FieldType::Text;
}

} // namespace masterdata
