#include "db/postgresql/PostgresConnection.h"

#include "db/postgresql/PostgresErrorMap.h"
#include "db/postgresql/PostgresStatement.h"

#include <QTimeZone>
#include <libpq-fe.h>
#include <optional>
#include <vector>

namespace db {

namespace {

// Translations are few and reused; the bound keeps a program that builds
// statements from changing filters from growing the cache without limit.
constexpr int maxCachedTranslations = 2000;

// COPY data goes to the server in pieces of about this size: large enough that the
// calls cost nothing next to the rows, small enough to hold no table in memory.
constexpr qsizetype copyChunkBytes = 256 * 1024;

const char* const kStatementSavepoint = "SAVEPOINT talvo_statement";
const char* const kReleaseStatement = "RELEASE SAVEPOINT talvo_statement";
const char* const kUndoStatement = "ROLLBACK TO SAVEPOINT talvo_statement";

struct ResultGuard {
    PGresult* result;
    ~ResultGuard() { PQclear(result); }
};

QString keyword(const PostgresConnection::Keywords& keywords, const char* name)
{
    for (const auto& [key, value] : keywords) {
        if (key == name)
            return QString::fromUtf8(value);
    }
    return {};
}

QString fieldOf(const PGresult* result, int field)
{
    const char* text = result ? PQresultErrorField(result, field) : nullptr;
    return text ? QString::fromUtf8(text) : QString();
}

// The process's zone, so that SYSDATE and the session's dates read as the
// workstation's clock does, as they do on SQLite.
QByteArray processTimeZone()
{
    const QByteArray id = QTimeZone::systemTimeZoneId();
    return id.isEmpty() ? QByteArrayLiteral("UTC") : id;
}

} // namespace

PostgresConnection::PostgresConnection(Keywords keywords)
    : m_keywords(std::move(keywords)),
      m_userName(keyword(m_keywords, "user")),
      m_catalog([this](const char* sql, const QStringList& params) { return selectText(sql, params); })
{
    open();
}

PostgresConnection::~PostgresConnection()
{
    {
        std::lock_guard lock(m_cancelMutex);
        PQfreeCancel(m_cancel);
        m_cancel = nullptr;
    }
    PQfinish(m_conn);
}

void PostgresConnection::open()
{
    std::vector<const char*> keys;
    std::vector<const char*> values;
    for (const auto& [key, value] : m_keywords) {
        keys.push_back(key.constData());
        values.push_back(value.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    PGconn* made = PQconnectdbParams(keys.data(), values.data(), 0);
    if (PQstatus(made) != CONNECTION_OK) {
        const QString message = QString::fromUtf8(PQerrorMessage(made)).trimmed();
        PQfinish(made);
        // An unknown user or a wrong password is Oracle's ORA-01017, which the
        // suite words for the user; the server's own words follow.
        if (message.contains(QLatin1String("password authentication failed"))
            || (message.contains(QLatin1String("role \"")) && message.contains(QLatin1String("does not exist"))))
            throw DbError(QStringLiteral("ORA-01017: invalid username/password; logon denied (%1)").arg(message),
                          ErrorCategory::Connection, PostgresErrorMap::invalidLogon);
        throw DbError(message, ErrorCategory::Connection, PostgresErrorMap::notConnected);
    }
    PGconn* old = m_conn;
    m_conn = made;
    {
        std::lock_guard lock(m_cancelMutex);
        PQfreeCancel(m_cancel);
        m_cancel = PQgetCancel(m_conn);
    }
    PQfinish(old);
    m_lost = false;
    ++m_generation;
    m_dropped.clear();
    setUpSession();
}

void PostgresConnection::setSessionSetUp(std::function<void(PostgresConnection&)> setUp)
{
    m_sessionSetUp = std::move(setUp);
    if (m_sessionSetUp)
        m_sessionSetUp(*this);
}

void PostgresConnection::setUpSession()
{
    command("SET search_path TO public, oracle");
    command("SET DateStyle TO ISO, YMD");
    command("SET client_encoding TO 'UTF8'");
    const QByteArray zone = processTimeZone();
    const char* values[] = {zone.constData()};
    // A zone the server does not know by that name leaves the server's own zone.
    ResultGuard set{PQexecParams(m_conn, "SELECT set_config('TimeZone', $1, false)", 1, nullptr, values, nullptr, nullptr, 0)};
    if (m_sessionSetUp)
        m_sessionSetUp(*this);
    for (const auto& [sql, params] : std::as_const(m_sessionStatements))
        exec(sql, params);
}

void PostgresConnection::keepSessionStatement(const QString& oracleSql, const QVariantMap& params)
{
    for (auto& [sql, kept] : m_sessionStatements) {
        if (sql == oracleSql) {
            kept = params;
            return;
        }
    }
    m_sessionStatements.append({oracleSql, params});
}

std::unique_ptr<NativeStatement> PostgresConnection::prepare(const QString& oracleSql)
{
    return std::make_unique<PostgresStatement>(*this, oracleSql);
}

void PostgresConnection::begin()
{
    readyForCommand(nullptr);
    command("BEGIN");
    m_inTransaction = true;
}

void PostgresConnection::commit()
{
    readyForCommand(nullptr);
    // Whether COMMIT succeeds or not, the transaction is over (a failed commit is a rollback).
    m_inTransaction = false;
    command("COMMIT");
}

void PostgresConnection::rollback()
{
    if (m_reading)
        m_reading->keepRemainingRows();
    m_inTransaction = false;
    if (m_lost || !m_conn)
        return;  // the server rolled it back when the connection went
    command("ROLLBACK");
}

void PostgresConnection::cancel()
{
    std::lock_guard lock(m_cancelMutex);
    if (!m_cancel)
        return;
    char message[256];
    PQcancel(m_cancel, message, int(sizeof message));
}

int PostgresConnection::serverProcessId() const
{
    return PQbackendPID(m_conn);
}

QVariant PostgresConnection::queryValue(const QString& oracleSql, const QVariantMap& params)
{
    PostgresStatement statement(*this, oracleSql);
    for (auto it = params.begin(); it != params.end(); ++it)
        statement.bindValue(it.key(), it.value(), FieldType::Unknown);
    if (!statement.step() || statement.columnCount() == 0)
        return {};
    return statement.value(0, statement.columnType(0));
}

void PostgresConnection::exec(const QString& oracleSql, const QVariantMap& params)
{
    PostgresStatement statement(*this, oracleSql);
    for (auto it = params.begin(); it != params.end(); ++it)
        statement.bindValue(it.key(), it.value(), FieldType::Unknown);
    statement.execute();
}

QByteArray PostgresConnection::quotedName(const QString& name)
{
    // Oracle's names are case-insensitive and the suite's are lower case on the
    // server; each part is then quoted, so no name can become SQL.
    QByteArrayList parts;
    for (const QString& part : name.split(QLatin1Char('.')))
        parts << '"' + part.toLower().toUtf8().replace('"', "\"\"") + '"';
    return parts.join('.');
}

QByteArray PostgresConnection::copyStatement(const QString& table, const std::vector<PostgresCopyText::Column>& columns)
{
    QByteArrayList names;
    for (const PostgresCopyText::Column& column : columns)
        names << quotedName(column.name);
    return "COPY " + quotedName(table) + " (" + names.join(", ") + ") FROM STDIN";
}

qint64 PostgresConnection::copyIn(const QString& table, const std::vector<PostgresCopyText::Column>& columns,
                                  const CopyRowSource& next)
{
    const QByteArray statement = copyStatement(table, columns);
    readyForCommand(nullptr);
    enterStatement(false);
    qint64 copied = 0;
    try {
        ResultGuard started{PQexec(m_conn, statement.constData())};
        if (PQresultStatus(started.result) != PGRES_COPY_IN)
            throw error(started.result);
        qint64 sent = 0;
        try {
            sendCopyRows(columns, next, sent);
        } catch (...) {
            finishCopy("the client stopped the copy");
            throw;
        }
        copied = finishCopy(nullptr);
    } catch (...) {
        leaveStatement(false);
        throw;
    }
    leaveStatement(true);
    return copied;
}

void PostgresConnection::sendCopyRows(const std::vector<PostgresCopyText::Column>& columns, const CopyRowSource& next,
                                      qint64& sent)
{
    QByteArray chunk;
    chunk.reserve(copyChunkBytes + copyChunkBytes / 4);
    QVariantList row;
    row.reserve(qsizetype(columns.size()));
    for (row.clear(); next(row); row.clear()) {
        PostgresCopyText::appendRow(chunk, row, columns);
        ++sent;
        if (chunk.size() >= copyChunkBytes) {
            sendCopyData(chunk);
            chunk.clear();
        }
    }
    if (!chunk.isEmpty())
        sendCopyData(chunk);
}

void PostgresConnection::sendCopyData(const QByteArray& data)
{
    if (PQputCopyData(m_conn, data.constData(), int(data.size())) != 1)
        throw error(nullptr);
}

// Ends the copy: whole when `abandoned` is null, else refused by the client with
// that reason (nothing is kept, and no failure of the ending is reported over the
// client's own). Returns the rows the server took.
qint64 PostgresConnection::finishCopy(const char* abandoned)
{
    const bool ended = PQputCopyEnd(m_conn, abandoned) == 1;
    std::optional<DbError> failure;
    qint64 rows = 0;
    while (PGresult* result = PQgetResult(m_conn)) {
        ResultGuard guard{result};
        if (PQresultStatus(result) == PGRES_COMMAND_OK)
            rows = QByteArray(PQcmdTuples(result)).toLongLong();
        else if (!failure)
            failure = error(result);
    }
    if (abandoned)
        return 0;
    if (failure)
        throw *failure;
    if (!ended)
        throw error(nullptr);
    return rows;
}

QByteArray PostgresConnection::newStatementName()
{
    return "talvo_" + QByteArray::number(++m_statementCounter);
}

void PostgresConnection::forgetStatement(const QByteArray& name)
{
    m_dropped << name;
}

std::shared_ptr<const SqlTranslation> PostgresConnection::translation(const QString& oracleSql,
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
    readyForCommand(nullptr);  // the catalog may have to ask the server
    auto made = std::make_shared<const SqlTranslation>(m_translator.translate(oracleSql, parameterTypes));
    if (made->cacheable) {
        if (m_translations.size() >= maxCachedTranslations)
            m_translations.clear();
        m_translations.insert(key, made);
    }
    return made;
}

void PostgresConnection::schemaChanged()
{
    m_catalog.invalidate();
    m_translations.clear();
}

void PostgresConnection::readyForCommand(const PostgresStatement* sender)
{
    if (m_reading && m_reading != sender)
        m_reading->keepRemainingRows();
    if (m_lost)
        reconnect();
    deallocateDropped();
}

void PostgresConnection::stopReading(const PostgresStatement* statement)
{
    if (m_reading == statement)
        m_reading = nullptr;
}

void PostgresConnection::reconnect()
{
    try {
        open();
    } catch (const DbError& e) {
        throw DbError(QStringLiteral("ORA-03114: not connected to the database server (%1)").arg(e.message()),
                      ErrorCategory::Connection, PostgresErrorMap::notConnected);
    }
}

void PostgresConnection::connectionLost()
{
    m_lost = true;
    m_inTransaction = false;
    m_ownTransaction = false;
    m_reading = nullptr;
}

void PostgresConnection::deallocateDropped()
{
    if (m_dropped.isEmpty())
        return;
    QByteArray sql;
    for (const QByteArray& name : std::as_const(m_dropped))
        sql += "DEALLOCATE " + name + ';';
    m_dropped.clear();
    command(sql.constData());
}

void PostgresConnection::enterStatement(bool severalStatements)
{
    if (m_inTransaction) {
        command(kStatementSavepoint);
    } else if (severalStatements) {
        command("BEGIN");
        m_ownTransaction = true;
    }
}

void PostgresConnection::leaveStatement(bool succeeded)
{
    if (m_lost)
        return;
    try {
        if (m_inTransaction) {
            if (!succeeded)
                command(kUndoStatement);
            command(kReleaseStatement);
        } else if (m_ownTransaction) {
            m_ownTransaction = false;
            command(succeeded ? "COMMIT" : "ROLLBACK");
        }
    } catch (const DbError&) {
        if (succeeded)
            throw;
        // The statement's own failure is the one to report.
    }
}

DbError PostgresConnection::error(const pg_result* result)
{
    const QString state = fieldOf(result, PG_DIAG_SQLSTATE);
    QString message = fieldOf(result, PG_DIAG_MESSAGE_PRIMARY);
    if (message.isEmpty())
        message = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
    // The server says it is ending the session (a restart, an administrator)
    // before libpq sees the socket close: the connection is lost all the same, and
    // the next action must make it again.
    if (PQstatus(m_conn) == CONNECTION_BAD || PostgresErrorMap::category(state) == ErrorCategory::Connection) {
        connectionLost();
        // Oracle's code leads the text, so that the suite's wording tells the user
        // what became of the work; the server's or libpq's words follow.
        message = QStringLiteral("ORA-03113: end-of-file on communication channel")
                  + (message.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(message));
        return DbError(message, ErrorCategory::Connection, PostgresErrorMap::connectionLost);
    }
    return DbError(message, PostgresErrorMap::category(state), PostgresErrorMap::oracleCode(state, message));
}

void PostgresConnection::command(const char* sql)
{
    ResultGuard done{PQexec(m_conn, sql)};
    const ExecStatusType status = PQresultStatus(done.result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw error(done.result);
}

PostgresCatalog::Rows PostgresConnection::selectText(const char* sql, const QStringList& params)
{
    readyForCommand(nullptr);
    std::vector<QByteArray> texts;
    std::vector<const char*> values;
    for (const QString& param : params)
        texts.push_back(param.toUtf8());
    for (const QByteArray& text : texts)
        values.push_back(text.constData());
    ResultGuard found{PQexecParams(m_conn, sql, int(values.size()), nullptr, values.data(), nullptr, nullptr, 0)};
    if (PQresultStatus(found.result) != PGRES_TUPLES_OK)
        throw error(found.result);
    PostgresCatalog::Rows rows;
    for (int r = 0; r < PQntuples(found.result); ++r) {
        QStringList row;
        for (int c = 0; c < PQnfields(found.result); ++c)
            row << QString::fromUtf8(PQgetvalue(found.result, r, c), PQgetlength(found.result, r, c));
        rows << row;
    }
    return rows;
}

} // namespace db
