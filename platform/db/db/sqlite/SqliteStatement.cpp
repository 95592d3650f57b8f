/*
 * Runs one translated Oracle statement on SQLite, from binding to reading columns. Bound values
 * are kept by lower-case name and reach SQLite only in start(), which compiles if needed and then
 * either readies the one statement that can give rows or runs a block to its end. m_rows is set
 * only while an execution is under way; the end of the rows, a failure or a new bind clears it.
 * Rows come straight from SQLite, or from copies in m_buffer when the statement ran in a
 * transaction of its own.
 */
#include "db/sqlite/SqliteStatement.h"

#include "db/Decimal.h"
#include "db/Julian.h"
#include "db/Param.h"
#include "db/RowWriter.h"
#include "db/SqlParameterNames.h"
#include "db/sqlite/SqliteColumnRules.h"
#include "db/sqlite/SqliteConnection.h"
#include "db/sqlite/SqliteParameterText.h"
#include "db/ValueConversion.h"

#include <sqlite3.h>

namespace db {

namespace {

// sqlite3_value_text() comes before sqlite3_value_bytes(): the first may convert the value to
// UTF-8, and the second then counts the bytes of that form. The explicit length keeps text with an
// embedded zero whole.
QString textOf(sqlite3_value* value)
{
    const char* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return QString::fromUtf8(text, sqlite3_value_bytes(value));
}

void storeText(RowWriter& row, int target, sqlite3_value* value)
{
    const char* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    row.setText(target, text, size_t(sqlite3_value_bytes(value)));
}

void storeBytes(RowWriter& row, int target, sqlite3_value* value)
{
    row.setBytes(target, sqlite3_value_blob(value), size_t(sqlite3_value_bytes(value)));
}

// A number is taken as a Julian date as it stands; anything else is parsed as text, and text that
// is no date becomes null rather than a failure.
void storeDate(RowWriter& row, int target, sqlite3_value* value, int storage)
{
    if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) {
        row.setDate(target, sqlite3_value_double(value));
        return;
    }
    const QDateTime parsed = parseSqlDateTime(textOf(value));
    row.setValue(target, parsed.isValid() ? QVariant(parsed) : QVariant());
}

void storeNatural(RowWriter& row, int target, sqlite3_value* value, int storage)
{
    switch (storage) {
    case SQLITE_INTEGER: row.setInteger(target, sqlite3_value_int64(value)); break;
    case SQLITE_FLOAT: row.setFloat(target, sqlite3_value_double(value)); break;
    case SQLITE_BLOB: storeBytes(row, target, value); break;
    default: storeText(row, target, value); break;
    }
}

// How a column's value is kept, read as the type: the one mapping from SQLite's
// values to the engine's, for rows as read and for value() alike. The column is
// taken once as a value object (each sqlite3_column_* call looks it up again);
// reading an unprotected value is safe here, since a connection is used by one
// thread only (SqliteDriver opens it without SQLite's mutex).
void storeValue(RowWriter& row, int target, sqlite3_value* value, FieldType asType)
{
    // The storage type is read before any conversion, since SQLite leaves it undefined once the
    // value has been converted.
    const int storage = sqlite3_value_type(value);
    if (storage == SQLITE_NULL) {
        row.setNull(target);
        return;
    }
    switch (asType) {
    case FieldType::Integer: row.setInteger(target, sqlite3_value_int64(value)); return;
    case FieldType::Float: row.setFloat(target, sqlite3_value_double(value)); return;
    case FieldType::Text:
    case FieldType::Memo: storeText(row, target, value); return;
    case FieldType::Blob: storeBytes(row, target, value); return;
    case FieldType::DateTime: storeDate(row, target, value, storage); return;
    case FieldType::Unknown: break;
    }
    storeNatural(row, target, value, storage);
}

} // namespace

