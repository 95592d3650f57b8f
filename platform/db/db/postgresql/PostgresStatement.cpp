/*
 * Runs one translated Oracle statement over libpq, from bound values to rows read. The bound types
 * may change the translation, and ensurePrepared prepares and describes a single statement anew
 * when they or the connection's generation change. start sends it; nextRow then takes rows kept in
 * memory before those still on the server, and finishRun closes the statement's scope on the
 * connection. A translation of several statements is not prepared: runBlock executes them in turn
 * and yields no rows. m_streaming says the server still has results to read, m_running that the
 * reader has not reached the end.
 */
#include "db/postgresql/PostgresStatement.h"

#include "db/Param.h"
#include "db/RowWriter.h"
#include "db/SqlParameterNames.h"
#include "db/ValueConversion.h"
#include "db/postgresql/PostgresConnection.h"
#include "db/postgresql/PostgresErrorMap.h"
#include "db/postgresql/PostgresValues.h"

#include <QRegularExpression>
#include <libpq-fe.h>

namespace db {

namespace {

// The highest $n a statement of a block uses: each is sent only the parameters up
// to there (the server refuses a value for a parameter it cannot type).
int highestParameter(const QString& sql)
{
    static const QRegularExpression parameter(QStringLiteral("\\$(\\d+)"));
    int highest = 0;
    // The numbers are compared as integers, so a text with $2 and $10 gives 10. Without a
    // parameter the result is 0 and nothing is sent along.
    for (const QRegularExpressionMatch& match : parameter.globalMatch(sql))
        highest = std::max(highest, match.captured(1).toInt());
    return highest;
}

bool isIndeterminateType(const PGresult* result)
{
    const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    // SQLSTATE 42P18 is an indeterminate data type: the server found no type for a parameter left
    // open. A result without a state, a null one included, counts as no match.
    return state && qstrcmp(state, "42P18") == 0;
}

// The server refuses to run a prepared query whose rows would no longer have the
// shape it was planned with, because another session changed a table it reads
// (a column added, the table made again). Told apart from the other 0A000 refusals
// by where the server raised it, which, unlike the message, no locale translates.
bool isStalePlan(const PGresult* result)
{
    const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    if (!state || qstrcmp(state, "0A000") != 0)
        return false;
    const char* function = PQresultErrorField(result, PG_DIAG_SOURCE_FUNCTION);
    const char* message = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
    // Either match is enough, so the English text still serves when the result carries no source
    // function.
    return (function && qstrcmp(function, "RevalidateCachedQuery") == 0)
           || (message && qstrcmp(message, "cached plan must not change result type") == 0);
}

} // namespace

PostgresStatement::PostgresStatement(PostgresConnection& connection, const QString& oracleSql)
    : m_connection(connection), m_oracleSql(oracleSql), m_parameterNames(sqlParameterNames(oracleSql))
{
    // No values are bound yet, so this first translation is made without types. Its
    // dependsOnParameterTypes decides for the statement's whole life whether later bindings can
    // call for another.
    m_translation = m_connection.translation(oracleSql, nullptr);
    m_typeDependent = m_translation->dependsOnParameterTypes;
}

PostgresStatement::~PostgresStatement()
{
    try {
        stopRunning();
    } catch (...) {
        // A destructor reports nothing; the connection notes a loss by itself.
    }
    // A name prepared in an earlier generation went with its session. Handing it over now would
    // name a statement the present session does not have.
    if (!m_name.isEmpty() && m_preparedGeneration == m_connection.generation())
        m_connection.forgetStatement(m_name);
}

QString PostgresStatement::sentText() const
{
    // A maskedText stands in for the statements entirely; only without one is the SQL itself
    // given, a block's statements joined by a semicolon and a line feed.
    if (!m_translation->maskedText.isEmpty())
        return m_translation->maskedText;
    return m_translation->statements.join(QStringLiteral(";\n"));
}

void PostgresStatement::bind(const Param& param)
{
    bindValue(param.name(), param.value(), param.dataType());
}

void PostgresStatement::bindValue(const QString& name, const QVariant& value, FieldType type)
{
    // New values start a new execution; the rows of the old one are gone.
    stopRunning();
    const FieldType effective = type == FieldType::Unknown ? fieldTypeOfValue(value) : type;
    // Names are stored in lower case, and the lookups lower theirs too, so the case of a name does
    // not matter. Binding a name again replaces its value.
    m_bound.insert(name.toLower(), Bound{value, effective});
}

void PostgresStatement::execute()
{
    start();
    // Rows are read and dropped, because the command ends, and its savepoint with it, only when
    // the last result has been taken. A failure after some rows also surfaces here.
    while (nextRow()) {
    }
    if (m_translation->changesSchema)
        afterSchemaChange();
}

bool PostgresStatement::step()
{
    // Only the first call sends the statement. Once the end was reached m_running is false again,
    // so a further call after a false return executes it anew.
    if (!m_running)
        start();
    if (nextRow())
        return true;
    if (m_translation->changesSchema)
        afterSchemaChange();
    return false;
}

int PostgresStatement::columnCount() const
{
    // The column methods work before any execution, at the price of a possible round trip to
    // prepare and describe. While rows are being read with unchanged types, ensurePrepared returns
    // early and sends nothing. A block has no columns.
    ensurePrepared();
    return int(m_columns.size());
}

QString PostgresStatement::columnName(int column) const
{
    ensurePrepared();
    return m_columns.at(size_t(column)).name;
}

FieldType PostgresStatement::columnType(int column) const
{
    ensurePrepared();
    return m_columns.at(size_t(column)).type;
}

int PostgresStatement::columnSize(int column) const
{
    ensurePrepared();
    return m_columns.at(size_t(column)).size;
}

QVariant PostgresStatement::value(int column, FieldType asType) const
{
    if (!m_current)
        return {};
    // The value passes through a one-cell row buffer, so it is converted by the same
    // PostgresValues::store that readRow uses and both ways of reading agree.
    m_singleValue.prepare(1);
    Cell& cell = *m_singleValue.row(0);
    RowWriter writer(m_singleValue, &cell);
    if (PQgetisnull(m_current, m_currentRow, column)) {
        writer.setNull(0);
    } else {
        PostgresValues::store(writer, 0, PQgetvalue(m_current, m_currentRow, column),
                              PQgetlength(m_current, m_currentRow, column), PQftype(m_current, column), asType);
    }
    return m_singleValue.value(cell);
}

void PostgresStatement::readRow(RowWriter& row, const std::vector<FieldType>& asTypes) const
{
    for (int column = 0; column < int(asTypes.size()); ++column) {
        // More types may be asked for than the result has fields, or there may be no current row;
        // those columns become null instead of being read out of range.
        if (!m_current || column >= PQnfields(m_current) || PQgetisnull(m_current, m_currentRow, column)) {
            row.setNull(column);
            continue;
        }
        PostgresValues::store(row, column, PQgetvalue(m_current, m_currentRow, column),
                              PQgetlength(m_current, m_currentRow, column), PQftype(m_current, column),
                              asTypes[size_t(column)]);
    }
}

void PostgresStatement::keepRemainingRows()
{
    // Called so that another command can use the connection. The loop ends when takeResult meets
    // the null result or a failure, both of which clear m_streaming; m_running stays set because
    // the kept rows are still to be read.
    while (m_streaming) {
        PGresult* result = PQgetResult(m_connection.raw());
        if (result && PQresultStatus(result) == PGRES_SINGLE_TUPLE) {
            // Rows set aside count as arrived, so a later failure cannot restart the statement and
            // deliver them twice.
            m_rowArrived = true;
            m_kept.push_back(result);
            continue;
        }
        try {
            takeResult(result);
        } catch (const DbError& e) {
            // Reported where the reader would have met it, after the rows before it.
            m_keptError = e;
        }
    }
}

QString PostgresStatement::typeSignature() const
{
    QString signature;
    // The comma after each number keeps different types apart: 1 and 12 give "1,12," while 11 and
    // 2 give "11,2,"; without it both would read "112".
    for (const QString& name : m_parameterNames)
        signature += QString::number(int(m_bound.value(name.toLower()).type)) + QLatin1Char(',');
    return signature;
}

ParameterTypes PostgresStatement::boundTypes() const
{
    ParameterTypes types;
    for (auto it = m_bound.begin(); it != m_bound.end(); ++it)
        types.insert(it.key(), it.value().type);
    return types;
}

void PostgresStatement::retranslateIfNeeded() const
{
    // Types that do not matter to the translation, or that are not there yet, leave the present
    // one in use.
    if (!m_typeDependent || m_bound.isEmpty())
        return;
    if (typeSignature() == m_translatedSignature)
        return;
    retranslate();
}

void PostgresStatement::retranslate() const
{
    const bool typed = m_typeDependent && !m_bound.isEmpty();
    const ParameterTypes types = boundTypes();
    m_translation = m_connection.translation(m_oracleSql, typed ? &types : nullptr);
    m_translatedSignature = typed ? typeSignature() : QString();
    // With the signature cleared, a statement with parameters is prepared again. One without
    // parameters has an empty signature anyway, which is why runWithNewPlan also clears m_name.
    m_preparedSignature.clear();
}

void PostgresStatement::ensurePrepared() const
{
    retranslateIfNeeded();
    // Tested after retranslateIfNeeded, since other types may turn a single statement into a block
    // or back.
    if (m_translation->statements.size() != 1) {
        m_columns.clear();
        return;
    }
    const QString signature = typeSignature();
    // All three must hold: a name exists, the session that knows it is still the same, and the
    // parameter types are those it was prepared with.
    if (!m_name.isEmpty() && m_preparedGeneration == m_connection.generation() && signature == m_preparedSignature)
        return;
    // This may reconnect and change the generation, so the old name is judged only afterwards. The
    // second call below lets the connection deallocate the name just given up before the new one
    // is prepared.
    m_connection.readyForCommand(this);
    if (!m_name.isEmpty() && m_preparedGeneration == m_connection.generation())
        m_connection.forgetStatement(m_name);
    m_name.clear();
    m_connection.readyForCommand(this);
    prepareOnServer();
    m_preparedSignature = signature;
    describe();
}

void PostgresStatement::prepareOnServer() const
{
    const QByteArray name = m_connection.newStatementName();
    const QByteArray sql = m_translation->statements.front().toUtf8();
    // A type of 0 leaves the server to infer the parameter's type from its place in the SQL.
    std::vector<unsigned> types = parameterTypes(int(m_translation->parameterNames.size()));
    PGresult* result = PQprepare(m_connection.raw(), name.constData(), sql.constData(), int(types.size()), types.data());
    if (PQresultStatus(result) != PGRES_COMMAND_OK && isIndeterminateType(result)) {
        // A text value the server could not type from its place (concat($1, ...)): text it is.
        PQclear(result);
        // Only the open types become text; the known ones keep theirs. The failed attempt created
        // no statement, so the same name can be used again.
        for (unsigned& type : types)
            type = type == 0 ? unsigned(PostgresValues::TextOid) : type;
        result = PQprepare(m_connection.raw(), name.constData(), sql.constData(), int(types.size()), types.data());
    }
    if (PQresultStatus(result) != PGRES_COMMAND_OK) {
        // The DbError is built before PQclear because it reads its details from the result.
        DbError failure = m_connection.error(result);
        PQclear(result);
        throw failure;
    }
    PQclear(result);
    // The members change only after success, so a failed prepare leaves no name behind that the
    // server does not know.
    m_name = name;
    m_preparedGeneration = m_connection.generation();
    m_preparedTypes = types;
}

void PostgresStatement::describe() const
{
    PGresult* described = PQdescribePrepared(m_connection.raw(), m_name.constData());
    if (PQresultStatus(described) != PGRES_COMMAND_OK) {
        DbError failure = m_connection.error(described);
        PQclear(described);
        throw failure;
    }
    const int count = PQnfields(described);
    const QStringList& names = m_translation->columnNames;
    const auto& known = m_translation->columnTypes;
    m_columns.clear();
    for (int i = 0; i < count; ++i) {
        Column column;
        // Oracle reports unquoted names in upper case; the adapter knows the quoted ones.
        const QString named = names.size() == count ? names[i] : QString();
        // The translation's names are used only when there is one for each column; otherwise
        // positions would not match. An empty entry falls back to the server's name, so "total"
        // becomes "TOTAL".
        column.name = named.isEmpty() ? QString::fromUtf8(PQfname(described, i)).toUpper() : named;
        column.oid = PQftype(described, i);
        column.type = PostgresValues::columnType(column.oid, PQfmod(described, i));
        // Text that no table column holds is a computed text, not a large object.
        if (column.type == FieldType::Memo && PQftable(described, i) == InvalidOid)
            column.type = FieldType::Text;
        // The server's type comes first; the translation's is asked only where the server's says
        // nothing.
        if (column.type == FieldType::Unknown && i < int(known.size()))
            column.type = known[size_t(i)];
        column.size = PostgresValues::columnSize(column.oid, PQfmod(described, i));
        m_columns.push_back(std::move(column));
    }
    PQclear(described);
}

PostgresStatement::Values PostgresStatement::values(int count) const
{
    Values out;
    out.texts.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const QString name = i < m_translation->parameterNames.size() ? m_translation->parameterNames[i].toLower() : QString();
        const auto it = m_bound.constFind(name);
        const FieldType type = it == m_bound.constEnd() ? FieldType::Unknown : it->type;
        // A parameter without a bound value is sent as null, as is a position beyond the
        // translation's names.
        out.texts.push_back(it == m_bound.constEnd() ? std::nullopt : PostgresValues::parameterValue(it->value, type));
        out.formats.push_back(type == FieldType::Blob ? 1 : 0);
    }
    // The pointers lead into the byte arrays of texts, so they are taken once texts is complete,
    // and the Values must live until the send call returns. A null pointer is SQL null; format 1
    // marks bytes sent in binary, whose length the server needs.
    for (const auto& text : out.texts) {
        out.pointers.push_back(text ? text->constData() : nullptr);
        out.lengths.push_back(text ? int(text->size()) : 0);
    }
    return out;
}

