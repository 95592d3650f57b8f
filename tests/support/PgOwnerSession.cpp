/*
 * Sends SQL to the server through libpq, turning Qt values into bound parameters and result fields
 * back into Qt values. exec, value and column share one path, run, which prepares the statement,
 * asks the server for its parameter types, binds the values and executes. The parameter types
 * decide whether a number is sent as a date, and the type of the result column decides how a field
 * is decoded. Failures surface as std::runtime_error. The connection belongs to the caller, who
 * closes it with PQfinish.
 */
#include "support/PgOwnerSession.h"

#include <QDate>
#include <QDateTime>
#include "db/Julian.h"
#include <libpq-fe.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Built-in types have fixed object ids in the server's catalog, so they can be compared without a
// lookup.
constexpr Oid kBool = 16;
constexpr Oid kBytea = 17;
constexpr Oid kInt8 = 20;
constexpr Oid kInt2 = 21;
constexpr Oid kInt4 = 23;
constexpr Oid kFloat4 = 700;
constexpr Oid kFloat8 = 701;
constexpr Oid kDate = 1082;
constexpr Oid kTimestamp = 1114;
constexpr Oid kNumeric = 1700;

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// One bound value as libpq takes it: text for everything but bytes, whose type is
// given so that they go as they are.
struct BoundValue {
    QByteArray data;
    bool null = false;
    bool binary = false;
};

// Strings do not count, even when they hold digits: text bound to a date goes to the server as
// written.
bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

QByteArray timestampText(const QDateTime& dateTime)
{
    // No zone offset is written, so the server gets the wall-clock time the QDateTime shows, to
    // the millisecond.
    return dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8();
}

// The fixtures write dates as the embedded database stores them, Julian day
// numbers; a number bound where the server expects a date is read as one.
BoundValue bound(const QVariant& value, Oid expected)
{
    // Null is settled before the date rule; a null typed as a double would otherwise be sent as
    // day 0.
    if (value.isNull())
        return {{}, true, false};
    // Only a date or timestamp parameter triggers the conversion; the same number bound to an
    // integer or numeric column stays a number. The fraction carries the time of day: in the
    // Julian count 2451544.5 is midnight of 2000-01-01.
    if ((expected == kDate || expected == kTimestamp) && isNumber(value))
        return {timestampText(db::fromJulian(value.toDouble())), false, false};
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        return {value.toByteArray(), false, true};
    case QMetaType::Bool:
        return {value.toBool() ? "1" : "0", false, false};
    case QMetaType::QDate:
        return {value.toDate().toString(Qt::ISODate).toUtf8(), false, false};
    case QMetaType::QDateTime:
        return {timestampText(value.toDateTime()), false, false};
    case QMetaType::Double:
        // 17 significant digits bring a double back bit for bit; 0.1 goes as 0.10000000000000001.
        return {QByteArray::number(value.toDouble(), 'g', 17), false, false};
    default:
        return {value.toString().toUtf8(), false, false};
    }
}

void check(pg_conn* connection, const PGresult* result, const QString& sql)
{
    // libpq reports a null result as a fatal error, so a call that could not even allocate one
    // also throws here. Both good states are needed: preparing and describing end in COMMAND_OK, a
    // query with rows in TUPLES_OK.
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw std::runtime_error(std::string(PQerrorMessage(connection)) + "\nin: " + sql.toStdString());
}

Result run(pg_conn* connection, const QString& sql, const QVariantList& values)
{
    const QByteArray text = sql.toUtf8();
    // The unnamed statement is replaced by the next prepare, so nothing has to be deallocated.
    // With no types given the server infers them, and it refuses a text holding several commands.
    const Result prepared(PQprepare(connection, "", text.constData(), 0, nullptr));
    check(connection, prepared.get(), sql);
    const Result described(PQdescribePrepared(connection, ""));
    check(connection, described.get(), sql);
    std::vector<BoundValue> holders;
    // A value beyond the statement's parameters gets type 0 and skips the date rule; the server
    // then rejects the count when the statement is executed.
    for (int i = 0; i < values.size(); ++i)
        holders.push_back(bound(values[i], i < PQnparams(described.get()) ? PQparamtype(described.get(), i) : 0));
    // These pointers lead into holders, which must be complete before the loop and stay alive
    // until PQexecPrepared returns.
    std::vector<const char*> data;
    std::vector<int> lengths;
    std::vector<int> formats;
    for (const BoundValue& value : holders) {
        data.push_back(value.null ? nullptr : value.data.constData());
        lengths.push_back(int(value.data.size()));
        formats.push_back(value.binary ? 1 : 0);
    }
    // The last argument asks for results as text, the form fieldValue decodes.
    Result result(PQexecPrepared(connection, "", int(holders.size()), data.data(), lengths.data(), formats.data(), 0));
    check(connection, result.get(), sql);
    return result;
}

