#pragma once

#include <exception>

namespace db {

// The silent abort: cancels the operation under way without any further message.
// The application object's guarded dispatch swallows it; nothing shows it.
class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

} // namespace db
