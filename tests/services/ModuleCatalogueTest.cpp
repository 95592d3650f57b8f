// The catalogue as the process's registries hold it once the module is loaded:
// the sixteen interfaces as tabled, their operations in order, the types with
// their counts, the element wrappers and numbered classes, the telling types.

#include "CatalogueText.h"
#include "LoadedModule.h"

#include "soap/InterfaceRegistry.h"
#include "soap/TypeRegistry.h"

#include <QSet>
#include <gtest/gtest.h>
#include <optional>

namespace {

// These stand above the table because its rows are built from them, and objects in one source file
// are initialised in the order they are written. kTempuri and kDataContract end in a slash that
// their users rely on; kRavex has none, so its action pattern adds one.
const QString kTempuri = QStringLiteral("http://tempuri.org/");
const QString kRavex = QStringLiteral("http://www.ravex.example/SiviraFullWebService");
const QString kDataContract = QStringLiteral("http://schemas.datacontract.org/2004/07/");

// Loads the module once for each suite built on this fixture and unloads it after the suite's last
// test. The registries are singletons of the process and hold the catalogue only between those two
// calls. The tests here only read them, which lets a whole suite share one load.
class ModuleCatalogue : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadedModule::load(); }
    static void TearDownTestSuite() { LoadedModule::unload(); }

    static soap::InterfaceRegistry& interfaces() { return soap::InterfaceRegistry::instance(); }
    static soap::TypeRegistry& types() { return soap::TypeRegistry::instance(); }

    // A missing type is recorded as a failure with its name, yet null is still returned, because a
    // fatal assertion needs a function returning void. A caller that has to stop there asserts on
    // the result itself.
    static std::shared_ptr<const soap::TypeInfo> type(const char* unit, const char* name)
    {
        auto found = types().find(QString::fromLatin1(unit), QString::fromLatin1(name));
        EXPECT_TRUE(found) << unit << "." << name;
        return found;
    }
};

// ---- The sixteen interfaces ----------------------------------------------------------

struct InterfaceRow {
    // The unit is part of the key: two units register an interface named ISMP.
    const char* unit;
    const char* name;
    QString nameSpace;
    // No value means that the interface registers no encoding at all, as with WSTransacional. The
    // comparison is exact, so UTF-8 and utf-8 count as different.
    std::optional<QString> encoding;
    // The pattern with its %operationName% placeholder, or empty for an interface without an
    // action.
    QString action;
    soap::InvokeStyle style;
    int operations;
};

// GoogleTest prints a parameter through this operator when it reports a parameterised test;
// without it the row would appear as raw bytes. It has to live in the row's own namespace to be
// found.
std::ostream& operator<<(std::ostream& out, const InterfaceRow& row)
{
    return out << row.unit << "." << row.name;
}

using soap::InvokeStyle;

// In the order the units register them at load.
const std::vector<InterfaceRow> kInterfaces{
    {"WS_CEP", "ISDMCep", "urn:U_SDM-ISDMCep", "utf-8", "urn:U_SDM-ISDMCep#%operationName%", InvokeStyle::Rpc, 9},
    {"WSIntegracaoRavex", "SiviraFullWebServiceSoap", kRavex, "utf-8", kRavex + "/%operationName%", InvokeStyle::Document, 27},
    {"WSIntegracaoRavex", "SiviraFullWebServiceHttpGet", kRavex, "utf-8", "", InvokeStyle::Rpc, 11},
    {"WSIntegracaoRavex", "SiviraFullWebServiceHttpPost", kRavex, "utf-8", "", InvokeStyle::Rpc, 11},
    {"WSIntegracaoSafeTrace", "LeitorCarnesWS", "http://safetrace.example/LeitorCarnesWS", "UTF-8", "", InvokeStyle::Document, 1},
    {"WS_PamCard", "WSTransacional", "http://webservice.pamcard.example/", std::nullopt, "", InvokeStyle::Document, 1},
    {"InvoiceCareServices1", "InvoiceCareServicesSoap", kTempuri, "utf-8", kTempuri + "%operationName%", InvokeStyle::Document, 2},
    {"WSCargas", "ICargas", kTempuri, "utf-8", kTempuri + "ICargas/%operationName%", InvokeStyle::Document, 101},
    {"WSNFe", "INFe", kTempuri, "utf-8", kTempuri + "INFe/%operationName%", InvokeStyle::Document, 34},
    {"WSCTe", "ICTe", kTempuri, "utf-8", kTempuri + "ICTe/%operationName%", InvokeStyle::Document, 42},
    {"WSMDFe", "IMDFe", kTempuri, "utf-8", kTempuri + "IMDFe/%operationName%", InvokeStyle::Document, 11},
    {"U_RoterizacaoVisilogWS", "VisiLog_Rotas_PRO_WSSoap", kTempuri, "utf-8", kTempuri + "%operationName%", InvokeStyle::Document, 3},
    {"ApisulLogProd", "ISMP", kTempuri, "utf-8", kTempuri + "ISMP/%operationName%", InvokeStyle::Document, 12},
    {"U_AverbacaoSeguroATM", "ATMWebSvrPortType", "urn:ATMWebSvr", "ISO-8859-1", "urn:ATMWebSvr#%operationName%", InvokeStyle::Rpc, 7},
    {"WS_MDE", "ISDM", "urn:U_SDM-ISDM", "utf-8", "urn:U_SDM-ISDM#%operationName%", InvokeStyle::Rpc, 9},
    {"ApisulLog", "ISMP", kTempuri, "utf-8", kTempuri + "ISMP/%operationName%", InvokeStyle::Document, 12},
};

// ModuleCatalogue is already a Test, so only the parameter interface is added. The static load and
// unload are inherited, so this suite goes through a load of its own.
class InterfaceTable : public ModuleCatalogue, public ::testing::WithParamInterface<InterfaceRow> {};