// A single-statement translation that does not depend on parameter types is compiled here, so its
// SQL errors surface on construction. A type-dependent one waits for ensureCompiled(), when the
// bound types may be known.
SqliteStatement::SqliteStatement(SqliteConnection& connection, const QString& oracleSql)
    : m_connection(connection), m_oracleSql(oracleSql), m_parameterNames(sqlParameterNames(oracleSql))
{
    m_translation = m_connection.translation(oracleSql, nullptr);
    m_typeDependent = m_translation->dependsOnParameterTypes;
    if (!m_typeDependent)
        compile();
}

SqliteStatement::~SqliteStatement()
{
    clearBuffer();
    finalize();
}

void SqliteStatement::bind(const Param& param)
{
    bindValue(param.name(), param.value(), param.dataType());
}

void SqliteStatement::bindValue(const QString& name, const QVariant& value, FieldType type)
{
    if (m_running) {
        // New values start a new execution; the rows of the old one are gone.
        m_running = false;
        // Forgetting m_rows also lets ensureCompiled() finalize the statement when the new types
        // call for another translation: nothing reads from it any more.
        m_rows = nullptr;
        clearBuffer();
    }
    const FieldType effective = type == FieldType::Unknown ? fieldTypeOfValue(value) : type;
    m_bound.insert(name.toLower(), Bound{value, effective});
}

void SqliteStatement::execute()
{
    start();
    // start() has already run a block, or read a buffered statement to its end; only a statement
    // read directly is still to be stepped. Its rows are discarded.
    if (m_rows && !m_buffered)
        runToEnd(m_rows);
    clearBuffer();
    m_running = false;
    m_rows = nullptr;
    if (m_translation->changesSchema)
        afterSchemaChange();
}

// The first call starts the execution and the call that finds no more rows ends it; a further call
// after that runs the statement again from the beginning.
bool SqliteStatement::step()
{
    if (!m_running)
        start();
    if (!m_rows)
        return false;
    if (m_buffered ? nextBufferedRow() : stepOnce(m_rows))
        return true;
    clearBuffer();
    m_running = false;
    m_rows = nullptr;
    if (m_translation->changesSchema)
        afterSchemaChange();
    return false;
}

int SqliteStatement::columnCount() const
{
    ensureCompiled();
    return int(m_columns.size());
}

QString SqliteStatement::columnName(int column) const
{
    ensureCompiled();
    return m_columns.at(column).name;
}

FieldType SqliteStatement::columnType(int column) const
{
    ensureCompiled();
    return m_columns.at(column).type;
}

int SqliteStatement::columnSize(int column) const
{
    ensureCompiled();
    return m_columns.at(column).size;
}

QVariant SqliteStatement::value(int column, FieldType asType) const
{
    if (!m_rows)
        return {};
    m_singleValue.prepare(1);
    Cell& cell = *m_singleValue.row(0);
    RowWriter writer(m_singleValue, &cell);
    storeValue(writer, 0, columnValue(column), asType);
    return m_singleValue.value(cell);
}

void SqliteStatement::readRow(RowWriter& row, const std::vector<FieldType>& asTypes) const
{
    for (int column = 0; column < int(asTypes.size()); ++column) {
        if (m_rows)
            storeValue(row, column, columnValue(column), asTypes[size_t(column)]);
        else
            row.setNull(column);
    }
}

void SqliteStatement::ensureCompiled() const
{
    if (!m_typeDependent) {
        if (!m_compiledOnce)
            compile();
        return;
    }
    // Only a change of signature causes a retranslation: new values of the same types reuse the
    // compiled statement.
    const QString signature = typeSignature();
    if (m_compiledOnce && signature == m_compiledSignature)
        return;
    if (m_bound.isEmpty() && !m_compiledOnce) {
        // Nothing bound yet (columns asked for before the values): the untyped
        // translation is valid SQL and names the columns; binding retranslates.
        compile();
        m_compiledSignature = signature;
        return;
    }
    const ParameterTypes types = boundTypes();
    m_translation = m_connection.translation(m_oracleSql, &types);
    finalize();
    compile();
    m_compiledSignature = signature;
}

