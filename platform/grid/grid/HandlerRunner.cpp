#include "grid/HandlerRunner.h"

#include "db/SilentAbort.h"

#include <QtGlobal>
#include <exception>

namespace grid {

namespace {

bool runSwallowing(const std::function<void()>& handler)
{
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
    return runSwallowing(handler);
}

void setHandlerRunner(HandlerRunner runner)
{
    installedRunner() = std::move(runner);
}

} // namespace grid
