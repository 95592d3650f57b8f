#pragma once

// What the built-in functions of the Oracle dialect share: reading SQLite's
// arguments as Oracle reads them, and turning a DbError into the statement's error.
#include "db/DbError.h"
#include "db/oracle/OracleFormat.h"
#include "db/sqlite/SqliteConnection.h"

#include <sqlite3.h>

#include <charconv>
#include <string>

namespace db::builtins {

using Args = sqlite3_value**;

inline SqliteConnection& connectionOf(sqlite3_context* context)
{
    return *static_cast<SqliteConnection*>(sqlite3_user_data(context));
}

// Runs a built-in's body; a DbError becomes the statement's error (exceptions must
// not cross SQLite's C frames).
template <typename Body>
void guarded(sqlite3_context* context, Body body)
{
    try {
        body();
    } catch (const DbError& e) {
        connectionOf(context).noteFunctionError(e.message(), e.category());
        const QByteArray text = e.message().toUtf8();
        sqlite3_result_error(context, text.constData(), int(text.size()));
    } catch (const std::exception& e) {
        sqlite3_result_error(context, e.what(), -1);
    }
}

inline bool isNull(sqlite3_value* v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

inline bool isNumber(sqlite3_value* v)
{
    const int type = sqlite3_value_type(v);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

// Oracle's implicit conversion to text: numbers as Oracle writes them (.5, 10).
inline QString textOf(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return OracleFormat::numberText(sqlite3_value_double(v));
    case SQLITE_NULL:
        return {};
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    }
}

// The same text as textOf, appended as UTF-8 bytes (nothing for null).
inline void appendText(std::string& out, sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return;
    case SQLITE_INTEGER: {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, sqlite3_value_int64(v)).ptr;
        out.append(digits, size_t(end - digits));
        return;
    }
    case SQLITE_FLOAT:
        out += OracleFormat::numberText(sqlite3_value_double(v)).toStdString();
        return;
    default: {
        if (const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v)))
            out.append(text, size_t(sqlite3_value_bytes(v)));
    }
    }
}

inline void resultText(sqlite3_context* context, const QString& text)
{
    if (text.isEmpty()) {  // Oracle has no empty string
        sqlite3_result_null(context);
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

} // namespace db::builtins
