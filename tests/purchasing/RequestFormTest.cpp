// The request detail form on the demo database: the rules of every box with their
// messages, the chart-of-accounts regimes, the stock panel, the states a request
// opens in, the save inside a transaction and the entry points the lot screens use.
#include "RequestFormFixture.h"

#include "db/DbError.h"
#include "db/Database.h"
#include "framework/TF_PesquisaGlobal5.h"
#include "shared/Globals.h"
#include "db/Field.h"
#include "lang/LangComponent.h"
#include "purchasing/request/RequestStatements.h"
#include "purchasing/request/RequestStockPanel.h"
#include "shared/U_TALVO.h"
#include "ui/DBDateEdit.h"
#include "ui/DBEdit.h"
#include "ui/DBMemo.h"
#include "lang/LangDispatcher.h"
#include "ui/DBRadioGroup.h"
#include "ui/DBText.h"
#include "ui/GroupBox.h"
#include "ui/Label.h"
#include "ui/SpeedButton.h"

#include <QDir>
#include <QSet>
#include <QTest>
#include <QValidator>

namespace {

// An SQL condition over the alias m of the material table. Its terms are joined by "and" at the
// top level, so a caller may append further terms with " and " and needs no parentheses. A
// material whose situacao is null fails it too, because null <> 'B' is not true in SQL.
const QString kUsable = QStringLiteral(
    "m.situacao <> 'B' and not exists (select 1 from talvo_mat__historico_bloqueio_material h"
    " where h.codigo_material = m.codigo_material) and exists (select 1 from talvo_mat__grupo g"
    " where g.codigo_familia = m.codigo_familia and g.codigo_grupo = m.codigo_grupo and g.ativo = 1)");
// Written as exists rather than as a join, so a material with several stock records still matches
// once.
const QString kWithStock = QStringLiteral(
    "exists (select 1 from talvo_mat__estoque e where e.codigo_material = m.codigo_material)");

// Gives an empty text when no dialog was shown, because last() must not be called on an empty
// list. That lets the tests stream it into failure messages without checking first.
QString lastText(const test::UiDriver& driver)
{
    return driver.dialogs().isEmpty() ? QString() : driver.dialogs().last().text;
}

} // namespace

// --- the material box ---------------------------------------------------------------

struct MaterialCase {
    // Becomes the last part of the test's name through the generator lambda, so it must be unique
    // in the suite and hold only letters, digits and underscores.
    const char* name;
    const char* condition;   // on talvo_mat__material m, besides what each case needs
    int settling;            // Utiliza_Baixa_Solicit_Compra
    // Use "" when there is nothing to run, not a null pointer: the test reads the first character
    // to decide.
    const char* setUp;       // SQLite statement run first, %1 the material's code
    ui::MsgDlgType kind;
    const char* text;
};

class MaterialRule : public RequestFormFixture, public ::testing::WithParamInterface<MaterialCase> {};

// Appended to the condition of each case, hence the leading " and ". A condition with an "or" at
// its top level would need parentheses, since "and" binds tighter and this part would apply only
// to the last alternative. The blocked case already holds the same test, and repeating it changes
// nothing.
const char* const kNoHistory =
    " and not exists (select 1 from talvo_mat__historico_bloqueio_material h where h.codigo_material = m.codigo_material)";

TEST_P(MaterialRule, RefusesWithItsMessageAndKeepsTheFocusInTheBox)
{
    // Runs once for each MaterialCase. The material is found by condition instead of by a fixed
    // code, so the case depends on the demo data holding such a material and stops at once if it
    // doesn't.
    const MaterialCase& c = GetParam();
    const qint64 material = materialWhere(QString::fromUtf8(c.condition) + QLatin1String(kNoHistory));
    ASSERT_GT(material, 0) << "no demo material for the case";
    // The switch and the case's statement both come before the request is opened, so the form
    // works with the changed database from its start.
    setSwitch(QStringLiteral("utiliza_baixa_solicit_compra"), c.settling);
    if (*c.setUp)
        suite.execNative(QString::fromUtf8(c.setUp).arg(material));
    withNewRequest([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
        // The code goes straight into the field and the exit handler is called by hand, so the box
        // is given the focus first. Otherwise the check below could not tell that the refusal
        // leaves the user there.
        f.DBEdit2->setFocus();
        field(QStringLiteral("CODIGO_MATERIAL")).setAsFloat(double(material));
        EXPECT_TRUE(aborts([&] { f.DBEdit2Exit(f.DBEdit2); }));
        EXPECT_EQ(f.focusWidget(), f.DBEdit2);
    });
    // Must be an ASSERT, because last() on an empty list in the next line would be invalid.
    ASSERT_FALSE(driver.dialogs().isEmpty());
    EXPECT_EQ(driver.dialogs().last().type, c.kind);
    EXPECT_EQ(lastText(driver), QString::fromUtf8(c.text));
}