// An empty m_compiled afterwards is what tells startRun() to run the translation as a block.
void SqliteStatement::compile() const
{
    m_compiledOnce = true;
    // The statements of a block or of DDL are compiled one by one as they run: a
    // later one may use what an earlier one creates. Such a translation has no rows.
    if (m_translation->statements.size() != 1)
        return;
    m_compiled.push_back(compileOne(m_translation->statements.front()));
    readColumns();
}

SqliteStatement::Compiled SqliteStatement::compileOne(const QString& sql) const
{
    Compiled compiled;
    std::vector<int> numbers;
    const QByteArray utf8 = anonymousParameters(sql, numbers).toUtf8();
    const int rc = sqlite3_prepare_v2(m_connection.raw(), utf8.constData(), int(utf8.size()), &compiled.stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(compiled.stmt);
        fail(rc, sql);
    }
    // SQLite accepts a text of nothing but blanks or comments and returns no statement for it.
    if (!compiled.stmt)
        throw DbError(QStringLiteral("empty statement"), ErrorCategory::Syntax);
    // For "a = ?2 AND b = ?1 AND c = ?2" SQLite gets three plain marks and numbers holds 2, 1, 2.
    // With the names P and Q the list becomes (1, q), (2, p), (3, q), so a parameter used twice is
    // bound at both places.
    const QStringList& names = m_translation->parameterNames;
    for (size_t k = 0; k < numbers.size(); ++k) {
        if (numbers[k] >= 1 && numbers[k] <= names.size())
            compiled.parameters.emplace_back(int(k) + 1, names[numbers[k] - 1].toLower());
    }
    if (numbers.empty()) {  // a text written with names of its own
        const int count = sqlite3_bind_parameter_count(compiled.stmt);
        for (int i = 1; i <= count; ++i) {
            // SQLite gives the name with its prefix character, so ":Id" is kept as "id"; a plain
            // "?" has no name and is skipped.
            if (const char* name = sqlite3_bind_parameter_name(compiled.stmt, i))
                compiled.parameters.emplace_back(i, QString::fromUtf8(name + 1).toLower());
        }
    }
    return compiled;
}

void SqliteStatement::finalize() const
{
    for (Compiled& compiled : m_compiled)
        sqlite3_finalize(compiled.stmt);
    m_compiled.clear();
    m_columns.clear();
    m_compiledOnce = false;
}

void SqliteStatement::readColumns() const
{
    sqlite3_stmt* last = m_compiled.front().stmt;
    const int count = sqlite3_column_count(last);
    const auto& known = m_translation->columnTypes;
    m_columns.clear();
    m_columns.reserve(count);
    for (int i = 0; i < count; ++i) {
        // The adapter's names go by position, so they are used only when their number matches the
        // columns SQLite reports; an empty one falls back to SQLite's name in upper case.
        Column column;
        // Oracle reports unquoted names in upper case; the adapter knows the quoted ones.
        const QString named = m_translation->columnNames.size() == count ? m_translation->columnNames[i] : QString();
        column.name = named.isEmpty() ? QString::fromUtf8(sqlite3_column_name(last, i)).toUpper() : named;
        const char* declared = sqlite3_column_decltype(last, i);
        const QString declaration = declared ? QString::fromUtf8(declared) : QString();
        column.type = SqliteCatalog::typeFromDeclaration(declaration);
        column.size = SqliteCatalog::sizeFromDeclaration(declaration);
        // The adapter knows the type of computed columns SQLite leaves undeclared.
        if (i < int(known.size()) && known[i] != FieldType::Unknown && column.type == FieldType::Unknown)
            column.type = known[i];
        m_columns.push_back(std::move(column));
    }
}

// One type number and a comma for each parameter, in the order of m_parameterNames. A parameter
// not bound yet counts as Unknown, so binding it later can change the signature.
QString SqliteStatement::typeSignature() const
{
    QString signature;
    for (const QString& name : m_parameterNames)
        signature += QString::number(int(m_bound.value(name.toLower()).type)) + QLatin1Char(',');
    return signature;
}

ParameterTypes SqliteStatement::boundTypes() const
{
    ParameterTypes types;
    for (auto it = m_bound.begin(); it != m_bound.end(); ++it)
        types.insert(it.key(), it.value().type);
    return types;
}