TEST_P(InterfaceTable, RegisteredAsTabled)
{
    const InterfaceRow& row = GetParam();
    const auto interface = interfaces().find(QString::fromLatin1(row.unit), QString::fromLatin1(row.name));
    ASSERT_TRUE(interface);
    EXPECT_EQ(interface->nameSpace, row.nameSpace);
    EXPECT_EQ(interface->encoding, row.encoding);
    EXPECT_EQ(interface->soapActionPattern, row.action);
    EXPECT_EQ(interface->style, row.style);
    EXPECT_EQ(interface->operations.size(), row.operations);
    // Every operation's action is the pattern with the operation's name put in.
    for (const soap::OperationInfo& operation : interface->operations)
        EXPECT_EQ(interface->soapAction(operation.name), QString(row.action).replace("%operationName%", operation.name));
}

// The tests are made from the written table and not from the registry, which the module has not
// filled yet when GoogleTest sets up the tests: loading waits until a suite starts.
INSTANTIATE_TEST_SUITE_P(SixteenInterfaces, InterfaceTable, ::testing::ValuesIn(kInterfaces));

// Comparing the two whole lists catches a missing interface, an extra one and a changed order at
// once. The unit in front keeps the two ISMP entries apart, as ApisulLogProd.ISMP and
// ApisulLog.ISMP.
TEST_F(ModuleCatalogue, InterfacesRegisterInTheUnitsOrder)
{
    QStringList expected;
    for (const InterfaceRow& row : kInterfaces)
        expected << QStringLiteral("%1.%2").arg(row.unit, row.name);
    QStringList registered;
    for (const auto& interface : interfaces().interfaces())
        registered << interface->unit + QLatin1Char('.') + interface->name;
    EXPECT_EQ(registered, expected);
}

TEST_F(ModuleCatalogue, ActionOfAdicionarCargaAndItsMethodInformation)
{
    // The name is the interface and the operation joined by a dot. The answer carries both, so the
    // action can be formed from the interface's pattern.
    const auto found = interfaces().findOperation(QStringLiteral("ICargas.AdicionarCarga"));
    ASSERT_TRUE(found);
    const QString action = found.interface->soapAction(found.operation->name);
    EXPECT_TRUE(action.endsWith(QStringLiteral("ICargas/AdicionarCarga"))) << action.toStdString();
    EXPECT_EQ(action, QStringLiteral("http://tempuri.org/ICargas/AdicionarCarga"));
    // SOAP 1.1 wants the URI in the SOAPAction header in double quotes, so the header form differs
    // from the plain action by just the quotes.
    EXPECT_EQ(found.interface->soapActionHeader(found.operation->name), QStringLiteral("\"http://tempuri.org/ICargas/AdicionarCarga\""));
    EXPECT_EQ(found.operation->resultName, QStringLiteral("AdicionarCargaResult"));
    // The result and the parameter lie in different namespaces: the result's is the same for all
    // operations of the transport services, the parameter's is that of the type it carries.
    EXPECT_EQ(found.operation->resultNamespace, kDataContract + QStringLiteral("SGT.WebService"));
    ASSERT_EQ(found.operation->params.size(), 1);
    EXPECT_EQ(found.operation->params[0].nameSpace, kDataContract + QStringLiteral("Dominio.ObjetosDeValor.WebService.Carga"));
}

TEST_F(ModuleCatalogue, BothISMPShareOneIdentityAndNoOtherInterfaceDoes)
{
    const auto production = interfaces().find(QStringLiteral("ApisulLogProd"), QStringLiteral("ISMP"));
    const auto test = interfaces().find(QStringLiteral("ApisulLog"), QStringLiteral("ISMP"));
    ASSERT_TRUE(production && test);
    EXPECT_EQ(production->identity, test->identity);
    // Two null identities would be equal too, so equality alone would prove little.
    EXPECT_FALSE(production->identity.isNull());
    EXPECT_EQ(interfaces().findAll(QStringLiteral("ISMP")).size(), 2);
    EXPECT_EQ(interfaces().findByIdentity(test->identity), production);   // the first registered
    QSet<QUuid> identities;
    for (const auto& interface : interfaces().interfaces())
        identities.insert(interface->identity);
    // Sixteen interfaces with one identity used twice leave 16 - 1 = 15 distinct values. A further
    // shared pair would bring the number down to 14.
    EXPECT_EQ(identities.size(), 15);
}

// ---- Operations ----------------------------------------------------------------------------

