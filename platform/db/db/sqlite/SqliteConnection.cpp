#include "db/sqlite/SqliteConnection.h"

#include "db/Julian.h"
#include "db/sqlite/SqliteStatement.h"

#include <QDateTime>
#include <QRegularExpression>
#include <sqlite3.h>

namespace db {

namespace {

// Translations are few and reused; the bound keeps a program that builds
// statements from changing filters from growing the cache without limit.
constexpr int maxCachedTranslations = 2000;

struct RegisteredFunction {
    SqliteConnection* connection;
    SqliteConnection::ServerFunction function;
};

QVariant argumentValue(sqlite3_value* value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return QVariant::fromValue<qint64>(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
        return sqlite3_value_double(value);
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)), sqlite3_value_bytes(value));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_value_blob(value)), sqlite3_value_bytes(value));
    default:
        return {};
    }
}

void setResult(sqlite3_context* context, const QVariant& result)
{
    if (!result.isValid() || result.isNull()) {
        sqlite3_result_null(context);
        return;
    }
    switch (result.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
        sqlite3_result_int64(context, result.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_result_double(context, result.toDouble());
        return;
    case QMetaType::QDateTime:
        sqlite3_result_double(context, toJulian(result.toDateTime()));
        return;
    case QMetaType::QDate:
        sqlite3_result_double(context, toJulian(result.toDate().startOfDay()));
        return;
    case QMetaType::QByteArray: {
        const QByteArray bytes = result.toByteArray();
        sqlite3_result_blob(context, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray text = result.toString().toUtf8();
        sqlite3_result_text(context, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
}

// A function that raised an Oracle error (ORA-01476, ORA-20001 of the suite's
// packages) reports Oracle's number as the native code, as Oracle's driver would.
std::optional<int> oracleCodeOf(const QString& message)
{
    static const QRegularExpression code(QStringLiteral("^ORA-(\\d{5})\\b"));
    const QRegularExpressionMatch match = code.match(message);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt();
}

void failCall(sqlite3_context* context, SqliteConnection& connection, const QString& message, ErrorCategory category)
{
    connection.noteFunctionError(message, category);
    const QByteArray text = message.toUtf8();
    sqlite3_result_error(context, text.constData(), int(text.size()));
}

// Exceptions must not unwind through SQLite's C frames: each one becomes the
// statement's error, with the thrower's own message.
void callRegistered(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    auto* registered = static_cast<RegisteredFunction*>(sqlite3_user_data(context));
    try {
        QVariantList args;
        args.reserve(argc);
        for (int i = 0; i < argc; ++i)
            args << argumentValue(argv[i]);
        setResult(context, registered->function(*registered->connection, args));
    } catch (const DbError& e) {
        failCall(context, *registered->connection, e.message(), e.category());
    } catch (const Exception& e) {
        failCall(context, *registered->connection, e.message(), ErrorCategory::Other);
    } catch (const std::exception& e) {
        failCall(context, *registered->connection, QString::fromUtf8(e.what()), ErrorCategory::Other);
    } catch (...) {
        failCall(context, *registered->connection, QStringLiteral("unknown failure in a server function"), ErrorCategory::Other);
    }
}

void destroyRegistered(void* p)
{
    delete static_cast<RegisteredFunction*>(p);
}

ErrorCategory categoryOf(int resultCode, const QString& message)
{
    const int primary = resultCode & 0xff;
    if (primary == SQLITE_CONSTRAINT)
        return ErrorCategory::Constraint;
    if (primary == SQLITE_CANTOPEN || primary == SQLITE_NOTADB)
        return ErrorCategory::Connection;
    if (message.startsWith(QLatin1String("no such ")))
        return ErrorCategory::NotFound;
    if (message.contains(QLatin1String("syntax error")) || message.startsWith(QLatin1String("incomplete input"))
        || message.startsWith(QLatin1String("unrecognized token"))
        || message.startsWith(QLatin1String("parser stack overflow")))  // SQLite's own nesting bound
        return ErrorCategory::Syntax;
    return ErrorCategory::Other;
}

} // namespace

SqliteConnection::SqliteConnection(sqlite3* handle, const QString& userName)
    : m_handle(handle), m_userName(userName), m_catalog(handle)
{
}

SqliteConnection::~SqliteConnection()
{
    // close_v2 defers the close until statements still open are finalized.
    sqlite3_close_v2(m_handle);
}

std::unique_ptr<NativeStatement> SqliteConnection::prepare(const QString& oracleSql)
{
    return std::make_unique<SqliteStatement>(*this, oracleSql);
}

namespace {

// Marks where the caller's work begins, so that a rollback can undo the work and
// keep the sequences under the same lock.
const char* const kWorkSavepoint = "talvo_work";

} // namespace

void SqliteConnection::begin()
{
    // IMMEDIATE takes the write lock now: a save never fails half-way on a lock upgrade.
    execNative("BEGIN IMMEDIATE");
    try {
        execNative(QByteArray("SAVEPOINT ").append(kWorkSavepoint).constData());
    } catch (...) {
        execNative("ROLLBACK");
        throw;
    }
    m_sequenceFloors.clear();
}

void SqliteConnection::commit()
{
    execNative("COMMIT");
    m_sequenceFloors.clear();
}

void SqliteConnection::rollback()
{
    if (!inTransaction()) {
        // SQLite ended it by itself (a full disk, say): keep what can still be kept.
        statementFailed();
        return;
    }
    if (m_sequenceFloors.isEmpty()) {
        execNative("ROLLBACK");
        return;
    }
    try {
        execNative(QByteArray("ROLLBACK TO ").append(kWorkSavepoint).constData());
        keepSequences();
        execNative("COMMIT");
    } catch (...) {
        // Begun without the savepoint (a BEGIN typed in a console), or the sequences
        // could not be written: the work must still be undone.
        if (inTransaction())
            execNative("ROLLBACK");
        statementFailed();
        return;
    }
    m_sequenceFloors.clear();
}

void SqliteConnection::noteSequenceAdvance(const QString& mappedName, qint64 nextValue)
{
    m_sequenceFloors.insert(mappedName, nextValue);
}

void SqliteConnection::statementFailed()
{
    if (m_sequenceFloors.isEmpty() || m_steppingDepth > 0)
        return;
    // The failure being reported matters more than this one, which can only be a
    // failure to write (a full disk): it is not raised over it.
    try {
        keepSequences();
    } catch (const DbError&) {
    }
    // Outside a transaction only a write whose translation did not foresee a
    // sequence gets here (a trigger added on another connection): kept at once.
    if (!inTransaction())
        m_sequenceFloors.clear();
}

void SqliteConnection::statementCommitted()
{
    if (!inTransaction() && m_steppingDepth == 0)
        m_sequenceFloors.clear();
}

void SqliteConnection::keepSequences()
{
    const char* sql = "UPDATE oracle_sequences SET next_value = CASE WHEN increment >= 0 "
                      "THEN max(next_value, ?2) ELSE min(next_value, ?2) END WHERE name = ?1";
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(m_handle, sql, -1, &stmt, nullptr);
    for (auto it = m_sequenceFloors.constBegin(); rc == SQLITE_OK && it != m_sequenceFloors.constEnd(); ++it) {
        const QByteArray name = it.key().toUtf8();
        sqlite3_bind_text(stmt, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(stmt, 2, it.value());
        rc = sqlite3_step(stmt) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(m_handle);
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK)
        throw error(rc);
}

bool SqliteConnection::inTransaction() const
{
    return sqlite3_get_autocommit(m_handle) == 0;
}

void SqliteConnection::registerFunction(const QString& oracleName, int nArgs, ServerFunction function,
                                        Volatility volatility)
{
    const QStringList parts = oracleName.split(QLatin1Char('.'));
    // A dotted name declares its first part a schema: "talvo_mat.saidas" lives in talvo_mat.
    if (parts.size() > 1)
        m_catalog.addSchema(parts.first());
    const QString mapped = SqliteCatalog::mapName(parts);
    auto* registered = new RegisteredFunction{this, std::move(function)};
    const int flags = SQLITE_UTF8 | (volatility == Volatility::SessionConstant ? SQLITE_DETERMINISTIC : 0);
    const int rc = sqlite3_create_function_v2(m_handle, mapped.toUtf8().constData(), nArgs, flags, registered,
                                              callRegistered, nullptr, nullptr, destroyRegistered);
    if (rc != SQLITE_OK)
        throw error(rc);
    m_catalog.addFunction(mapped);
    m_translations.clear();
}

QVariant SqliteConnection::queryValue(const QString& oracleSql, const QVariantMap& params)
{
    SqliteStatement statement(*this, oracleSql);
    for (auto it = params.begin(); it != params.end(); ++it)
        statement.bindValue(it.key(), it.value(), FieldType::Unknown);
    if (!statement.step() || statement.columnCount() == 0)
        return {};
    return statement.value(0, statement.columnType(0));
}

void SqliteConnection::exec(const QString& oracleSql, const QVariantMap& params)
{
    SqliteStatement statement(*this, oracleSql);
    for (auto it = params.begin(); it != params.end(); ++it)
        statement.bindValue(it.key(), it.value(), FieldType::Unknown);
    statement.execute();
}

std::shared_ptr<const SqlTranslation> SqliteConnection::translation(const QString& oracleSql,
                                                                       const ParameterTypes* parameterTypes)
{
    QString key = oracleSql;
    if (parameterTypes) {
        key += QChar(0x1f);
        for (auto it = parameterTypes->begin(); it != parameterTypes->end(); ++it)
            key += it.key() + QLatin1Char('=') + QString::number(int(it.value())) + QLatin1Char(';');
    }
    if (auto cached = m_translations.value(key))
        return cached;
    auto made = std::make_shared<const SqlTranslation>(m_translator.translate(oracleSql, parameterTypes));
    if (made->cacheable) {
        if (m_translations.size() >= maxCachedTranslations)
            m_translations.clear();
        m_translations.insert(key, made);
    }
    return made;
}

void SqliteConnection::schemaChanged()
{
    m_catalog.invalidate();
    m_translations.clear();
}

DbError SqliteConnection::error(int resultCode) const
{
    const QString message = QString::fromUtf8(sqlite3_errmsg(m_handle));
    if (m_functionError && m_functionError->first == message) {
        const ErrorCategory category = m_functionError->second;
        m_functionError.reset();
        return DbError(message, category, oracleCodeOf(message).value_or(resultCode));
    }
    m_functionError.reset();
    return DbError(message, categoryOf(resultCode, message), resultCode);
}

void SqliteConnection::execNative(const char* sql)
{
    const int rc = sqlite3_exec(m_handle, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw error(rc);
}

void SqliteConnection::noteFunctionError(const QString& message, ErrorCategory category)
{
    m_functionError = std::make_pair(message, category);
}

} // namespace db
