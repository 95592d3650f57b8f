/*
 * Turns the text form of PostgreSQL values into row fields, and parameter values into the text
 * PostgreSQL reads. On the way in, store() looks first at the type the caller asks for and then at
 * the server's type oid; pairs it has no rule for fall to storeNatural(), which goes by the oid
 * alone. Dates become Julian day numbers, so a number read as a date is taken as that day. On the
 * way out, parameterType() and parameterValue() must be given the same FieldType, or the text
 * would not fit the type declared for it. Nothing here keeps state between calls.
 */
#include "db/postgresql/PostgresValues.h"

#include "db/DbError.h"
#include "db/Decimal.h"
#include "db/postgresql/PostgresErrorMap.h"
#include "db/Julian.h"
#include "db/RowWriter.h"
#include "db/ValueConversion.h"

#include <QDate>
#include <QDateTime>
#include <charconv>
#include <cmath>

namespace db {

namespace {

bool isNumber(unsigned oid)
{
    return oid == PostgresValues::Int2 || oid == PostgresValues::Int4 || oid == PostgresValues::Int8
           || oid == PostgresValues::Numeric || oid == PostgresValues::Float4 || oid == PostgresValues::Float8;
}

bool isDate(unsigned oid)
{
    return oid == PostgresValues::Timestamp || oid == PostgresValues::TimestampTz || oid == PostgresValues::Date;
}

// The whole text must be a number in the qint64 range: "12.5", "1e3" and 9223372036854775808 all
// give nullopt, and storeNumber() then goes through a double.
std::optional<qint64> wholeNumber(const char* text, int length)
{
    qint64 value = 0;
    const auto [end, error] = std::from_chars(text, text + length, value);
    if (error != std::errc() || end != text + length)
        return std::nullopt;
    return value;
}

double decimalValue(const char* text, int length)
{
    const auto parsed = Decimal::parse(QString::fromLatin1(text, length));
    if (parsed)
        return parsed->toDouble();
    // NaN, Infinity: no decimal has them.
    double value = 0;
    // from_chars reads "NaN", "Infinity" and "-Infinity"; text with no number in front leaves
    // value at 0.
    std::from_chars(text, text + length, value);
    return value;
}

// Whole text is stored from the qint64 itself, so an int8 above 2^53 keeps its last digits, which
// a double would round. The rest is cut toward zero when an integer is wanted: "12.75" is then
// stored as 12.
void storeNumber(RowWriter& row, int column, const char* text, int length, unsigned oid, bool wantInteger)
{
    if (const auto whole = wholeNumber(text, length)) {
        // "3" from any type but float4 is stored as the integer 3, even when the caller asked for
        // Float.
        if (wantInteger || oid != PostgresValues::Float4)
            row.setInteger(column, *whole);
        else
            row.setFloat(column, double(*whole));
        return;
    }
    if (oid == PostgresValues::Float4 || oid == PostgresValues::Float8) {
        double value = 0;
        std::from_chars(text, text + length, value);
        wantInteger ? row.setInteger(column, qint64(value)) : row.setFloat(column, value);
        return;
    }
    const double value = decimalValue(text, length);
    wantInteger ? row.setInteger(column, qint64(value)) : row.setFloat(column, value);
}

// A number is taken as a Julian day as it stands. Other text goes first to julianDay(), which
// needs no QString, and only what that refuses goes to parseSqlDateTime(); when neither can read
// it, the field becomes null.
void storeDate(RowWriter& row, int column, const char* text, int length, unsigned oid)
{
    if (isNumber(oid)) {
        double value = 0;
        std::from_chars(text, text + length, value);
        row.setDate(column, value);
        return;
    }
    if (const auto day = PostgresValues::julianDay(text, length)) {
        row.setDate(column, *day);
        return;
    }
    const QDateTime parsed = parseSqlDateTime(QString::fromUtf8(text, length));
    row.setValue(column, parsed.isValid() ? QVariant(parsed) : QVariant());
}

// Only bytea is decoded; the text of other types is stored byte for byte.
void storeBytes(RowWriter& row, int column, const char* text, int length, unsigned oid)
{
    if (oid != PostgresValues::Bytea) {
        row.setBytes(column, text, size_t(length));
        return;
    }
    const QByteArray bytes = PostgresValues::decodeBytea(text, length);
    row.setBytes(column, bytes.constData(), size_t(bytes.size()));
}

void storeNatural(RowWriter& row, int column, const char* text, int length, unsigned oid)
{
    if (isNumber(oid)) {
        storeNumber(row, column, text, length, oid, false);
    } else if (isDate(oid)) {
        storeDate(row, column, text, length, oid);
    } else if (oid == PostgresValues::Bytea) {
        storeBytes(row, column, text, length, oid);
    } else if (oid == PostgresValues::Bool) {
        row.setInteger(column, text[0] == 't' ? 1 : 0);
    } else {
        row.setText(column, text, size_t(length));
    }
}

// Reads exactly count digits and moves p past them. On short or non-digit input it gives -1 and
// leaves p at the character that stopped it, so the caller must test for a negative value.
int digits(const char*& p, const char* end, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i, ++p) {
        if (p >= end || *p < '0' || *p > '9')
            return -1;
        value = value * 10 + (*p - '0');
    }
    return value;
}

bool expect(const char*& p, const char* end, char c)
{
    if (p >= end || *p != c)
        return false;
    ++p;
    return true;
}

} // namespace

