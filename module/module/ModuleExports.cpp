// The exports the host calls, and the load and unload steps of the library.

#include "module/TalvoModule.h"
#include "module/TalvoModuleApi.h"

#include "db/ConnectionHandle.h"
#include "services/ServiceCatalogue.h"

#include <cstdio>
#include <exception>

extern "C" {

void DBSync(void*, void* databaseHandle, void*)
{
    TalvoModule::instance().dbSync(static_cast<db::ConnectionHandle*>(databaseHandle));
}

void ex_solicitacao_compra_usuario(void*, unsigned char modal)
{
    TalvoModule::instance().openScreen(modal != 0);
}

void LibExit(void)
{
    TalvoModule::instance().exit();
}

}

namespace {

// Nothing may escape a library's load or unload: report and go on. The
// web-service units register before the load step and go after the unload step,
// as units are initialised before it and finalised after it.
__attribute__((constructor)) void loadModule()
{
    try {
        services::ServiceCatalogue::registerUnits();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "TALVO module: web-service catalogue not registered: %s\n", error.what());
    }
    try {
        TalvoModule::instance().load();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "TALVO module: load failed: %s\n", error.what());
    }
}

__attribute__((destructor)) void unloadModule()
{
    TalvoModule::instance().unload();
    try {
        services::ServiceCatalogue::unregisterUnits();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "TALVO module: web-service catalogue not unregistered: %s\n", error.what());
    }
}

} // namespace