const QStringList kICargasOperations{
        "GerarEncaixeRetira", "AtualizarPLPeObejtoPostalCorreios", "RecebimentoBooking", "SolicitarPreCalculoCarga",
        "InformarRotaCarga", "IntegrarValePedagioCarga", "InformarDadosTransporteCarga", "InformarEmbarqueContainer",
        "GerarCarregamento", "AjustarDatasPedido", "CallbackIntegracaoBooking", "SalvarDocumentoTransporte",
        "AdicionarCargaCompleta", "EnviarCancelamentoCarga", "EnviarCargaDocumentos", "ConfirmarFrete",
        "InformarSeparacaoMercadoria", "SalvarNavioViagemDirecao", "AlterarQuantidadeContainerBooking",
        "BuscarCargasPorTransportador", "BuscarCargasPorTransportadorV2", "ConfirmarIntegracaoCargaTransportador",
        "EncerrarCarga", "BuscaTiposDeOperacao", "BuscarModelosVeiculares", "BuscarTiposDeCargaEmbarcador",
        "ConsultarCargaAtivaPorNumero", "AtualizarPedido", "AdicionarCarga", "AdicionarAgrupamentoDeCargas",
        "AgruparCargas", "AtualizarCarga", "AtualizarValorFrete", "AtualizarStatusPreCarga", "AtualizarRolagemCarga",
        "BuscarCarga", "BuscarCargasAgrupadasAguardandoIntegracao", "ConfirmarIntegracaoCargasAgrupadas",
        "BuscarSituacaoCarga", "BuscarDocumentacao", "BuscarDocumentacoesPendentesIntegracao",
        "BuscarCargasPendentesIntegracao", "BuscarCargasRedespachoPendenteIntegracao", "AdicionarPedido",
        "TransferirPedidoEntreCargas", "RemoverPedido", "ConfirmarIntegracaoCarga", "FecharCarga", "AverbarCarga",
        "BloquearCancelamentoCarga", "InformarSinitroAvariaCarga", "BuscarCargasAguardandoConfirmacaoCancelamento",
        "ConfirmarRecebimentoCancelamentoCarga", "SolicitarCancelamentoDaCarga",
        "SolicitarCancelamentoDosDocumentosDaCarga", "SolicitarCancelamentoDoPedido",
        "ConsultarDetalhesCancelamentoDaCarga", "ConsultarDetalhesCancelamentoDocumentosDaCarga",
        "ConsultarRateioFreteProdutos", "BuscarCargaPorCodigosIntegracao", "BuscarResumoCargaPorCodigosIntegracao",
        "BuscarCarregamentoEmMontagemPendenteIntegracao", "BuscarCarregamentosPendentesIntegracao", "BuscarPreCarga",
        "ConfirmarIntegracaoCarregamento", "ConfirmarIntegracaoCarregamentoEmMontagem", "VincularCargas",
        "BloquearCargaFilaCarregamento", "LiberarCargaFilaCarregamento", "LiberarEmissaoSemNFe",
        "SolicitarEnvioEmailDocumentosDaCarga", "ConfirmarImpressaoCarga",
        "ConfirmarIntegracaoCargaComCanhotosDigitalizados", "AlterarNumeroCarga", "RemoverOutrosNumerosCarga",
        "ConsultarCargaPedido", "InformarInicioViagemCarga", "BuscarCargasCanceladasPorTransportador",
        "ConfirmarIntegracaoCancelamentoTransportador", "BuscarDiarioBordo", "AlterarPedido",
        "AtualizarModeloVeicularCarga", "BuscarReciboValePedagio", "BuscarListaReciboValePedagio",
        "BuscarDocumentoCIOT", "ConsultarAlteracoesPedidosFinalizadas", "BuscarCargasComCanhotosDigitalizados",
        "CriarFaixaTemperatura", "AtualizarFaixaTemperatura", "BuscarEDINotfisCargas", "BuscarAgrupamentoCarga",
        "ConfirmarConsultaAlteracoesPedidosFinalizadas", "BuscarCargaPedidoDestinado", "BuscarDetalhesValePedagio",
        "ConfirmarIntegracaoCargaPedidoDestinado", "DisponibilizarCargaPedidosDestinadoParaSeparacao",
        "BuscarCargaPorTransportador", "SalvarProduto", "IniciarViagem", "FinalizarViagem",
        "AtualizarPrevisaoEntrega",
};

// Names are unique only within an interface: SolicitarCancelamentoDoPedido is in this list and in
// that of ICargas, so a lookup needs the interface in front.
const QStringList kINFeOperations{
        "BuscarNotasFiscaisVinculadas", "EnviarStreamImagemCanhoto", "EnviarImagemCanhotoLeituraOCR",
        "EnviarImagemCanhoto", "BuscarCargasAguardandoNotasFiscais",
        "ConfirmarRecebimentoCargaAguardandoNotasFiscais", "EnviarArquivoXMLNFe", "IntegrarNotasFiscais",
        "IntegrarNotasFiscaisComAverbacaoeValePedagio", "IntegrarNotaFiscal", "InformarCancelamentoNotaFiscal",
        "IntegrarNotaFiscalPorPedido", "SolicitarNotasFiscais", "BuscarCanhotosAvulsos",
        "BuscarNotasFiscaisComRecebimentoConfirmadoNoDestinatario",
        "ConfirmarRecebimentoNotaFiscalComRecebimentoConfirmadoNoDestinatario", "ExcluirNotaFiscalPorChave",
        "ExcluirNotaFiscal", "RemoverNotaFiscal", "InformarNotasFiscaisPorNumeroControle",
        "InformarDadosContabeisNotaFiscal", "IntegrarDadosNotasFiscais", "EnviarStreamImagemOcorrencia",
        "EnviarDigitalizacaoCanhoto", "EnviarImagemOcorrencia", "BuscarCanhotosNotasFiscaisDigitalizados",
        "ConfirmarIntegracaoDigitalizacaoCanhotoNotasFiscais", "BuscarCanhoto", "BuscarCanhotoPorChaveNFe",
        "SolicitarCancelamentoDoPedido", "EnvioNFeColeta", "BuscarNotasPorNumeroCarga", "EnviarXMLNotaFiscal",
        "VincularNotaFiscal",
};

// IntegrarDadosCTesAnteriores and IntegrarDadosCTeAnteriores differ by one letter and are two
// operations; both have to stay for the count of 42 in the interface table to hold.
const QStringList kICTeOperations{
        "BuscarAverbacaoCTes", "BuscarCTes", "BuscarCTesTk", "BuscarCTesPorCarga", "BuscarCTesPorOcorrencia",
        "BuscarCTesPorBoleto", "BuscarCTesPorPeriodo", "BuscarCTesPorPeriodoTk",
        "BuscarCTesComplementaresAguardandoIntegracao", "ConfirmarIntegracaoCTeComplementar", "GerarCCe", "EnviarCCe",
        "ConfirmarRecebimentoCancelamentoCTeComplementar", "BuscarCTePorProtocolo", "InformarPrevisaoPagamentoCTe",
        "ConfirmarPagamentoCTe", "BuscarProtocoloCTesCanceladosAguardandoConfirmacaoConsulta",
        "BuscarTitulosPorPeriodo", "BuscarCTeCanceladoPorProtocolo", "ConfirmarConsultaCTeCancelado",
        "BuscarOutrosDocsPorPeriodo", "BuscarFaturaCTes", "QuitarTituloCTe", "BuscarFaturasCTePorProtocolo",
        "BuscarNotaFiscal", "BuscarCTesFaturadosPendenteDeIntegracao", "ConfirmarIntegracaoCTeFaturado",
        "VerificarSituacaoCTe", "EnviarArquivoXMLCTe", "AnularCTe", "IntegrarDadosCTesAnteriores",
        "IntegrarCTesAnteriores", "ReemitirCTesRejeitados", "RetornarIntegracaoPagamento", "BuscarCTePorChave",
        "EnviarCTeAnterior", "EnviarDadosAverbacao", "BuscarDadosAverbacao", "SalvarDadosDoMercante",
        "IntegrarDadosCTeAnteriores", "RealizarAnulacaoGerencial", "EnviarCTe",
};