FieldType PostgresValues::columnType(unsigned oid, int typmod)
{
    switch (oid) {
    case Int2:
    case Int4:
    case Int8:
    case Bool:
        return FieldType::Integer;
    case Numeric:
        // A numeric's typmod is (precision << 16 | scale) + 4, and -1 when none was declared.
        // numeric(10,2) has 655366: less 4, the low 16 bits are 2, so it is Float; numeric(10,0)
        // has 655364 and reads as Integer.
        if (typmod < 4)
            return FieldType::Unknown;
        return ((typmod - 4) & 0xffff) == 0 ? FieldType::Integer : FieldType::Float;
    case Float4:
    case Float8:
        return FieldType::Float;
    case Timestamp:
    case TimestampTz:
    case Date:
        return FieldType::DateTime;
    case Bytea:
        return FieldType::Blob;
    case BpChar:
    case VarChar:
        return FieldType::Text;
    case TextOid:
        return FieldType::Memo;
    default:
        return FieldType::Unknown;
    }
}

int PostgresValues::columnSize(unsigned oid, int typmod)
{
    // The typmod of a character type is its width plus 4: varchar(30) carries 34.
    if ((oid == VarChar || oid == BpChar) && typmod > 4)
        return typmod - 4;
    return 0;
}

// A break leaves the switch for storeNatural(): a bool asked as Integer becomes 0 or 1 there, a
// date asked as Float its Julian day, and a bytea asked as Text its bytes.
void PostgresValues::store(RowWriter& row, int column, const char* text, int length, unsigned oid, FieldType asType)
{
    switch (asType) {
    case FieldType::Integer:
    case FieldType::Float:
        if (isNumber(oid) || oid == TextOid || oid == VarChar || oid == BpChar) {
            storeNumber(row, column, text, length, oid, asType == FieldType::Integer);
            return;
        }
        break;
    case FieldType::Text:
    case FieldType::Memo:
        if (oid != Bytea) {
            row.setText(column, text, size_t(length));
            return;
        }
        break;
    case FieldType::Blob:
        storeBytes(row, column, text, length, oid);
        return;
    case FieldType::DateTime:
        storeDate(row, column, text, length, oid);
        return;
    case FieldType::Unknown:
        break;
    }
    storeNatural(row, column, text, length, oid);
}

unsigned PostgresValues::parameterType(FieldType type)
{
    switch (type) {
    case FieldType::Integer: return Int8;
    case FieldType::Float: return Numeric;
    case FieldType::DateTime: return Timestamp;
    case FieldType::Blob: return Bytea;
    default: return 0;
    }
}

