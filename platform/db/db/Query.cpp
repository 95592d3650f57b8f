/*
 * Public face of the dataset: calls are checked here where needed and passed to QueryPrivate,
 * which holds the rows, the position and the edit state. Moving the cursor or starting an edit on
 * a closed query throws, while state questions such as eof() or recordCount() give a neutral
 * answer. Rows are fetched on demand, so some calls read further from the statement than others.
 * Record numbers count from 1 and internal positions from 0; bookmarks are row ids, turned into
 * positions by the row store.
 */
#include "db/Query.h"

#include "db/DataSource.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Engine.h"
#include "db/QueryPrivate.h"
#include "db/Session.h"
#include "db/ValueConversion.h"

namespace db {

Query::Query() : m_d(std::make_unique<QueryPrivate>(*this)) {}

Query::Query(const QString& databaseName) : Query()
{
    m_d->databaseName = databaseName;
}

Query::~Query()
{
    m_d->close(false);
    // A copy is walked, because a source that calls detachDataSource() from dataSetDestroyed()
    // would otherwise change the vector under the loop.
    const std::vector<DataSource*> sources = m_d->sources;
    for (DataSource* source : sources)
        source->dataSetDestroyed();
}

// ---------------------------------------------------------------- connection

const QString& Query::databaseName() const { return m_d->databaseName; }

void Query::setDatabaseName(const QString& name)
{
    // Another name closes the query before the new name is stored; a change of letter case alone
    // leaves it open.
    if (name.compare(m_d->databaseName, Qt::CaseInsensitive) != 0)
        close();
    m_d->databaseName = name;
}

const QString& Query::sessionName() const { return m_d->sessionName; }

void Query::setSessionName(const QString& name)
{
    if (name.compare(m_d->sessionName, Qt::CaseInsensitive) != 0)
        close();
    m_d->sessionName = name;
}

Database& Query::database() const
{
    // While a database is held open by this query, that one is returned; only otherwise are the
    // session and database names looked up.
    if (Database* opened = m_d->openedDatabase())
        return *opened;
    return Engine::instance().session(m_d->sessionName).databaseByName(m_d->databaseName);
}

// ---------------------------------------------------------------- SQL and parameters

SqlLines& Query::sql() { return m_d->sql; }
const SqlLines& Query::sql() const { return m_d->sql; }
Params& Query::params() { return m_d->params; }
Param& Query::paramByName(const QString& name) { return m_d->params.paramByName(name); }

void Query::declareField(const QString& name, FieldType type, const QString& displayFormat, int size)
{
    m_d->declareField(name, {type, displayFormat, size});
}

// ---------------------------------------------------------------- open, close, execute

void Query::open() { m_d->open(); }
void Query::close() { m_d->close(true); }
bool Query::isActive() const { return m_d->active; }

void Query::setActive(bool active)
{
    if (active)
        open();
    else
        close();
}

void Query::execSql() { m_d->execSql(); }
int Query::rowsAffected() const { return m_d->rowsAffected; }

// ---------------------------------------------------------------- navigation

namespace {

void requireActive(const QueryPrivate& d)
{
    if (!d.active)
        throw DbError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

} // namespace

void Query::first()
{
    requireActive(*m_d);
    m_d->first();
}

void Query::next()
{
    requireActive(*m_d);
    m_d->moveBy(1);
}

void Query::prior()
{
    requireActive(*m_d);
    m_d->moveBy(-1);
}

void Query::last()
{
    requireActive(*m_d);
    m_d->last();
}

void Query::moveBy(int distance)
{
    requireActive(*m_d);
    m_d->moveBy(distance);
}

// A closed query reports both ends at once, so a loop running until eof() ends at once instead of
// throwing.
bool Query::eof() const { return !m_d->active || m_d->atEof; }
bool Query::bof() const { return !m_d->active || m_d->atBof; }

bool Query::isEmpty() const
{
    // Asks for one row at most, which makes this much cheaper than comparing recordCount() with 0
    // on a large result.
    return !m_d->active || !m_d->ensureFetched(1);
}

int Query::recordCount() const
{
    if (!m_d->active)
        return 0;
    // The count is known only once the whole result is fetched, so this can be slow;
    // fetchedCount() gives the rows already at hand.
    m_d->fetchAll();
    return m_d->rows.visibleCount();
}

int Query::recNo() const
{
    return m_d->active ? m_d->position + 1 : 0;
}

void Query::setRecNo(int recNo)
{
    requireActive(*m_d);
    // Fetches only as far as needed: setRecNo(5) asks for five rows and then goes to position 4.
    // Fewer rows than that, or a number below 1, throws and leaves the cursor unmoved by
    // gotoPosition.
    if (recNo < 1 || !m_d->ensureFetched(recNo))
        throw DbError(QStringLiteral("Record %1 out of range").arg(recNo), ErrorCategory::NotFound);
    m_d->gotoPosition(recNo - 1);
}

Bookmark Query::bookmark() const
{
    // -1 stands for no row, and bookmarkValid() rejects it.
    return m_d->active ? Bookmark(m_d->currentId()) : Bookmark(-1);
}

void Query::gotoBookmark(Bookmark bookmark)
{
    requireActive(*m_d);
    // The validity check comes first so that the cast to RowId is made only on a value in range.
    const int pos = bookmarkValid(bookmark) ? m_d->rows.positionOf(RowStore::RowId(bookmark)) : -1;
    if (pos < 0)
        throw DbError(QStringLiteral("Record not found"), ErrorCategory::NotFound);
    m_d->gotoPosition(pos);
}

bool Query::bookmarkValid(Bookmark bookmark) const
{
    // Checked before the cast below: a number too large for RowId would be narrowed and could
    // match another row's id.
    if (!m_d->active || bookmark < 0 || bookmark > std::numeric_limits<RowStore::RowId>::max())
        return false;
    return m_d->rows.positionOf(RowStore::RowId(bookmark)) >= 0;
}

bool Query::locate(const QString& fieldNames, const QVariantList& values, LocateOption options)
{
    requireActive(*m_d);
    // Field names are separated by semicolons and empty parts are dropped, so both "A;B" and
    // "A;;B" give two names.
    return m_d->locate(fieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts), values, options);
}

void Query::disableControls() { m_d->disableControls(); }
void Query::enableControls() { m_d->enableControls(); }
bool Query::controlsDisabled() const { return m_d->disableCount > 0; }

// ---------------------------------------------------------------- fields

int Query::fieldCount() const { return int(m_d->fields.size()); }

Field& Query::field(int index) const
{
    if (index < 0 || index >= fieldCount())
        throw DbError(QStringLiteral("Field index %1 out of range").arg(index), ErrorCategory::NotFound);
    return *m_d->fields[size_t(index)];
}

Field* Query::findField(const QString& name) const
{
    // The exact spelling wins, so columns that differ only in case can each be reached; the
    // case-folded lookup is the fallback.
    if (Field* exact = m_d->fieldsByExactName.value(name, nullptr))
        return exact;
    return m_d->fieldsByName.value(name.toCaseFolded(), nullptr);
}

Field& Query::fieldByName(const QString& name) const
{
    if (Field* field = findField(name))
        return *field;
    throw DbError(QStringLiteral("Field '%1' not found").arg(name), ErrorCategory::NotFound);
}

QStringList Query::fieldNames() const
{
    QStringList names;
    for (const auto& field : m_d->fields)
        names << field->fieldName();
    return names;
}

QVariant Query::valueAt(int recNo, int fieldIndex) const
{
    return m_d->valueAt(recNo, fieldIndex);
}

QString Query::displayTextAt(int recNo, int fieldIndex) const
{
    const QVariant value = m_d->valueAt(recNo, fieldIndex);
    // field() throws NotFound when the index is out of range.
    const Field& f = field(fieldIndex);
    return valueToDisplayText(value, f.dataType(), f.displayFormat());
}

int Query::fetchedCount() const { return m_d->active ? m_d->rows.visibleCount() : 0; }
bool Query::allFetched() const { return m_d->allFetched; }

void Query::fetchMore(int rows)
{
    // Stops early when fetchRow() returns false, so asking for 100 rows with 30 left is harmless;
    // zero or a negative count fetches nothing.
    for (int i = 0; i < rows && m_d->fetchRow(); ++i) {
    }
}

// ---------------------------------------------------------------- editing

DataSetState Query::state() const { return m_d->state; }
bool Query::canModify() const { return m_d->canModify(); }
bool Query::isReadOnly() const { return m_d->readOnly; }
void Query::setReadOnly(bool readOnly) { m_d->readOnly = readOnly; }

void Query::append()
{
    requireActive(*m_d);
    // The order matters: a pending edit is dealt with first, then the rest of the result is
    // fetched, and only then is visibleCount() the true end. Without the fetch the new row would
    // land after the last row fetched so far, in the middle of the result.
    m_d->checkBrowseMode();
    m_d->fetchAll();
    m_d->insertAt(m_d->rows.visibleCount());
}

void Query::insert()
{
    requireActive(*m_d);
    // A negative position is raised to 0, so the new row then goes in at the front.
    m_d->insertAt(std::max(m_d->position, 0));
}

void Query::edit()
{
    requireActive(*m_d);
    m_d->edit();
}

void Query::post() { m_d->post(); }
void Query::cancel() { m_d->cancel(); }

void Query::deleteRecord()
{
    requireActive(*m_d);
    m_d->deleteRecord();
}

void Query::checkBrowseMode() { m_d->checkBrowseMode(); }
bool Query::isModified() const { return m_d->isModified(); }

// ---------------------------------------------------------------- cached updates

bool Query::cachedUpdates() const { return m_d->cachedUpdates; }

void Query::setCachedUpdates(bool on)
{
    // Switching off is refused while changes wait, since they must first be applied or cancelled;
    // switching on is accepted at any time.
    if (!on && m_d->rows.hasChanges())
        throw DbError(QStringLiteral("Cached updates are pending: apply or cancel them first"));
    m_d->cachedUpdates = on;
}

UpdateSql* Query::updateObject() const { return m_d->updateObject; }
void Query::setUpdateObject(UpdateSql* updateSql) { m_d->updateObject = updateSql; }
bool Query::updatesPending() const { return m_d->rows.hasChanges(); }

void Query::applyUpdates()
{
    requireActive(*m_d);
    m_d->applyUpdates();
}

void Query::commitUpdates() { m_d->commitUpdates(); }
void Query::cancelUpdates() { m_d->cancelUpdates(); }
void Query::revertRecord() { m_d->revertRecord(); }

UpdateStatus Query::updateStatus() const
{
    return m_d->active ? m_d->updateStatusOf(m_d->currentId()) : UpdateStatus::Unmodified;
}

UpdateStatus Query::updateStatus(Bookmark bookmark) const
{
    // The same range check as in bookmarkValid(), but an unusable bookmark answers Unmodified
    // instead of throwing.
    if (!m_d->active || bookmark < 0 || bookmark > std::numeric_limits<RowStore::RowId>::max())
        return UpdateStatus::Unmodified;
    return m_d->updateStatusOf(RowStore::RowId(bookmark));
}

// ---------------------------------------------------------------- data sources

void Query::attachDataSource(DataSource* source)
{
    // Attaching a source twice has no effect, so it is told of the query's destruction once. The
    // pointer is not owned: a source that goes away first must detach itself, or the destructor
    // would call into a dead object.
    if (std::find(m_d->sources.begin(), m_d->sources.end(), source) == m_d->sources.end())
        m_d->sources.push_back(source);
}

void Query::detachDataSource(DataSource* source)
{
    auto& sources = m_d->sources;
    // Detaching a source that is not in the list changes nothing.
    sources.erase(std::remove(sources.begin(), sources.end(), source), sources.end());
}

} // namespace db
