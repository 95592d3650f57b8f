/*
 * Loads the module into the test process, hands it the host's database handle and has it open its
 * screen, in that order. The destructor calls the module's exit before unloading it, and does
 * neither if nothing was loaded.
 */
#include "LotListHost.h"

#include "purchasing/lotlist/TF_SolicitacaoCompraLote.h"
#include "shared/Globals.h"

#include "db/Exception.h"

LotListHost::LotListHost(const SuiteFixture::Options& options)
    : m_suite(options), m_host(m_suite.open(QStringLiteral("TALVO"), QStringLiteral("HOST"))),
      m_loader(QStringLiteral(TALVO_MODULE_PATH))
{
}

LotListHost::~LotListHost()
{
    if (!m_loader.isLoaded())
        return;
    m_loader.libExit();
    m_loader.unload();
}

TF_SolicitacaoCompraLote& LotListHost::openScreen()
{
    m_loader.load();
    m_loader.dbSync(nullptr, m_host->handle(), nullptr);
    m_loader.exSolicitacaoCompraUsuario(nullptr, 0);
    if (!F_SolicitacaoCompraLote)
        throw db::Exception(QStringLiteral("the module opened no lot list"));
    return *F_SolicitacaoCompraLote;
}