// The length has to agree with the operation count in the interface's row of the table, 11 here,
// since both are checked against the same registration.
const QStringList kIMDFeOperations{
        "BuscarMDFes", "BuscarMDFesPorCarga", "BuscarMDFesPorPeriodo", "BuscarMDFePorProtocolo",
        "SolicitarEncerramentoMDFePorChaveCTe", "EnviarArquivoXMLMDFe", "ConsultaStatusMDFePorChaveCTe",
        "SolicitarEmissaoMDFe", "BuscarMDFesPorMDFeManual", "EnviarMDFeAquaviario", "AtualizarSituacaoMDFeAquaviario",
};

// Keeps the registered order, so that comparing two lists also compares the order.
QStringList operationNames(const soap::InterfaceInfo& interface)
{
    QStringList names;
    for (const soap::OperationInfo& operation : interface.operations)
        names << operation.name;
    return names;
}

TEST_F(ModuleCatalogue, TransportOperationsInTheirOrder)
{
    // The interface name without a unit is enough for these four, as each is registered by a
    // single unit.
    EXPECT_EQ(operationNames(*interfaces().find(QStringLiteral("ICargas"))), kICargasOperations);
    EXPECT_EQ(operationNames(*interfaces().find(QStringLiteral("INFe"))), kINFeOperations);
    EXPECT_EQ(operationNames(*interfaces().find(QStringLiteral("ICTe"))), kICTeOperations);
    EXPECT_EQ(operationNames(*interfaces().find(QStringLiteral("IMDFe"))), kIMDFeOperations);
}

// Every operation of the four transport services answers a RetornoOf result in
// an element named after it, with its content in SGT.WebService; data-type and
// array parameters carry their type's namespace, plain ones none.
TEST_F(ModuleCatalogue, TransportOperationsFollowTheirRules)
{
    for (const char* name : {"ICargas", "INFe", "ICTe", "IMDFe"}) {
        const auto interface = interfaces().find(QString::fromLatin1(name));
        for (const soap::OperationInfo& operation : interface->operations) {
            // Adds the operation to the report of any failure in this pass; the checks below would
            // not otherwise tell which of the 101 + 34 + 42 + 11 = 188 operations failed.
            SCOPED_TRACE(QStringLiteral("%1.%2").arg(name, operation.name).toStdString());
            ASSERT_TRUE(operation.result);
            // Types are resolved in the interface's own unit because units reuse each other's
            // class names: WSCargas and WSNFe both have a Protocolos2.
            const auto result = types().resolve(interface->unit, operation.result->name);
            EXPECT_TRUE(result->isClass() && result->xmlName.startsWith(QStringLiteral("RetornoOf")));
            EXPECT_EQ(operation.resultName, operation.name + QStringLiteral("Result"));
            EXPECT_EQ(operation.resultNamespace, kDataContract + QStringLiteral("SGT.WebService"));
            for (const soap::ParamInfo& param : operation.params) {
                // A built-in type has no registered entry to resolve, so its checks end here.
                if (param.type.isBuiltin) {
                    EXPECT_TRUE(param.nameSpace.isEmpty() && param.itemName.isEmpty()) << param.name.toStdString();
                    continue;
                }
                const auto paramType = types().resolve(interface->unit, param.type.name);
                EXPECT_EQ(param.nameSpace, paramType->nameSpace) << param.name.toStdString();
                // Only an array names its items: for ProtocoloCargas of AgruparCargas that is int.
                // For other types an empty name is expected, and Qt compares a null and an empty
                // string as equal.
                EXPECT_EQ(param.itemName, paramType->kind == soap::TypeInfo::Kind::Array ? paramType->itemName : QString());
            }
        }
    }
}

// One parameter with the values expected for it, its operation written with the interface in
// front. Empty strings stand for a parameter that has no namespace or no item name.
struct ParamInfoRow {
    const char* operation;
    const char* param;
    QString nameSpace;
    QString itemName;
};

TEST_F(ModuleCatalogue, ArrayAndStreamParametersNameTheirItemsAndNamespaces)
{
    // The namespace WCF gives to arrays of plain values, such as the list of int in the first row.
    // The arrays of classes below lie in a data contract namespace instead.
    const QString arrays = QStringLiteral("http://schemas.microsoft.com/2003/10/Serialization/Arrays");
    const std::vector<ParamInfoRow> rows{
        {"ICargas.AgruparCargas", "ProtocoloCargas", arrays, "int"},
        {"ICargas.AtualizarPLPeObejtoPostalCorreios", "postagens", kDataContract + "Dominio.ObjetosDeValor.WebService.Carga", "PostagemCorreios"},
        {"INFe.IntegrarNotasFiscais", "notasFiscais", kDataContract + "Dominio.ObjetosDeValor.Embarcador.NFe", "NotaFiscal"},
        {"ICargas.DisponibilizarCargaPedidosDestinadoParaSeparacao", "pedidos", kDataContract + "Dominio.ObjetosDeValor.WebService.Pedido", "Pedido"},
        {"INFe.EnviarStreamImagemCanhoto", "imagem", "http://schemas.microsoft.com/Message", ""},
        {"INFe.EnviarArquivoXMLNFe", "arquivo", "http://schemas.microsoft.com/Message", ""},
        {"INFe.EnviarImagemCanhoto", "dataEntregaNotaCliente", "", ""},
    };
    for (const ParamInfoRow& row : rows) {
        const auto found = interfaces().findOperation(QString::fromLatin1(row.operation));
        ASSERT_TRUE(found) << row.operation;
        // The lookup hands back a pointer, so a renamed parameter has to stop the test before it
        // is dereferenced.
        const soap::ParamInfo* param = found.operation->param(QString::fromLatin1(row.param));
        ASSERT_NE(param, nullptr) << row.param;
        EXPECT_EQ(param->nameSpace, row.nameSpace) << row.operation;
        EXPECT_EQ(param->itemName, row.itemName) << row.operation;
    }
    // Only these two operations of INFe take a raw stream body.
    QStringList streams;
    // Goes through the whole interface instead of the rows, so an operation that gains a stream
    // parameter shows up too. The built-in check comes first because only registered types can be
    // resolved.
    for (const soap::OperationInfo& operation : interfaces().find(QStringLiteral("INFe"))->operations)
        for (const soap::ParamInfo& param : operation.params)
            if (!param.type.isBuiltin && types().resolve(QStringLiteral("WSNFe"), param.type.name)->xmlName == QLatin1String("StreamBody"))
                streams << operation.name;
    // The order is that of registration. EnviarStreamImagemOcorrencia is not expected here in
    // spite of its name: none of its parameters may be of the StreamBody type.
    EXPECT_EQ(streams, (QStringList{"EnviarStreamImagemCanhoto", "EnviarArquivoXMLNFe"}));
}

