#pragma once

// The three functions the suite's host calls by name after loading the module
// (dlopen/dlsym). Arguments travel by the platform's C calling convention, so
// these prototypes are the whole contract. None returns a value; failures propagate as C++
// exceptions to the host's call (host and module share the C++ runtime).

// The module library exports these three and nothing else: everything else is
// built with hidden visibility and a linker version script keeps even template
// instances out of the dynamic symbol table, so the host can reach no internal
// entry and the module cannot interpose on the shared libraries' symbols.
#if defined(TALVO_MODULE_BUILD) && defined(_WIN32)
#define TALVO_MODULE_EXPORT __declspec(dllexport)
#elif defined(TALVO_MODULE_BUILD)
#define TALVO_MODULE_EXPORT __attribute__((visibility("default")))
#else
#define TALVO_MODULE_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Attaches the module to the host's open connection. Only the second argument is
// used: the host connection's handle (a db::ConnectionHandle*). The others are ignored.
TALVO_MODULE_EXPORT void DBSync(void* ignored1, void* databaseHandle, void* ignored3);

// Opens a new purchase-request lot screen; modal != 0 shows it modally after the
// clock check and returns when it closes, otherwise shows it and returns at once.
TALVO_MODULE_EXPORT void ex_solicitacao_compra_usuario(void* ignored, unsigned char modal);

// Releases the module's objects; the host unloads the library afterwards.
TALVO_MODULE_EXPORT void LibExit(void);

typedef void (*DBSyncProc)(void*, void*, void*);
typedef void (*ExSolicitacaoCompraUsuarioProc)(void*, unsigned char);
typedef void (*LibExitProc)(void);

#ifdef __cplusplus
}
#endif