void SqliteStatement::start()
{
    ensureCompiled();
    m_rowsAffected = 0;
    m_running = true;
    m_rows = nullptr;
    clearBuffer();
    const bool ownTransaction = m_translation->usesSequences && !m_connection.inTransaction()
                                && m_connection.steppingDepth() == 0;
    if (!ownTransaction) {
        startRun();
        return;
    }
    m_connection.begin();
    try {
        startRun();
        // The rows are read to the end before the commit, because a sequence number may be taken
        // only when its row is stepped; committing after the first row would leave later numbers
        // outside the transaction.
        if (m_rows)
            readIntoBuffer();
        m_connection.commit();
    } catch (...) {
        clearBuffer();
        m_running = false;
        m_rows = nullptr;
        try {
            m_connection.rollback();
        } catch (const DbError&) {
            // The statement's own failure is the one to report.
        }
        throw;
    }
}

void SqliteStatement::startRun()
{
    if (m_compiled.empty()) {
        runBlock();
        return;
    }
    // SQLite refuses to bind to a statement that is part-way through its rows, so an execution
    // left unfinished is reset first.
    sqlite3_reset(m_compiled.front().stmt);
    bindAll(m_compiled.front());
    m_rows = m_compiled.front().stmt;
}

// The calls of an anonymous block succeed or fail together, as the block does in Oracle.
void SqliteStatement::runBlock()
{
    // Outside a transaction the savepoint opens one and its release commits it. A server function
    // may run a block within a block: the repeated name is no conflict, as SQLite takes the
    // innermost savepoint of that name.
    m_connection.execNative("SAVEPOINT oracle_block");
    try {
        for (const QString& sql : m_translation->statements) {
            Compiled compiled = compileOne(sql);
            bindAll(compiled);
            try {
                runToEnd(compiled.stmt);
            } catch (...) {
                sqlite3_finalize(compiled.stmt);
                throw;
            }
            sqlite3_finalize(compiled.stmt);
        }
    } catch (...) {
        // ROLLBACK TO undoes the work but leaves the savepoint open, so it is released as well.
        // statementFailed() comes after the undo, which may itself have put a sequence back.
        m_connection.execNative("ROLLBACK TO oracle_block");
        m_connection.execNative("RELEASE oracle_block");
        m_connection.statementFailed();
        m_running = false;
        throw;
    }
    m_connection.execNative("RELEASE oracle_block");
    m_running = false;
}

void SqliteStatement::bindAll(const Compiled& compiled)
{
    // Clearing first makes a parameter that nobody bound null. m_bound outlives an execution, so a
    // statement run again keeps the values not bound anew.
    sqlite3_clear_bindings(compiled.stmt);
    for (const auto& [index, name] : compiled.parameters) {
        const auto it = m_bound.constFind(name);
        if (it != m_bound.constEnd())
            bindOne(compiled.stmt, index, it.value());
    }
}