// An operation rendered as one line of text, so that a row covers the names, order, direction and
// types of its parameters. A parameter is passed in unless it is marked out or in-out, and an
// operation that returns nothing has no arrow.
struct SignatureRow {
    const char* operation;
    const char* signature;
    // The name of the result element, which the signature does not show. GravarLog has one
    // although it returns nothing.
    const char* resultName;
};

TEST_F(ModuleCatalogue, SignaturesOfTheOtherInterfaces)
{
    // The same operation can differ between bindings: sgrRetornaReservasCliente takes IdUnidade as
    // int and the dates as dateTime over SOAP, but all of them as string over HTTP GET. The ISMP
    // rows give no unit and so hold for whichever registration the lookup answers with.
    const std::vector<SignatureRow> rows{
        {"ICargas.AdicionarCarga", "AdicionarCarga(cargaIntegracao: CargaIntegracao) -> RetornoOfProtocolosVQbIXuKl", "AdicionarCargaResult"},
        {"ICargas.AtualizarCarga", "AtualizarCarga(cargaIntegracao: CargaIntegracao, protocolo: Protocolos) -> RetornoOfboolean", "AtualizarCargaResult"},
        {"ICargas.AgruparCargas", "AgruparCargas(ProtocoloCargas: ArrayOfint) -> RetornoOfint", "AgruparCargasResult"},
        {"ICargas.BuscaTiposDeOperacao", "BuscaTiposDeOperacao(inicio: int, limite: int) -> RetornoOfPaginacaoOfTipoOperacaoYCIsJlsP51p1vPsU", "BuscaTiposDeOperacaoResult"},
        {"ICargas.CriarFaixaTemperatura", "CriarFaixaTemperatura(codigoIntegracao: string, descricao: string, faixaInicial: decimal, faixaFinal: decimal) -> RetornoOfboolean", "CriarFaixaTemperaturaResult"},
        {"INFe.EnviarImagemCanhoto", "EnviarImagemCanhoto(latitude: string, longitude: string, usuario: int, canhoto: int, tokenImagem: string, dataEntregaNotaCliente: dateTime, chaveNFe: string, numeroNota: int, serieNota: int, cnpjCpfEmissor: string) -> RetornoOfboolean", "EnviarImagemCanhotoResult"},
        {"SiviraFullWebServiceSoap.sgrRetornaReservasCliente", "sgrRetornaReservasCliente(Login: string, Senha: string, CNPJUnidade: string, IdUnidade: int, dtInicial: dateTime, dtFinal: dateTime) -> sgrRetornaReservasClienteResult", "sgrRetornaReservasClienteResult"},
        {"SiviraFullWebServiceSoap.GravarLog", "GravarLog(Login: string, Senha: string, Texto: string, Arquivo: string)", "GravarLogResult"},
        {"SiviraFullWebServiceSoap.RetornarNFsEntregues", "RetornarNFsEntregues(Login: string, Senha: string, CNPJEmissor: string, viagemFechadas: boolean, periodoHoras: int) -> ArrayOfNotaEntregue", "RetornarNFsEntreguesResult"},
        {"SiviraFullWebServiceSoap.CancelarViagemPlanejada", "CancelarViagemPlanejada(Login: string, Senha: string, IdViagem: int, Identificador: string, Anomalia: string) -> Retorno", "CancelarViagemPlanejadaResult"},
        {"SiviraFullWebServiceHttpGet.sgrRetornaReservasCliente", "sgrRetornaReservasCliente(Login: string, Senha: string, CNPJUnidade: string, IdUnidade: string, dtInicial: string, dtFinal: string) -> sgrRetornaReservasClienteResult", "return"},
        {"ISMP.InserePontoSMP", "InserePontoSMP(token: int, listPontoSMP: ArrayOfSMPPontoModeloIntegracao, idSMP: long) -> RetornoInserePontoSMP", "InserePontoSMPResult"},
        {"ISMP.InsereSMP", "InsereSMP(token: int, smp: SMPModeloIntegracao) -> RetornoInsereSMP", "InsereSMPResult"},
        {"ISDMCep.AS_ApplyUpdates", "AS_ApplyUpdates(ProviderName: string, Delta: variant, MaxErrors: int, in-out OwnerData: variant, out ErrorCount: int) -> variant", "return"},
        {"ISDMCep.AS_GetRecords", "AS_GetRecords(ProviderName: string, Count: int, Options: int, CommandText: string, in-out Params: variant, in-out OwnerData: variant, out RecsOut: int) -> variant", "return"},
        {"ISDMCep.AS_Execute", "AS_Execute(ProviderName: string, CommandText: string, in-out Params: variant, in-out OwnerData: variant)", "return"},
        {"ISDMCep.ConsultaEndereco", "ConsultaEndereco(pHashAut: string, endereco: string, bairro: string, nome_munic: string, uf: string, limit: int, pInfo: string) -> CepStructArray", "return"},
        {"ISDM.XmlArmazenado", "XmlArmazenado(grupo: string, chave: string) -> unsignedByte", "return"},
        {"ISDM.ConsultaNotasDestinadas", "ConsultaNotasDestinadas(grupo: string, cnpj: string, datainicial: string, datafinal: string, limit: int, customwhere: string) -> NFeStructArray", "return"},
        {"WSTransacional.execute", "execute(arg0: requestTO) -> responseTO", "return"},
        {"LeitorCarnesWS.xml", "xml(xml: string, codigoEmpresa: string, senha: string) -> string", "xmlResult"},
        {"InvoiceCareServicesSoap.ObterListagemNFe", "ObterListagemNFe(userName: string, Password: string, tipoNfe: int, PeriodoMesAno: string) -> ObterListagemNFeResult", "ObterListagemNFeResult"},
        {"VisiLog_Rotas_PRO_WSSoap.getRotasPer", "getRotasPer(SeacAut: string, Lote: string, status: string, codRota: string, dateI: string, dateF: string) -> string", "getRotasPerResult"},
        {"ATMWebSvrPortType.AddBackMail", "AddBackMail(usuario: string, senha: string, codatm: string, aplicacao: string, assunto: string, remetentes: string, destinatarios: string, corpo: string, chave: string, chaveresp: string) -> string", "return"},
    };
    for (const SignatureRow& row : rows) {
        const auto found = interfaces().findOperation(QString::fromLatin1(row.operation));
        ASSERT_TRUE(found) << row.operation;
        // Types appear under their XML names: RetornarNFsEntregues of the SOAP binding returns a
        // registration whose name ends in 2, yet its row reads ArrayOfNotaEntregue.
        EXPECT_EQ(catalogue_text::signature(types(), *found.interface, *found.operation).toStdString(), row.signature);
        EXPECT_EQ(found.operation->resultName.toStdString(), row.resultName) << row.operation;
    }
}

