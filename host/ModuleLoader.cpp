/*
 * Finds the module's shared library, opens it and turns its three exports into callable pointers.
 * load() has resolve() look up each name, and m_library marks the loaded state that unload() goes
 * by. The pointers can be called only between a successful load() and the next unload().
 */
#include "host/ModuleLoader.h"

#include "db/Exception.h"

#include <QFileInfo>
#include <dlfcn.h>

namespace {
const QString kModuleFile = QStringLiteral("libtalvo_solicitacao_compra.so");
}

ModuleLoader::ModuleLoader(const QString& path) : m_path(path) {}

ModuleLoader::~ModuleLoader()
{
    unload();
}

// Installed, the module sits in the private library folder; in a build tree, in
// lib/ beside bin/.
QString ModuleLoader::defaultPath(const QString& applicationDir)
{
    for (const QString& folder : {QStringLiteral("/../lib/talvo/"), QStringLiteral("/../lib/")}) {
        const QString candidate = applicationDir + folder + kModuleFile;
        if (QFileInfo::exists(candidate))
            return QFileInfo(candidate).canonicalFilePath();
    }
    // Not checked for existence: load() reports this path when the file is missing.
    return applicationDir + QLatin1Char('/') + kModuleFile;
}

void ModuleLoader::load()
{
    if (!QFileInfo::exists(m_path))
        throw db::Exception(QStringLiteral("Módulo não encontrado: %1").arg(m_path));
    // RTLD_NOW binds every function symbol here, so an unresolved one fails with dlerror's text
    // instead of at a later call.
    m_library = dlopen(QFile::encodeName(m_path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_library)
        throw db::Exception(QStringLiteral("Não foi possível carregar o módulo %1: %2")
                                .arg(m_path, QString::fromLocal8Bit(dlerror())));
    dbSync = reinterpret_cast<DBSyncProc>(resolve("DBSync"));
    exSolicitacaoCompraUsuario = reinterpret_cast<ExSolicitacaoCompraUsuarioProc>(resolve("ex_solicitacao_compra_usuario"));
    libExit = reinterpret_cast<LibExitProc>(resolve("LibExit"));
}

void* ModuleLoader::resolve(const char* name)
{
    void* symbol = dlsym(m_library, name);
    if (!symbol) {
        // Also clears the pointers resolved before this one, so a failed load leaves none set.
        unload();
        throw db::Exception(QStringLiteral("O módulo %1 não exporta %2").arg(m_path, QLatin1String(name)));
    }
    return symbol;
}

void ModuleLoader::unload()
{
    // Lets the destructor follow an explicit unload() without a second dlclose.
    if (!m_library)
        return;
    dlclose(m_library);
    m_library = nullptr;
    dbSync = nullptr;
    exSolicitacaoCompraUsuario = nullptr;
    libExit = nullptr;
}
