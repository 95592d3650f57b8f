#pragma once

#include "host/ModuleLoader.h"
#include "support/SuiteFixture.h"

#include "db/Database.h"

#include <QStringList>
#include <memory>

// A host in the test process: its own connection to a fresh suite database, the
// hand-over rows it writes, and the module loaded with dlopen as the real host does.
class ModuleHarness {
public:
    ModuleHarness();
    ~ModuleHarness();

    SuiteFixture& suite() { return m_suite; }
    db::Database& hostDatabase() { return *m_host; }

    // Writes one "*BDE*" row per "NAME=value" line, in order.
    void writeHandOver(const QStringList& lines);
    int handOverRows();

    void load();
    void dbSync();
    void libExit();
    void unload();
    void exit();    // LibExit, then unload
    ModuleLoader& module() { return m_loader; }

private:
    SuiteFixture m_suite;
    std::unique_ptr<db::Database> m_host;
    ModuleLoader m_loader;
    bool m_libExitCalled = false;
};
