#pragma once

#include "db/FieldType.h"

#include <QByteArray>
#include <QVariant>
#include <optional>

namespace db {

class RowWriter;

// The one mapping between the server's values in text form and the engine's
// (Field.h), for rows as read, value() and bound parameters alike.
//   numeric          -> exact: Integer when whole, else the Decimal's double
//   int2/int4/int8   -> Integer
//   timestamp, date  -> zone-less dates (a timestamptz by its reading in the session zone)
//   bytea            -> bytes (the server's hex form decoded)
//   text, varchar    -> UTF-8 text
class PostgresValues {
public:
    enum Oid : unsigned {
        Bool = 16, Bytea = 17, Int8 = 20, Int2 = 21, Int4 = 23, TextOid = 25, Float4 = 700, Float8 = 701,
        BpChar = 1042, VarChar = 1043, Date = 1082, Timestamp = 1114, TimestampTz = 1184, Numeric = 1700,
    };

    // The type a result column reads as; Unknown for a computed numeric of no
    // declared scale (whole values come back as integers, as on SQLite).
    static FieldType columnType(unsigned oid, int typmod);
    // The declared width of a varchar/char column; 0 when none.
    static int columnSize(unsigned oid, int typmod);

    static void store(RowWriter& row, int column, const char* text, int length, unsigned oid, FieldType asType);

    // Parameters: the type sent with the statement (0 lets the server infer it from
    // the context, as a quoted literal would be), and the value as sent (nullopt for
    // null; Oracle has no empty text nor empty large object).
    static unsigned parameterType(FieldType type);
    static std::optional<QByteArray> parameterValue(const QVariant& value, FieldType type);

    // "2024-03-01 10:20:30[.fff][+zz]" or "2024-03-01" as a Julian day; nullopt when
    // it is neither (infinity, a BC year).
    static std::optional<double> julianDay(const char* text, int length);
    static QByteArray decodeBytea(const char* text, int length);
};

} // namespace db