TEST_F(ModuleCatalogue, AverbaATMTakesItsFortyNineTexts)
{
    const auto found = interfaces().findOperation(QStringLiteral("ATMWebSvrPortType.averbaATM"));
    ASSERT_TRUE(found);
    // Fatal, since index 24 is read below and would be out of range in a shorter list.
    ASSERT_EQ(found.operation->params.size(), 49);
    for (const soap::ParamInfo& param : found.operation->params)
        EXPECT_EQ(param.type, soap::TypeRef::builtin(soap::XsdType::String)) << param.name.toStdString();
    EXPECT_EQ(found.operation->params.first().name, QStringLiteral("usuario"));
    // Of the indexes 0 to 48 this is the middle one, with 24 parameters on either side. Together
    // with the first and last names it reveals a parameter moved from one half to the other.
    EXPECT_EQ(found.operation->params[24].name, QStringLiteral("PercursoComplementarTransporte"));
    EXPECT_EQ(found.operation->params.last().name, QStringLiteral("TipoDeViagem"));
}

// The document binding returns the array types, the HTTP bindings the global
// elements of the same XML name: two registrations each.
TEST_F(ModuleCatalogue, SiviraBindingsReturnTheirOwnArrayRegistrations)
{
    // Both bindings belong to the same unit, so two registrations there cannot share a name, and
    // one of each pair carries the suffix 2.
    const auto soapBinding = interfaces().find(QStringLiteral("SiviraFullWebServiceSoap"));
    const auto getBinding = interfaces().find(QStringLiteral("SiviraFullWebServiceHttpGet"));
    for (const char* name : {"RetornarViagemDevolucao", "RetornarAnomalias", "RetornarNFsEntregues"}) {
        const QString soapResult = soapBinding->operation(QString::fromLatin1(name))->result->name;
        const QString getResult = getBinding->operation(QString::fromLatin1(name))->result->name;
        // For RetornarNFsEntregues the HTTP side gives ArrayOfNotaEntregue and the SOAP side
        // ArrayOfNotaEntregue2, whose XML name is the plain one again.
        EXPECT_EQ(soapResult, getResult + QStringLiteral("2")) << name;
        EXPECT_EQ(types().find(QStringLiteral("WSIntegracaoRavex"), soapResult)->xmlName, getResult);
    }
}

// ---- Types -----------------------------------------------------------------------------------

TEST_F(ModuleCatalogue, TotalsOfClassesRegistrationsAndItemNames)
{
    // The totals are the sums of the columns in CountsPerUnit: 468 + 174 + 238 + 94 + 88 + 88 + 35
    // + 2 + 1 + 1 = 1189 classes. A unit that registers types without having a row there would
    // show up here.
    EXPECT_EQ(types().count(soap::TypeInfo::Kind::Class), 1189);
    // Whatever is not a class, in its three kinds; this has to equal the sum of the registrations
    // column, 479.
    EXPECT_EQ(types().count(soap::TypeInfo::Kind::Array) + types().count(soap::TypeInfo::Kind::Enumeration)
                  + types().count(soap::TypeInfo::Kind::Scalar),
              479);
    // Again the sum over the units: 117 + 32 + 53 + 21 + 29 + 29 + 6 + 1 = 288.
    EXPECT_EQ(types().itemNameCount(), 288);
}

struct UnitCounts {
    const char* unit;
    int classes;
    // Distinct XML names among the unit's classes. The number is lower wherever several classes
    // carry one name: WSMDFe has 94 classes under 46 names.
    int xmlNames;
    int registrations;
    int itemNames;
};

TEST_F(ModuleCatalogue, CountsPerUnit)
{
    // Fourteen units for sixteen interfaces, as WSIntegracaoRavex registers three. A row of zeros
    // is a unit whose operations need no types of their own, such as WSIntegracaoSafeTrace, whose
    // one operation passes strings only.
    const std::vector<UnitCounts> rows{
        {"WSCargas", 468, 215, 180, 117}, {"WSNFe", 174, 85, 80, 32}, {"WSCTe", 238, 114, 111, 53},
        {"WSMDFe", 94, 46, 49, 21},        {"ApisulLog", 88, 44, 19, 29}, {"ApisulLogProd", 88, 44, 19, 29},
        {"WSIntegracaoRavex", 35, 30, 16, 6}, {"WS_PamCard", 2, 2, 1, 1}, {"WS_CEP", 1, 1, 1, 0},
        {"WS_MDE", 1, 1, 1, 0},            {"InvoiceCareServices1", 0, 0, 2, 0}, {"WSIntegracaoSafeTrace", 0, 0, 0, 0},
        {"U_RoterizacaoVisilogWS", 0, 0, 0, 0}, {"U_AverbacaoSeguroATM", 0, 0, 0, 0},
    };
    for (const UnitCounts& row : rows) {
        const QString unit = QString::fromLatin1(row.unit);
        QSet<QString> xmlNames;
        for (const auto& entry : types().types(unit))
            if (entry->isClass())
                xmlNames.insert(entry->xmlName);
        EXPECT_EQ(types().count(soap::TypeInfo::Kind::Class, unit), row.classes) << row.unit;
        EXPECT_EQ(xmlNames.size(), row.xmlNames) << row.unit;
        // Arrays, enumerations and scalars are counted as the remainder: for WS_MDE, two entries
        // less one class leave 1.
        EXPECT_EQ(types().types(unit).size() - types().count(soap::TypeInfo::Kind::Class, unit), row.registrations) << row.unit;
        EXPECT_EQ(types().itemNameCount(unit), row.itemNames) << row.unit;
    }
}

