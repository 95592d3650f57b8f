#pragma once

#include <utility>

namespace framework {

// Runs a cleanup step however the block it guards ends. A cleanup that fails is
// not reported: it must not hide the failure that ended the block, nor end the
// program by throwing from a destructor.
template <typename F>
class Finally {
public:
    explicit Finally(F step) : m_step(std::move(step)) {}
    ~Finally()
    {
        try {
            m_step();
        } catch (...) {
        }
    }
    Finally(const Finally&) = delete;
    Finally& operator=(const Finally&) = delete;

private:
    F m_step;
};

} // namespace framework
