#pragma once

#include "db/SilentAbort.h"

namespace ui {

// The silent abort: a rule that has shown its own message cancels the operation
// under way; the guarded dispatch swallows it, nothing else is shown.
[[noreturn]] inline void abort()
{
    throw db::SilentAbort();
}

} // namespace ui
