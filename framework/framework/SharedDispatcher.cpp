/*
 * Finds the dispatcher for translations, asking again on each call, so a main dispatcher
 * registered later takes over from the data module's.
 */
#include "framework/SharedDispatcher.h"

#include "lang/LangDispatcher.h"
#include "shared/Globals.h"
#include "shared/TDataModule_Library.h"

namespace framework {

lang::LangDispatcher* sharedDispatcher()
{
    if (lang::LangDispatcher* main = lang::LangDispatcher::main())
        return main;
    return DataModule_Library ? &DataModule_Library->siLangDispatcher_Main : nullptr;
}

} // namespace framework
