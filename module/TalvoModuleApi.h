#pragma once

// The three functions the suite's host calls by name after loading the module
// (dlopen/dlsym). The original host passed the first three arguments in registers;
// here the platform's C calling convention plays that part, so these prototypes
// are the whole contract. None returns a value; failures propagate as C++
// exceptions to the host's call (host and module share the C++ runtime).

#ifdef __cplusplus
extern "C" {
#endif

// Attaches the module to the host's open connection. Only the second argument is
// used: the host connection's handle (a db::ConnectionHandle*). The others are ignored.
void DBSync(void* ignored1, void* databaseHandle, void* ignored3);

// Opens a new purchase-request lot screen; modal != 0 shows it modally after the
// clock check and returns when it closes, otherwise shows it and returns at once.
void ex_solicitacao_compra_usuario(void* ignored, unsigned char modal);

// Releases the module's objects; the host unloads the library afterwards.
void LibExit(void);

typedef void (*DBSyncProc)(void*, void*, void*);
typedef void (*ExSolicitacaoCompraUsuarioProc)(void*, unsigned char);
typedef void (*LibExitProc)(void);

#ifdef __cplusplus
}
#endif
