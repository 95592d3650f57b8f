/*
 * Wraps one prepared SQLite statement: the constructor compiles the text, bind() fills the
 * parameters, next() steps to a row that value() reads, and the destructor finalizes. Failures of
 * preparing, binding and stepping become db::DbError, with the category worked out from the result
 * code. The connection is borrowed: it is not closed here and must outlive the object.
 * execScript() goes through sqlite3_exec instead, as preparing compiles only the first statement
 * of a text.
 */
#include "suite/RawQuery.h"

#include "db/DbError.h"

#include <QByteArray>
#include <QDateTime>
#include <sqlite3.h>

namespace suite {

namespace {

db::ErrorCategory categoryOf(int rc)
{
    // The low byte is the primary code, and extended codes add their detail above it:
    // SQLITE_CONSTRAINT_UNIQUE is 2067 = 19 + 8 * 256, and 2067 & 0xff gives 19,
    // SQLITE_CONSTRAINT.
    switch (rc & 0xff) {
    case SQLITE_CONSTRAINT: return db::ErrorCategory::Constraint;
    case SQLITE_CANTOPEN:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOTADB: return db::ErrorCategory::Connection;
    default: return db::ErrorCategory::Other;
    }
}

} // namespace

RawQuery::RawQuery(sqlite3* handle, const QString& sql) : m_handle(handle)
{
    const QByteArray text = sql.toUtf8();
    // If this throws, the destructor does not run, but nothing leaks: SQLite leaves the statement
    // null when preparing fails.
    check(sqlite3_prepare_v2(m_handle, text.constData(), int(text.size()), &m_statement, nullptr));
}

RawQuery::~RawQuery()
{
    sqlite3_finalize(m_statement);
}

void RawQuery::check(int rc) const
{
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE)
        return;
    throw db::DbError(QString::fromUtf8(sqlite3_errmsg(m_handle)), categoryOf(rc));
}

// Binding is possible before the first step or after reset(); SQLite refuses it while the
// statement is in the middle of its rows, and check() then throws.
RawQuery& RawQuery::bind(int position, const QVariant& value)
{
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(m_statement, position);
    } else {
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(m_statement, position, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_statement, position, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // SQLITE_TRANSIENT makes SQLite take its own copy before returning, which is needed
            // because the local buffer ends with this block. The text case below relies on the
            // same.
            rc = sqlite3_bind_blob(m_statement, position, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text(m_statement, position, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        }
    }
    check(rc);
    return *this;
}

RawQuery& RawQuery::bindAll(std::initializer_list<QVariant> values)
{
    int position = 1;
    for (const QVariant& value : values)
        bind(position++, value);
    return *this;
}

bool RawQuery::next()
{
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE) {
        // The message is copied before the reset, since that further call on the handle may
        // replace it.
        const QString message = QString::fromUtf8(sqlite3_errmsg(m_handle));
        sqlite3_reset(m_statement);
        throw db::DbError(message, categoryOf(rc));
    }
    return false;
}

void RawQuery::run()
{
    while (next()) {
    }
    reset();
}

void RawQuery::reset()
{
    sqlite3_reset(m_statement);
}

int RawQuery::columnCount() const
{
    return sqlite3_column_count(m_statement);
}

// Text and blobs are copied out, so the result stays valid after the next step or reset, when
// SQLite's own buffers no longer are.
QVariant RawQuery::value(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(m_statement, column)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(m_statement, column));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column)),
                                          sqlite3_column_bytes(m_statement, column)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(m_statement, column)),
                                   sqlite3_column_bytes(m_statement, column)));
    default: return QVariant();
    }
}

QVariant RawQuery::scalar(sqlite3* handle, const QString& sql, std::initializer_list<QVariant> values)
{
    RawQuery query(handle, sql);
    query.bindAll(values);
    // A null result means either no row or a NULL in the first row. tableExists() can tell them
    // apart because its query selects the constant 1.
    return query.next() ? query.value(0) : QVariant();
}

void RawQuery::execScript(sqlite3* handle, const QString& script)
{
    char* error = nullptr;
    // Execution stops at the first statement that fails; those before it stay done unless the
    // caller holds a transaction around the script.
    const int rc = sqlite3_exec(handle, script.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString message = error ? QString::fromUtf8(error) : QString::fromUtf8(sqlite3_errmsg(handle));
        sqlite3_free(error);
        throw db::DbError(message, categoryOf(rc));
    }
}

bool RawQuery::tableExists(sqlite3* handle, const QString& name)
{
    // The comparison is case-sensitive, so lowering the name finds tables whose names are stored
    // in lower case.
    return scalar(handle,
                  QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table', 'view') AND name = ?1"),
                  {name.toLower()})
        .isValid();
}

} // namespace suite
