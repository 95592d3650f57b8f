#pragma once

#include "sheet/Reason.h"

namespace sheet {

// A value read from a cell, or why it could not be.
template <typename T>
struct Parsed {
    T value{};
    Reason reason = Reason::None;

    bool ok() const { return reason == Reason::None; }
    static Parsed refused(Reason why) { return Parsed{T{}, why}; }
};

} // namespace sheet
