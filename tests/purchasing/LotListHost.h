#pragma once

#include "host/ModuleLoader.h"
#include "support/SuiteFixture.h"

#include "db/Database.h"

#include <memory>

class TF_SolicitacaoCompraLote;

// The suite's host in the test process: its own connection to a fresh demo
// database, the module loaded with dlopen, synchronised and its screen opened
// modeless, as talvo-host does; released and unloaded at the end.
class LotListHost {
public:
    explicit LotListHost(const SuiteFixture::Options& options = {});
    ~LotListHost();

    // The screen the module opened.
    TF_SolicitacaoCompraLote& openScreen();
    SuiteFixture& suite() { return m_suite; }

private:
    SuiteFixture m_suite;
    std::unique_ptr<db::Database> m_host;
    ModuleLoader m_loader;
};
