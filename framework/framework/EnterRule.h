#pragma once

#include <QChar>

namespace ui {
class Form;
}

namespace framework {

// The Enter-moves-on rule of the framework forms, for a form's key-press handler:
// Enter in a grid view moves its focused column one to the right (wrapping to
// the first); in a memo it is left to the memo when memoKeepsEnter; anywhere
// else it is swallowed and the focus goes to the next control in tab order.
void applyEnterRule(ui::Form& form, QChar& key, bool memoKeepsEnter = true);

} // namespace framework