std::optional<QByteArray> PostgresValues::parameterValue(const QVariant& value, FieldType type)
{
    if (isNullValue(value))
        return std::nullopt;
    switch (type) {
    case FieldType::Integer:
        return QByteArray::number(value.toLongLong());
    case FieldType::Float:
        // A number enters the database as the decimal it stands for (see Decimal.h).
        return Decimal::fromDouble(value.toDouble()).toString().toLatin1();
    case FieldType::DateTime: {
        // A plain date is sent as its start of day, normally midnight: "2024-03-01 00:00:00.000".
        const QDateTime when = value.typeId() == QMetaType::QDate ? value.toDate().startOfDay() : value.toDateTime();
        return when.date().toString(Qt::ISODate).toLatin1() + ' ' + when.time().toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1();
    }
    case FieldType::Blob: {
        QByteArray bytes = value.toByteArray();
        return bytes.isEmpty() ? std::nullopt : std::optional<QByteArray>(std::move(bytes));
    }
    default: {
        QByteArray text = value.toString().toUtf8();
        // libpq would send the text up to its first NUL, and the server keeps no NUL
        // in a text: refused as the server refuses one, never stored cut short.
        if (text.contains('\0')) {
            const QString state = QStringLiteral("22021");
            const QString message = QStringLiteral("invalid byte sequence for encoding \"UTF8\": 0x00");
            throw DbError(message, PostgresErrorMap::category(state), PostgresErrorMap::oracleCode(state, message));
        }
        return text.isEmpty() ? std::nullopt : std::optional<QByteArray>(std::move(text));
    }
    }
}

std::optional<double> PostgresValues::julianDay(const char* text, int length)
{
    const char* p = text;
    const char* end = text + length;
    const int year = digits(p, end, 4);
    if (year < 0 || !expect(p, end, '-'))
        return std::nullopt;
    const int month = digits(p, end, 2);
    if (month < 0 || !expect(p, end, '-'))
        return std::nullopt;
    const int day = digits(p, end, 2);
    // The date is built before day is tested, which does no harm: a failed read gives -1 and an
    // invalid date. The validity test also refuses days such as 2023-02-29.
    const QDate date(year, month, day);
    if (day < 0 || !date.isValid())
        return std::nullopt;
    double seconds = 0;
    if (p < end && *p == ' ') {
        ++p;
        // All five reads are made before any is tested. Each checks end itself, so a failure only
        // leaves p short, and the test below still sees it.
        const int hour = digits(p, end, 2);
        const bool colon1 = expect(p, end, ':');
        const int minute = digits(p, end, 2);
        const bool colon2 = expect(p, end, ':');
        const int second = digits(p, end, 2);
        if (hour < 0 || minute < 0 || second < 0 || !colon1 || !colon2)
            return std::nullopt;
        seconds = hour * 3600 + minute * 60 + second;
        if (p < end && *p == '.') {
            const char* fraction = p;
            ++p;
            while (p < end && *p >= '0' && *p <= '9')
                ++p;
            double value = 0;
            // The text still starts at the dot: ".123456" reads as 0.123456 and becomes 0.123
            // below. Rounding up to a full second simply carries into the sum.
            std::from_chars(fraction, p, value);
            // Milliseconds are what a QDateTime keeps.
            seconds += std::round(value * 1000.0) / 1000.0;
        }
    }
    // A zone suffix (timestamptz) is the session's own: the reading is what counts.
    if (p < end && *p != '+' && *p != '-')
        return std::nullopt;
    // A Julian day begins at noon and QDate's number belongs to that noon, so midnight lies half a
    // day earlier: 2024-03-01 is 2460371, its midnight 2460370.5, and 10:20:30 adds 37230 / 86400,
    // giving about 2460370.9309.
    return double(date.toJulianDay()) - 0.5 + seconds / 86400.0;
}

QByteArray PostgresValues::decodeBytea(const char* text, int length)
{
    // fromRawData wraps text without copying it, and fromHex builds a new array, so the result
    // does not depend on text afterwards. "\x4142" becomes the two bytes "AB".
    if (length >= 2 && text[0] == '\\' && text[1] == 'x')
        return QByteArray::fromHex(QByteArray::fromRawData(text + 2, length - 2));
    return QByteArray(text, length);
}

} // namespace db
