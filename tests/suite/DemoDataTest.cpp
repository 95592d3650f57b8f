// The demo data set reaches every situation of a request and lets every rule of the
// line validation fire: one query per situation or rule, each finding a row.
#include "support/SuiteFixture.h"

#include <gtest/gtest.h>

namespace {

// The what text becomes the suffix of the test's name, so within one instantiation it must be
// unique and hold only letters, digits and underscores, or GoogleTest rejects it. The sql text is
// placed inside EXISTS (...) by the test, so it must be a single bare SELECT without a closing
// semicolon; which columns it selects does not matter.
struct Reachable {
    const char* what;
    const char* sql;  // SQLite dialect on the fixture's connection (user TALVO)
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Reachable. Without it a parameter would be printed as the raw bytes of the struct, which here
// are just two pointers.
void PrintTo(const Reachable& r, std::ostream* os)
{
    *os << r.what;
}

// Building the demo data is shared: the suite-level hooks create one SuiteFixture, and the
// parameterised tests run their SELECTs against it. GoogleTest treats Situations/DemoDataTest and
// LineRules/DemoDataTest as separate suites, so the hooks run once for each, and s_suite is
// assigned anew before the second set starts. A query added here should only read, since a change
// would be seen by the tests that follow in the same suite.
class DemoDataTest : public ::testing::TestWithParam<Reachable> {
protected:
    static void SetUpTestSuite() { s_suite = new SuiteFixture(); }
    static void TearDownTestSuite() { delete s_suite; }
    // A pointer rather than an object, so the fixture is constructed when the suite starts and not
    // during static initialisation. It is valid only between SetUpTestSuite and TearDownTestSuite.
    static SuiteFixture* s_suite;
};

SuiteFixture* DemoDataTest::s_suite = nullptr;

// The body is the same for both instantiations; a new situation or rule needs only another
// Reachable entry in one of the lists below.
TEST_P(DemoDataTest, SituationOrRuleIsReachable)
{
    // EXISTS turns the query into a single 0 or 1, however many rows or columns it finds. Per cent
    // signs inside the parameter, as in LIKE '%,%', do no harm: arg() looks for %1 in the template
    // only and does not rescan the text it inserts.
    const QString sql = QStringLiteral("SELECT EXISTS (%1)").arg(QString::fromUtf8(GetParam().sql));
    // The query is streamed into the failure message so that it can be run by hand against the
    // demo data; the value alone would say only that 0 is not 1.
    EXPECT_EQ(s_suite->nativeValue(sql).toInt(), 1) << GetParam().sql;
}

// Adjacent string literals are joined at compile time, so REQ, a condition and one of the two
// suffixes below form one statement. REQ ends in WHERE and therefore needs a condition straight
// after it, and that condition refers to the view by the alias v.
#define REQ "SELECT 1 FROM talvo_mat__v_solicitacao_compra_usuario v WHERE "
// Starts with AND, so it can only follow a condition. AND binds tighter than OR: a condition such
// as "a OR b" would have to be put in parentheses before this suffix, or the lot test would apply
// to b alone.
#define IN_LOT " AND v.id_solicitacao_lote IS NOT NULL"
// A single request is one outside a lot whose origem is 'P' or 'C'. The same precedence rule holds
// as for IN_LOT; the IN list keeps the two origins from needing an OR of their own.
#define SINGLE " AND v.id_solicitacao_lote IS NULL AND v.origem IN ('P', 'C')"

// The stages are told apart by column values. A line in a lot, not written off, with aprovado 'S',
// numero_processo 0 and ordem_compra 0 matches ApprovedInLot; with numero_processo 7 it matches
// InPurchasingInLot instead, and with ordem_compra 12 as well it matches PurchasedInLot. ifnull
// makes a missing process number count as 0. A NULL aprovado satisfies neither = 'P' nor <> 'N',
// hence the IS NULL in IncompleteInLot. LotInTheLast30Days measures from the current time, so it
// depends on the day the test runs.
INSTANTIATE_TEST_SUITE_P(
    Situations, DemoDataTest,
    ::testing::Values(
        Reachable{"AwaitingInLot", REQ "v.aprovado = 'P' AND v.data_baixa IS NULL" IN_LOT},
        Reachable{"ApprovedInLot", REQ "v.aprovado = 'S' AND ifnull(v.numero_processo, 0) = 0 AND v.data_baixa IS NULL" IN_LOT},
        Reachable{"NotApprovedInLot", REQ "v.aprovado = 'N' AND v.data_baixa IS NULL" IN_LOT},
        Reachable{"InPurchasingInLot", REQ "ifnull(v.numero_processo, 0) <> 0 AND v.ordem_compra = 0 AND v.aprovado <> 'N'"
                                       " AND v.data_baixa IS NULL" IN_LOT},
        Reachable{"PurchasedInLot", REQ "v.ordem_compra > 0 AND v.data_baixa IS NULL" IN_LOT},
        Reachable{"IncompleteInLot", REQ "v.aprovado IS NULL" IN_LOT},
        Reachable{"WrittenOffInLot", REQ "v.data_baixa IS NOT NULL" IN_LOT},
        Reachable{"LotWithoutLines", "SELECT 1 FROM talvo_mat__solicitacao_lote l WHERE NOT EXISTS"
                                     " (SELECT 1 FROM talvo_mat__solicitacao_compra s WHERE s.id_solicitacao_lote = l.id_solicitacao_lote)"},
        Reachable{"ClosedLot", "SELECT 1 FROM talvo_mat__solicitacao_lote WHERE data_fechamento IS NOT NULL AND usuario_fechamento IS NOT NULL"},
        Reachable{"LotClosedByDateOnly", "SELECT 1 FROM talvo_mat__solicitacao_lote WHERE data_fechamento IS NOT NULL AND usuario_fechamento IS NULL"},
        Reachable{"LotInTheLast30Days", "SELECT 1 FROM talvo_mat__solicitacao_lote WHERE data_solicitacao >= julianday('now') - 30"},
        Reachable{"SingleAwaiting", REQ "v.aprovado = 'P' AND v.data_aprovacao IS NULL" SINGLE},
        Reachable{"SingleApproved", REQ "v.aprovado = 'S' AND ifnull(v.numero_processo, 0) = 0 AND v.data_aprovacao IS NOT NULL" SINGLE},
        Reachable{"SingleNotApproved", REQ "v.aprovado = 'N' AND v.data_baixa IS NULL" SINGLE},
        Reachable{"SingleInPurchasing", REQ "ifnull(v.numero_processo, 0) <> 0 AND v.ordem_compra = 0" SINGLE},
        Reachable{"SinglePurchased", REQ "v.ordem_compra > 0" SINGLE},
        Reachable{"SingleWrittenOff", REQ "v.data_baixa IS NOT NULL" SINGLE},
        Reachable{"ConsoleRequest", REQ "v.origem = 'C'"},
        Reachable{"MaterialNameWithComma", REQ "v.material LIKE '%,%'" IN_LOT},
        Reachable{"Attachment", "SELECT 1 FROM talvo_mat__solicitacao_compra_anexos WHERE length(anexo) > 0"}),
    [](const auto& info) { return std::string(info.param.what); });

// Works like REQ, for materials: a condition must follow, and the alias m is what the correlated
// subqueries compare their own codigo_material, codigo_familia and codigo_grupo with. Dropping the
// m. prefix inside a subquery could bind the name to the inner table and make the comparison true
// for its rows.
#define MAT "SELECT 1 FROM talvo_mat__material m WHERE "

// Queries that need two facts at once join without a condition or use INTERSECT: in
// R1BothLineTypes both sides select the constant 1, so a row remains only if both tables have a
// match. R1CostLevelsDiverge replaces NULL by '-', so levels NULL and 'X' compare as '-' <> 'X'
// and count as different; a plain <> would give NULL and drop the pair. The R3 history queries
// take the entry with the highest id as a material's current state, while R3BlockedBySituation
// asks for a material with no history, where situacao alone decides.
INSTANTIATE_TEST_SUITE_P(
    LineRules, DemoDataTest,
    ::testing::Values(
        Reachable{"R1ApprovalRulesOn", "SELECT 1 FROM talvo_mat__parametro_materiais WHERE ativar_alcadas_compras = 1"},
        Reachable{"R1ApprovalRulesOffAndMissing", "SELECT 1 FROM talvo_fis__empresa e WHERE NOT EXISTS"
                                                  " (SELECT 1 FROM talvo_mat__parametro_materiais p WHERE p.codigo_empresa = e.codigo_empresa)"},
        Reachable{"R1CostObjectWithoutRule", "SELECT 1 FROM talvo_ger__objeto_custo o WHERE NOT EXISTS (SELECT 1 FROM"
                                             " talvo_ger__alcada_wf_custo c JOIN talvo_ger__alcada_wf w ON w.id_alcada_wf = c.id_alcada_wf"
                                             " WHERE w.codigo_empresa = 1 AND c.codigo_objeto_custo = o.codigo_objeto_custo)"},
        Reachable{"R1CostLevelsDiverge", "SELECT 1 FROM talvo_ger__alcada_wf_custo a JOIN talvo_ger__alcada_wf_custo b"
                                         " ON a.id_alcada_wf = b.id_alcada_wf WHERE a.alcada_valor = 0 AND b.alcada_valor = 0"
                                         " AND coalesce(a.nivel_2, '-') <> coalesce(b.nivel_2, '-')"},
        Reachable{"R1CostValuesDiverge", "SELECT 1 FROM talvo_ger__alcada_wf_custo_valor a, talvo_ger__alcada_wf_custo_valor b"
                                         " WHERE a.id_alcada_wf_custo <> b.id_alcada_wf_custo AND a.alcada_valor <> b.alcada_valor"},
        Reachable{"R1GroupWithoutRule", "SELECT 1 FROM talvo_mat__grupo g WHERE NOT EXISTS (SELECT 1 FROM talvo_ger__alcada_wf_grupo r"
                                        " WHERE r.codigo_familia = g.codigo_familia AND r.codigo_grupo = g.codigo_grupo)"},
        Reachable{"R1GroupLevelsDiverge", "SELECT 1 FROM talvo_ger__alcada_wf_grupo a JOIN talvo_ger__alcada_wf_grupo b"
                                          " ON a.id_alcada_wf = b.id_alcada_wf WHERE a.alcada_valor = 0 AND b.alcada_valor = 0"
                                          " AND a.nivel_2 <> b.nivel_2"},
        Reachable{"R1GroupValuesDiverge", "SELECT 1 FROM talvo_ger__alcada_wf_grupo_valor a, talvo_ger__alcada_wf_grupo_valor b"
                                          " WHERE a.alcada_valor <> b.alcada_valor"},
        Reachable{"R1BothLineTypes", "SELECT 1 FROM talvo_mat__solicitacao_lote WHERE codigo_empresa = 1 AND tipo = 1"
                                     " INTERSECT SELECT 1 FROM talvo_mat__material WHERE aplicacao_direta = 1"},
        Reachable{"R2MaterialNotInWarehouse", "SELECT 1 FROM talvo_mat__material m, talvo_mat__almoxarifado a WHERE NOT EXISTS"
                                              " (SELECT 1 FROM talvo_mat__estoque e WHERE e.codigo_material = m.codigo_material"
                                              " AND e.codigo_almoxarifado = a.codigo_almoxarifado)"},
        Reachable{"R2WriteOffSwitchOn", "SELECT 1 FROM talvo__config_talvo WHERE utiliza_baixa_solicit_compra = 1"},
        Reachable{"R3BlockedByHistory", "SELECT 1 FROM talvo_mat__historico_bloqueio_material h WHERE h.tipo = 'B' AND"
                                        " h.id_historico_bloqueio_material = (SELECT max(x.id_historico_bloqueio_material) FROM"
                                        " talvo_mat__historico_bloqueio_material x WHERE x.codigo_material = h.codigo_material)"},
        Reachable{"R3ReleasedByHistory", "SELECT 1 FROM talvo_mat__historico_bloqueio_material h WHERE h.tipo <> 'B' AND"
                                         " h.id_historico_bloqueio_material = (SELECT max(x.id_historico_bloqueio_material) FROM"
                                         " talvo_mat__historico_bloqueio_material x WHERE x.codigo_material = h.codigo_material)"},
        Reachable{"R3BlockedBySituation", MAT "m.situacao = 'B' AND NOT EXISTS (SELECT 1 FROM talvo_mat__historico_bloqueio_material h"
                                          " WHERE h.codigo_material = m.codigo_material)"},
        Reachable{"R4UserMayNotRequestGroup", "SELECT 1 FROM talvo_mat__grupo_usuario WHERE solicita_compra = 0"},
        Reachable{"R4R8InactiveGroupMaterial", MAT "EXISTS (SELECT 1 FROM talvo_mat__grupo g WHERE g.codigo_familia = m.codigo_familia"
                                               " AND g.codigo_grupo = m.codigo_grupo AND g.ativo = 0)"},
        Reachable{"R5DirectApplicationMaterial", MAT "m.aplicacao_direta = 1"},
        Reachable{"R5StockMaterial", MAT "ifnull(m.aplicacao_direta, 0) = 0"},
        Reachable{"R6NoDefaultUnit", MAT "NOT EXISTS (SELECT 1 FROM talvo_mat__conversao_unidade c WHERE c.codigo_material ="
                                     " m.codigo_material AND c.unidade_default = 1)"},
        Reachable{"R7NotReleased", MAT "m.data_visto IS NULL"},
        Reachable{"R7IdentificationNotPurchasable", MAT "m.codigo_identificacao IN (SELECT codigo_identificacao FROM"
                                                    " talvo_mat__identificacao WHERE ifnull(compra, 0) = 0)"},
        Reachable{"R7NoIdentification", MAT "m.codigo_identificacao IS NULL"},
        Reachable{"R9ConfirmZero", MAT "m.codigo_identificacao IN (SELECT codigo_identificacao FROM talvo_mat__identificacao"
                                   " WHERE confirma = 0 AND compra = 1)"},
        Reachable{"R9ConfirmOne", MAT "m.codigo_identificacao IN (SELECT codigo_identificacao FROM talvo_mat__identificacao"
                                  " WHERE confirma = 1)"},
        Reachable{"R9ConfirmOther", MAT "m.codigo_identificacao IN (SELECT codigo_identificacao FROM talvo_mat__identificacao"
                                    " WHERE confirma NOT IN (0, 1) AND compra = 1)"},
        Reachable{"R10R13UnifiedChart", "SELECT 1 FROM talvo__config_talvo WHERE plano_contas_unificado = 1"},
        Reachable{"R10AccountTakesCostObject", "SELECT 1 FROM talvo_fis__conta_contabil WHERE possui_centro_custo = 1"},
        Reachable{"R10UserEmployeeWithoutCostObject", "SELECT 1 FROM talvo_rh__funcionario f JOIN talvo__usuario u"
                                                      " ON u.usuario = upper(f.username) WHERE f.codigo_objeto_custo IS NULL"},
        Reachable{"R11CostObjectNotTheUsers", "SELECT 1 FROM talvo_ger__objeto_custo o WHERE o.codigo_objeto_custo NOT IN"
                                              " (SELECT codigo_objeto_custo FROM talvo_ger__objeto_custo_funcionario WHERE codigo_funcionario = 1)"
                                              " AND o.codigo_objeto_custo <> 1"},
        Reachable{"R13AccountWithSeveralCostObjects", "SELECT codigo_conta_contabil FROM talvo_fis__conta_contabil_objeto_custo"
                                                      " GROUP BY codigo_conta_contabil HAVING count(*) > 1"},
        Reachable{"R13AccountWithOneCostObject", "SELECT codigo_conta_contabil FROM talvo_fis__conta_contabil_objeto_custo"
                                                 " GROUP BY codigo_conta_contabil HAVING count(*) = 1"},
        Reachable{"R13AccountListsInactiveCostObject", "SELECT 1 FROM talvo_fis__conta_contabil_objeto_custo c JOIN"
                                                       " talvo_ger__objeto_custo o USING (codigo_objeto_custo) WHERE o.ativo = 0"},
        Reachable{"R13AccountWithoutCostObject", "SELECT 1 FROM talvo_fis__conta_contabil WHERE possui_centro_custo = 0"
                                                 " AND codigo_conta_pai IS NOT NULL"},
        Reachable{"R13InactiveCommitment", "SELECT 1 FROM talvo_ger__empenho WHERE ativo = 0"},
        Reachable{"R13NonFinancialCommitment", "SELECT 1 FROM talvo_ger__empenho WHERE tipo_empenho_financeiro = 0"},
        Reachable{"R13CommitmentOnBranchAccount", "SELECT 1 FROM talvo_ger__empenho e JOIN talvo_fis__conta_contabil c ON c.conta ="
                                                  " e.codigo_empenho WHERE talvo_fis__pkg_conta_contabil__possui_filhos(c.codigo_conta_contabil) = 1"},
        Reachable{"R13CommitmentWithoutAccount", "SELECT 1 FROM talvo_ger__empenho e WHERE NOT EXISTS (SELECT 1 FROM"
                                                 " talvo_fis__conta_contabil c WHERE c.conta = e.codigo_empenho)"},
        Reachable{"R13BranchCompanyUsesHeadAccounts", "SELECT 1 FROM talvo_fis__filial f WHERE NOT EXISTS (SELECT 1 FROM"
                                                      " talvo_fis__conta_contabil c WHERE c.codigo_empresa = f.codigo_empresa_filial)"},
        Reachable{"R14GroupStockAccount", "SELECT 1 FROM talvo_mat__grupo WHERE conta_contabil IS NOT NULL"},
        Reachable{"R14StockAccountPerCompany", "SELECT 1 FROM talvo_mat__grupo_conta_contabil"},
        Reachable{"R14WarehouseWithCostObject", "SELECT 1 FROM talvo_mat__v_almoxarifado WHERE codigo_objeto_custo IS NOT NULL"},
        Reachable{"R14WarehouseWithoutCostObject", "SELECT 1 FROM talvo_mat__v_almoxarifado WHERE codigo_objeto_custo IS NULL"},
        Reachable{"R19StockRecordInOneWarehouseOnly", "SELECT 1 FROM talvo_mat__estoque e JOIN talvo_mat__almoxarifado a USING"
                                                      " (codigo_almoxarifado) JOIN talvo_mat__almoxarifado b ON b.codigo_empresa ="
                                                      " a.codigo_empresa AND b.codigo_almoxarifado <> a.codigo_almoxarifado WHERE NOT"
                                                      " EXISTS (SELECT 1 FROM talvo_mat__estoque x WHERE x.codigo_material ="
                                                      " e.codigo_material AND x.codigo_almoxarifado = b.codigo_almoxarifado)"},
        Reachable{"OnlineAccountingCompany", "SELECT 1 FROM talvo_fis__empresa WHERE contabiliza_online = 1"},
        Reachable{"LeadTimeMaterial", MAT "m.lead_time > 0"},
        Reachable{"OpenAndClosedServiceOrders", "SELECT 1 FROM talvo_man__ordem_servico a, talvo_man__ordem_servico b"
                                                " WHERE a.data_encerramento IS NULL AND b.data_encerramento IS NOT NULL"}),
    [](const auto& info) { return std::string(info.param.what); });

// Builds three data sets side by side: two with equal options, which must agree, and one at twice
// the scale, whose counts must double. It uses its own fixtures because the shared one of
// DemoDataTest is not built with a chosen day or scale.
TEST(DemoGeneratorTest, SameSeedAndDayGiveTheSameDataAndScaleMultiplies)
{
    // GTEST_SKIP returns from the test body, so on a server none of the fixtures below is built.
    if (SuiteFixture::onServer())
        GTEST_SKIP() << "compares the generator's files; their copies on a server are compared row for row by pg_suite_demo";
    // A fixed day gives all three fixtures the same input, whatever the date of the run.
    const QDate today(2025, 6, 15);
    // Condenses a data set into one string: the names of the first 50 materials by code, joined
    // with '|', followed by the total quantity and the total of the request dates, separated by
    // '/'. LIMIT and ORDER BY sit in an inner query because they have to act on the rows before
    // group_concat folds them into one.
    const QString fingerprint = QStringLiteral(
        "SELECT (SELECT group_concat(nome, '|') FROM (SELECT nome FROM talvo_mat__material ORDER BY codigo_material LIMIT 50))"
        " || (SELECT sum(quantidade) || '/' || sum(data) FROM talvo_mat__solicitacao_compra)");
    // Only the day is named, so seed and scale keep their defaults and are the same in both
    // fixtures. Passing a seed to one of them alone would make the comparison below meaningless.
    SuiteFixture first(SuiteFixture::Options{.today = today});
    SuiteFixture second(SuiteFixture::Options{.today = today});
    EXPECT_EQ(first.nativeValue(fingerprint).toString(), second.nativeValue(fingerprint).toString());
    // The sizes at the default scale, and the base for the doubled set below. A deliberate change
    // to the generator's volumes has to be made in both pairs of numbers.
    EXPECT_EQ(first.counts().requests, 1000);
    EXPECT_EQ(first.counts().materials, 500);

    // Scale multiplies requests and materials alike: 1000 becomes 2000 and 500 becomes 1000.
    // Designated initialisers must follow the order in which Options declares its members, so
    // scale stays before today.
    SuiteFixture doubled(SuiteFixture::Options{.scale = 2, .today = today});
    EXPECT_EQ(doubled.counts().requests, 2000);
    EXPECT_EQ(doubled.counts().materials, 1000);
}

} // namespace
