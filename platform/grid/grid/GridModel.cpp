/*
 * Shows the rows a query has fetched so far as a Qt table model and carries edits back to that
 * query. Notifications from the data link lead to a full reset, or to a row-count sync and a
 * change signal for the current row where the rest still holds; recordMoved and contentChanged
 * then let the view follow the record and drop its footer texts. Cells are read by record number
 * through fieldOf, whose index table resolveFields must rebuild whenever the columns or the open
 * query change. Record numbers start at 1, model rows at 0.
 */
#include "grid/GridModel.h"

#include "db/DataSource.h"
#include "db/Field.h"
#include "db/Query.h"
#include "grid/Column.h"
#include "grid/HandlerRunner.h"
#include "grid/TableView.h"

namespace grid {

GridModel::GridModel(TableView& view)
    : QAbstractTableModel(&view)
    , m_view(view)
{
}

GridModel::~GridModel()
{
    // The source must not go on notifying a destroyed model. If the source went first,
    // dataSourceDestroyed has already cleared the pointer.
    if (m_source)
        m_source->removeLink(this);
}

void GridModel::setDataSource(db::DataSource* source)
{
    // Setting the same source again keeps the link and the rows: no reset, no signals.
    if (m_source == source)
        return;
    if (m_source)
        m_source->removeLink(this);
    m_source = source;
    if (m_source)
        m_source->addLink(this);
    reset();
}

db::Query* GridModel::query() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

db::Query* GridModel::activeQuery() const
{
    db::Query* q = query();
    return q && q->isActive() ? q : nullptr;
}

db::Field* GridModel::fieldOf(int column) const
{
    db::Query* q = activeQuery();
    // An index of -1 marks a column whose field the query does not have. The size check covers a
    // column just added to the view, before columnsReset has resolved it.
    if (!q || column < 0 || column >= int(m_fieldIndexes.size()) || m_fieldIndexes[column] < 0)
        return nullptr;
    return &q->field(m_fieldIndexes[column]);
}

QVariant GridModel::valueAt(int recNo, int column) const
{
    db::Field* f = fieldOf(column);
    if (!f)
        return {};
    try {
        return f->query().valueAt(recNo, f->index());
    } catch (...) {
        // A row that vanished between a change and its notification paints empty.
        return {};
    }
}

QString GridModel::textAt(int recNo, int column) const
{
    db::Field* f = fieldOf(column);
    if (!f)
        return {};
    try {
        return f->query().displayTextAt(recNo, f->index());
    } catch (...) {
        return {};
    }
}

bool GridModel::canToggle(int column) const
{
    if (column < 0 || column >= m_view.columnCount() || m_view.isReadOnly())
        return false;
    const Column& c = m_view.column(column);
    const db::Field* f = fieldOf(column);
    return c.isCheckBox() && !c.isReadOnly() && f && !f->isReadOnly() && f->query().canModify();
}

bool GridModel::toggleCheck(int recNo, int column)
{
    if (!canToggle(column))
        return false;
    const Column& c = m_view.column(column);
    db::Field& f = *fieldOf(column);
    // A failure while moving, editing or posting makes this return false; the exception does not
    // reach Qt.
    return runHandler([&] {
        db::Query& q = f.query();
        // The field reads and writes the current record, so the clicked row has to be current
        // before its value is looked at.
        if (q.recNo() != recNo)
            q.setRecNo(recNo);
        // A row already being edited or inserted takes the value as it is; only a browsed row
        // needs edit() first.
        if (q.state() == db::DataSetState::Browse)
            q.edit();
        f.setValue(c.isChecked(f.value()) ? c.uncheckedValue() : c.checkedValue());
        if (c.immediatePost())
            q.post();
    });
}

bool GridModel::canEdit(int column) const
{
    if (column < 0 || column >= m_view.columnCount() || m_view.isReadOnly())
        return false;
    const Column& c = m_view.column(column);
    const db::Field* f = fieldOf(column);
    return c.isEditable() && !c.isCheckBox() && !c.isReadOnly() && f && !f->isReadOnly() && f->query().canModify();
}

bool GridModel::setText(int recNo, int column, const QString& text)
{
    if (!canEdit(column))
        return false;
    db::Field& f = *fieldOf(column);
    return runHandler([&] {
        db::Query& q = f.query();
        if (q.recNo() != recNo)
            q.setRecNo(recNo);
        // Unchanged text returns before edit(), so closing an editor without a change does not put
        // the query in edit state. This still counts as success.
        if (f.asString() == text)
            return;
        if (q.state() == db::DataSetState::Browse)
            q.edit();
        f.setAsString(text);
    });
}

void GridModel::columnsReset()
{
    beginResetModel();
    // Runs inside the reset, so that a view re-reading its cells at modelReset finds the new field
    // indexes. The row count stays as it was.
    resolveFields();
    endResetModel();
    emit contentChanged();
}

void GridModel::columnChanged(int column)
{
    // The column may name another field now, so its index has to be looked up before the cells are
    // announced as changed.
    resolveFields();
    emit headerDataChanged(Qt::Horizontal, column, column);
    if (m_rows > 0)
        emit dataChanged(index(0, column), index(m_rows - 1, column));
    emit contentChanged();
}

void GridModel::syncRowCount()
{
    db::Query* q = activeQuery();
    const int fetched = q ? q->fetchedCount() : 0;
    // Growth is announced as rows added at the end, which keeps the view's selection and scroll
    // position: with 128 rows shown and 256 fetched, rows 128 to 255 are inserted.
    if (fetched > m_rows) {
        beginInsertRows({}, m_rows, fetched - 1);
        m_rows = fetched;
        endInsertRows();
    } else if (fetched < m_rows) {
        // A smaller count does not tell which rows went, so everything is read again.
        reset();
    }
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_view.columnCount();
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= m_view.columnCount())
        return {};
    return cellData(m_view.column(index.column()), index.row() + 1, index.column(), role);
}