// The cases differ in as little as possible, so that one rule answers each. The two without a
// stock record share the same condition, and only the settling switch changes the message from
// "Material não Existente !" to the longer one about the warehouse. A direct application material
// gets the short message even though it has a stock record. The first case runs as
// RequestForm/MaterialRule.RefusesWithItsMessageAndKeepsTheFocusInTheBox/Blocked.
INSTANTIATE_TEST_SUITE_P(
    RequestForm, MaterialRule,
    ::testing::Values(
        MaterialCase{"Blocked", "m.situacao = 'B' and not exists (select 1 from talvo_mat__historico_bloqueio_material h"
                                " where h.codigo_material = m.codigo_material)",
                     0, "", ui::MsgDlgType::Error, "Não é possível realizar esta operação com um material bloqueado !"},
        MaterialCase{"NoStockRecordSettlingOff",
                     "m.situacao <> 'B' and not exists (select 1 from talvo_mat__estoque e"
                     " where e.codigo_material = m.codigo_material)",
                     0, "", ui::MsgDlgType::Error, "Material não Existente !"},
        MaterialCase{"NoStockRecordSettlingOn",
                     "m.situacao <> 'B' and not exists (select 1 from talvo_mat__estoque e"
                     " where e.codigo_material = m.codigo_material)",
                     1, "", ui::MsgDlgType::Error,
                     "Material não cadastrado para o almoxarifado informado ou não Existente !"},
        MaterialCase{"DirectApplicationUnderStock",
                     "m.aplicacao_direta = 1 and m.situacao <> 'B' and exists (select 1 from talvo_mat__estoque e"
                     " where e.codigo_material = m.codigo_material)",
                     0, "", ui::MsgDlgType::Error, "Material não Existente !"},
        MaterialCase{"UserMayNotRequestTheGroup",
                     "ifnull(m.aplicacao_direta, 0) = 0 and m.situacao <> 'B' and exists (select 1 from"
                     " talvo_mat__estoque e where e.codigo_material = m.codigo_material) and exists (select 1 from"
                     " talvo_mat__grupo g where g.codigo_familia = m.codigo_familia and g.codigo_grupo = m.codigo_grupo"
                     " and g.ativo = 1)",
                     0,
                     "update talvo_mat__grupo_usuario set solicita_compra = 0 where usuario = 'TALVO' and"
                     " (codigo_familia, codigo_grupo) = (select codigo_familia, codigo_grupo from talvo_mat__material"
                     " where codigo_material = %1)",
                     ui::MsgDlgType::Error,
                     "Usuário conectado não tem permissão para solicitar compra deste Material. Verificar permissão "
                     "\"Solicitar Compra\" no cadastro de grupos de Família!"},
        MaterialCase{"NotReleasedForPurchase",
                     "m.codigo_identificacao = 3 and ifnull(m.aplicacao_direta, 0) = 0 and m.situacao <> 'B' and"
                     " exists (select 1 from talvo_mat__estoque e where e.codigo_material = m.codigo_material) and"
                     " exists (select 1 from talvo_mat__grupo g where g.codigo_familia = m.codigo_familia and"
                     " g.codigo_grupo = m.codigo_grupo and g.ativo = 1)",
                     0, "", ui::MsgDlgType::Error,
                     "ATENÇÃO: De acordo com a identificação deste material, ele não está liberado para compra ! "}),
    [](const auto& info) { return std::string(info.param.name); });

class RequestForm : public RequestFormFixture {
protected:
    // Finds a material that the material box accepts: usable, in stock, not for direct
    // application, with identification 1, where the rule cases above use 3 to be refused. A null
    // aplicacao_direta counts as 0. Pass the extra condition on alias m without a leading "and",
    // which is added here only when the condition is not empty.
    qint64 goodMaterial(const QString& more = {})
    {
        return materialWhere(kUsable + QStringLiteral(" and ") + kWithStock
                             + QStringLiteral(" and ifnull(m.aplicacao_direta, 0) = 0 and m.codigo_identificacao = 1")
                             + (more.isEmpty() ? QString() : QStringLiteral(" and ") + more));
    }
};

TEST_F(RequestForm, NewRequestShowsTheNamesOfTheDefaultsAndStartsOnTheType)
{
    // The two names are looked up from the codes that the new row gets as defaults, so nothing is
    // typed before they are checked.
    withNewRequest([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
        EXPECT_EQ(f.DBTxtEmpresa->text(), QStringLiteral("TALVO INDÚSTRIA E COMÉRCIO S.A."));
        EXPECT_EQ(f.DBTxtSolicitante->text(), QStringLiteral("ANA PAULA SOUZA"));
        EXPECT_EQ(f.FirstTabField, f.AdrockDBRadioGroup1);
        EXPECT_TRUE(f.AdrockDBRadioGroup1->isEnabled());
        // The type is no tab stop, and the focus used to land on the company box.
        ASSERT_TRUE(test::UiDriver::activate(&f));
        // The focus lands on a button inside the radio group, not on the group itself, hence the
        // ancestor test. The null check keeps the failure message usable when no widget has the
        // focus.
        QWidget* now = test::UiDriver::focused();
        EXPECT_TRUE(now && f.AdrockDBRadioGroup1->isAncestorOf(now))
            << (now ? now->objectName().toStdString() : "nothing");
    });
    EXPECT_TRUE(driver.dialogs().isEmpty()) << lastText(driver).toStdString();
}

// The priority box sits on the brand's row so that the form keeps its height; the
// tab key must still go through the boxes in the order a request is typed.
TEST_F(RequestForm, TabKeyVisitsTheBoxesInTheOrderARequestIsTyped)
{
    // Wraps the fixture's handler: the capture copies the old one before the assignment replaces
    // it. The inner handler runs first to fill the defaults, then type 2 overrides the default
    // type. The reverse order could lose the 2. Type 2 matters here because it enables the service
    // order box, which the tab key would otherwise skip.
    query.afterInsert = [inner = query.afterInsert](db::Query& q) {
        inner(q);
        q.fieldByName(QStringLiteral("TIPO")).setAsInteger(2);
    };
    withNewRequest([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
        // A failed ASSERT in here leaves only the lambda, not the whole test, so the checks after
        // it still run.
        ASSERT_TRUE(test::UiDriver::activate(&f));
        const QList<QWidget*> order = f.tabOrder();
        order.first()->setFocus();
        test::UiDriver::settle();
        // The first box gets the focus by hand and each Tab must then reach the next one, so a
        // list of n boxes takes n - 1 key presses. A box made of several widgets passes if the
        // focus is on one of its children.
        for (int i = 1; i < order.size(); ++i) {
            test::UiDriver::press(Qt::Key_Tab);
            QWidget* now = test::UiDriver::focused();
            EXPECT_TRUE(now == order[i] || order[i]->isAncestorOf(now))
                << "expected " << order[i]->objectName().toStdString() << ", got "
                << (now ? now->objectName().toStdString() : "nothing");
        }
    });
    // Tabbing leaves the boxes while they are still empty, and their exit rules must not complain
    // about that.
    EXPECT_TRUE(driver.dialogs().isEmpty()) << lastText(driver).toStdString();
}