// "12" gives the qint64 12 and "12.50" the double 12.5. "12.00" also becomes a double, as does a
// whole number too large for 64 bits.
QVariant number(const QByteArray& text)
{
    bool integral = false;
    const qint64 whole = text.toLongLong(&integral);
    return integral ? QVariant(whole) : QVariant(text.toDouble());
}

QVariant fieldValue(const PGresult* result, int row, int column)
{
    // PQgetvalue returns an empty string for a null field, so only this test tells null from empty
    // text.
    if (PQgetisnull(result, row, column))
        return {};
    const QByteArray text(PQgetvalue(result, row, column), PQgetlength(result, row, column));
    switch (PQftype(result, column)) {
    case kBool:
        return QVariant(qint64(text == "t" ? 1 : 0));
    case kInt2:
    case kInt4:
    case kInt8:
        return QVariant(text.toLongLong());
    case kNumeric:
        return number(text);
    case kFloat4:
    case kFloat8:
        return QVariant(text.toDouble());
    case kBytea: {
        size_t length = 0;
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text.constData()), &length);
        // The bytes are copied here because the buffer is libpq's and is released on the next
        // line.
        const QByteArray value(reinterpret_cast<const char*>(bytes), qsizetype(length));
        PQfreemem(bytes);
        return value;
    }
    case kDate:
        return db::toJulian(QDateTime(QDate::fromString(QString::fromLatin1(text), Qt::ISODate), QTime(0, 0), Qt::UTC));
    case kTimestamp:
        return db::toJulian(QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs));
    default:
        return QString::fromUtf8(text);
    }
}

} // namespace

pg_conn* PgOwnerSession::connect(const QString& host, int port, const QString& user, const QString& database)
{
    // The parameter arrays below hold bare pointers, so the converted texts need names that live
    // through the connection call.
    const QByteArray hostText = host.toUtf8();
    const QByteArray portText = QByteArray::number(port);
    const QByteArray userText = user.toUtf8();
    const QByteArray databaseText = database.toUtf8();
    // Keys and values are matched by position and both end with a null pointer. The encoding is
    // fixed because statements and text fields are converted as UTF-8 throughout.
    const char* keys[] = {"host", "port", "user", "dbname", "client_encoding", nullptr};
    const char* values[] = {hostText.constData(), portText.constData(), userText.constData(),
                            databaseText.constData(), "UTF8", nullptr};
    pg_conn* connection = PQconnectdbParams(keys, values, 0);
    if (PQstatus(connection) != CONNECTION_OK) {
        // The message lives in the connection object, so it is copied before PQfinish frees it. A
        // failed connection still has to be finished.
        const std::string why = PQerrorMessage(connection);
        PQfinish(connection);
        throw std::runtime_error("cannot reach the test server: " + why);
    }
    return connection;
}

void PgOwnerSession::exec(pg_conn* connection, const QString& sql, const QVariantList& values)
{
    run(connection, sql, values);
}

// An invalid QVariant stands for no row, no column or a null field alike; a caller who must tell
// them apart has to ask in the SQL.
QVariant PgOwnerSession::value(pg_conn* connection, const QString& sql, const QVariantList& values)
{
    const Result result = run(connection, sql, values);
    if (PQntuples(result.get()) == 0 || PQnfields(result.get()) == 0)
        return {};
    return fieldValue(result.get(), 0, 0);
}

QVariantList PgOwnerSession::column(pg_conn* connection, const QString& sql, const QVariantList& values)
{
    const Result result = run(connection, sql, values);
    QVariantList column;
    // A null field adds an invalid QVariant, so the list keeps one entry per row.
    for (int row = 0; PQnfields(result.get()) > 0 && row < PQntuples(result.get()); ++row)
        column << fieldValue(result.get(), row, 0);
    return column;
}
