/*
 * Binds a multi-line text box to a field. Changes by the user set m_modified, updateRecord writes
 * only then, and refresh reloads the text and clears the flag.
 */
#include "ui/DBMemo.h"

#include "db/Field.h"
#include "ui/Application.h"

#include <QKeyEvent>

namespace ui {

DBMemo::DBMemo(QWidget* parent, const QString& name)
    : Memo(parent, name), m_link([this] { refresh(); }, [this] { updateRecord(); })
{
    // Unlike QLineEdit's textEdited, textChanged also fires for setPlainText, so m_loading keeps a
    // reload from counting as typing.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_loading)
            m_modified = true;
    });
}

void DBMemo::bind(db::DataSource* dataSource, const QString& fieldName)
{
    m_link.setFieldName(fieldName);
    m_link.setDataSource(dataSource);
}

void DBMemo::refresh()
{
    m_loading = true;
    db::Field* f = field();
    setPlainText(f ? f->asString() : QString());
    m_loading = false;
    m_modified = false;
}

void DBMemo::updateRecord()
{
    db::Field* f = field();
    if (!m_modified || !f)
        return;
    m_link.edit();
    f->setAsString(toPlainText());
    m_modified = false;
}

void DBMemo::controlKeyPress(QKeyEvent* event)
{
    // Enter carries a control character that isEditingKey does not count, yet it changes the text
    // here.
    const bool newLine = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!isReadOnly() && (newLine || FieldLink::isEditingKey(event)) && !m_link.admitsTyping(this)) {
        event->accept();
        return;
    }
    Memo::controlKeyPress(event);
}

} // namespace ui
