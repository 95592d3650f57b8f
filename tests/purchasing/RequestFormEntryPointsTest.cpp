// The request form as its other callers and its header use it: a request created
// prefilled, a line of a lot, the type switch, and the Spanish texts.
#include "RequestFormFixture.h"

#include "db/Field.h"
#include "lang/LangDispatcher.h"
#include "ui/DBCheckBox.h"
#include "ui/DBDateEdit.h"
#include "ui/DBEdit.h"
#include "ui/DBMemo.h"
#include "ui/DBRadioGroup.h"
#include "ui/DBText.h"
#include "ui/MenuItem.h"
#include "ui/Label.h"
#include "ui/SpeedButton.h"

namespace {

// A material every rule of the material box accepts.
const char* const kAccepted =
    "ifnull(m.aplicacao_direta, 0) = 0 and m.codigo_identificacao = 1 and m.situacao <> 'B'"
    " and not exists (select 1 from talvo_mat__historico_bloqueio_material h where h.codigo_material = m.codigo_material)"
    " and exists (select 1 from talvo_mat__estoque e where e.codigo_material = m.codigo_material)"
    " and exists (select 1 from talvo_mat__grupo g where g.codigo_familia = m.codigo_familia"
    " and g.codigo_grupo = m.codigo_grupo and g.ativo = 1)";

// Joined with a bar it serves as the failure message, so an unexpected dialog shows its words in
// the test output; compared as a whole list it checks both the wording and the number of dialogs.
QStringList texts(const test::UiDriver& driver)
{
    return driver.dialogTexts();
}

} // namespace

// Tests without parameters get a suite name of their own, while setup and helpers come from the
// shared fixture.
class RequestFormEntry : public RequestFormFixture {};

// --- a request created prefilled --------------------------------------------------

struct PrefillCase {
    // Goes into the test name through the lambda at the instantiation, so it must be unique within
    // the suite and made of letters, digits or underscores.
    const char* name;
    // True stores commitment 3101 on the material's group, false stores null there.
    bool groupHasCommitment;
};

// The shared fixture is already a test class, so only the parameter interface is mixed in; it
// supplies GetParam.
class Prefilled : public RequestFormFixture, public ::testing::WithParamInterface<PrefillCase> {};

// The group's own commitment is proposed without any rule, and nothing else of the
// material is checked: the names come straight from the tables.
TEST_P(Prefilled, TakesNamesAndTheGroupsOwnCommitment)
{
    const PrefillCase& c = GetParam();
    const qint64 material = materialWhere(QString::fromLatin1(kAccepted));
    ASSERT_GT(material, 0);
    // The commitment sits on the group, and a group is identified by family and group together, so
    // both are looked up from the material. The empty QVariant binds as null and wipes any
    // commitment the data already had. This has to happen before the form is created, or the form
    // would propose the old value.
    suite.execNative(QStringLiteral("update talvo_mat__grupo set codigo_empenho = ?1 where (codigo_familia, codigo_grupo) ="
                                    " (select codigo_familia, codigo_grupo from talvo_mat__material where codigo_material = ?2)"),
                     {c.groupHasCommitment ? QVariant(3101) : QVariant(), material});
    const QString materialName =
        suite.nativeValue(QStringLiteral("select nome from talvo_mat__material where codigo_material = ?1"), {material})
            .toString();
    const qint64 costObject =
        suite.nativeValue(QStringLiteral("select min(codigo_objeto_custo) from talvo_ger__objeto_custo where ativo = 1"))
            .toLongLong();
    const QString costObjectName = suite.nativeValue(QStringLiteral("select descricao from talvo_ger__objeto_custo"
                                                                    " where codigo_objeto_custo = ?1"),
                                                     {costObject})
                                       .toString();
    const QString employeeName =
        suite.nativeValue(QStringLiteral("select nome from talvo_rh__funcionario where codigo_funcionario = 25")).toString();
    const QString commitmentName =
        suite.nativeValue(QStringLiteral("select descricao from talvo_ger__empenho where codigo_empenho = 3101")).toString();
    // The step is registered before CriaSolicitacao is called, because the checks have to run
    // while the form is up. It captures the expected names by reference, which is sound since they
    // live until the end of the test.
    driver.whenModalShown([&](ui::Form& shown) {
        runAndLeave(shown, [&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
            EXPECT_EQ(query.state(), db::DataSetState::Insert);
            // Codes travel as doubles here; whole numbers up to 2^53 are exact in a double, so
            // plain equality is enough.
            EXPECT_EQ(field(QStringLiteral("CODIGO_MATERIAL")).asFloat(), double(material));
            EXPECT_EQ(field(QStringLiteral("QUANTIDADE")).asFloat(), 7.5);
            EXPECT_EQ(field(QStringLiteral("MATERIAL")).asString(), materialName);
            EXPECT_FALSE(field(QStringLiteral("UNIDADE_MEDIDA")).isNull());
            EXPECT_EQ(f.DBText4->text(), costObjectName);
            EXPECT_EQ(f.DBTxtSolicitante->text(), employeeName);
            if (c.groupHasCommitment) {
                EXPECT_EQ(field(QStringLiteral("CODIGO_EMPENHO")).asFloat(), 3101.0);
                EXPECT_EQ(field(QStringLiteral("DESCRICAO_EMPENHO")).asString(), commitmentName);
            } else {
                EXPECT_TRUE(field(QStringLiteral("CODIGO_EMPENHO")).isNull());
                EXPECT_TRUE(field(QStringLiteral("DESCRICAO_EMPENHO")).isNull());
            }
        });
    });
    // Closing the query first means that the Insert state seen in the step cannot be left over
    // from earlier use.
    query.close();
    form->CriaSolicitacao(query, double(material), 7.5, double(costObject), 25);
    // The expectations above sit inside the step, so without this check a form that never showed
    // would pass unnoticed.
    EXPECT_TRUE(driver.modalStepRan());
    EXPECT_TRUE(driver.dialogs().isEmpty()) << texts(driver).join(QLatin1Char('|')).toStdString();
}

