/*
 * Shows a field's display text in a label; the link calls refresh on changes, and without a field
 * the label is emptied.
 */
#include "ui/DBText.h"

#include "db/Field.h"

namespace ui {

DBText::DBText(QWidget* parent, const QString& name) : Label(parent, name), m_link([this] { refresh(); })
{
}

void DBText::bind(db::DataSource* dataSource, const QString& fieldName)
{
    m_link.setFieldName(fieldName);
    m_link.setDataSource(dataSource);
}

void DBText::refresh()
{
    db::Field* f = field();
    setText(f ? f->displayText() : QString());
}

} // namespace ui