TEST_F(RequestForm, AcceptedStockMaterialTakesNamesFirstAllowedAccountAndForecastFromLeadTime)
{
    // The lead time must be present, since the expected forecast is worked out from it.
    const qint64 material = goodMaterial(QStringLiteral("m.lead_time is not null"));
    ASSERT_GT(material, 0);
    const qint64 lead = suite.nativeValue(QStringLiteral("select lead_time from talvo_mat__material where codigo_material = ?1"),
                                          {material}).toLongLong();
    withNewRequest([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
        field(QStringLiteral("CODIGO_MATERIAL")).setAsFloat(double(material));
        // Leaving the box is what fills the other fields. On a refusal the failure text shows the
        // dialog that caused it.
        EXPECT_FALSE(aborts([&] { f.DBEdit2Exit(f.DBEdit2); })) << lastText(driver).toStdString();
        EXPECT_FALSE(field(QStringLiteral("MATERIAL")).asString().isEmpty());
        EXPECT_FALSE(field(QStringLiteral("CODIGO_EMPENHO")).isNull());
        // The forecast counts calendar days from the request's own date, not from today: a request
        // dated 10 March with a lead time of 15 expects 25 March. The date box is then disabled,
        // because its value is derived.
        EXPECT_EQ(field(QStringLiteral("PREVISAO_ENTREGA")).asDateTime().date(),
                  field(QStringLiteral("DATA")).asDateTime().date().addDays(lead));
        EXPECT_FALSE(f.AdrockDBDateTimeEdit2->isEnabled());
    });
}

TEST_F(RequestForm, WithoutLeadTimeTheForecastIsClearedAndOpen)
{
    // With the switch off the lead time of the material plays no part, so the query below doesn't
    // ask for one.
    setSwitch(QStringLiteral("utiliza_lead_time"), 0);
    const qint64 material = goodMaterial();
    withNewRequest([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
        // A date is put in beforehand. Without it a null forecast afterwards would not show that
        // the rule had cleared anything.
        field(QStringLiteral("PREVISAO_ENTREGA")).setAsDateTime(QDateTime(QDate(2030, 1, 1), QTime()));
        field(QStringLiteral("CODIGO_MATERIAL")).setAsFloat(double(material));
        EXPECT_FALSE(aborts([&] { f.DBEdit2Exit(f.DBEdit2); }));
        EXPECT_TRUE(field(QStringLiteral("PREVISAO_ENTREGA")).isNull());
        EXPECT_TRUE(f.AdrockDBDateTimeEdit2->isEnabled());
    });
}

TEST_F(RequestForm, EmptyingTheMaterialClearsNameAndForecastButKeepsThePanel)
{
    const qint64 material = goodMaterial();
    withNewRequest([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
        field(QStringLiteral("CODIGO_MATERIAL")).setAsFloat(double(material));
        f.DBEdit2Exit(f.DBEdit2);
        // Remembered while the material is still there, to compare with after the code is emptied.
        const QString stock = f.GrupoEstoque->stEstoqueMinimo->text();
        // The field becomes null, not zero. An empty code is accepted without an abort and takes
        // the name and the forecast with it, while the stock figures of the last material stay on
        // show.
        field(QStringLiteral("CODIGO_MATERIAL")).clear();
        EXPECT_FALSE(aborts([&] { f.DBEdit2Exit(f.DBEdit2); }));
        EXPECT_TRUE(field(QStringLiteral("MATERIAL")).isNull());
        EXPECT_TRUE(field(QStringLiteral("PREVISAO_ENTREGA")).isNull());
        EXPECT_EQ(f.GrupoEstoque->stEstoqueMinimo->text(), stock);
    });
}

TEST_F(RequestForm, PanelShowsZerosForMaterialZeroAndHidesThePendingButton)
{
    withNewRequest([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
        // A new request has no material yet, and its figures are written with a point, "0.00". The
        // next test expects "0,00" for a real material without stock. The two texts come from
        // different paths, so a change that unifies the format breaks one of the tests.
        for (ui::Label* figure : {f.GrupoEstoque->stEstoqueInicial, f.GrupoEstoque->stEstoqueMinimo,
                                  f.GrupoEstoque->stEstoqueMaximo, f.GrupoEstoque->stConsumoAtual,
                                  f.GrupoEstoque->stConsumoAnterior, f.GrupoEstoque->stConsumoTrimestral,
                                  f.GrupoEstoque->stSolicitacoesPendentes, f.GrupoEstoque->stOrdensPendentes,
                                  f.GrupoEstoque->stPrecoUltimaCompra})
            EXPECT_EQ(figure->text(), QStringLiteral("0.00")) << figure->objectName().toStdString();
        EXPECT_FALSE(f.B_SolicitacoesPendentes->isVisible());
    });
}

TEST_F(RequestForm, PanelOfAMaterialWithoutStockRecordShowsRegionalZeros)
{
    const qint64 material = materialWhere(QStringLiteral("not exists (select 1 from talvo_mat__estoque e"
                                                         " where e.codigo_material = m.codigo_material)"));
    ASSERT_GT(material, 0);
    withNewRequest([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
        // Called directly because the material box would refuse a material without a stock record,
        // so the panel could not be reached that way.
        f.atualiza_painel_estoque(double(material));
        EXPECT_EQ(f.GrupoEstoque->stEstoqueInicial->text(), QStringLiteral("0,00"));
        EXPECT_EQ(f.GrupoEstoque->stPrecoUltimaCompra->text(), QStringLiteral("0,00"));
        EXPECT_FALSE(f.B_SolicitacoesPendentes->isVisible());
    });
}

// --- the header and the requester ----------------------------------------------------