// The generated names read like
// RequestForm/Prefilled.TakesNamesAndTheGroupsOwnCommitment/GroupWithoutCommitment.
INSTANTIATE_TEST_SUITE_P(RequestForm, Prefilled,
                         ::testing::Values(PrefillCase{"GroupWithItsOwnCommitment", true},
                                           PrefillCase{"GroupWithoutCommitment", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- a line of a lot ----------------------------------------------------------------

struct LotLineCase {
    const char* name;
    // Chooses the path, a new request or one found in the tables, and is also the expected enabled
    // state of the three boxes that only a new line may fill.
    bool inserting;
};

class LotLine : public RequestFormFixture, public ::testing::WithParamInterface<LotLineCase> {};

// The lot supplies the header of its lines: only what the line itself says stays
// open, and the rules of what the lot supplied fill in the names.
TEST_P(LotLine, OpensOnlyTheLinesOwnBoxes)
{
    const LotLineCase& c = GetParam();
    form->vOrigem = QStringLiteral("L");
    // The capture copies the fixture's handler before the assignment replaces it, so the new
    // handler can still call the old one. Capturing the query's handler by reference instead would
    // make it call itself without end. The warehouse is set after the inner call so that the
    // fixture's defaults cannot overwrite it.
    query.afterInsert = [inner = query.afterInsert](db::Query& q) {
        inner(q);
        q.fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")).setAsInteger(1);
    };
    auto check = [&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
        // Expectations, not assertions, so the loop goes on after a failure and the object name
        // tells which widget stayed open.
        for (QWidget* fixed : std::initializer_list<QWidget*>{f.DBEdit1, f.b_Empresa, f.DBEdit11, f.b_usuario, f.DBEdit13,
                                                              f.B_Almoxarifado, f.edtOrdemServico, f.btnOrdemServico,
                                                              f.AdrockDBDateTimeEdit1, f.AdrockDBRadioGroup1,
                                                              f.DBCheckBox1, f.DBMemo2})
            EXPECT_FALSE(fixed->isEnabled()) << fixed->objectName().toStdString();
        EXPECT_TRUE(f.DBEdit3->isEnabled());
        EXPECT_TRUE(f.DBEdit5->isEnabled());
        EXPECT_EQ(f.DBEdit2->isEnabled(), c.inserting);
        EXPECT_EQ(f.SpeedButton6->isEnabled(), c.inserting);
        EXPECT_EQ(f.AdrockDBDateTimeEdit2->isEnabled(), c.inserting);
        // The warehouse box is locked, yet its name must be there, which shows that the form
        // looked it up without the user leaving the box.
        EXPECT_FALSE(f.DBTxtAlmoxarifado->text().isEmpty());
    };
    if (c.inserting) {
        withNewRequest(check);
        EXPECT_TRUE(driver.dialogs().isEmpty()) << texts(driver).join(QLatin1Char('|')).toStdString();
        return;
    }
    // The ifnull calls let rows with missing values through: a null approval counts as 'P' and a
    // null process number as 0. A bare comparison with null is not true in SQL and would drop
    // those rows.
    const auto key = requestWhere(QStringLiteral("s.id_solicitacao_lote is not null and s.codigo_empresa = 1"
                                                 " and ifnull(s.aprovado, 'P') <> 'S' and ifnull(s.numero_processo, 0) = 0"));
    openRequest(key.first, key.second);
    ASSERT_FALSE(query.isEmpty());
    withRequest(check);
}

INSTANTIATE_TEST_SUITE_P(RequestForm, LotLine,
                         ::testing::Values(LotLineCase{"NewLine", true}, LotLineCase{"StoredLine", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The requester rule fails while the form shows: the rest of the showing is
// skipped, so the lot's rules do not run again (one message, not three).
TEST_F(RequestFormEntry, FailingRuleWhileShowingSkipsTheRestOfTheShowing)
{
    form->vOrigem = QStringLiteral("L");
    // Both values are planted after the fixture's own defaults. If the showing went on past the
    // failed requester rule, the lot's rules would work on them and add messages of their own.
    query.afterInsert = [inner = query.afterInsert](db::Query& q) {
        inner(q);
        q.fieldByName(QStringLiteral("CODIGO_FUNCIONARIO")).setAsInteger(999);
        q.fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")).setAsInteger(7);
    };
    withNewRequest([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
        // Step 12 never ran: the company box is still open.
        EXPECT_TRUE(f.DBEdit1->isEnabled());
    });
    // Comparing the whole list makes a second message fail the test as much as a wrong one.
    EXPECT_EQ(texts(driver), QStringList{QStringLiteral("Funcionário Inexistente !")});
}

// --- the type switch ------------------------------------------------------------------

struct TypeCase {
    const char* name;
    int aplicacaoDireta;
    const char* tipoMaterial;
    // Whether the click handler leaves by an abort instead of returning normally.
    bool aborts;
    // TIPO starts at 1 in each case, so 2 here means that the handler itself changed it back.
    int typeAfter;
    const char* message;  // the last message, "" for none
};

class TypeSwitch : public RequestFormFixture, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(TypeSwitch, ToStockChecksTheMaterialAgain)
{
    const TypeCase& c = GetParam();
    setSwitch(QStringLiteral("utiliza_baixa_solicit_compra"), 0);
    const qint64 material = materialWhere(QString::fromLatin1(kAccepted));
    ASSERT_GT(material, 0);
    // The material passes the rules at first; overwriting just these two columns makes them the
    // deciding difference between the cases.
    suite.execNative(QStringLiteral("update talvo_mat__material set aplicacao_direta = ?1, tipo_material = ?2"
                                    " where codigo_material = ?3"),
                     {c.aplicacaoDireta, QString::fromLatin1(c.tipoMaterial), material});
    withNewRequest([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
        field(QStringLiteral("CODIGO_MATERIAL")).setAsFloat(double(material));
        field(QStringLiteral("TIPO")).setAsInteger(1);
        // The handler is called directly once material and type are both in place. With direct
        // application 1 and type "M" it sets TIPO from 1 to 2 and aborts; with "S" it aborts but
        // leaves 1; with 0 it returns and leaves 1.
        EXPECT_EQ(aborts([&] { f.AdrockDBRadioGroup1Click(f.AdrockDBRadioGroup1); }), c.aborts);
        EXPECT_EQ(field(QStringLiteral("TIPO")).asInteger(), c.typeAfter);
    });
    if (!*c.message) {
        EXPECT_TRUE(driver.dialogs().isEmpty()) << texts(driver).join(QLatin1Char('|')).toStdString();
        return;
    }
    // An assertion, since taking the last element of an empty list is not allowed. Only the last
    // message is compared, so earlier ones do not matter here.
    ASSERT_FALSE(driver.dialogs().isEmpty());
    EXPECT_EQ(driver.dialogs().last().text, QString::fromUtf8(c.message));
}

INSTANTIATE_TEST_SUITE_P(
    RequestForm, TypeSwitch,
    ::testing::Values(
        TypeCase{"DirectApplicationMaterialTurnsTheTypeBack", 1, "M", true, 2,
                 "Para o material informado, o tipo de Aplicação deve ser Direta."},
        // A service keeps the type, and the stock filter then finds no such material.
        TypeCase{"DirectApplicationServiceIsNotForStock", 1, "S", true, 1, "Material não Existente !"},
        TypeCase{"StockMaterialIsAccepted", 0, "M", false, 1, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RequestFormEntry, SwitchingANewRequestToStockClearsItsServiceOrder)
{
    withNewRequest([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
        // The test starts from type 2 because the service order box is open only then; this gives
        // the later switch to type 1 something to close.
        field(QStringLiteral("TIPO")).setAsInteger(2);
        f.AdrockDBRadioGroup1Click(f.AdrockDBRadioGroup1);
        EXPECT_TRUE(f.edtOrdemServico->isEnabled());
        field(QStringLiteral("SEQUENCIAL_ORDEM_SERVICO")).setAsInteger(12);
        // Number and description are both filled by hand, otherwise the checks for null and empty
        // text below could pass without any clearing.
        f.txtOrdemServico->setText(QStringLiteral("TROCA DE ROLAMENTOS"));
        field(QStringLiteral("TIPO")).setAsInteger(1);
        EXPECT_FALSE(aborts([&] { f.AdrockDBRadioGroup1Click(f.AdrockDBRadioGroup1); }));
        EXPECT_TRUE(field(QStringLiteral("SEQUENCIAL_ORDEM_SERVICO")).isNull());
        EXPECT_TRUE(f.txtOrdemServico->text().isEmpty());
        EXPECT_FALSE(f.edtOrdemServico->isEnabled());
    });
    EXPECT_TRUE(driver.dialogs().isEmpty()) << texts(driver).join(QLatin1Char('|')).toStdString();
}

// --- Spanish -----------------------------------------------------------------------------

TEST_F(RequestFormEntry, SpanishCaptionsItemsAndMessages)
{
    setSwitch(QStringLiteral("plano_contas_unificado"), 0);
    // The language is chosen before the form shows, so the captions checked inside belong to a
    // form opened in Spanish.
    setLanguage(lang::LangDispatcher::Spanish);
    withNewRequest([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
        EXPECT_EQ(f.caption(), QStringLiteral("Detalle Solicitud de Compra"));
        EXPECT_EQ(f.lblAlmoxarifado->text(), QStringLiteral("Almacén"));
        EXPECT_EQ(f.lblEmpenho->text(), QStringLiteral("Compromiso"));
        // The order counts too: the stock item must come first, as type 1 does before type 2.
        EXPECT_EQ(f.AdrockDBRadioGroup1->items(),
                  (QStringList{QStringLiteral("Stock"), QStringLiteral("Aplicación Directa")}));
        // The base leaves its commands untranslated; the form gives them their texts.
        EXPECT_EQ(f.B_Grava->text(), QStringLiteral("&Graba"));
        EXPECT_EQ(f.Sair1->text(), QStringLiteral("&Salir"));
        // Employee 999 does not exist, so leaving the box must abort; the message is checked after
        // the form has closed.
        field(QStringLiteral("CODIGO_FUNCIONARIO")).setAsFloat(999);
        EXPECT_TRUE(aborts([&] { f.DBEdit11Exit(f.DBEdit11); }));
    });
    // On an empty list value(0) gives an empty string, so a missing dialog fails the comparison
    // instead of crashing.
    EXPECT_EQ(texts(driver).value(0), QStringLiteral("¡Empleado inexistente!"));
}
