// What the module library shows the process that loads it: its three functions
// and nothing else. An internal symbol left visible could be bound by the host,
// or interpose on a same-named symbol of the shared libraries.

#include "ModuleHarness.h"

#include <QProcess>
#include <QSet>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

const QSet<QString> kExports{QStringLiteral("DBSync"), QStringLiteral("ex_solicitacao_compra_usuario"),
                             QStringLiteral("LibExit")};

// The defined entries of the library's dynamic symbol table, as the dynamic
// linker sees them (nm -D reads .dynsym, whatever the compiler flags were).
QSet<QString> definedDynamicSymbols(const QString& library)
{
    QProcess nm;
    nm.start(QStringLiteral(TALVO_NM_PATH), {QStringLiteral("-D"), QStringLiteral("--defined-only"), library});
    if (!nm.waitForFinished(60000) || nm.exitCode() != 0) {
        ADD_FAILURE() << "nm failed: " << nm.readAllStandardError().toStdString();
        return {};
    }
    QSet<QString> names;
    for (const QString& line : QString::fromUtf8(nm.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // "address type name": absolute entries (type A) are the version nodes of the
        // version script, no symbol of the code.
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() == 3 && parts.at(1) != QLatin1String("A"))
            names.insert(parts.at(2).section(QLatin1Char('@'), 0, 0));
    }
    return names;
}

} // namespace

TEST(ModuleExports, TheDynamicSymbolTableHoldsTheThreeFunctionsOnly)
{
    EXPECT_EQ(definedDynamicSymbols(QStringLiteral(TALVO_MODULE_PATH)), kExports);
}

TEST(ModuleExports, TheLoadedLibraryAnswersForItsExportsAndNotForItsInternals)
{
    ModuleHarness harness;
    harness.load();
    void* library = dlopen(TALVO_MODULE_PATH, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    for (const QString& name : kExports)
        EXPECT_NE(dlsym(library, name.toLatin1().constData()), nullptr) << name.toStdString();
    // TalvoModule::instance(), the module's own singleton.
    EXPECT_EQ(dlsym(library, "_ZN11TalvoModule8instanceEv"), nullptr);
    dlclose(library);
}