TEST_F(RequestForm, CompanyWithoutPermissionIsRefusedAgainWhenSaving)
{
    // Takes away the user's right to company 3 before the form opens, so that the code typed below
    // exists as a company but is not allowed to this user.
    suite.execNative(QStringLiteral("delete from talvo__usuario_empresa where usuario = 'TALVO' and codigo_empresa = 3"));
    // Counted before the attempt and compared at the end, which shows that the refused save left
    // no new row behind.
    const qint64 before = suite.nativeValue(QStringLiteral("select count(*) from talvo_mat__solicitacao_compra")).toLongLong();
    withNewRequest([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
        test::UiDriver::activate(&f);
        f.DBEdit1->setFocus();
        // Real key presses are needed here: Ctrl+A selects the default company so that the 3
        // replaces it instead of being added to it. The focus stays in the box and its exit
        // handler is not called, so the save itself has to find the wrong company.
        QTest::keyClick(f.DBEdit1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(f.DBEdit1, QStringLiteral("3"));
        EXPECT_TRUE(aborts([&] { f.Grava(); }));
        EXPECT_EQ(lastText(driver), QStringLiteral("Usuário não tem Permissão para esta Empresa! - Verifique!"));
        EXPECT_EQ(driver.dialogs().last().type, ui::MsgDlgType::Warning);
        // The refusal also empties the company name, so the name of the default company doesn't
        // stay beside code 3.
        EXPECT_TRUE(field(QStringLiteral("RAZAO_SOCIAL")).isNull());
    });
    EXPECT_EQ(suite.nativeValue(QStringLiteral("select count(*) from talvo_mat__solicitacao_compra")).toLongLong(), before);
}

struct BoxCase {
    const char* name;
    // Also picks the exit handler in the test, so a new column needs its own branch there.
    const char* column;
    double value;
    ui::MsgDlgType kind;
    const char* text;
    // Whether leaving the box is stopped. A message alone doesn't imply it: the service order case
    // shows an error and still lets the user go on.
    bool aborts;
};

class BoxRule : public RequestFormFixture, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoxRule, ShowsItsMessage)
{
    const BoxCase& c = GetParam();
    withNewRequest([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
        // Type 2 is the one for which the service order box is enabled. The other two rules are
        // run under the same type.
        field(QStringLiteral("TIPO")).setAsInteger(2);
        field(QString::fromLatin1(c.column)).setAsFloat(c.value);
        const QString column = QString::fromLatin1(c.column);
        const bool aborted = aborts([&] {
            // A column that is neither the warehouse nor the employee falls through to the service
            // order handler.
            if (column == QLatin1String("CODIGO_ALMOXARIFADO"))
                f.DBEdit13Exit(f.DBEdit13);
            else if (column == QLatin1String("CODIGO_FUNCIONARIO"))
                f.DBEdit11Exit(f.DBEdit11);
            else
                f.edtOrdemServicoExit(f.edtOrdemServico);
        });
        EXPECT_EQ(aborted, c.aborts);
        // The service order stays in the row, without caption.
        EXPECT_EQ(field(column).asFloat(), c.value);
    });
    ASSERT_FALSE(driver.dialogs().isEmpty());
    EXPECT_EQ(driver.dialogs().last().type, c.kind);
    EXPECT_EQ(lastText(driver), QString::fromUtf8(c.text));
}

