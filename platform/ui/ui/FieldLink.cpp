/*
 * Connects one control to one field, looked up by name on each call instead of being cached.
 * Notifications from the data source end in refresh, which runs the control's callback; in the
 * other direction edit brings the query into edit state before the control's text may change. The
 * link registers itself with its data source and unregisters when the source is replaced or the
 * link is destroyed.
 */
#include "ui/FieldLink.h"

#include "ui/Application.h"

#include "db/DataSource.h"
#include "db/Field.h"
#include "db/Query.h"

#include <QKeyEvent>

namespace ui {

FieldLink::FieldLink(std::function<void()> refresh, std::function<void()> updateRecord)
    : m_refresh(std::move(refresh)), m_updateRecord(std::move(updateRecord))
{
}

FieldLink::~FieldLink()
{
    if (m_dataSource)
        m_dataSource->removeLink(this);
}

void FieldLink::setDataSource(db::DataSource* dataSource)
{
    if (m_dataSource == dataSource)
        return;
    if (m_dataSource)
        m_dataSource->removeLink(this);
    m_dataSource = dataSource;
    if (m_dataSource)
        m_dataSource->addLink(this);
    refresh();
}

void FieldLink::setFieldName(const QString& name)
{
    m_fieldName = name;
    refresh();
}

db::Field* FieldLink::field() const
{
    db::Query* query = m_dataSource ? m_dataSource->dataSet() : nullptr;
    if (!query || !query->isActive() || m_fieldName.isEmpty())
        return nullptr;
    return query->findField(m_fieldName);
}

bool FieldLink::canModify() const
{
    db::Field* f = field();
    return f && !f->isReadOnly() && f->query().canModify();
}

bool FieldLink::isEditing() const
{
    const db::Field* f = field();
    if (!f)
        return false;
    const db::DataSetState state = f->query().state();
    return state == db::DataSetState::Edit || state == db::DataSetState::Insert;
}

// The permission check comes first, so a read-only field gives false even while the query is
// already in edit state.
bool FieldLink::edit()
{
    if (!canModify())
        return false;
    if (isEditing())
        return true;
    // Entering edit state notifies every link; this control's own text is
    // what the user is changing and must not be reloaded meanwhile.
    m_editing = true;
    try {
        field()->query().edit();
    } catch (...) {
        // A flag left set would mute later refreshes of this control.
        m_editing = false;
        throw;
    }
    m_editing = false;
    return isEditing();
}

bool FieldLink::admitsTyping(QObject* control)
{
    bool editable = false;
    guarded([&] { editable = edit(); }, control);
    return editable;
}

bool FieldLink::isEditingKey(const QKeyEvent* event)
{
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        return true;
    for (auto key : {QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo,
                     QKeySequence::DeleteEndOfWord, QKeySequence::DeleteStartOfWord,
                     QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine})
        if (event->matches(key))
            return true;
    // Enter, Tab and Esc carry control characters, which isPrint rejects, so they do not start an
    // edit.
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & Qt::ControlModifier);
}

void FieldLink::recordChanged(db::Field* changed)
{
    // A null field stands for a change that may touch any field.
    if (!changed || changed->fieldName().compare(m_fieldName, Qt::CaseInsensitive) == 0)
        refresh();
}

void FieldLink::updateRecord()
{
    if (m_updateRecord)
        m_updateRecord();
}

void FieldLink::dataSourceDestroyed(db::DataSource* source)
{
    if (source != m_dataSource)
        return;
    // Cleared before refresh, so that field() finds nothing and the destructor does not call
    // removeLink on a source that is gone.
    m_dataSource = nullptr;
    refresh();
}

void FieldLink::refresh()
{
    if (m_editing || !m_refresh)
        return;
    // A notification must not throw into the query that sent it.
    try {
        m_refresh();
    } catch (...) {
    }
}

} // namespace ui
