#pragma once

namespace ui {

// The hourglass for the lifetime of the object; the previous cursor comes back
// when it goes out of scope, also when the work under it throws.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace ui
