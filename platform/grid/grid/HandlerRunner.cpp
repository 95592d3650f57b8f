#include "grid/HandlerRunner.h"

#include "db/SilentAbort.h"

#include <QtGlobal>
#include <exception>

#if defined(TALVO_GRID_WITH_UI)
#include "ui/Application.h"
#endif

namespace grid {

namespace {

bool runBuiltIn(const std::function<void()>& handler)
{
#if defined(TALVO_GRID_WITH_UI)
    return ui::Application::guarded(handler);
#else
    try {
        handler();
        return true;
    } catch (const db::SilentAbort&) {
    } catch (const std::exception& e) {
        qWarning("grid: handler failed: %s", e.what());
    } catch (...) {
        qWarning("grid: handler failed");
    }
    return false;
#endif
}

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
    return runBuiltIn(handler);
}

void setHandlerRunner(HandlerRunner runner)
{
    installedRunner() = std::move(runner);
}

} // namespace grid
