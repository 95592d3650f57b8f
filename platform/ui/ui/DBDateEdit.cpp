/*
 * Shows a date field in the masked box and writes the typed date back. User edits set m_modified,
 * updateRecord writes only while it is set, and refresh clears it.
 */
#include "ui/DBDateEdit.h"

#include "db/Field.h"
#include "ui/Application.h"

namespace ui {

DBDateEdit::DBDateEdit(QWidget* parent, const QString& name)
    : DateEdit(parent, name), m_link([this] { refresh(); }, [this] { updateRecord(); })
{
    // Qt emits textEdited for user edits but not for setText, so refresh does not mark the box
    // modified.
    connect(this, &QLineEdit::textEdited, this, [this] { m_modified = true; });
}

void DBDateEdit::bind(db::DataSource* dataSource, const QString& fieldName)
{
    m_link.setFieldName(fieldName);
    m_link.setDataSource(dataSource);
}

void DBDateEdit::refresh()
{
    db::Field* f = field();
    setDate(f && !f->isNull() ? f->asDateTime().date() : QDate());
    m_modified = false;
}

void DBDateEdit::updateRecord()
{
    db::Field* f = field();
    if (!m_modified || !f)
        return;
    m_link.edit();
    f->setAsString(dateText());
    // Reached only when the write succeeded; after an exception the typed text stays pending.
    m_modified = false;
    refresh();
}

void DBDateEdit::controlKeyPress(QKeyEvent* event)
{
    if (!isReadOnly() && FieldLink::isEditingKey(event) && !m_link.admitsTyping(this)) {
        event->accept();
        return;
    }
    DateEdit::controlKeyPress(event);
}

} // namespace ui
