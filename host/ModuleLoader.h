#pragma once

#include "module/TalvoModuleApi.h"

#include <QString>

// Loads the purchase-request module as a shared library and resolves its three
// exports; unload() releases the library. Failures throw db::Exception with a
// message naming the library and what is missing.
class ModuleLoader {
public:
    explicit ModuleLoader(const QString& path);
    ~ModuleLoader();
    ModuleLoader(const ModuleLoader&) = delete;
    ModuleLoader& operator=(const ModuleLoader&) = delete;

    void load();
    void unload();
    bool isLoaded() const { return m_library != nullptr; }

    DBSyncProc dbSync = nullptr;
    ExSolicitacaoCompraUsuarioProc exSolicitacaoCompraUsuario = nullptr;
    LibExitProc libExit = nullptr;

    // The module's file beside the host: build/lib next to build/bin, or the same folder.
    static QString defaultPath(const QString& applicationDir);

private:
    void* resolve(const char* name);
    QString m_path;
    void* m_library = nullptr;
};
