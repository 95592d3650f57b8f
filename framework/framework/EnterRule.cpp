/*
 * Turns a carriage return into a move to the next grid column or the next control, and clears the
 * caller's key whenever it does so.
 */
#include "framework/EnterRule.h"

#include "grid/TableView.h"
#include "ui/Form.h"

#include <QPlainTextEdit>
#include <QTextEdit>

namespace framework {

void applyEnterRule(ui::Form& form, QChar& key, bool memoKeepsEnter)
{
    if (key != QLatin1Char('\r'))
        return;
    // With no active control the casts below yield null, so Enter still reaches selectNext.
    QWidget* focus = form.activeControl();
    if (auto* view = qobject_cast<grid::TableView*>(focus)) {
        // The view would move on Enter too: one move, here.
        view->moveToNextColumn();
        key = QChar();
        return;
    }
    if (memoKeepsEnter && (qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<QTextEdit*>(focus)))
        return;
    key = QChar();
    form.selectNext();
}

} // namespace framework
