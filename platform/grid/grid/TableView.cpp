/*
 * Keeps a Qt table in step with a query. A row the user picks goes from currentChanged through
 * moveRecordTo to the query; a record the query moves to comes back as recordMoved and
 * followRecord makes it current, with m_followingRecord keeping that from being sent back again.
 * Widths travel likewise between Column objects and header sections, guarded by m_applyingLayout.
 * The view owns the columns and the model finds them by position, so a changed list needs a model
 * reset. Footer texts are computed on demand and dropped when content changes.
 */
#include "grid/TableView.h"

#include "db/DataSource.h"
#include "db/Field.h"
#include "db/Query.h"
#include "grid/Column.h"
#include "grid/FooterSummary.h"
#include "grid/GridDelegate.h"
#include "grid/GridFooter.h"
#include "grid/GridHeader.h"
#include "grid/GridModel.h"
#include "grid/HandlerRunner.h"

#include "ui/Component.h"

#include <QKeyEvent>
#include <algorithm>
#include <QMetaObject>
#include <QMouseEvent>
#include <QScrollBar>

namespace grid {

TableView::TableView(QWidget* parent, const QString& name)
    : QTableView(parent)
    , m_styleSheet(StyleSheet::standard())
{
    setObjectName(name);
    // Forms walk their components (view-only display, popup menus) in creation order.
    ui::registerComponent(this);
    m_model = new GridModel(*this);
    m_header = new GridHeader(*this);
    m_delegate = new GridDelegate(*this);
    m_footer = new GridFooter(*this);
    m_footer->hide();

    setHorizontalHeader(m_header);
    // A title click sorts (through the screen's handler); it does not select a column.
    disconnect(m_header, &QHeaderView::sectionPressed, this, nullptr);
    disconnect(m_header, &QHeaderView::sectionEntered, this, nullptr);
    connect(m_header, &QHeaderView::sectionClicked, this, [this](int logical) {
        if (logical >= 0 && logical < columnCount())
            clickTitle(column(logical));
    });
    connect(m_header, &QHeaderView::sectionResized, this, &TableView::onSectionResized);

    // Comes before the modelReset connection below. Slots run in the order they were connected, so
    // view and header have rebuilt themselves by the time the columns' widths are put back.
    setModel(m_model);
    setItemDelegate(m_delegate);
    connect(m_model, &GridModel::recordMoved, this, &TableView::followRecord);
    connect(m_model, &GridModel::contentChanged, this, &TableView::invalidateFooter);
    // A model reset re-creates the header's sections with default sizes: the
    // columns' own widths and visibility are put back afterwards.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_applyingLayout = true; });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        m_delegate->forgetLines();
        // Cleared here although applyColumnLayout clears it too: with no columns that is not
        // called, and later width changes would be ignored.
        m_applyingLayout = false;
        for (const auto& c : m_columns)
            applyColumnLayout(*c);
    });

    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Only columns made editable take these (the model gives no other cell the flag).
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(true);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

TableView::~TableView()
{
    // Detach from the data source first: its notifications must not reach a
    // model whose columns are being destroyed.
    disconnect(m_model, nullptr, this, nullptr);
    m_model->setDataSource(nullptr);
}

void TableView::setDataSource(db::DataSource* source)
{
    m_model->setDataSource(source);
}

db::DataSource* TableView::dataSource() const
{
    return m_model->dataSource();
}

db::Query* TableView::query() const
{
    return m_model->query();
}

// The reference stays valid while further columns are added, as the list holds pointers, and ends
// with clearColumns or a new set of default columns.
Column& TableView::addColumn(const QString& fieldName, const QString& caption, int width)
{
    m_columns.push_back(std::make_unique<Column>(*this, fieldName));
    Column& c = *m_columns.back();
    // The header needs a section for the new column before a layout can be applied to it.
    m_model->columnsReset();
    // While this is set columnChanged returns at once, so caption and width cause one layout, at
    // the end, and not one each.
    m_applyingLayout = true;
    c.setCaption(caption.isEmpty() ? fieldName : caption);
    c.setWidth(width);
    m_applyingLayout = false;
    applyColumnLayout(c);
    return c;
}

