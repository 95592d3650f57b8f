#include "LoadedModule.h"

#include <dlfcn.h>

std::unique_ptr<ModuleLoader> LoadedModule::s_loader;

void LoadedModule::load()
{
    s_loader = std::make_unique<ModuleLoader>(QStringLiteral(TALVO_MODULE_PATH));
    s_loader->load();
}

void LoadedModule::unload()
{
    if (!s_loader)
        return;
    s_loader->libExit();
    s_loader->unload();
    s_loader.reset();
}

// Whether the library has really left the process (a library that stays mapped
// would keep its registrations and its static data alive).
bool LoadedModule::isUnloaded()
{
    void* handle = dlopen(TALVO_MODULE_PATH, RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle == nullptr;
}
