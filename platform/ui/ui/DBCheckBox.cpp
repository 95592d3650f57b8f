/*
 * Keeps a check box and a field in step both ways. The link and the value setters call refresh,
 * which derives the tick from the field; a click arrives in nextCheckState, which gets the query
 * into edit state, flips the box and writes the matching value.
 */
#include "ui/DBCheckBox.h"

#include "db/Field.h"
#include "ui/Application.h"

namespace ui {

DBCheckBox::DBCheckBox(QWidget* parent, const QString& name, const QString& caption)
    : CheckBox(parent, name, caption), m_link([this] { refresh(); })
{
}

void DBCheckBox::bind(db::DataSource* dataSource, const QString& fieldName)
{
    m_link.setFieldName(fieldName);
    m_link.setDataSource(dataSource);
}

void DBCheckBox::setValueChecked(const QString& value)
{
    m_valueChecked = value;
    refresh();
}

void DBCheckBox::setValueUnchecked(const QString& value)
{
    m_valueUnchecked = value;
    refresh();
}

bool DBCheckBox::matches(const QString& values, const QString& text)
{
    for (const QString& value : values.split(QLatin1Char(';')))
        if (value.compare(text, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// With "Y;1" both texts count as a match when reading, but "Y" is the one written.
QString DBCheckBox::firstValue(const QString& values)
{
    return values.section(QLatin1Char(';'), 0, 0);
}

void DBCheckBox::refresh()
{
    db::Field* f = field();
    setChecked(f && !f->isNull() && matches(m_valueChecked, f->asString()));
}

void DBCheckBox::toggleField()
{
    if (!m_link.edit())
        return;
    CheckBox::nextCheckState();
    field()->setAsString(firstValue(isChecked() ? m_valueChecked : m_valueUnchecked));
}

void DBCheckBox::nextCheckState()
{
    // The write can fail after the box has flipped, so the tick is taken from the field again.
    if (!guarded([this] { toggleField(); }, this))
        refresh();
}

} // namespace ui
