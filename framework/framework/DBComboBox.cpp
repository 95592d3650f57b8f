/*
 * Ties a combo box to one dataset field in both directions: a user's pick goes into the field and
 * is then announced through onChange, while notifications from the data link reselect the entry
 * that equals the field's text.
 */
#include "framework/DBComboBox.h"

#include "db/Field.h"
#include "ui/Application.h"

namespace framework {

DBComboBox::DBComboBox(QWidget* parent, const QString& name)
    : ui::ComboBox(parent, name)
    , m_link([this] { refresh(); }, [] {})
{
    // The field takes the entry before onChange runs, so a handler reads the new value.
    disconnect(this, &QComboBox::activated, this, nullptr);
    connect(this, &QComboBox::activated, this, [this](int index) {
        ui::guarded([this, index] { pick(itemText(index)); }, this);
    });
}

void DBComboBox::bind(db::DataSource* dataSource, const QString& fieldName)
{
    m_link.setFieldName(fieldName);
    m_link.setDataSource(dataSource);
}

void DBComboBox::pick(const QString& text)
{
    write(text);
    if (onChange)
        onChange(this);
}

void DBComboBox::write(const QString& text)
{
    db::Field* f = field();
    if (!f || !m_link.edit())
        return;
    f->setAsString(text);
}

void DBComboBox::refresh()
{
    // Ignores a notification that arrives while the selection is already being updated.
    if (m_refreshing)
        return;
    m_refreshing = true;
    db::Field* f = field();
    // A text that is not in the list gives -1, which clears the selection, as does having no
    // field.
    setCurrentIndex(f ? findText(f->asString().trimmed()) : -1);
    setEnabled(f != nullptr);
    m_refreshing = false;
}

} // namespace framework
