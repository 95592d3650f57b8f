#pragma once

namespace ui {

// Results of a modal form or message dialog, numbered as the callers compare them
// (a confirmation answered Yes is 6).
enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
};

} // namespace ui