// Called by GridModel::reset between beginResetModel and endResetModel, so it must not reset the
// model itself; widths reach the header when modelReset arrives.
void TableView::makeDefaultColumns(const db::Query& query)
{
    const QStringList names = query.fieldNames();
    // A query reopened with the same fields in the same order keeps its columns, and with them the
    // widths and sort marks they have by now.
    bool same = names.size() == columnCount();
    for (int i = 0; same && i < columnCount(); ++i)
        same = m_columns[i]->fieldName() == names[i];
    if (same)
        return;
    m_columns.clear();
    const int charWidth = fontMetrics().averageCharWidth();
    for (int i = 0; i < query.fieldCount(); ++i) {
        const db::Field& f = query.field(i);
        // Twelve characters, unless a text field states its size, which is then held between 4 and
        // 40: size 200 counts as 40. At 7 pixels a character that gives 40 * 7 + 8 = 288.
        int chars = 12;
        if (f.dataType() == db::FieldType::Text && f.size() > 0)
            chars = std::clamp(f.size(), 4, 40);
        // The title is measured in the header's own font (often bold), so it is not cut.
        const int width = std::max(chars * charWidth + 8, m_header->titleWidth(f.fieldName()));
        m_columns.push_back(std::make_unique<Column>(*this, f.fieldName()));
        m_applyingLayout = true;
        m_columns.back()->setCaption(f.fieldName());
        m_columns.back()->setWidth(width);
        m_applyingLayout = false;
    }
}

void TableView::clearColumns()
{
    m_columns.clear();
    m_model->columnsReset();
}

Column* TableView::findColumn(const QString& name) const
{
    for (const auto& c : m_columns) {
        if (c->name() == name)
            return c.get();
    }
    return nullptr;
}

// Field names match without regard to case, unlike the names in findColumn. If several columns
// show the field, the first one is returned.
Column* TableView::columnByFieldName(const QString& fieldName) const
{
    for (const auto& c : m_columns) {
        if (c->fieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return c.get();
    }
    return nullptr;
}

// Without a current cell the first visible column stands in, which gives followRecord a column to
// land on. Null when there is no visible column either.
Column* TableView::focusedColumn() const
{
    const int col = currentIndex().isValid() ? currentIndex().column() : firstVisibleColumn();
    return col >= 0 && col < columnCount() ? m_columns[col].get() : nullptr;
}

void TableView::setFocusedColumn(const Column& column)
{
    const int row = std::max(focusedRecNo() - 1, 0);
    if (m_model->rowCount() == 0)
        return;
    // Only the column is meant to change here; the flag keeps currentChanged from moving the
    // query's record, also when row 0 is taken for want of a focused one.
    m_followingRecord = true;
    setCurrentIndex(m_model->index(row, column.index()));
    m_followingRecord = false;
}

int TableView::focusedRecNo() const
{
    return currentIndex().isValid() ? currentIndex().row() + 1 : 0;
}

int TableView::firstVisibleColumn() const
{
    for (int i = 0; i < columnCount(); ++i) {
        if (!isColumnHidden(i))
            return i;
    }
    return -1;
}

void TableView::moveToNextColumn()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    int next = current.column();
    // Wraps around within the same row and skips hidden columns: of four columns with 2 hidden, 1
    // leads to 3 and 3 to 0. The step limit ends the search when all are hidden.
    for (int step = 0; step < columnCount(); ++step) {
        next = (next + 1) % columnCount();
        if (!isColumnHidden(next))
            break;
    }
    m_followingRecord = true;
    setCurrentIndex(m_model->index(current.row(), next));
    m_followingRecord = false;
}

void TableView::setGridStyleSheet(const StyleSheet& sheet)
{
    m_styleSheet = sheet;
    QPalette p = palette();
    // Base fills the area below the last row, where no cell paints.
    p.setColor(QPalette::Base, sheet.content);
    setPalette(p);
    setGridStyle(Qt::SolidLine);
    m_header->viewport()->update();
    viewport()->update();
    m_footer->update();
}

void TableView::setFooterVisible(bool visible)
{
    m_footerVisible = visible;
    m_footer->setVisible(visible);
    invalidateFooter();
    updateGeometries();
}

void TableView::setColumnAutoWidth(bool on)
{
    // Set before the resize mode: stretching resizes the sections, and onSectionResized must
    // ignore those sizes so that the columns keep their own widths for when stretching ends.
    m_columnAutoWidth = on;
    m_header->setSectionResizeMode(on ? QHeaderView::Stretch : QHeaderView::Interactive);
    if (!on) {
        for (const auto& c : m_columns)
            applyColumnLayout(*c);
    }
}

void TableView::applyBestFit()
{
    // Stretched sections cannot take a width of their own. Once this is off, the fitted sizes pass
    // through onSectionResized and become the columns' widths.
    setColumnAutoWidth(false);
    for (const auto& c : m_columns) {
        if (c->isVisible())
            resizeColumnToContents(c->index());
    }
}