std::vector<unsigned> PostgresStatement::parameterTypes(int count) const
{
    std::vector<unsigned> types;
    for (int i = 0; i < count; ++i) {
        const QString name = i < m_translation->parameterNames.size() ? m_translation->parameterNames[i].toLower() : QString();
        types.push_back(PostgresValues::parameterType(m_bound.value(name).type));
    }
    return types;
}

void PostgresStatement::start()
{
    // The previous run must be over before anything else is sent, since its unread results still
    // occupy the connection.
    stopRunning();
    m_rowsAffected = 0;
    m_replanned = false;
    ensurePrepared();
    if (m_translation->statements.size() != 1) {
        runBlock();
        return;
    }
    runOne();
}

void PostgresStatement::runOne()
{
    m_connection.readyForCommand(this);
    // readyForCommand may have made a new session, in which the prepared name does not exist.
    if (m_preparedGeneration != m_connection.generation())
        ensurePrepared();  // made again after a reconnection
    m_connection.enterStatement(false);
    const Values sent = values(int(m_preparedTypes.size()));
    if (!PQsendQueryPrepared(m_connection.raw(), m_name.constData(), int(sent.pointers.size()), sent.pointers.data(),
                             sent.lengths.data(), sent.formats.data(), 0)) {
        // Nothing was sent, so no result will come to end the run; the scope entered above has to
        // be left here.
        DbError failure = m_connection.error(nullptr);
        m_connection.leaveStatement(false);
        throw failure;
    }
    // libpq accepts this only right after the send and before the first PQgetResult; without it
    // the whole result would be gathered in memory.
    PQsetSingleRowMode(m_connection.raw());
    m_running = true;
    m_streaming = true;
    m_rowArrived = false;
    // From here on the connection knows whom to ask for keepRemainingRows before it sends another
    // command.
    m_connection.setReading(this);
}