// The codes rest on the demo data: 7 must be a warehouse outside the request's company, and 999
// and 99999 must match no employee and no open service order.
INSTANTIATE_TEST_SUITE_P(
    RequestForm, BoxRule,
    ::testing::Values(BoxCase{"WarehouseOfAnotherCompany", "CODIGO_ALMOXARIFADO", 7, ui::MsgDlgType::Warning,
                              "Almoxarifado inexistente ou não pertence a empresa selecionada!", true},
                      BoxCase{"MissingEmployee", "CODIGO_FUNCIONARIO", 999, ui::MsgDlgType::Error,
                              "Funcionário Inexistente !", true},
                      BoxCase{"ClosedOrMissingServiceOrder", "SEQUENCIAL_ORDEM_SERVICO", 99999, ui::MsgDlgType::Error,
                              "Ordem de Serviço Inexistente ou Encerrada!", false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- commitment and cost object ----------------------------------------------------------

struct CommitmentCase {
    // Not just a label: a name containing "Configured" makes the test choose a material of family
    // 1, group 1, and other names one of family 3, group 2. Renaming a case can therefore change
    // its data.
    const char* name;
    int unified;
    // When false the material field is left empty, and the focus is expected to end on the
    // material box.
    bool withMaterial;
    double code;
    const char* setUp;
    ui::MsgDlgType kind;
    const char* text;  // %1 material name, %2 group name
    double materialCode = 0;  // a code of no material; 0: a material of the case's group
};

class CommitmentRule : public RequestFormFixture, public ::testing::WithParamInterface<CommitmentCase> {};

TEST_P(CommitmentRule, RefusesWithItsMessage)
{
    const CommitmentCase& c = GetParam();
    // 0 selects the commitment regime and 1 the unified chart of accounts. The same mistake gives
    // different texts in the two, as with code 9999, "Empenho Inexistente !" against "Conta
    // contábil inexistente !".
    setSwitch(QStringLiteral("plano_contas_unificado"), c.unified);
    if (*c.setUp)
        suite.execNative(QString::fromUtf8(c.setUp));
    // A material of a group with configured accounts (family 1, group 1), or of
    // one with none (family 3, group 2).
    const bool configured = QByteArray(c.name).contains("Configured");
    const qint64 material = materialWhere(configured ? QStringLiteral("m.codigo_familia = 1 and m.codigo_grupo = 1")
                                                     : QStringLiteral("m.codigo_familia = 3 and m.codigo_grupo = 2"));
    // Declared outside the lambda because the final text depends on names set inside it, while the
    // comparison happens after the form has been left.
    QString expected = QString::fromUtf8(c.text);
    withNewRequest([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
        field(QStringLiteral("TIPO")).setAsInteger(2);
        if (c.withMaterial) {
            // The fields are filled directly, without running the material box's exit rule. That
            // is how a code that matches no material can reach the commitment rule.
            field(QStringLiteral("CODIGO_MATERIAL")).setAsFloat(c.materialCode != 0 ? c.materialCode : double(material));
            // The names hold a percent sign, quotes and a "%2" so that the message has to show
            // them as they stand. A text that is filled in and then searched again for markers
            // would come out wrong.
            field(QStringLiteral("MATERIAL")).setAsString(QStringLiteral("PARAFUSO 50% \"X\""));
            field(QStringLiteral("GRUPO")).setAsString(QStringLiteral("GRUPO_%2"));
            // Only the message about configured accounts has markers. The arg with two values
            // fills both in one pass, so the "%2" inside the group name is not taken for a marker.
            if (expected.contains(QLatin1String("%1")))
                expected = expected.arg(QStringLiteral("PARAFUSO 50% \"X\""), QStringLiteral("GRUPO_%2"));
        }
        field(QStringLiteral("CODIGO_EMPENHO")).setAsFloat(c.code);
        test::UiDriver::activate(&f);
        // The focus starts on the commitment box, so finding it on the material box afterwards
        // proves that the rule moved it.
        f.DBEdit14->setFocus();
        EXPECT_TRUE(aborts([&] { f.DBEdit14Exit(f.DBEdit14); }));
        // A missing material sends the user to the material box, anything else back to the commitment.
        EXPECT_EQ(f.focusWidget(), !c.withMaterial || c.materialCode != 0 ? static_cast<QWidget*>(f.DBEdit2)
                                                                          : static_cast<QWidget*>(f.DBEdit14));
    });
    ASSERT_FALSE(driver.dialogs().isEmpty());
    EXPECT_EQ(driver.dialogs().last().type, c.kind);
    EXPECT_EQ(lastText(driver), expected);
}

// Code 3 appears twice on purpose. While other accounts are allowed, it is called invalid for the
// company; once the update sets tipo_empenho_financeiro to 0 on the others, the message says the
// code does not exist. The texts are compared exactly, including the two spaces before "a Conta
// contábil" and the carriage return in the long message.
INSTANTIATE_TEST_SUITE_P(
    RequestForm, CommitmentRule,
    ::testing::Values(
        CommitmentCase{"NoMaterialCommitments", 0, false, 3101, "", ui::MsgDlgType::Warning,
                       "Material deve ser informado antes de selecionar o empenho !"},
        CommitmentCase{"NoMaterialUnified", 1, false, 3101, "", ui::MsgDlgType::Warning,
                       "Material deve ser informado antes de selecionar  a Conta contábil !"},
        CommitmentCase{"MissingCommitment", 0, true, 9999, "", ui::MsgDlgType::Error, "Empenho Inexistente !"},
        CommitmentCase{"MissingAccount", 1, true, 9999, "", ui::MsgDlgType::Error, "Conta contábil inexistente !"},
        CommitmentCase{"Inactive", 1, true, 3121, "", ui::MsgDlgType::Warning, "Empenho Desativado!!"},
        CommitmentCase{"OutsideConfiguredAccounts", 1, true, 3110, "", ui::MsgDlgType::Warning,
                       "Conta contábil inválida para o material informado (Material: %1).\rSó serão permitidas o uso "
                       "das contas contábeis configuradas na aba \"Consumo\" do cadastro do grupo deste material(Grupo: "
                       "%2)."},
        CommitmentCase{"NotPostableForTheCompany", 1, true, 3, "", ui::MsgDlgType::Warning,
                       "Conta contábil inválida para esta empresa"},
        CommitmentCase{"NoAllowedAccountAtAll", 1, true, 3,
                       "update talvo_ger__empenho set tipo_empenho_financeiro = 0 where codigo_empenho <> 3",
                       ui::MsgDlgType::Warning, "Código conta contábil informado não existe"},
        CommitmentCase{"MaterialMissingInTheTable", 1, true, 3101, "", ui::MsgDlgType::Error, "Material não Existente !",
                       987654321}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RequestForm, CostObjectMessages)
{
    // Fixes the commitment regime, so the result doesn't depend on how the demo database is set.
    setSwitch(QStringLiteral("plano_contas_unificado"), 0);
    withNewRequest([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
        field(QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO")).setAsFloat(999);
        EXPECT_TRUE(aborts([&] { f.DBEdit12Exit(f.DBEdit12); }));
        EXPECT_EQ(lastText(driver), QStringLiteral("Objeto de Custo Inexistente !"));
        EXPECT_EQ(driver.dialogs().last().type, ui::MsgDlgType::Error);
        // The same form goes on to a second code: 999 does not exist and gives an error, 15 exists
        // but is inactive and gives a warning. Both stop the user, and the last dialog is the one
        // belonging to the latest attempt.
        field(QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO")).setAsFloat(15);
        EXPECT_TRUE(aborts([&] { f.DBEdit12Exit(f.DBEdit12); }));
        EXPECT_EQ(lastText(driver), QStringLiteral("Objeto de Custo não esta Ativo!!"));
        EXPECT_EQ(driver.dialogs().last().type, ui::MsgDlgType::Warning);
    });
}

TEST_F(RequestForm, CommitmentLookupWithoutMaterialStopsBeforeAnyList)
{
    withNewRequest([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
        // The search button checks the material by itself, without the exit rule of the commitment
        // box. Its text has no space before the exclamation mark, unlike that of the exit rule, so
        // the two can't share one expected string. The global search window must stay closed.
        EXPECT_TRUE(aborts([&] { f.SpeedButton5Click(f.SpeedButton5); }));
        EXPECT_EQ(lastText(driver), QStringLiteral("Material deve ser informado antes de selecionar o empenho!"));
        EXPECT_FALSE(F_PesquisaGlobal5->isVisible());
    });
}

struct CostObjectState {
    const char* name;
    double account;
    // Whether a cost object remains in the row. It is not read for the case named "Forced", which
    // checks for the exact code instead.
    bool filled;
    // Governs two things in opposite senses: the search button is enabled exactly when the box is
    // not read-only.
    bool lookupEnabled;
};

class CostObjectStates : public RequestFormFixture, public ::testing::WithParamInterface<CostObjectState> {};

TEST_P(CostObjectStates, FollowTheAccount)
{
    const CostObjectState& c = GetParam();
    withNewRequest([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
        // Starting from 9 makes the three outcomes differ: a forced account replaces it with 5, an
        // open one leaves a value in place and a closed one empties the field.
        field(QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO")).setAsFloat(9);
        f.verifica_conta_contabil(c.account);
        EXPECT_EQ(f.SpeedButton4->isEnabled(), c.lookupEnabled);
        EXPECT_EQ(f.DBEdit12->isReadOnly(), !c.lookupEnabled);
        if (QByteArray(c.name) == "Forced")
            EXPECT_EQ(field(QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO")).asFloat(), 5.0);
        else
            EXPECT_EQ(!field(QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO")).isNull(), c.filled);
        // The account must have been found. An empty query would mean that the states above were
        // reached without reading the account's own settings.
        EXPECT_FALSE(f.Q_ContaContabil().isEmpty());
    });
}

// The three accounts stand for the three behaviours in the demo data: 3105 dictates the cost
// object, 3101 leaves it to the user and 3115 takes none.
INSTANTIATE_TEST_SUITE_P(RequestForm, CostObjectStates,
                         ::testing::Values(CostObjectState{"Forced", 3105, true, false},
                                           CostObjectState{"Open", 3101, true, true},
                                           CostObjectState{"Closed", 3115, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- regimes and states ---------------------------------------------------------------------

struct RegimeCase {
    const char* name;
    int unified;
    int type;
    const char* caption;
    // The group box is hidden for just one combination, the unified chart with type 1.
    bool groupVisible;
};

class ChartRegime : public RequestFormFixture, public ::testing::WithParamInterface<RegimeCase> {};

TEST_P(ChartRegime, CaptionGroupBoxAndHeight)
{
    const RegimeCase& c = GetParam();
    setSwitch(QStringLiteral("plano_contas_unificado"), c.unified);
    // The type has to be in the row before the form lays itself out, so it is set as part of the
    // insert, after the fixture's own defaults. The type is captured by value.
    query.afterInsert = [inner = query.afterInsert, type = c.type](db::Query& q) {
        inner(q);
        q.fieldByName(QStringLiteral("TIPO")).setAsInteger(type);
    };
    withNewRequest([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
        EXPECT_EQ(f.lblEmpenho->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(f.GroupBox1->isVisible(), c.groupVisible);
        // The height is 660 with commitments and 685 with the unified chart. When the group box is
        // hidden, the form shrinks by the height that box asks for: a hint of 60 would leave 625.
        // Hiding the box without shrinking the form would fail here.
        if (!c.unified)
            EXPECT_EQ(f.height(), 660);
        else if (c.groupVisible)
            EXPECT_EQ(f.height(), 685);
        else
            EXPECT_EQ(f.height(), 685 - f.GroupBox1->sizeHint().height());
        // A layout taller than the form would be cut at the bottom.
        EXPECT_LE(f.minimumSizeHint().height(), f.height());
        // Depends on the type alone, in both regimes.
        EXPECT_EQ(f.edtOrdemServico->isEnabled(), c.type == 2);
    });
}

INSTANTIATE_TEST_SUITE_P(RequestForm, ChartRegime,
                         ::testing::Values(RegimeCase{"CommitmentsStock", 0, 1, "Empenho", true},
                                           RegimeCase{"CommitmentsDirect", 0, 2, "Empenho", true},
                                           RegimeCase{"UnifiedStock", 1, 1, "Conta Contábil", false},
                                           RegimeCase{"UnifiedDirect", 1, 2, "Conta Contábil", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RequestForm, ApprovedRequestOpensLockedAndCannotBeSaved)
{
    // Requests already in a purchase process are left out, so that the lock seen here comes from
    // the approval and not from the process.
    const auto key = requestWhere(QStringLiteral("s.aprovado = 'S' and ifnull(s.numero_processo, 0) = 0"));
    openRequest(key.first, key.second);
    // Stops the test when the demo data has no such request, since the checks below would then say
    // nothing about an approved one.
    ASSERT_FALSE(query.isEmpty());
    withRequest([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
        EXPECT_FALSE(f.B_Grava->isEnabled());
        EXPECT_TRUE(f.DBEdit2->isReadOnly());
        EXPECT_TRUE(f.DBEdit5->isReadOnly());
        EXPECT_FALSE(f.AdrockDBRadioGroup1->isEnabled());
        // A new request starts on the type. Here that group is disabled, and the start moves to
        // the date box.
        EXPECT_EQ(f.FirstTabField, f.AdrockDBDateTimeEdit1);
    });
}

TEST_F(RequestForm, RequestInAPurchaseProcessKeepsMaterialAndQuantityFixed)
{
    // The demo database sends only approved requests to purchasing; a process that
    // took a request still awaiting approval is what leaves its other boxes open.
    const auto key = requestWhere(QStringLiteral("ifnull(s.aprovado, 'P') <> 'S' and s.codigo_empresa = 1"));
    // The numbered parameter ?1 is used twice, so the request's own year also serves as the year
    // of the process and two values are enough. The update must come before the request is opened,
    // or the form would get the row without a process.
    suite.execNative(QStringLiteral("update talvo_mat__solicitacao_compra set ano_processo = ?1, numero_processo = 9001"
                                    " where ano_solicitacao = ?1 and numero_solicitacao = ?2"),
                     {key.first, key.second});
    openRequest(key.first, key.second);
    ASSERT_FALSE(query.isEmpty());
    withRequest([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
        // Material, quantity and the material search are disabled outright, whereas an approved
        // request makes its material box read-only. The brand stays open, which shows that the
        // process alone doesn't lock the whole form.
        EXPECT_FALSE(f.DBEdit2->isEnabled());
        EXPECT_FALSE(f.DBEdit3->isEnabled());
        EXPECT_FALSE(f.SpeedButton6->isEnabled());
        EXPECT_EQ(f.DBEdit2->property("background").toString(), QStringLiteral("clMenu"));
        EXPECT_TRUE(f.DBEdit5->isEnabled());
        EXPECT_TRUE(f.DBEdit8->isReadOnly());
    });
}

TEST_F(RequestForm, ViewOnlyLeavesBoxesSilently)
{
    const auto key = requestWhere(QStringLiteral("ifnull(s.aprovado, 'P') <> 'S'"));
    openRequest(key.first, key.second);
    // Set before the form is shown, because the mode decides whether the query is put into edit.
    form->setModoOperacao(tmVisualizacao);
    withRequest([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
        EXPECT_FALSE(f.B_Grava->isEnabled());
        EXPECT_FALSE(f.B_Novo->isEnabled());
        // In browse state the fields can't be written, so the exit handlers have to return before
        // they fill in or clear anything.
        EXPECT_EQ(query.state(), db::DataSetState::Browse);
        EXPECT_FALSE(aborts([&] { f.DBEdit11Exit(f.DBEdit11); f.DBEdit2Exit(f.DBEdit2); }));
    });
    EXPECT_TRUE(driver.dialogs().isEmpty());
}

TEST_F(RequestForm, UserWithoutEmployeeRecordCannotTypeTheCommitment)
{
    // Cuts the link between the login and its employee record. The right to change the commitment
    // is stored on that record, so without one both the box and its search button are closed.
    suite.execNative(QStringLiteral("update talvo_rh__funcionario set username = null where username = 'TALVO'"));
    withNewRequest([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
        EXPECT_FALSE(f.DBEdit14->isEnabled());
        EXPECT_FALSE(f.SpeedButton5->isEnabled());
    });
}

TEST_F(RequestForm, UserWithoutTheCommitmentRightCannotTypeItButProposalsFillIt)
{
    // Applies to all employees, so it doesn't matter which of them is linked to the user.
    suite.execNative(QStringLiteral("update talvo_rh__funcionario set alterar_empenho_solicit_compra = 0"));
    const qint64 material = materialWhere(kUsable + QStringLiteral(" and ") + kWithStock
                                          + QStringLiteral(" and ifnull(m.aplicacao_direta, 0) = 0 and m.codigo_identificacao = 1"));
    withNewRequest([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
        EXPECT_FALSE(f.DBEdit14->isEnabled());
        // The account proposed by the material rule goes into the row and not through the box, so
        // a disabled commitment box must not keep it out.
        field(QStringLiteral("CODIGO_MATERIAL")).setAsFloat(double(material));
        EXPECT_FALSE(aborts([&] { f.DBEdit2Exit(f.DBEdit2); }));
        EXPECT_FALSE(field(QStringLiteral("CODIGO_EMPENHO")).isNull());
    });
}

// --- saving and the entry points of the lot screens --------------------------------------

// Company 3 posts online and its account 3119 is blocked: the database refuses
// the request inside the save's transaction.
TEST_F(RequestForm, SaveRefusedByTheDatabaseRollsBackAndKeepsTheEdit)
{
    // A request already on account 3119 is left out: for it the value before and after would be
    // equal even if nothing had been rolled back.
    const auto key = requestWhere(QStringLiteral("s.codigo_empresa = 3 and ifnull(s.aprovado, 'P') <> 'S'"
                                                 " and ifnull(s.codigo_empenho, 0) <> 3119"));
    openRequest(key.first, key.second);
    ASSERT_FALSE(query.isEmpty());
    const QVariant before = suite.nativeValue(
        QStringLiteral("select codigo_empenho from talvo_mat__solicitacao_compra where ano_solicitacao = ?1 and"
                       " numero_solicitacao = ?2"),
        {key.first, key.second});
    withRequest([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
        // A second change, valid in itself, that shows the user's other typing survives the
        // refused save.
        field(QStringLiteral("MARCA")).setAsString(QStringLiteral("NOVA MARCA"));
        field(QStringLiteral("CODIGO_EMPENHO")).setAsFloat(3119);
        // The error has to reach the caller. Afterwards the query must still be in edit and the
        // transaction closed, so that the user can correct the account and save again.
        EXPECT_THROW(f.Grava(), std::exception);
        EXPECT_EQ(query.state(), db::DataSetState::Edit);
        EXPECT_EQ(field(QStringLiteral("MARCA")).asString(), QStringLiteral("NOVA MARCA"));
        EXPECT_FALSE(database->inTransaction());
    });
    // Read from the table and not from the form's query, which still holds the refused 3119.
    EXPECT_EQ(suite.nativeValue(QStringLiteral("select codigo_empenho from talvo_mat__solicitacao_compra where"
                                               " ano_solicitacao = ?1 and numero_solicitacao = ?2"),
                                {key.first, key.second}),
              before);
}

TEST_F(RequestForm, SavedChangeReachesTheTable)
{
    const auto key = requestWhere(QStringLiteral("s.codigo_empresa = 1 and ifnull(s.aprovado, 'P') <> 'S'"
                                                 " and ifnull(s.numero_processo, 0) = 0"));
    openRequest(key.first, key.second);
    form->vOrigem = QStringLiteral("P");
    withRequest([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
        // The quote, the semicolon and the two dashes have a meaning in SQL. They arrive unchanged
        // only if the text is passed as a value and not pasted into the statement.
        field(QStringLiteral("MARCA")).setAsString(QStringLiteral("MARCA 'TESTE'; --"));
        f.B_GravaClick(f.B_Grava);
    });
    EXPECT_EQ(suite.nativeValue(QStringLiteral("select marca from talvo_mat__solicitacao_compra where"
                                               " ano_solicitacao = ?1 and numero_solicitacao = ?2"),
                                {key.first, key.second})
                  .toString(),
              QStringLiteral("MARCA 'TESTE'; --"));
}

TEST_F(RequestForm, ExcluiRegistroDeletesTheCallersRowAfterTheQuestion)
{
    // Requests that belong to a lot are left out, so the row stands on its own.
    const auto key = requestWhere(QStringLiteral("s.codigo_empresa = 1 and s.id_solicitacao_lote is null"));
    openRequest(key.first, key.second);
    form->vOrigem = QStringLiteral("P");
    // Queued beforehand, because the question is asked and answered inside the call below.
    driver.answer(ui::mrYes);
    // Called on the form object without opening it, with the caller's query as the argument. The
    // row that query stands on is the one deleted.
    form->ExcluiRegistro(query);
    EXPECT_EQ(lastText(driver), QStringLiteral("Deseja excluir registro?"));
    EXPECT_EQ(suite.nativeValue(QStringLiteral("select count(*) from talvo_mat__solicitacao_compra where"
                                               " ano_solicitacao = ?1 and numero_solicitacao = ?2"),
                                {key.first, key.second})
                  .toInt(),
              0);
}

TEST_F(RequestForm, EnglishCaptionsAndMessages)
{
    // Chosen before the form opens, so the captions are checked as they first appear. The memo
    // test below covers a change of language while the form is already open.
    form->siLang_F_Detalhe_Solicitacao_Compra_Usuario->setLanguage(3);
    withNewRequest([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
        EXPECT_EQ(f.caption(), QStringLiteral("Purchase Request Detail"));
        EXPECT_EQ(f.lblMaterial->text(), QStringLiteral("Material"));
        EXPECT_EQ(f.lblSolicitante->text(), QStringLiteral("Requester"));
        // The same missing employee as in the box rules, where the text is "Funcionário
        // Inexistente !". Only the language differs, so the message must be looked up when it is
        // shown.
        field(QStringLiteral("CODIGO_FUNCIONARIO")).setAsFloat(999);
        EXPECT_TRUE(aborts([&] { f.DBEdit11Exit(f.DBEdit11); }));
    });
    EXPECT_EQ(lastText(driver), QStringLiteral("The employee does not exist!"));
}

TEST_F(RequestForm, CodeBoxesRefuseLettersSignsAndLineBreaks)
{
    withNewRequest([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
        for (const QString& text : {QStringLiteral("abc"), QStringLiteral("-5"), QStringLiteral("12\n34"),
                                    QStringLiteral("99999999999999")}) {
            // validate takes the text and the position by reference and may change both, so it
            // gets a copy and a variable.
            int position = 0;
            QString candidate = text;
            // Invalid is required, not Intermediate: a line edit still accepts intermediate text
            // while typing and refuses only invalid text. The line break stands for a paste, and
            // the last text has too many digits.
            EXPECT_EQ(f.DBEdit2->validator()->validate(candidate, position), QValidator::Invalid) << text.toStdString();
        }
        field(QStringLiteral("QUANTIDADE")).setAsFloat(0);
        // Goes through the handler assigned to the box instead of a named method, so it also
        // proves that the rule is connected.
        EXPECT_TRUE(aborts([&] { f.DBEdit3->onExit(f.DBEdit3); }));
        EXPECT_EQ(lastText(driver), QStringLiteral("A quantidade deve ser maior ZERO !"));
    });
}

struct MemoCase {
    const char* name;
    // A pointer to member, since the cases are built before a form exists. It is applied to the
    // open form inside the test.
    ui::DBMemo* TF_Detalhe_Solicitacao_Compra_Usuario::*memo;
    int maximum;
};

class MemoLimit : public RequestFormFixture, public ::testing::WithParamInterface<MemoCase> {};

// The sign of a cut paste used to keep the language the form was created in.
TEST_P(MemoLimit, CutsALongPasteAndSaysSoInTheActiveLanguage)
{
    const MemoCase& c = GetParam();
    withNewRequest([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
        // Switched after the form is open, so a label text prepared at creation would still be in
        // the old language.
        setLanguage(lang::LangDispatcher::English);
        ui::DBMemo* memo = f.*c.memo;
        // Longer than the limit by 45 characters, 40 letters and a line break with "line". For the
        // internal use memo that is 295 characters, of which 250 must remain.
        memo->setPlainText(QString(c.maximum + 40, QLatin1Char('x')) + QStringLiteral("\nline"));
        EXPECT_EQ(memo->toPlainText().size(), c.maximum);
        EXPECT_FALSE(f.lblMemoCortado->isHidden());
        EXPECT_EQ(f.lblMemoCortado->text(), QStringLiteral("Text cut at %1 characters.").arg(c.maximum));
    });
}

INSTANTIATE_TEST_SUITE_P(RequestForm, MemoLimit,
                         ::testing::Values(MemoCase{"Observation", &TF_Detalhe_Solicitacao_Compra_Usuario::DBMemo1, 1024},
                                           MemoCase{"InternalUse", &TF_Detalhe_Solicitacao_Compra_Usuario::DBMemo2, 250}),
                         [](const auto& info) { return std::string(info.param.name); });

// The lookup used to offer materials that the material rule then refused as
// blocked: those whose own situation is 'B' and that have no blocking history.
TEST_F(RequestForm, MaterialLookupOffersExactlyWhatTheBlockedTestLetsThrough)
{
    db::Query lookup(QStringLiteral("Data_Base"));
    // Takes the lookup's statement from the code the form is built on, so the test doesn't keep a
    // copy of its own that could drift away from it.
    lookup.sql().setText(RequestStatements::lookupMaterial(false, false));
    lookup.open();
    QSet<qint64> listed;
    for (lookup.first(); !lookup.eof(); lookup.next())
        listed.insert(lookup.field(0).asInteger());
    // The comparison is limited to active groups in which the user may request purchases. Outside
    // them a material can be absent from the lookup for reasons other than being blocked.
    const QVariantList requestable = suite.nativeColumn(QStringLiteral(
        "select m.codigo_material from talvo_mat__material m"
        " join talvo_mat__grupo g on g.codigo_familia = m.codigo_familia and g.codigo_grupo = m.codigo_grupo and g.ativo = 1"
        " join talvo_mat__grupo_usuario u on u.codigo_familia = m.codigo_familia and u.codigo_grupo = m.codigo_grupo"
        " and u.usuario = 'TALVO' and u.solicita_compra = 1"));
    int blocked = 0;
    for (const QVariant& code : requestable) {
        const bool refused = IsMaterialBloqueado(code.toDouble());
        blocked += refused ? 1 : 0;
        // Checks both directions at once: a blocked material that is listed fails, and so does a
        // free one that is missing.
        EXPECT_EQ(listed.contains(code.toLongLong()), !refused) << "material " << code.toLongLong();
    }
    // Together with the next check this makes sure that both kinds were present. If all were free
    // or all were blocked, the loop would have tested only one direction, and an empty list would
    // have tested nothing.
    EXPECT_GT(blocked, 0) << "the demo has blocked materials";
    EXPECT_LT(blocked, requestable.size());
}

// The brand took any length and the save then failed with the database's error.
TEST_F(RequestForm, BoxesStopAtTheSizeOfTheirColumns)
{
    const auto key = requestWhere(QStringLiteral("s.codigo_empresa = 1 and ifnull(s.aprovado, 'P') <> 'S'"
                                                 " and ifnull(s.numero_processo, 0) = 0 and s.id_solicitacao_lote is null"));
    openRequest(key.first, key.second);
    // A caller's query need not say how wide its columns are (a computed column, a
    // driver without the width): the box knows its column.
    field(QStringLiteral("MARCA")).setSize(0);
    form->vOrigem = QStringLiteral("P");
    withRequest([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
        ASSERT_TRUE(test::UiDriver::activate(&f));
        f.DBEdit5->setFocus();
        // Selecting everything first makes the typing replace the old brand. Of the 75 letters
        // typed the box keeps 60 and drops the last 15.
        QTest::keyClick(f.DBEdit5, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(f.DBEdit5, QString(75, QLatin1Char('M')));
        EXPECT_EQ(f.DBEdit5->text().size(), 60);
        // Five digits, one more than the column holds. It is a variable because validate needs a
        // text it may change.
        QString year = QStringLiteral("20261");
        int position = 0;
        EXPECT_EQ(f.DBEdit8->validator()->validate(year, position), QValidator::Invalid) << "the year is NUMBER(4)";
        f.B_GravaClick(f.B_Grava);
    });
    // The save must go through without a message, which shows that the shortened brand fits its
    // column.
    EXPECT_TRUE(driver.dialogs().isEmpty()) << lastText(driver).toStdString();
    EXPECT_EQ(suite.nativeValue(QStringLiteral("select marca from talvo_mat__solicitacao_compra where"
                                               " ano_solicitacao = ?1 and numero_solicitacao = ?2"),
                                {key.first, key.second})
                  .toString(),
              QString(60, QLatin1Char('M')));
}