CustomDrawCellEvent TableView::cellAppearance(int recNo, const Column& column) const
{
    const bool selected = recNo == focusedRecNo();
    CustomDrawCellEvent event(*this, column, recNo, selected);
    // The style's colours are filled in before the handler runs, so it can replace just those it
    // cares about; if it throws, the cell is painted with what is set by then.
    event.textColor = selected ? m_styleSheet.selectionText : m_styleSheet.contentText;
    event.background = selected ? m_styleSheet.selection : m_styleSheet.rowBackground(recNo);
    if (!onCustomDrawCell)
        return event;
    // Painting cannot stop for an error window: the failure is reported once
    // the paint is over, and only once until the data changes.
    try {
        onCustomDrawCell(event);
    } catch (...) {
        reportLater(std::current_exception());
    }
    return event;
}

QString TableView::footerText(const Column& column) const
{
    if (column.footerKind() == SummaryKind::None)
        return {};
    // The first text asked for after invalidateFooter computes the summaries of all columns at
    // once.
    if (!m_footerValid)
        computeFooter();
    const int i = column.index();
    return i >= 0 && i < int(m_footerTexts.size()) ? m_footerTexts[i] : QString();
}

void TableView::computeFooter() const
{
    // Set before the work, so that a closed query or a failing summary is not tried again at each
    // paint, only after the content has changed.
    m_footerValid = true;
    m_footerTexts.assign(columnCount(), QString());
    db::Query* q = m_model->activeQuery();
    if (!q)
        return;
    // A failure leaves the texts of this column and the ones after it empty.
    try {
        for (int i = 0; i < columnCount(); ++i) {
            const Column& c = column(i);
            const db::Field* f = m_model->fieldOf(i);
            // A sum needs a bound field; the other kinds go on without one and pass field index 0.
            if (c.footerKind() == SummaryKind::None || (!f && c.footerKind() == SummaryKind::Sum))
                continue;
            const double value = FooterSummary::compute(*q, f ? f->index() : 0, c.footerKind());
            m_footerTexts[i] = FooterSummary::text(c.footerFormat(), value);
        }
    } catch (...) {
        reportLater(std::current_exception());
    }
    // The summaries read every row: let the view show them all.
    QMetaObject::invokeMethod(m_model, &GridModel::syncRowCount, Qt::QueuedConnection);
}

void TableView::invalidateFooter()
{
    m_footerValid = false;
    // Changed data may fail anew, so the next failure is reported again.
    m_failureReported = false;
    if (m_footerVisible)
        m_footer->update();
}

void TableView::reportLater(std::exception_ptr failure) const
{
    if (m_failureReported)
        return;
    m_failureReported = true;
    // Queued on this view, so it runs from the event loop and is dropped if the view is destroyed
    // first. Rethrowing inside runHandler sends the failure the same way as that of any other
    // handler.
    QMetaObject::invokeMethod(
        const_cast<TableView*>(this), [failure] { runHandler([failure] { std::rethrow_exception(failure); }); },
        Qt::QueuedConnection);
}

// A handler that sorts always ascending used to get the toggled mark: the
// second click showed descending over rows still ascending.
void TableView::clickTitle(Column& column)
{
    setFocusedColumn(column);
    // Position and name are copied because the handler may destroy this Column by reopening the
    // query; the reference is not used after the handler returns.
    const int index = column.index();
    const QString fieldName = column.fieldName();
    const SortOrder next = column.sortOrder() == SortOrder::Ascending ? SortOrder::Descending : SortOrder::Ascending;
    // showSortOrder sets this when the handler states the order itself; the marks are then already
    // right and the toggled one is not applied.
    m_sortOrderShown = false;
    // A handler that failed leaves the marks as they were, since the rows were not sorted.
    if (onTitleClick && !runHandler([&] { onTitleClick(column); }))
        return;
    if (m_sortOrderShown)
        return;
    // The handler may have reopened the query with other fields, and default
    // columns are then made anew: find the clicked column again.
    Column* clicked = index < columnCount() && m_columns[index]->fieldName() == fieldName ? m_columns[index].get() : nullptr;
    for (const auto& c : m_columns) {
        if (c.get() != clicked && c->sortOrder() != SortOrder::None)
            c->setSortOrder(SortOrder::None);
    }
    if (clicked)
        clicked->setSortOrder(next);
}

void TableView::showSortOrder(const QString& fieldName, SortOrder order)
{
    m_sortOrderShown = true;
    // An empty name, or one that no column shows, leaves this null, and the loop then clears every
    // mark.
    Column* sorted = fieldName.isEmpty() ? nullptr : columnByFieldName(fieldName);
    for (const auto& c : m_columns) {
        const SortOrder shown = c.get() == sorted ? order : SortOrder::None;
        if (c->sortOrder() != shown)
            c->setSortOrder(shown);
    }
}

void TableView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    viewport()->update();  // the selected row's colours come from cellAppearance
    // Moving along a row, losing the current cell and changes made by followRecord itself do not
    // concern the query.
    if (m_followingRecord || !current.isValid() || current.row() == previous.row())
        return;
    moveRecordTo(current.row() + 1);
}