TEST_F(ModuleCatalogue, BancoAndBanco2OfWSMDFeAreBothNamedBanco)
{
    // Two classes stand for one XML type: Banco2 holds the members and Banco is an empty class
    // derived from it. The variables are named for those roles.
    const auto members = type("WSMDFe", "Banco2");
    const auto wrapper = type("WSMDFe", "Banco");
    ASSERT_TRUE(members && wrapper);
    EXPECT_EQ(members->xmlName, QStringLiteral("Banco"));
    EXPECT_EQ(wrapper->xmlName, QStringLiteral("Banco"));
    EXPECT_EQ(wrapper->nameSpace, members->nameSpace);
    // Compares pointers: the base has to be the registered entry itself, not an equal copy.
    EXPECT_EQ(wrapper->base, members);
    EXPECT_TRUE(wrapper->members.isEmpty());
    EXPECT_FALSE(members->members.isEmpty());
    // The XML name leads to the class that holds the members.
    EXPECT_EQ(types().findByXmlName(members->nameSpace, QStringLiteral("Banco"), QStringLiteral("WSMDFe")), members);
    // The wrapper is registered under the same XML name, so a search for all of them finds both,
    // although the single search above prefers one.
    EXPECT_EQ(types().findAllByXmlName(members->nameSpace, QStringLiteral("Banco"), QStringLiteral("WSMDFe")).size(), 2);
    // Each unit has its own classes for the same XML type.
    EXPECT_NE(types().find(QStringLiteral("WSCargas"), QStringLiteral("Banco2")), members);
    // Without a unit the name is ambiguous, WSMDFe having a Banco2 as well. The lookup has to
    // answer with that of WSCargas, whose interface comes before WSMDFe's in the load order.
    EXPECT_EQ(types().findClass(QStringLiteral("Banco2"))->unit, QStringLiteral("WSCargas"));
}

TEST_F(ModuleCatalogue, ATypeMetInSeveralNamespacesGetsNumberedClasses)
{
    // The member class of the first namespace takes the number 2; the second namespace takes 4 for
    // its member class and 3 for the wrapper derived from it.
    const auto first = type("WSCargas", "Carregamento2");
    const auto second = type("WSCargas", "Carregamento4");
    const auto secondWrapper = type("WSCargas", "Carregamento3");
    ASSERT_TRUE(first && second && secondWrapper);
    EXPECT_EQ(second->xmlName, QStringLiteral("Carregamento"));
    EXPECT_NE(second->nameSpace, first->nameSpace);
    EXPECT_EQ(secondWrapper->base, second);
    // An order lies in four namespaces of the load service: eight classes.
    int pedidos = 0;
    // The condition adds 1 or 0 for each entry. Four namespaces with a wrapper and a member class
    // each make 4 x 2 = 8.
    for (const auto& entry : types().types(QStringLiteral("WSCargas")))
        pedidos += entry->isClass() && entry->xmlName == QLatin1String("Pedido");
    EXPECT_EQ(pedidos, 8);
    // A name an enumeration already holds is skipped: UnidadeMedida2 is the
    // enumeration, the class holding the complex type's members is UnidadeMedida3.
    EXPECT_EQ(type("WSCargas", "UnidadeMedida2")->kind, soap::TypeInfo::Kind::Enumeration);
    // The numbers follow what is free in the unit, so an even number does not by itself mark a
    // member class.
    EXPECT_EQ(type("WSCargas", "UnidadeMedida3")->xmlName, QStringLiteral("UnidadeMedida"));
    // The numbering is not shared between units: here the enumeration has the plain name.
    EXPECT_EQ(type("WSNFe", "UnidadeMedida")->kind, soap::TypeInfo::Kind::Enumeration);
}

TEST_F(ModuleCatalogue, GenericTypesKeepTheirHashedNames)
{
    // The suffix after the type argument is part of the XML name, underscore included, so it has
    // to come through unchanged into both the class name and the XML name.
    for (const auto& [unit, name] : std::vector<std::pair<const char*, const char*>>{
             {"WSCargas", "RetornoOfArrayOfProtocolosVQbIXuKl"},
             {"WSNFe", "PaginacaoOfNotaFiscal6G1AQy_Sx"},
             {"WSCTe", "RetornoOfCTe_S2VakUsz"},
             {"WSMDFe", "RetornoOfStatusMDFeCgwIm_SdB"}}) {
        const auto wrapper = type(unit, name);
        ASSERT_TRUE(wrapper);
        EXPECT_EQ(wrapper->xmlName, QString::fromLatin1(name));
        // The partner class has the same name with a 2 added, for example RetornoOfCTe_S2VakUsz2.
        // The temporary string lives until the end of the statement, long enough for the pointer
        // into it.
        EXPECT_TRUE(type(unit, (std::string(name) + "2").c_str()));
    }
}

// A class and the text its members render to: name and type in registered order, with a question
// mark after an optional member and brackets after the type of a repeated one.
struct MemberRow {
    const char* unit;
    const char* className;
    const char* members;
};