void SqliteStatement::bindOne(sqlite3_stmt* stmt, int index, const Bound& bound)
{
    const QVariant& v = bound.value;
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (bound.type) {
    case FieldType::DateTime:
        sqlite3_bind_double(stmt, index, toJulian(v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime()));
        return;
    case FieldType::Integer:
        sqlite3_bind_int64(stmt, index, v.toLongLong());
        return;
    case FieldType::Float:
        // A number enters the database as the decimal it stands for (0.1 + 0.2 computed
        // in binary by the caller is 0.3 here), see Decimal.h.
        sqlite3_bind_double(stmt, index, Decimal::fromDouble(v.toDouble()).toDouble());
        return;
    case FieldType::Blob: {
        // The bytes are bound where they are, not copied: m_bound holds the value
        // (sharing its buffer) until it is bound again, and every execution binds
        // afresh, so a large object costs its own size once, not twice.
        const QByteArray bytes = v.toByteArray();
        if (bytes.isEmpty())
            sqlite3_bind_null(stmt, index);
        else
            sqlite3_bind_blob64(stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_STATIC);
        return;
    }
    default: {
        // Oracle has no empty string: '' is null.
        const QByteArray text = v.toString().toUtf8();
        // The encoded text is a local that ends with this block, so SQLite is told to make its own
        // copy.
        if (text.isEmpty())
            sqlite3_bind_null(stmt, index);
        else
            sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
}

bool SqliteStatement::stepOnce(sqlite3_stmt* stmt)
{
    // A server function called by sqlite3_step() may run statements of its own; the raised depth
    // keeps their start() from opening a transaction in the middle of this step.
    m_connection.enterStep();
    const int rc = sqlite3_step(stmt);
    m_connection.leaveStep();
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE) {
        // A reading statement leaves SQLite's change count alone, so adding it would repeat the
        // count of an earlier write. Over the statements of a block the counts add up.
        if (!sqlite3_stmt_readonly(stmt))
            m_rowsAffected += sqlite3_changes(m_connection.raw());
        m_connection.statementCommitted();
        return false;
    }
    m_running = false;
    m_rows = nullptr;
    // SQLite's message is read before anything else uses the connection and replaces it.
    const DbError failure = m_connection.error(rc);
    sqlite3_reset(stmt);
    m_connection.statementFailed();
    throw failure;
}

void SqliteStatement::readIntoBuffer()
{
    const int columns = sqlite3_column_count(m_rows);
    while (stepOnce(m_rows)) {
        // A column value lasts only until the next step, so each one is copied; clearBuffer()
        // frees the copies.
        for (int c = 0; c < columns; ++c)
            m_buffer.push_back(sqlite3_value_dup(sqlite3_column_value(m_rows, c)));
    }
    m_buffered = true;
    m_bufferRow = -1;
}

bool SqliteStatement::nextBufferedRow()
{
    // With 3 columns and 6 values, row 0 needs 3, row 1 needs 6 and row 2 would need 9, which ends
    // the rows. The test for columns matters for a statement that returns none: 0 <= 0 would hold
    // for every row and the reading would not end.
    const int columns = sqlite3_column_count(m_rows);
    ++m_bufferRow;
    return columns > 0 && size_t(m_bufferRow + 1) * size_t(columns) <= m_buffer.size();
}

void SqliteStatement::clearBuffer()
{
    for (sqlite3_value* value : m_buffer)
        sqlite3_value_free(value);
    m_buffer.clear();
    m_buffered = false;
    m_bufferRow = -1;
}

sqlite3_value* SqliteStatement::columnValue(int column) const
{
    // With 3 columns, column 2 of row 1 is at 1 * 3 + 2 = 5. nextBufferedRow() has moved
    // m_bufferRow from -1 to a real row before a caller reads a value.
    if (m_buffered)
        return m_buffer[size_t(m_bufferRow) * size_t(sqlite3_column_count(m_rows)) + size_t(column)];
    return sqlite3_column_value(m_rows, column);
}

void SqliteStatement::runToEnd(sqlite3_stmt* stmt)
{
    while (stepOnce(stmt)) {
    }
}

void SqliteStatement::afterSchemaChange()
{
    // The cached translations are dropped last, so whatever is translated next finds the new
    // schemas in the catalog. m_translation stays usable, since this statement shares ownership of
    // it.
    for (const QString& schema : m_translation->createdSchemas)
        m_connection.catalog().addSchema(schema);
    for (const QString& table : m_translation->sizedTables)
        SqliteColumnRules::install(m_connection.raw(), table);
    m_connection.schemaChanged();
}

QString SqliteStatement::sentText() const
{
    // Where the adapter gives a masked text, it is shown instead of the SQL, here and in fail().
    if (!m_translation->maskedText.isEmpty())
        return m_translation->maskedText;
    return m_translation->statements.join(QStringLiteral(";\n"));
}

void SqliteStatement::fail(int rc, const QString& sql) const
{
    DbError error = m_connection.error(rc);
    error.addContext(m_oracleSql, m_translation->maskedText.isEmpty() ? sql : m_translation->maskedText,
                     m_parameterNames);
    throw error;
}

} // namespace db