void TableView::moveRecordTo(int recNo)
{
    db::Query* q = m_model->activeQuery();
    if (!q || q->recNo() == recNo)
        return;
    runHandler([q, recNo] { q->setRecNo(recNo); });
    // A move the dataset refused (a pending row that failed to post) puts the
    // focus back on the record the query stayed on, once the click is over.
    if (q->recNo() != recNo)
        QMetaObject::invokeMethod(this, &TableView::followRecord, Qt::QueuedConnection);
}

void TableView::followRecord()
{
    db::Query* q = m_model->activeQuery();
    const int recNo = q ? q->recNo() : 0;
    // The query may have moved past the rows shown so far, for instance by jumping to the last
    // record.
    if (recNo > 0 && recNo > m_model->rowCount())
        m_model->syncRowCount();
    m_followingRecord = true;
    // No record, or still no row for it: nothing is focused rather than a wrong row.
    if (recNo <= 0 || recNo > m_model->rowCount()) {
        selectionModel()->clearCurrentIndex();
        selectionModel()->clearSelection();
    } else {
        // The focus stays in its column while the record changes.
        const Column* focused = focusedColumn();
        const QModelIndex target = m_model->index(recNo - 1, focused ? focused->index() : 0);
        if (target != currentIndex())
            setCurrentIndex(target);
        // Not selectRow(): it would also move the focus to the first column.
        if (!selectionModel()->isRowSelected(recNo - 1, {}))
            selectionModel()->select(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(target);
    }
    m_followingRecord = false;
    viewport()->update();
}

void TableView::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad's Enter carries a modifier of its own, which is masked out so that both keys act
    // alike. With Shift, Ctrl or Alt the key goes to the base class.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        moveToNextColumn();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TableView::mousePressEvent(QMouseEvent* event)
{
    m_doubleClicking = false;
    QTableView::mousePressEvent(event);
}

void TableView::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_doubleClicking = true;
    // The base class comes first and may open an editor; buttons other than the left go no further
    // than this.
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    // A double click on a cell runs both handlers, the cell's first; one on the empty area runs
    // just onDblClick.
    if (index.isValid() && onCellDblClick)
        runHandler([&] { onCellDblClick(column(index.column())); });
    if (onDblClick)
        runHandler([&] { onDblClick(); });
}

void TableView::updateGeometries()
{
    QTableView::updateGeometries();
    if (!m_footerVisible)
        return;
    // Taken after the base class has laid out the headers; only the bottom margin is changed, to
    // make room for the footer.
    const QMargins m = viewportMargins();
    const int footerHeight = m_footer->preferredHeight();
    if (m.bottom() != footerHeight)
        setViewportMargins(m.left(), m.top(), m.right(), footerHeight);
    // Read after the margin is set, as that moves the viewport's lower edge. bottom() is the last
    // pixel inside: top 20 and height 100 give 119, so the footer starts at 120.
    const QRect vg = viewport()->geometry();
    m_footer->setGeometry(vg.left(), vg.bottom() + 1, vg.width(), footerHeight);
}

void TableView::columnChanged(Column& column)
{
    // The view is changing the column or its section itself, and the code that set the flag
    // applies the layout.
    if (m_applyingLayout)
        return;
    applyColumnLayout(column);
    m_model->columnChanged(column.index());
    m_header->viewport()->update();
}

void TableView::applyColumnLayout(const Column& column)
{
    const int i = column.index();
    if (i < 0)
        return;
    // Resizing a section calls onSectionResized, which would store the enforced size: a column of
    // width 10 with a minimum of 30 is shown at 30 but keeps its 10.
    m_applyingLayout = true;
    setColumnHidden(i, !column.isVisible());
    if (!m_columnAutoWidth)
        setColumnWidth(i, std::max(column.width(), column.minWidth()));
    m_applyingLayout = false;
}

// Hiding a section reports a new size of 0, which must not become the column's width, or it would
// have none to return to when shown again.
void TableView::onSectionResized(int logicalIndex, int /*oldSize*/, int newSize)
{
    // A width the user dragged is the column's width from then on (listings print it).
    if (m_applyingLayout || m_columnAutoWidth || logicalIndex < 0 || logicalIndex >= columnCount() || newSize <= 0)
        return;
    // The section already has this size, so columnChanged must not lay it out again.
    m_applyingLayout = true;
    column(logicalIndex).setWidth(newSize);
    m_applyingLayout = false;
    // Only positions have changed: the footer is painted again but its summaries are not
    // recomputed.
    if (m_footerVisible)
        m_footer->update();
}

void TableView::bandsChanged()
{
    // The row of band captions changes the header's height, so the viewport has to be placed anew
    // before the header is repainted.
    updateGeometries();
    m_header->viewport()->update();
}

} // namespace grid
