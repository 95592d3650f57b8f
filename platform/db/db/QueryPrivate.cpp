/*
 * Opens a query by preparing and binding its statement, building the fields and reading one row;
 * later rows are read on demand into the row store through ensureFetched(). `position` is a
 * zero-based index into the visible rows, and a move sets it and the bof/eof flags before links
 * and scroll events are told. Edits live in m_buffer until writeRow() records them as a cached
 * change or runs the update object's statement. Cached changes stay in the store after
 * applyUpdates() has sent them, until commitUpdates() drops them. State changes go through
 * setState(), which also empties the buffer when editing ends.
 */
#include "db/QueryPrivate.h"

#include "db/DataSource.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/NativeConnection.h"
#include "db/NativeStatement.h"
#include "db/SqlParameterNames.h"
#include "db/Transaction.h"
#include "db/UpdateSql.h"
#include "db/ValueConversion.h"

#include <algorithm>

namespace db {

namespace {

// In these two states m_buffer holds one value per field; elsewhere setState() has cleared it, so
// readers test this before indexing the buffer.
bool isEditing(DataSetState state)
{
    return state == DataSetState::Edit || state == DataSetState::Insert;
}

// True for a statement made of comments only: an update object written that way
// keeps its rows in the cache (an in-memory table) and must never reach the server.
bool isCommentOnly(const QString& sql)
{
    // Collects what stands outside comments. String literals need no special handling: in "select
    // '--x'" the text before the dashes already lands in rest, so the statement does not count as
    // comment-only.
    QString rest;
    int i = 0;
    const int n = int(sql.size());
    while (i < n) {
        if (sql.mid(i, 2) == QLatin1String("/*")) {
            const int end = sql.indexOf(QLatin1String("*/"), i + 2);
            // An unclosed block comment runs to the end of the text.
            i = end < 0 ? n : end + 2;
        } else if (sql.mid(i, 2) == QLatin1String("--")) {
            const int end = sql.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? n : end;
        } else {
            rest += sql[i++];
        }
    }
    // Blank text gives false: runUpdate() reports it as a missing statement, while a comment-only
    // one is skipped silently.
    return !sql.trimmed().isEmpty() && rest.trimmed().isEmpty();
}

// Numbers repeated column names: three columns called ID become ID, ID_1 and ID_2. Case is
// ignored, because the field maps also hold a case-folded key that must be unique.
QString uniqueFieldName(const QString& name, const std::vector<std::unique_ptr<Field>>& taken)
{
    auto isTaken = [&](const QString& candidate) {
        return std::any_of(taken.begin(), taken.end(), [&](const std::unique_ptr<Field>& f) {
            return f->fieldName().compare(candidate, Qt::CaseInsensitive) == 0;
        });
    };
    QString candidate = name;
    for (int n = 1; isTaken(candidate); ++n)
        candidate = QStringLiteral("%1_%2").arg(name).arg(n);
    return candidate;
}

// A known field type is handed over with the value, because the stored form alone can mislead: a
// DateTime column may be held as a plain day number.
Param boundValue(const QString& name, const QVariant& value, FieldType type)
{
    Param p(name);
    if (type == FieldType::Unknown)
        p.setValue(value);
    else
        p.setTypedValue(value, type);
    return p;
}

// Compares in stages: null, date-time, number, then text. The options affect the text stage alone,
// so PartialKey with 1 does not find a numeric 12.
bool sameValue(const QVariant& stored, const QVariant& wanted, LocateOption options)
{
    // Null equals null and nothing else, so a null can be searched for.
    if (isNullValue(stored) || isNullValue(wanted))
        return isNullValue(stored) && isNullValue(wanted);
    if (stored.typeId() == QMetaType::QDateTime)
        return stored.toDateTime() == valueToDateTime(wanted);
    // Text is accepted for a numeric column and compared by its number, not by its spelling.
    if (isNumericValue(stored) && (isNumericValue(wanted) || wanted.typeId() == QMetaType::QString)) {
        try {
            return valueToFloat(stored) == valueToFloat(wanted);
        } catch (const DbError&) {
            // Wanted text that is no number means no match here; the search goes on to the next
            // row.
            return false;
        }
    }
    const QString have = valueToText(stored);
    const QString want = valueToText(wanted);
    const Qt::CaseSensitivity cs =
        hasOption(options, LocateOption::CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (hasOption(options, LocateOption::PartialKey))
        return have.startsWith(want, cs);
    return have.compare(want, cs) == 0;
}

} // namespace

// Links may detach while being told, so the list is copied first.
template <typename F> void QueryPrivate::notify(F f)
{
    const std::vector<DataSource*> targets = sources;
    for (DataSource* source : targets)
        f(*source);
}

// The SQL lines call back when their text changes, which brings in sqlChanged().
QueryPrivate::QueryPrivate(Query& query)
    : q(query), sql([this] { sqlChanged(); })
{
}

// Defined here because the header only forward-declares NativeStatement, and unique_ptr needs the
// complete type to delete it.
QueryPrivate::~QueryPrivate() = default;

// ---------------------------------------------------------------- open and close

void QueryPrivate::open()
{
    if (active)
        return;
    // Runs before the database is looked up and the SQL is read, so a handler can still change the
    // connection name, the SQL or the parameters.
    if (q.beforeOpen)
        q.beforeOpen(q);
    Database& database = q.database();
    // Held locally until the fields are built: an exception from preparing or binding leaves the
    // query inactive.
    std::unique_ptr<NativeStatement> statement = prepare(database, sql.text());
    bindParams(*statement);
    buildFields(*statement);
    m_statement = std::move(statement);
    allFetched = false;
    m_database = &database;
    database.registerQuery(&q);
    // Must be set before the first fetch, since close() does nothing on an inactive query and
    // could not undo the registration below.
    active = true;
    try {
        fetchRow();
    } catch (...) {
        // No close events here, as afterOpen has not run.
        close(false);
        throw;
    }
    // With a row the cursor starts at 0 with bof true and eof false; an empty result gives -1 with
    // both true.
    position = rows.visibleCount() > 0 ? 0 : -1;
    atBof = true;
    atEof = rows.visibleCount() == 0;
    setState(DataSetState::Browse);
    notify([](DataSource& s) { s.notifyActiveChanged(); });
    if (q.afterOpen)
        q.afterOpen(q);
    if (q.afterScroll)
        q.afterScroll(q);
}

// Drops a pending edit and cached changes without writing them. The Field objects stay, so that
// buildFields() can reuse them on the next open.
void QueryPrivate::close(bool runEvents)
{
    if (!active)
        return;
    if (runEvents && q.beforeClose)
        q.beforeClose(q);
    releaseStatement();
    if (m_database) {
        m_database->unregisterQuery(&q);
        m_database = nullptr;
    }
    resetRows();
    active = false;
    setState(DataSetState::Inactive);
    notify([](DataSource& s) { s.notifyActiveChanged(); });
    if (runEvents && q.afterClose)
        q.afterClose(q);
}

void QueryPrivate::execSql()
{
    Database& database = q.database();
    database.native();  // logged in (and afterConnect run) before the pending reads are looked at
    // A write commits at once only when no read of this connection is still pending.
    database.finishPendingReads();
    if (sql.text().trimmed().isEmpty())
        throw DbError(QStringLiteral("No SQL statement available"), ErrorCategory::Syntax);
    std::unique_ptr<NativeStatement> statement = database.prepare(sql.text());
    bindParams(*statement);
    statement->execute();
    rowsAffected = statement->rowsAffected();
}

// Declarations are keyed in upper case, so a later one for the same name in another case replaces
// the earlier. An existing field is updated at once; an empty format or a size of 0 leaves its
// present setting.
void QueryPrivate::declareField(const QString& name, const FieldDeclaration& declaration)
{
    declarations[name.toUpper()] = declaration;
    if (Field* field = q.findField(name)) {
        field->m_type = declaration.type;
        if (!declaration.displayFormat.isEmpty())
            field->setDisplayFormat(declaration.displayFormat);
        if (declaration.size > 0)
            field->setSize(declaration.size);
        // Affects rows still to be read. Rows already held are converted to the field's type when
        // their values are read.
        if (active && size_t(field->index()) < m_fetchTypes.size())
            m_fetchTypes[size_t(field->index())] = declaration.type == FieldType::DateTime ? FieldType::Unknown
                                                                                         : declaration.type;
    }
}

std::unique_ptr<NativeStatement> QueryPrivate::prepare(Database& database, const QString& text)
{
    if (text.trimmed().isEmpty())
        throw DbError(QStringLiteral("No SQL statement available"), ErrorCategory::Syntax);
    return database.prepare(text);
}

// Walks the names the statement asks for, so a parameter it does not use is ignored, while a
// missing one stops the call before execution.
void QueryPrivate::bindParams(NativeStatement& statement)
{
    for (const QString& name : statement.parameterNames()) {
        const Param* param = params.findParam(name);
        if (!param) {
            DbError error(QStringLiteral("Parameter '%1' not found").arg(name), ErrorCategory::NotFound);
            error.addContext(sql.text(), statement.sentText(), statement.parameterNames());
            throw error;
        }
        statement.bind(*param);
    }
}

// Reuses the Field of the same name from the previous open, so pointers to it and handlers set on
// it survive a reopen. Fields whose columns are gone are destroyed with `previous` on return, and
// pointers to them end there.
void QueryPrivate::buildFields(const NativeStatement& statement)
{
    std::vector<std::unique_ptr<Field>> previous = std::move(fields);
    // A moved-from vector has an unspecified content, so it is emptied explicitly.
    fields.clear();
    const int columns = statement.columnCount();
    m_fetchTypes.assign(size_t(columns), FieldType::Unknown);
    for (int c = 0; c < columns; ++c) {
        const QString name = uniqueFieldName(statement.columnName(c), fields);
        const auto declared = declarations.find(name.toUpper());
        // A declared type wins over the one the driver reports.
        const FieldType type = declared != declarations.end() ? declared->second.type : statement.columnType(c);
        auto kept = std::find_if(previous.begin(), previous.end(), [&](const std::unique_ptr<Field>& f) {
            // Entries already taken over are null and must be skipped.
            return f && f->fieldName().compare(name, Qt::CaseInsensitive) == 0;
        });
        std::unique_ptr<Field> field =
            kept != previous.end() ? std::move(*kept) : std::make_unique<Field>(q, c, name, type);
        // A kept field may sit in another column now, and its type may have changed with the SQL
        // or a declaration.
        field->m_index = c;
        field->m_type = type;
        if (declared != declarations.end()) {
            if (!declared->second.displayFormat.isEmpty())
                field->setDisplayFormat(declared->second.displayFormat);
            field->setSize(declared->second.size > 0 ? declared->second.size : statement.columnSize(c));
        } else {
            field->setSize(statement.columnSize(c));
        }
        // Dates are kept as the driver's day numbers and turned into date-times when read.
        m_fetchTypes[size_t(c)] = type == FieldType::DateTime ? FieldType::Unknown : type;
        fields.push_back(std::move(field));
    }
    // The maps hold plain pointers into `fields`, so they are rebuilt whenever the fields are.
    fieldsByExactName.clear();
    fieldsByName.clear();
    for (const auto& field : fields) {
        fieldsByExactName.insert(field->fieldName(), field.get());
        fieldsByName.insert(field->fieldName().toCaseFolded(), field.get());
    }
    rows.reset(columns);
}

// Keeps the rule fetchRow() relies on: while allFetched is false, m_statement is set. Dropping the
// statement therefore also marks the rows as complete.
void QueryPrivate::releaseStatement()
{
    m_statement.reset();
    allFetched = true;
}

void QueryPrivate::resetRows()
{
    rows.reset(int(fields.size()));
    m_buffer.clear();
    m_changedInBuffer.clear();
    m_editId = -1;
    m_modified = false;
    position = -1;
    atBof = true;
    atEof = true;
}

// New SQL closes an open query, with its close events, since its rows and fields belong to the old
// text.
void QueryPrivate::sqlChanged()
{
    params.rebuild(sqlParameterNames(sql.text()));
    close(true);
}

// ---------------------------------------------------------------- rows

bool QueryPrivate::fetchRow()
{
    // True means one more row was appended; false means the end was reached.
    if (allFetched)
        return false;
    try {
        if (!m_statement->step()) {
            // Released at once, so the connection is not left with a finished read.
            releaseStatement();
            return false;
        }
        NativeStatement& statement = *m_statement;
        rows.appendRead([&](RowWriter& row) { statement.readRow(row, m_fetchTypes); });
    } catch (...) {
        // After a failure the rows read so far stay, and later calls report the end instead of
        // stepping a broken statement again.
        releaseStatement();
        throw;
    }
    return true;
}

void QueryPrivate::fetchAll()
{
    while (fetchRow()) {
    }
}

// Takes a count, not an index: to use position 4, ask for 5. Hidden rows do not count. Running out
// of rows gives false, not an exception.
bool QueryPrivate::ensureFetched(int visibleCount)
{
    while (rows.visibleCount() < visibleCount && fetchRow()) {
    }
    return rows.visibleCount() >= visibleCount;
}

RowStore::RowId QueryPrivate::currentId() const
{
    return position < 0 ? -1 : rows.idAt(position);
}

// While editing, the values come from the buffer; otherwise from the store, cached changes
// included. A closed or empty query gives an invalid QVariant.
QVariant QueryPrivate::fieldValue(int column) const
{
    if (!active || position < 0)
        return {};
    const FieldType type = fields[size_t(column)]->dataType();
    if (isEditing(state))
        return readAsType(m_buffer[size_t(column)], type);
    return rows.currentAs(rows.idAt(position), column, type);
}

// Reads the base row even during an edit, so it does not show buffered input.
QVariant QueryPrivate::fieldOldValue(int column) const
{
    if (!active || position < 0)
        return {};
    return readAsType(rows.base(rows.idAt(position), column), fields[size_t(column)]->dataType());
}

bool QueryPrivate::fieldModified(int column) const
{
    return isEditing(state) && m_changedInBuffer[size_t(column)];
}

// Needs Edit or Insert state, as the buffer is empty otherwise. The new value is put in place
// before onValidate so the handler can read it through the field; if the handler throws, the old
// value returns and the field is not marked as changed.
void QueryPrivate::setFieldValue(Field& field, const QVariant& converted)
{
    const size_t column = size_t(field.index());
    QVariant previous = std::move(m_buffer[column]);
    m_buffer[column] = converted;
    if (field.onValidate) {
        try {
            field.onValidate(field);
        } catch (...) {
            m_buffer[column] = std::move(previous);
            throw;
        }
    }
    // Marked even when the new value equals the old one. m_modified is what makes
    // checkBrowseMode() post rather than cancel.
    m_changedInBuffer[column] = true;
    m_modified = true;
    if (field.onChange)
        field.onChange(field);
    notify([&](DataSource& s) { s.notifyRecordChanged(&field); });
}

QVariant QueryPrivate::valueAt(int recNo, int column)
{
    if (!active)
        throw DbError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    if (column < 0 || column >= int(fields.size()))
        throw DbError(QStringLiteral("Field index %1 out of range").arg(column), ErrorCategory::NotFound);
    // recNo counts from 1 and positions from 0: record 3 is position 2, and three visible rows
    // must have been read.
    if (recNo < 1 || !ensureFetched(recNo))
        throw DbError(QStringLiteral("Record %1 out of range").arg(recNo), ErrorCategory::NotFound);
    const FieldType type = fields[size_t(column)]->dataType();
    // The row being edited shows its buffer, so a grid agrees with the edit controls.
    if (isEditing(state) && recNo - 1 == position)
        return readAsType(m_buffer[size_t(column)], type);
    return readAsType(rows.current(rows.idAt(recNo - 1), column), type);
}

// ---------------------------------------------------------------- cursor

void QueryPrivate::scrolled(int newPosition)
{
    // Set before anyone is told, so links and handlers read the new row. Callers set atBof and
    // atEof beforehand for the same reason.
    position = newPosition;
    notify([](DataSource& s) { s.notifyScrolled(); });
    if (q.afterScroll)
        q.afterScroll(q);
}

void QueryPrivate::first()
{
    checkBrowseMode();
    if (q.beforeScroll)
        q.beforeScroll(q);
    // Needed even though open() reads one row: the rows read so far may have been deleted since.
    ensureFetched(1);
    const bool empty = rows.visibleCount() == 0;
    atBof = true;
    atEof = empty;
    scrolled(empty ? -1 : 0);
}

void QueryPrivate::last()
{
    checkBrowseMode();
    if (q.beforeScroll)
        q.beforeScroll(q);
    // The last row is known only once the whole result has been read.
    fetchAll();
    const int count = rows.visibleCount();
    atEof = true;
    atBof = count == 0;
    // An empty set gives -1, the position that stands for no record.
    scrolled(count - 1);
}

void QueryPrivate::moveBy(int distance)
{
    checkBrowseMode();
    if (q.beforeScroll)
        q.beforeScroll(q);
    // Computed after checkBrowseMode(), because cancelling an untouched insert can shift the
    // position.
    int target = position + distance;
    if (distance > 0) {
        ensureFetched(target + 1);
        atBof = false;
        // Eof is set by trying to pass the last row, not by reaching it. With 10 rows, moving from
        // 8 by 1 gives 9 and eof false; moving by 5 gives target 13, so eof is true and the cursor
        // is held at 9.
        atEof = target >= rows.visibleCount();
        target = std::min(target, rows.visibleCount() - 1);
    } else if (distance < 0) {
        atEof = false;
        // The same at the front: from 0 by -1 the target is -1, so bof is true and the cursor
        // stays at 0.
        atBof = target < 0;
        target = std::max(target, 0);
    }
    if (rows.visibleCount() == 0) {
        atBof = atEof = true;
        target = -1;
    }
    scrolled(target);
}

// Expects the index of a row already read. Both flags are cleared, even on the first or last row.
void QueryPrivate::gotoPosition(int newPosition)
{
    checkBrowseMode();
    if (q.beforeScroll)
        q.beforeScroll(q);
    atBof = atEof = false;
    scrolled(newPosition);
}

// Searches from the first row, not from the current one. A pending edit is posted or cancelled
// even when nothing is found; the cursor moves, with its scroll events, only on a match.
bool QueryPrivate::locate(const QStringList& names, const QVariantList& values, LocateOption options)
{
    checkBrowseMode();
    if (names.size() != values.size())
        throw DbError(QStringLiteral("Locate: %1 fields but %2 values").arg(names.size()).arg(values.size()));
    std::vector<int> columns;
    for (const QString& name : names)
        columns.push_back(q.fieldByName(name.trimmed()).index());
    // Reads one row at a time and stops at the match; a failed search reads the whole result.
    for (int pos = 0; ensureFetched(pos + 1); ++pos) {
        if (matches(rows.idAt(pos), columns, values, options)) {
            gotoPosition(pos);
            return true;
        }
    }
    return false;
}

bool QueryPrivate::matches(RowStore::RowId id, const std::vector<int>& columns, const QVariantList& values,
                           LocateOption options) const
{
    for (size_t i = 0; i < columns.size(); ++i) {
        const int column = columns[i];
        // Converted to the field's type first, so sameValue() sees a date-time and not the stored
        // day number.
        const QVariant stored = readAsType(rows.current(id, column), fields[size_t(column)]->dataType());
        if (!sameValue(stored, values[qsizetype(i)], options))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- editing

bool QueryPrivate::canModify() const
{
    // A change needs somewhere to go: the cache or an update object.
    return active && !readOnly && (cachedUpdates || updateObject != nullptr);
}

void QueryPrivate::requireModifiable() const
{
    if (!active)
        throw DbError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    if (!canModify())
        throw DbError(QStringLiteral("Cannot modify a read-only dataset"));
}

void QueryPrivate::requireEditing() const
{
    if (!isEditing(state))
        throw DbError(QStringLiteral("Dataset not in edit or insert mode"));
}

void QueryPrivate::edit()
{
    // In Insert state the new record simply stays in insert.
    if (isEditing(state))
        return;
    requireModifiable();
    // With no rows there is nothing to edit, so the call starts an insert instead.
    if (!ensureFetched(1)) {
        insertAt(0);
        return;
    }
    if (q.beforeEdit)
        q.beforeEdit(q);
    // Taken after beforeEdit, so if the handler moves the cursor, the row it moved to is edited.
    // The copy includes earlier cached changes.
    m_editId = currentId();
    m_buffer = rows.currentRow(m_editId);
    m_changedInBuffer.assign(fields.size(), false);
    m_modified = false;
    // The buffer must be filled by now: links told of the new state read their values from it.
    setState(DataSetState::Edit);
    if (q.afterEdit)
        q.afterEdit(q);
}

void QueryPrivate::insertAt(int insertPosition)
{
    requireModifiable();
    checkBrowseMode();
    if (q.beforeInsert)
        q.beforeInsert(q);
    if (q.beforeScroll)
        q.beforeScroll(q);
    // The new row joins the visible rows at once so the cursor can stand on it; cancel() hides it
    // again.
    m_editId = rows.addRow(insertPosition);
    position = rows.positionOf(m_editId);
    m_buffer.assign(fields.size(), QVariant());
    m_changedInBuffer.assign(fields.size(), false);
    // Cleared before afterInsert, so default values the handler sets through the fields count as
    // input and the row will be posted.
    m_modified = false;
    atBof = atEof = false;
    setState(DataSetState::Insert);
    notify([](DataSource& s) { s.notifyDataSetChanged(); });
    if (q.afterInsert)
        q.afterInsert(q);
    if (q.afterScroll)
        q.afterScroll(q);
}

void QueryPrivate::finishEditing()
{
    notify([](DataSource& s) { s.notifyUpdateRecord(); });
}

void QueryPrivate::post()
{
    requireEditing();
    // Links hand over their input first, and beforePost can still adjust the fields, because the
    // buffer is written after both.
    finishEditing();
    if (q.beforePost)
        q.beforePost(q);
    // If this throws, the state and the buffer are kept and the user can correct the record and
    // post again. setState() has to follow, as it clears both the buffer and m_editId.
    writeRow(m_editId, state == DataSetState::Insert);
    setState(DataSetState::Browse);
    notify([](DataSource& s) { s.notifyRecordChanged(nullptr); });
    if (q.afterPost)
        q.afterPost(q);
}

void QueryPrivate::writeRow(RowStore::RowId id, bool inserting)
{
    if (cachedUpdates) {
        if (inserting)
            rows.recordInsert(id, m_buffer);
        else
            rows.recordEdit(id, m_buffer);
        return;
    }
    // The statement runs before the store is touched, so a failed write leaves the held row as it
    // was.
    if (inserting)
        runUpdate(updateObject->insertSql(), m_buffer, rows.baseRow(id), "insert");
    else
        runUpdate(updateObject->modifySql(), m_buffer, rows.baseRow(id), "modify");
    // The written values become the base row, and so the old values for the next modify or delete.
    rows.setBase(id, m_buffer);
}

void QueryPrivate::cancel()
{
    if (!isEditing(state))
        return;
    if (q.beforeCancel)
        q.beforeCancel(q);
    // An edit needs only its buffer dropped. An insert also has its row hidden, and the row after
    // it moves into the same position: in A, new, B the cursor stays at 1 and is then on B. If the
    // new row was last, the cursor steps back by one.
    if (state == DataSetState::Insert) {
        rows.hide(m_editId);
        ensureFetched(position + 1);
        position = std::min(position, rows.visibleCount() - 1);
        atBof = position <= 0;
        atEof = position < 0;
    }
    setState(DataSetState::Browse);
    notify([](DataSource& s) { s.notifyDataSetChanged(); });
    if (q.afterCancel)
        q.afterCancel(q);
}

void QueryPrivate::deleteRecord()
{
    if (state == DataSetState::Insert) {
        // A record not yet posted has nothing to delete, so its insert is abandoned and the delete
        // events do not run.
        cancel();
        return;
    }
    requireModifiable();
    if (!ensureFetched(1) || position < 0)
        throw DbError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    if (q.beforeDelete)
        q.beforeDelete(q);
    if (q.beforeScroll)
        q.beforeScroll(q);
    // The following row must be known: a cancelled delete puts the row back before it.
    ensureFetched(position + 2);
    writeDelete(currentId());
    // A pending edit of the deleted row is dropped unposted, once the delete itself has succeeded.
    if (state == DataSetState::Edit)
        setState(DataSetState::Browse);
    // The next row moves up into the same position. Of three rows, deleting position 1 leaves the
    // cursor at 1 on the former third; deleting position 2 moves it to 1 and sets eof. Deleting
    // the sole row gives -1.
    ensureFetched(position + 1);
    if (position >= rows.visibleCount()) {
        position = rows.visibleCount() - 1;
        atEof = true;
    }
    atBof = position <= 0;
    notify([](DataSource& s) { s.notifyDataSetChanged(); });
    if (q.afterDelete)
        q.afterDelete(q);
    if (q.afterScroll)
        q.afterScroll(q);
}

void QueryPrivate::writeDelete(RowStore::RowId id)
{
    if (cachedUpdates) {
        rows.recordDelete(id);
        return;
    }
    // The base row serves as both new and old values, so :ID and :OLD_ID bind the same value and
    // unposted input does not take part.
    const std::vector<QVariant> values = rows.baseRow(id);
    runUpdate(updateObject->deleteSql(), values, values, "delete");
    rows.hide(id);
}

// Values are compared as text, so a field set to what it already held (a number
// typed back as it was) leaves the record unchanged.
bool QueryPrivate::isModified()
{
    if (!active || !ensureFetched(1))
        return false;
    for (size_t column = 0; column < fields.size(); ++column) {
        const int c = int(column);
        // A large object counts as changed once it has been set, even to the same content.
        if (fields[column]->isBlob() && fieldModified(c))
            return true;
        if (state == DataSetState::Edit && fieldValue(c).toString() != fieldOldValue(c).toString())
            return true;
        if (state == DataSetState::Insert && !isNullValue(fieldValue(c)))
            return true;
    }
    return false;
}

UpdateStatus QueryPrivate::updateStatusOf(RowStore::RowId id) const
{
    // Looked up by row id, not by position, so a deleted row that is no longer visible still has a
    // status.
    const RowStore::Change* change = id < 0 ? nullptr : rows.changeOf(id);
    if (!change)
        return UpdateStatus::Unmodified;
    switch (change->kind) {
    case RowStore::Kind::Modified: return UpdateStatus::Modified;
    case RowStore::Kind::Inserted: return UpdateStatus::Inserted;
    case RowStore::Kind::Deleted: return UpdateStatus::Deleted;
    }
    return UpdateStatus::Unmodified;
}

void QueryPrivate::checkBrowseMode()
{
    if (!isEditing(state))
        return;
    // Must come before the test of m_modified, since input handed over by the links can set it.
    finishEditing();
    // A row nobody typed into is left as it was rather than written.
    if (m_modified)
        post();
    else
        cancel();
}

void QueryPrivate::runUpdate(const SqlLines& statement, const std::vector<QVariant>& newValues,
                             const std::vector<QVariant>& oldValues, const char* what)
{
    const QString text = statement.text();
    // Nothing is sent, but the caller goes on to update the rows it holds.
    if (isCommentOnly(text))
        return;
    if (text.trimmed().isEmpty())
        throw DbError(QStringLiteral("No SQL statement available to %1 the record").arg(QLatin1String(what)));
    Database& database = m_database ? *m_database : q.database();
    database.native();  // logged in (and afterConnect run) before the pending reads are looked at
    database.finishPendingReads();
    std::unique_ptr<NativeStatement> native = database.prepare(text);
    for (const QString& name : native->parameterNames()) {
        // A field really named like the parameter comes first. For :OLD_ID, a field OLD_ID gives
        // its new value; without one, the four-character prefix is cut off and field ID gives its
        // old value.
        const bool isOld = name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
        Field* field = q.findField(name);
        const bool useOld = !field && isOld;
        if (useOld)
            field = q.findField(name.mid(4));
        if (!field) {
            DbError error(QStringLiteral("Parameter '%1' names no field of the query").arg(name),
                          ErrorCategory::NotFound);
            error.addContext(text, native->sentText(), native->parameterNames());
            throw error;
        }
        const std::vector<QVariant>& values = useOld ? oldValues : newValues;
        native->bind(boundValue(name, values[size_t(field->index())], field->dataType()));
    }
    native->execute();
}

// ---------------------------------------------------------------- cached updates

void QueryPrivate::applyUpdates()
{
    // Brings a pending edit into the cache, so it is applied with the rest.
    checkBrowseMode();
    if (!rows.hasChanges())
        return;
    if (!updateObject)
        throw DbError(QStringLiteral("The query has no update object to write its cached changes"));
    Database& database = m_database ? *m_database : q.database();
    // Nothing of a failed apply may stay written; the cache stays pending for a retry.
    Transaction transaction(database);
    // The changes stay in the store afterwards. Call commitUpdates() once this has succeeded, or
    // the next applyUpdates() sends the same statements again.
    applyChanges(database);
    transaction.commit();
}

void QueryPrivate::applyChanges(Database&)
{
    const std::vector<RowStore::RowId> order = rows.changeOrder();
    for (RowStore::RowId id : order) {
        const RowStore::Change* change = rows.changeOf(id);
        switch (change->kind) {
        case RowStore::Kind::Modified:
            // New values come from the cached change, and OLD_ parameters from the base row.
            runUpdate(updateObject->modifySql(), change->values, rows.baseRow(id), "modify");
            break;
        case RowStore::Kind::Inserted:
            runUpdate(updateObject->insertSql(), change->values, rows.baseRow(id), "insert");
            break;
        case RowStore::Kind::Deleted: {
            const std::vector<QVariant> values = rows.baseRow(id);
            runUpdate(updateObject->deleteSql(), values, values, "delete");
            break;
        }
        }
    }
}

void QueryPrivate::commitUpdates()
{
    // Sends nothing to the server.
    rows.commitChanges();
}

void QueryPrivate::cancelUpdates()
{
    cancel();
    // The row is remembered by id because cancelling shifts positions: a deleted row restored
    // above it moves it from 2 to 3.
    const RowStore::RowId current = currentId();
    rows.cancelChanges();
    const int kept = current < 0 ? -1 : rows.positionOf(current);
    ensureFetched(1);
    // If the current row is gone, as a cancelled insert is, the nearest valid position is used: 5
    // with three rows left becomes 2, and -1 with rows present becomes 0. With no rows the result
    // is -1.
    position = kept >= 0 ? kept : std::min(std::max(position, 0), rows.visibleCount() - 1);
    atBof = position <= 0;
    atEof = rows.visibleCount() == 0;
    notify([](DataSource& s) { s.notifyDataSetChanged(); });
}

void QueryPrivate::revertRecord()
{
    cancel();
    // Read after cancel(), which may have moved the cursor off an unposted insert.
    const RowStore::RowId current = currentId();
    if (current < 0)
        return;
    rows.revert(current);
    // Reverting can take the row out of view, so the following one is read to fill its place.
    ensureFetched(position + 1);
    position = std::min(position, rows.visibleCount() - 1);
    notify([](DataSource& s) { s.notifyDataSetChanged(); });
}

// ---------------------------------------------------------------- notifications

void QueryPrivate::setState(DataSetState newState)
{
    // The edit data is cleared even when the state stays the same; links are told of real changes
    // only.
    if (!isEditing(newState)) {
        m_buffer.clear();
        m_changedInBuffer.clear();
        m_editId = -1;
        m_modified = false;
    }
    if (state == newState)
        return;
    state = newState;
    notify([](DataSource& s) { s.notifyStateChanged(); });
}

void QueryPrivate::disableControls()
{
    // Calls nest: the outermost one saves the active flag and state for enableControls() to
    // compare with.
    if (disableCount++ > 0)
        return;
    m_activeWhenDisabled = active;
    m_stateWhenDisabled = state;
    notify([](DataSource& s) { s.notifyControlsDisabledChanged(); });
}

void QueryPrivate::enableControls()
{
    // A surplus call is ignored, so the count does not go below zero; in nested use, only the last
    // one catches up.
    if (disableCount == 0 || --disableCount > 0)
        return;
    // What the links missed while they were not told, in one catch-up.
    notify([](DataSource& s) { s.notifyControlsDisabledChanged(); });
    if (active != m_activeWhenDisabled)
        notify([](DataSource& s) { s.notifyActiveChanged(); });
    if (state != m_stateWhenDisabled)
        notify([](DataSource& s) { s.notifyStateChanged(); });
    // Sent without comparing, because a close and reopen in between leaves the active flag and the
    // state looking unchanged while the rows differ.
    if (active)
        notify([](DataSource& s) { s.notifyDataSetChanged(); });
}

} // namespace db
