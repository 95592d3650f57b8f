/*
 * Runs a handler through the installed runner, kept in one function-local static, or through the
 * application's guarded call while none is installed.
 */
#include "grid/HandlerRunner.h"

#include "ui/Application.h"

namespace grid {

namespace {

HandlerRunner& installedRunner()
{
    static HandlerRunner runner;
    return runner;
}

} // namespace

bool runHandler(const std::function<void()>& handler)
{
    if (const HandlerRunner& runner = installedRunner())
        return runner(handler);
    return ui::Application::guarded(handler);
}

void setHandlerRunner(HandlerRunner runner)
{
    installedRunner() = std::move(runner);
}

} // namespace grid