// The statements of a block succeed or fail together, as the block does in Oracle.
void PostgresStatement::runBlock()
{
    m_connection.readyForCommand(this);
    m_connection.enterStatement(true);
    try {
        for (const QString& sql : m_translation->statements)
            runBlockStatement(sql);
    } catch (const DbError&) {
        m_connection.leaveStatement(false);
        throw;
    }
    m_connection.leaveStatement(true);
}

void PostgresStatement::runBlockStatement(const QString& sql)
{
    // Parameters are numbered across the block: a statement that uses only $3 still gets the
    // values of $1 to $3.
    const int count = highestParameter(sql);
    const Values sent = values(count);
    std::vector<unsigned> types = parameterTypes(count);
    // Open types become text at once, because the server cannot infer a type for a number the
    // statement does not use.
    for (unsigned& type : types)
        type = type == 0 ? unsigned(PostgresValues::TextOid) : type;
    const QByteArray text = sql.toUtf8();
    PGresult* result = PQexecParams(m_connection.raw(), text.constData(), count, types.data(), sent.pointers.data(),
                                    sent.lengths.data(), sent.formats.data(), 0);
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        DbError failure = m_connection.error(result);
        PQclear(result);
        throw failure;
    }
    // The counts of the block's statements add up. A command without a count gives an empty text,
    // which adds 0.
    m_rowsAffected += QByteArray(PQcmdTuples(result)).toInt();
    PQclear(result);
}

