#pragma once

namespace lang {
class LangDispatcher;
}

namespace framework {

// The module's language dispatcher for the framework forms' translation
// components: the one registered as main, else the shared data module's;
// nullptr before either exists (the forms then stay in Portuguese).
lang::LangDispatcher* sharedDispatcher();

} // namespace framework
