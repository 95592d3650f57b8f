/*
 * Maps a field's text to the selected radio item and back. The link calls refresh to select the
 * item, and a click writes the item's value before the base class handles the click.
 */
#include "ui/DBRadioGroup.h"

#include "db/Field.h"
#include "ui/Abort.h"
#include "ui/Application.h"

namespace ui {

DBRadioGroup::DBRadioGroup(QWidget* parent, const QString& name, const QString& caption)
    : RadioGroup(parent, name, caption), m_link([this] { refresh(); })
{
}

void DBRadioGroup::bind(db::DataSource* dataSource, const QString& fieldName)
{
    m_link.setFieldName(fieldName);
    m_link.setDataSource(dataSource);
}

void DBRadioGroup::setValues(const QStringList& values)
{
    m_values = values;
    refresh();
}

// With values {"A"} and items {"One", "Two"}, index 0 gives "A" and index 1 falls back to "Two".
QString DBRadioGroup::valueOf(int index) const
{
    return index < m_values.size() ? m_values.value(index) : items().value(index);
}

void DBRadioGroup::refresh()
{
    db::Field* f = field();
    int index = -1;
    if (f && !f->isNull()) {
        const QString text = f->asString();
        for (int i = 0; i < items().size() && index < 0; ++i)
            if (valueOf(i) == text)
                index = i;
    }
    setItemIndex(index);
}

void DBRadioGroup::itemClicked(int index)
{
    const bool written = guarded([&] {
        // Leaving by abort sends a refused edit down the same path as a failed write: the
        // selection is read back from the field.
        if (!m_link.edit())
            ui::abort();
        field()->setAsString(valueOf(index));
    }, this);
    if (!written) {
        refresh();
        return;
    }
    RadioGroup::itemClicked(index);
}

} // namespace ui
