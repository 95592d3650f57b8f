// The exports the host calls, and the load and unload steps of the library.

#include "module/TalvoModule.h"
#include "module/TalvoModuleApi.h"

#include "db/ConnectionHandle.h"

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

// Nothing may escape a library's load or unload: report and go on.
__attribute__((constructor)) void loadModule()
{
    try {
        TalvoModule::instance().load();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "TALVO module: load failed: %s\n", error.what());
    }
}

__attribute__((destructor)) void unloadModule()
{
    TalvoModule::instance().unload();
}

} // namespace
