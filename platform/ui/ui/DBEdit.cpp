/*
 * Binds a one-line edit box to a field: the link calls refresh to load the text and updateRecord
 * to write it. A typed key first passes controlKeyPress, which swallows it when the query cannot
 * be edited; the resulting change sets m_modified, which decides whether updateRecord has anything
 * to write.
 */
#include "ui/DBEdit.h"

#include "db/Field.h"
#include "ui/Application.h"

namespace ui {

DBEdit::DBEdit(QWidget* parent, const QString& name)
    : Edit(parent, name), m_link([this] { refresh(); }, [this] { updateRecord(); })
{
    connect(this, &QLineEdit::textEdited, this, [this] {
        m_modified = true;
        // Text changed other than by a key (the context menu's paste).
        if (!m_link.isEditing())
            guarded([this] { m_link.edit(); }, this);
    });
}

void DBEdit::bind(db::DataSource* dataSource, const QString& fieldName)
{
    m_link.setFieldName(fieldName);
    m_link.setDataSource(dataSource);
}

void DBEdit::refresh()
{
    db::Field* f = field();
    // A size of 0 leaves the length limit as it was.
    if (f && f->size() > 0)
        setMaxLength(f->size());
    const bool editing = isEntered() || hasFocus();
    setText(!f ? QString() : editing ? f->asString() : f->displayText());
    m_modified = false;
}

void DBEdit::updateRecord()
{
    db::Field* f = field();
    if (!m_modified || !f)
        return;
    m_link.edit();
    f->setAsString(text());
    m_modified = false;
    refresh();
}

void DBEdit::controlKeyPress(QKeyEvent* event)
{
    if (!isReadOnly() && FieldLink::isEditingKey(event) && !m_link.admitsTyping(this)) {
        event->accept();
        return;
    }
    Edit::controlKeyPress(event);
}

} // namespace ui