TEST_F(ModuleCatalogue, TellingTypesWithTheirMembersInOrder)
{
    // The order is not always alphabetical: CepStruct starts with cod_munic and then cep. The
    // RetornoInsereSMP2 row is given for both ApisulLog and ApisulLogProd, since each unit has
    // classes of its own.
    const std::vector<MemberRow> rows{
        {"WSCargas", "RetornoOfProtocolosVQbIXuKl2", "CodigoMensagem: int?, DataRetorno: string?, Mensagem: string?, Objeto: Protocolos?, Status: boolean?"},
        {"WSNFe", "PaginacaoOfNotaFiscal6G1AQy_Sx2", "Itens: ArrayOfNotaFiscal?, NumeroTotalDeRegistro: int?"},
        {"WSCargas", "Protocolos2", "Destinatario: Pessoa?, ParametroIdentificacaoCliente: string?, RastreamentoPedido: string?, Remetente: Pessoa?, protocoloIntegracaoCarga: int?, protocoloIntegracaoPedido: int?"},
        {"WSNFe", "Protocolos2", "Destinatario: Pessoa?, ParametroIdentificacaoCliente: string?, RastreamentoPedido: string?, Remetente: Pessoa?, protocoloIntegracaoCarga: int?, protocoloIntegracaoPedido: int?"},
        {"WSIntegracaoRavex", "Retorno2", "Id: int, Mensagem: string?, Identificador: string?"},
        {"WSIntegracaoRavex", "programacao", "nrProgramacao: string?, cdProduto: string?, vlPeso: decimal, cdTipoCarga: string?, nrCGCCPFLocalCarregamento: string?, dtPrevIniCarreg: dateTime, dtPrevFimCarreg: dateTime, dtConfirmacao: dateTime, destinatarios: ArrayOfDestinatarioProgramacao?"},
        {"ApisulLog", "RetornoInsereSMP2", "AnoSMP: short?, IdSMP: long?, NumeroSMP: int?"},
        {"ApisulLogProd", "RetornoInsereSMP2", "AnoSMP: short?, IdSMP: long?, NumeroSMP: int?"},
        {"WS_CEP", "CepStruct", "cod_munic: string, cep: string, endereco: string, uf: string, nome_munic: string, bairro: string"},
        {"WS_MDE", "NFeStruct", "chave: string, situacao: string, serie: string, dtautorizacao: string, dtemissao: string, dtcancelamento: string, docdestinatario: string, nomedestinatario: string, cnpj: string, nnf: int, codnf: int, xmldestinatario: string, eventos: int, email: string"},
        {"WS_PamCard", "requestTO", "context: string?, fields: fieldTO[]?"},
        {"WS_PamCard", "fieldTO", "key: string?, value: string?"},
    };
    for (const MemberRow& row : rows) {
        const auto found = type(row.unit, row.className);
        ASSERT_TRUE(found);
        EXPECT_EQ(catalogue_text::members(types(), *found).toStdString(), row.members) << row.unit << "." << row.className;
    }
    for (const char* unit : {"ApisulLog", "ApisulLogProd"}) {
        const auto retorno = type(unit, "RetornoInsereSMP2");
        // The member text above does not show a base class, so the derivation is checked on its
        // own. The base pointer is asserted first because its XML name is read next.
        ASSERT_TRUE(retorno && retorno->base);
        EXPECT_EQ(retorno->base->xmlName, QStringLiteral("RetornoMensagemModelo"));
        EXPECT_EQ(type(unit, "SMPModeloIntegracao2")->base->xmlName, QStringLiteral("BaseModeloIntegracao"));
    }
    // This is the unit's one registration that is not a class, so it has an item type where
    // requestTO and fieldTO have members.
    EXPECT_EQ(type("WS_PamCard", "responseTO")->itemType.name, QStringLiteral("fieldTO"));
}

TEST_F(ModuleCatalogue, ArrayMembersNameTheirItems)
{
    // The element name of an item is separate from the member's: the member Table has items named
    // Table1, while in requestTO both are called fields.
    const auto reservas = type("WSIntegracaoRavex", "sgrRetornaReservasCliente");
    ASSERT_TRUE(reservas);
    // The member has to be found first, because at accepts only an index within the list.
    EXPECT_EQ(reservas->members.at(reservas->memberIndex(QStringLiteral("Table"))).itemName, QStringLiteral("Table1"));
    const auto request = type("WS_PamCard", "requestTO");
    EXPECT_EQ(request->members.at(request->memberIndex(QStringLiteral("fields"))).itemName, QStringLiteral("fields"));
}

// Every result and page of the transport services has the same members; the
// result's Objeto and the page's Itens are of the type the name gives.
TEST_F(ModuleCatalogue, EveryResultAndPageOfTheTransportServicesIsAlike)
{
    // The counters keep the test from passing with nothing compared, should the names no longer
    // match the prefixes.
    int results = 0;
    int pages = 0;
    for (const char* unit : {"WSCargas", "WSNFe", "WSCTe", "WSMDFe"}) {
        for (const auto& entry : types().types(QString::fromLatin1(unit))) {
            // The wrapper classes have no members of their own; skipping them leaves the member
            // class of each result or page, so the pair is counted once.
            if (!entry->isClass() || entry->members.isEmpty())
                continue;
            QStringList names;
            for (const soap::MemberInfo& member : entry->members) {
                names << member.name;
                // Checked for each class with members in the four units, not only for results and
                // pages.
                EXPECT_TRUE(member.optional) << entry->name.toStdString() << "." << member.name.toStdString();
            }
            if (entry->xmlName.startsWith(QStringLiteral("RetornoOf"))) {
                ++results;
                EXPECT_EQ(names, (QStringList{"CodigoMensagem", "DataRetorno", "Mensagem", "Objeto", "Status"})) << entry->name.toStdString();
                // Objeto is the fourth member in the order just checked, hence index 3.
                const QString objeto = catalogue_text::typeName(types(), entry->unit, entry->members[3].type);
                // RetornoOf is nine characters long, so mid(9) leaves the argument:
                // RetornoOfProtocolosVQbIXuKl gives ProtocolosVQbIXuKl, which begins with
                // Protocolos. The suffix that can follow is why this is no test for equality.
                EXPECT_TRUE(entry->xmlName.mid(9).startsWith(objeto)) << entry->name.toStdString() << " holds " << objeto.toStdString();
            } else if (entry->xmlName.startsWith(QStringLiteral("PaginacaoOf"))) {
                ++pages;
                EXPECT_EQ(names, (QStringList{"Itens", "NumeroTotalDeRegistro"})) << entry->name.toStdString();
                // Itens holds a list, so it has to name the element of its items.
                EXPECT_FALSE(entry->members[0].itemName.isEmpty());
            }
        }
    }
    // That makes 59 results and, below, 21 pages; the sums over the four units are what is
    // compared.
    EXPECT_EQ(results, 29 + 10 + 14 + 6);
    EXPECT_EQ(pages, 9 + 5 + 6 + 1);
}

} // namespace