QVariant GridModel::cellData(const Column& column, int recNo, int col, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return column.isCheckBox() ? QVariant() : QVariant(textAt(recNo, col));
    case Qt::EditRole:
        // The editor starts from the field's value, not from the formatted display text.
        return column.isEditable() ? QVariant(valueAt(recNo, col).toString()) : QVariant();
    case Qt::CheckStateRole:
        if (!column.isCheckBox())
            return {};
        return column.isChecked(valueAt(recNo, col)) ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(column.effectiveAlignment() | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_view.columnCount())
        return {};
    const Column& c = m_view.column(section);
    if (role == Qt::DisplayRole)
        return c.caption();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(c.headerAlignment());
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The two tests exclude each other through isCheckBox, so a cell gets at most one of these
    // flags.
    if (canToggle(index.column()))
        f |= Qt::ItemIsUserCheckable;
    if (canEdit(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (index.isValid() && role == Qt::EditRole)
        return setText(index.row() + 1, index.column(), value.toString());
    if (!index.isValid() || role != Qt::CheckStateRole)
        return false;
    // toggleCheck can only flip the value, so the wanted state is compared with the shown one
    // first; equal states succeed without touching the query.
    const bool wantChecked = value.toInt() == Qt::Checked;
    const bool isChecked = data(index, Qt::CheckStateRole).toInt() == Qt::Checked;
    if (wantChecked == isChecked)
        return true;
    return toggleCheck(index.row() + 1, index.column());
}

bool GridModel::canFetchMore(const QModelIndex& parent) const
{
    if (parent.isValid())
        return false;
    const db::Query* q = activeQuery();
    // Rows the query has fetched but the model does not show yet count as more, too.
    return q && (m_rows < q->fetchedCount() || !q->allFetched());
}

void GridModel::fetchMore(const QModelIndex& parent)
{
    db::Query* q = activeQuery();
    if (parent.isValid() || !q)
        return;
    // The query is asked for another batch only when the model has caught up with it; otherwise
    // the rows already fetched are shown first.
    if (m_rows >= q->fetchedCount())
        runHandler([q] { q->fetchMore(FetchBatch); });
    syncRowCount();
}

void GridModel::activeChanged()
{
    reset();
}

void GridModel::dataSetChanged()
{
    reset();
}

void GridModel::dataSetScrolled()
{
    // The move may have fetched rows. They must be in the model before recordMoved, or the view
    // could not focus the new record.
    syncRowCount();
    emit recordMoved();
}

void GridModel::recordChanged(db::Field* /*field*/)
{
    syncRowCount();
    if (db::Query* q = activeQuery())
        emitRowChanged(q->recNo());
    emit contentChanged();
}

void GridModel::stateChanged()
{
    // Insert adds the new row to the query and cancel takes it away again, both
    // at the current position: the rows after it shift, so everything is re-read.
    db::Query* q = activeQuery();
    if (!q || q->fetchedCount() != m_rows) {
        reset();
        return;
    }
    emitRowChanged(q->recNo());
    emit contentChanged();
}

void GridModel::controlsDisabledChanged()
{
    db::Query* q = query();
    // Re-reads only when controls are enabled again; while they are disabled the rows shown stay.
    if (q && !q->controlsDisabled())
        reset();
}

void GridModel::dataSourceDestroyed(db::DataSource* source)
{
    if (source != m_source)
        return;
    // Cleared without removeLink, as the source is going away; the destructor then leaves it alone
    // too.
    m_source = nullptr;
    reset();
}

// Rebuilds rows, default columns and field indexes in one model reset. The first read tops the
// query up to FetchBatch: with 40 rows fetched it asks for 88 more. Without an open query the
// model ends up with no rows.
void GridModel::reset()
{
    beginResetModel();
    db::Query* q = activeQuery();
    // A first screen is read at once, so a small query shows all its rows without
    // waiting for the view to ask; larger ones continue as the view scrolls.
    if (q && !q->allFetched() && q->fetchedCount() < FetchBatch)
        runHandler([q] { q->fetchMore(FetchBatch - q->fetchedCount()); });
    m_rows = q ? q->fetchedCount() : 0;
    // Has to come before resolveFields, which sizes its table by the view's columns.
    if (q && m_view.defaultColumns())
        m_view.makeDefaultColumns(*q);
    resolveFields();
    endResetModel();
    // Sent after the reset has ended, because followRecord sets a current index on the new rows.
    emit recordMoved();
    emit contentChanged();
}

void GridModel::resolveFields()
{
    db::Query* q = activeQuery();
    // Every column starts unbound, so fieldOf gives null for a name the query lacks and for each
    // column while no query is open.
    m_fieldIndexes.assign(m_view.columnCount(), -1);
    if (!q)
        return;
    for (int i = 0; i < m_view.columnCount(); ++i) {
        if (const db::Field* f = q->findField(m_view.column(i).fieldName()))
            m_fieldIndexes[i] = f->index();
    }
}

void GridModel::emitRowChanged(int recNo)
{
    // Record 5 is row 4. A record number of 0, or one beyond the rows shown, has no row to
    // announce.
    if (recNo >= 1 && recNo <= m_rows && columnCount() > 0)
        emit dataChanged(index(recNo - 1, 0), index(recNo - 1, columnCount() - 1));
}

} // namespace grid
