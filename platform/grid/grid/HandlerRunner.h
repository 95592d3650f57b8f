#pragma once

#include <functional>

namespace grid {

// Every handler a screen binds to a view (title click, double click, custom
// drawing) and every dataset call a view makes on the user's behalf (moving the
// record, toggling a check box, fetching rows) runs through the runner, so that
// no exception leaves a Qt event. By default the runner is the application
// object's guarded dispatch: a failure goes to the exception handler, the silent
// abort is swallowed. Tests install their own to record failures.
using HandlerRunner = std::function<bool(const std::function<void()>&)>;

// Returns true when the handler ran to its end.
bool runHandler(const std::function<void()>& handler);

// Replaces the runner (an empty function restores the built-in one).
void setHandlerRunner(HandlerRunner runner);

} // namespace grid
