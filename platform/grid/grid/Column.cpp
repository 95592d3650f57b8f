/*
 * Holds one column's settings and, when one that affects the display is set, passes the column to
 * the view through changed(). Position and field are not stored: index() searches the view and
 * field() asks the grid model with that index, so both follow the view's present state.
 * effectiveAlignment() and isChecked() work out what is shown from the settings, the field's type
 * and the cell's value.
 */
#include "grid/Column.h"

#include "db/Field.h"
#include "grid/GridModel.h"
#include "grid/TableView.h"

namespace grid {

namespace {

// A check value is written as the screen wrote it ("1") while the field holds
// a number (1) or a text ("1"): compare numbers as numbers, the rest as text.
bool sameValue(const QVariant& a, const QVariant& b)
{
    // Null equals only null, so a null field is never taken for a zero or an empty text.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    bool aIsNumber = false;
    bool bIsNumber = false;
    // Both sides go through text, so "1", 1 and "1.0" compare equal as numbers, while "Y" does not
    // parse and makes the pair compare as case-sensitive text.
    const double x = a.toString().toDouble(&aIsNumber);
    const double y = b.toString().toDouble(&bIsNumber);
    if (aIsNumber && bIsNumber)
        return x == y;
    return a.toString() == b.toString();
}

} // namespace

Column::Column(TableView& view, const QString& fieldName)
    : m_view(view)
    , m_fieldName(fieldName)
{
}

int Column::index() const
{
    // Compares addresses, since two columns may show the same field.
    for (int i = 0; i < m_view.columnCount(); ++i) {
        if (&m_view.column(i) == this)
            return i;
    }
    return -1;
}

void Column::setFieldName(const QString& fieldName)
{
    if (m_fieldName == fieldName)
        return;
    m_fieldName = fieldName;
    changed();
}

db::Field* Column::field() const
{
    return m_view.gridModel().fieldOf(index());
}

void Column::setCaption(const QString& caption)
{
    m_caption = caption;
    changed();
}

void Column::setWidth(int width)
{
    m_width = width;
    changed();
}

void Column::setMinWidth(int minWidth)
{
    m_minWidth = minWidth;
    changed();
}

void Column::setVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    changed();
}

void Column::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    changed();
}

Qt::Alignment Column::effectiveAlignment() const
{
    // The order decides: a set alignment beats the check box, which beats the field's type. While
    // field() is null, a number column falls through to left.
    if (m_alignment != Qt::Alignment())
        return m_alignment;
    if (m_checkBox)
        return Qt::AlignHCenter;
    const db::Field* f = field();
    if (f && (f->dataType() == db::FieldType::Integer || f->dataType() == db::FieldType::Float))
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

void Column::setHeaderAlignment(Qt::Alignment alignment)
{
    m_headerAlignment = alignment;
    changed();
}

void Column::setCheckBox(const QVariant& checkedValue, const QVariant& uncheckedValue)
{
    m_checkBox = true;
    m_checkedValue = checkedValue;
    m_uncheckedValue = uncheckedValue;
    changed();
}

bool Column::isChecked(const QVariant& value) const
{
    return sameValue(value, m_checkedValue);
}

void Column::setBandIndex(int bandIndex)
{
    m_bandIndex = bandIndex;
    changed();
}

void Column::setSortOrder(SortOrder order)
{
    m_sortOrder = order;
    changed();
}

void Column::setFooterSummary(SummaryKind kind, const QString& format)
{
    m_footerKind = kind;
    m_footerFormat = format;
    changed();
}

void Column::changed()
{
    m_view.columnChanged(*this);
}

} // namespace grid
