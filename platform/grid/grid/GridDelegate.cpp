/*
 * Paints a view's cells, toggles its check boxes and limits its in-place editors. Colours and
 * boldness come from the view's cellAppearance(), contents from the model index, and toggles go to
 * the grid model. Model rows count from 0 but record numbers from 1, so the row is passed on as
 * index.row() + 1.
 */
#include "grid/GridDelegate.h"

#include "grid/Column.h"
#include "grid/GridModel.h"
#include "grid/TableView.h"

#include <QApplication>
#include "db/Field.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace grid {

namespace {
constexpr int TextMargin = 3;
}

GridDelegate::GridDelegate(TableView& view)
    : QStyledItemDelegate(&view)
    , m_view(view)
{
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Column& column = m_view.column(index.column());
    const CustomDrawCellEvent look = m_view.cellAppearance(index.row() + 1, column);

    // The matching restore also lifts the clip that CellTextCache::draw sets when the font is
    // taller than the cell; left in place, it would cut off the cells painted next.
    painter->save();
    painter->fillRect(option.rect, look.background);
    if (column.isCheckBox()) {
        paintCheck(painter, option, index.data(Qt::CheckStateRole).toInt() == Qt::Checked);
    } else {
        QFont font = option.font;
        // The font must be on the painter before the text is looked up: the cache lays lines out
        // in painter->font(), keeps regular and bold ones apart, and draw() takes the line height
        // from the painter.
        font.setBold(look.bold);
        painter->setFont(font);
        painter->setPen(look.textColor);
        // A cell 64 pixels wide leaves 58 for its text, and that width is also part of the cache
        // key.
        const QRect textRect = option.rect.adjusted(TextMargin, 0, -TextMargin, 0);
        const QString text = index.data(Qt::DisplayRole).toString();
        if (!text.isEmpty())
            CellTextCache::draw(painter, textRect, QStyle::visualAlignment(option.direction, column.effectiveAlignment()),
                     m_texts.line(text, painter->font(), textRect.width()));
    }
    painter->restore();
}


QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    // The base class chooses the editor; only a line edit on a field with a positive size gets a
    // length limit, and other editors are returned as they are.
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    auto* line = qobject_cast<QLineEdit*>(editor);
    const db::Field* field = m_view.gridModel().fieldOf(index.column());
    if (line && field && field->size() > 0)
        line->setMaxLength(field->size());
    return editor;
}

void GridDelegate::paintCheck(QPainter* painter, const QStyleOptionViewItem& option, bool checked) const
{
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    QStyleOptionButton box;
    box.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
    // The indicator's width serves for both sides, so the box is square and can be centred in the
    // cell.
    const int side = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget);
    box.rect = QRect(0, 0, side, side);
    box.rect.moveCenter(option.rect.center());
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
}

bool GridDelegate::editorEvent(QEvent* event, QAbstractItemModel* /*model*/, const QStyleOptionViewItem& option,
                               const QModelIndex& index)
{
    // Returning false leaves the event to the view's own handling, so a column that cannot be
    // toggled reacts like any other cell.
    if (!m_view.gridModel().canToggle(index.column()))
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The release that ends a double click must not toggle a second time.
        if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint())
            || m_view.isDoubleClicking())
            return false;
        m_view.gridModel().toggleCheck(index.row() + 1, index.column());
        return true;
    }
    case QEvent::MouseButtonDblClick:
        return false;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Space && key != Qt::Key_Select)
            return false;
        // Space and Select toggle at the key press, whereas the mouse toggles at the release.
        m_view.gridModel().toggleCheck(index.row() + 1, index.column());
        return true;
    }
    default:
        return false;
    }
}

} // namespace grid