bool PostgresStatement::nextRow()
{
    if (m_current && m_currentRow + 1 < PQntuples(m_current)) {
        ++m_currentRow;
        return true;
    }
    // The row just left is freed here, so results read from it do not outlive the next call.
    PQclear(m_current);
    m_current = nullptr;
    m_currentRow = 0;
    if (!m_kept.empty()) {
        m_current = m_kept.front();
        m_kept.pop_front();
        return true;
    }
    // The stored failure is thrown only when the kept rows are used up, and once: it is reset
    // first, and m_running is cleared so that the next step starts afresh.
    if (m_keptError) {
        const DbError failure = *m_keptError;
        m_keptError.reset();
        m_running = false;
        throw failure;
    }
    // A false from takeResult does not mean the end: it may be the closing count or a restart with
    // a new plan, whose rows are still to come. Only m_streaming tells.
    while (m_streaming) {
        if (takeResult(PQgetResult(m_connection.raw())))
            return true;
    }
    m_running = false;
    return false;
}

// One result from the server: a row (true), the end of the statement, or its failure.
bool PostgresStatement::takeResult(pg_result* result)
{
    // Takes ownership: the result becomes m_current or is cleared here. A query of three rows
    // gives three single-row results, then an empty one carrying the count 3, then null.
    const ExecStatusType status = PQresultStatus(result);
    if (result && (status == PGRES_SINGLE_TUPLE || (status == PGRES_TUPLES_OK && PQntuples(result) > 0))) {
        m_rowArrived = true;
        m_current = result;
        m_currentRow = 0;
        return true;
    }
    // Tested before the failure branch, because PQresultStatus reports a fatal error for a null
    // result too.
    if (!result) {
        finishRun(true);
        return false;
    }
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
        m_rowsAffected += QByteArray(PQcmdTuples(result)).toInt();
        PQclear(result);
        return false;  // the null result that follows ends the run
    }
    DbError failure = m_connection.error(result);
    const bool stalePlan = isStalePlan(result);
    PQclear(result);
    // The remaining results must be read before finishRun, as the savepoint cannot be rolled back
    // while the failed command still occupies the connection.
    discardRemaining();
    finishRun(false);
    if (stalePlan && mayRunAgain()) {
        runWithNewPlan();
        return false;  // its rows follow
    }
    throw failure;
}

