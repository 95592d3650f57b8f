#pragma once

#include "host/ModuleLoader.h"

#include <memory>

// The module loaded with dlopen, as the suite's host loads it, for the tests of
// one suite: the web-service units register when the library is loaded, so the
// process's registries hold the catalogue from then until unload().
class LoadedModule {
public:
    static void load();
    // LibExit, then the library is unloaded.
    static void unload();
    static bool isUnloaded();

private:
    static std::unique_ptr<ModuleLoader> s_loader;
};
