#pragma once

namespace grid {

// The grid library is initialised explicitly by the module that uses it, before
// any view is created, and finalised before the module is unloaded. Calls are
// counted: every initialize() needs its finalize().
void initialize();
void finalize();
bool isInitialized();

// Called on the unload path: throws db::Exception("Need call dxFinalize before
// free library!") while an initialize() has not been matched by finalize().
void checkFinalizedForUnload();

} // namespace grid