// Once per execution, and only while nothing of the failed attempt was handed out
// and the connection, its transaction included, is as it was before the attempt
// (the statement's savepoint was rolled back to).
bool PostgresStatement::mayRunAgain() const
{
    // m_replanned stops a second restart, so a plan refused twice is reported instead of tried
    // without end.
    if (m_replanned || m_rowArrived)
        return false;
    const PGconn* raw = m_connection.raw();
    return PQstatus(raw) == CONNECTION_OK && PQtransactionStatus(raw) != PQTRANS_INERROR;
}

// The tables changed under the statement: what this connection knew of them (the
// catalog, the translations made from it) is dropped with the old plan.
void PostgresStatement::runWithNewPlan()
{
    m_replanned = true;
    m_connection.schemaChanged();
    if (!m_name.isEmpty() && m_preparedGeneration == m_connection.generation())
        m_connection.forgetStatement(m_name);
    m_name.clear();
    // Done after schemaChanged, so that the translation is made from what is learned anew about
    // the tables.
    retranslate();
    ensurePrepared();
    if (m_translation->statements.size() != 1) {
        runBlock();
        return;
    }
    runOne();
}

void PostgresStatement::finishRun(bool succeeded)
{
    // m_running is left alone, since rows set aside may still wait for the reader. The statement
    // also stops being the reader before its scope is left, which may send commands of its own.
    m_streaming = false;
    m_connection.stopReading(this);
    m_connection.leaveStatement(succeeded);
}

bool PostgresStatement::discardRemaining()
{
    bool failed = false;
    // A broken connection counts as failed and is not read from.
    if (PQstatus(m_connection.raw()) != CONNECTION_OK)
        return true;
    // Reading on to the null result is what frees the connection for another command; the other
    // rows are still received, just not stored.
    while (PGresult* rest = PQgetResult(m_connection.raw())) {
        failed = failed || PQresultStatus(rest) == PGRES_FATAL_ERROR;
        PQclear(rest);
    }
    return failed;
}

// An execution given up before its end (new values, a new run, the statement
// dropped): its rows are read and dropped, which ends the command on the server.
void PostgresStatement::stopRunning()
{
    // The remaining results decide how the scope ends: an error among them rolls back, otherwise
    // the work stands. That error is not thrown, as nobody is reading any more.
    if (m_streaming)
        finishRun(!discardRemaining());
    clearRows();
    m_running = false;
}

void PostgresStatement::clearRows()
{
    PQclear(m_current);
    m_current = nullptr;
    m_currentRow = 0;
    // Each kept result belongs to this statement until nextRow hands it on to m_current, so both
    // places have to be freed.
    for (PGresult* kept : m_kept)
        PQclear(kept);
    m_kept.clear();
    m_keptError.reset();
}

void PostgresStatement::afterSchemaChange()
{
    // Runs after the statement has ended well; a failure is thrown past it. The list stays valid
    // because the statement shares ownership of its translation.
    for (const QString& schema : m_translation->createdSchemas)
        m_connection.catalog().addSchema(schema);
    m_connection.schemaChanged();
}

} // namespace db
