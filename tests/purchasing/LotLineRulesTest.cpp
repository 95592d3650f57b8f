// The rules of a lot's lines, through the request form as the lot detail screen
// opens it for a line: every rule's refusal with its message, kind and box, what
// a save completes (unit, approval, stock account, warehouse cost object), the
// defaults and number of a new line, and saves that roll back.
#include "LotLineHarness.h"

#include "db/Field.h"
#include "db/Julian.h"
#include "ui/DBDateEdit.h"
#include "ui/DBEdit.h"

namespace {

// Runs one parameterized test over a table of refusals. For a row, the fixture sets the company's
// switches and opens a lot, saves a first line where the rule compares lines, types a second line,
// and then lets other statements change the database behind the form. The save must abort with the
// row's message and dialog kind, and the count of stored lines must not move. The order carries
// the meaning: typing has to end without a dialog, so that the refusal comes from the save. Box
// says where the focus must land, and None means that it stays put.
enum class Box { None, Warehouse, CostObject, Quantity, Account, Requester, Delivery };

// Turns a row's Box into the form's own control. The null result for None is a real answer: the
// test then expects the focus where it was before the save.
QWidget* boxOf(TF_Detalhe_Solicitacao_Compra_Usuario& f, Box box)
{
    switch (box) {
    case Box::Warehouse: return f.DBEdit13;
    case Box::CostObject: return f.DBEdit12;
    case Box::Quantity: return f.DBEdit3;
    case Box::Account: return f.DBEdit14;
    case Box::Requester: return f.DBEdit11;
    case Box::Delivery: return f.AdrockDBDateTimeEdit2;
    case Box::None: break;
    }
    return nullptr;
}

// One refusal: the lot and switches, what the user types, what another
// workstation changes before the save (%1 the material, %2 the lot), and what the
// user must see.
struct LineRuleCase {
    const char* name;
    int tipo;
    int approvals;          // ativar_alcadas_compras of company 1
    // Chooses between rules that look at the same condition. A material whose stock row was
    // deleted gives the NotInTheWarehouse message with 1 here and the NoStockRecord message with
    // 0.
    int settling;           // Utiliza_Baixa_Solicit_Compra
    int unified;            // plano_contas_unificado
    int familia;
    int grupo;
    const char* firstLine;  // "" or the cost object / "familia,grupo" of a line saved first
    // Null and "" differ: null leaves the box untouched, "" clears it. A row whose firstLine is a
    // cost object must give an account here, because the first line is typed with it too.
    const char* empenho;    // nullptr: as the new line proposes it
    const char* objeto;     // nullptr: as the new line proposes it
    const char* quantidade;
    // Counted from kLotDay: 10 gives an accepted date, and -1, the day before the lot, a refused
    // one.
    int entregaDays;        // delivery date from the lot's day
    bool withRequester;
    // Cut at each ';' before it runs, so a statement here cannot hold a semicolon inside a
    // literal.
    const char* meanwhile;  // SQLite statements, ';'-separated
    ui::MsgDlgType kind;
    const char* text;       // %D: the lot's day, %E: the delivery date as typed
    Box box;
};

// Holds the steps that turn a table row into a lot, a first line, typed values and an expected
// text. They work on the harness's current lot, so prepare has to come first.
class LineRule : public LotLineHarness, public ::testing::WithParamInterface<LineRuleCase> {
protected:
    void prepare(const LineRuleCase& c)
    {
        // The switches are written before the lot is opened, so the opening and all later steps
        // run under the row's configuration.
        setApprovalRules(c.approvals);
        setSwitch(QStringLiteral("utiliza_baixa_solicit_compra"), c.settling);
        setSwitch(QStringLiteral("plano_contas_unificado"), c.unified);
        // A new line takes its requester from the lot. A null one here is what leads the
        // NoRequester row to its refusal, since nothing is typed in that box.
        openLot(c.tipo, kLotDay, 1, c.withRequester ? QVariant(1) : QVariant());
    }

    // Gives the lot the line that the tested one is compared with. Rows with an empty firstLine
    // skip this, and their lot is still empty when the tested line is typed.
    void saveFirstLine(const LineRuleCase& c)
    {
        const QString first = QString::fromLatin1(c.firstLine);
        if (first.isEmpty())
            return;
        Typed typed;
        // The comma decides the reading. "1,3" is a material of family 1 and group 3, with the
        // account boxes left as the form proposes them; "3" is cost object 3 on a material with
        // default traits.
        if (first.contains(QLatin1Char(','))) {
            typed.material = addMaterial({.familia = first.section(QLatin1Char(','), 0, 0).toInt(),
                                          .grupo = first.section(QLatin1Char(','), 1).toInt()});
        } else {
            typed.material = addMaterial();
            // The row's account serves both lines, so they differ in cost object alone: in
            // CostObjectLevelsDiffer the first is 3103 with 1 and the second 3103 with 5.
            typed.empenho = QString::fromLatin1(c.empenho);
            typed.objeto = first;
        }
        // The line must really be stored, or the rule would have nothing to compare with and the
        // row would test something else. ASSERT_GT needs a function that returns void, hence the
        // helper's signature.
        ASSERT_GT(addLine(typed), 0) << lastMessage().toStdString();
        // Drops whatever the first save showed, because the test later takes an empty dialog list
        // as proof that typing the second line raised nothing.
        driver.clearDialogs();
    }

    Typed typedFor(const LineRuleCase& c, qint64 material)
    {
        Typed typed;
        typed.material = material;
        typed.quantidade = QString::fromLatin1(c.quantidade);
        typed.entrega = kLotDay.addDays(c.entregaDays);
        // For null the optional stays unset and the box keeps its proposal. An empty string does
        // set it, which clears the box, as the NoLedgerAccount row needs.
        if (c.empenho)
            typed.empenho = QString::fromLatin1(c.empenho);
        if (c.objeto)
            typed.objeto = QString::fromLatin1(c.objeto);
        return typed;
    }

    // Changes the data outside the form, once the line has been typed, so a rule meets the change
    // by what it reads at the save.
    void meanwhile(const LineRuleCase& c, qint64 material)
    {
        // SkipEmptyParts makes an empty text run nothing. The material replaces %1 first; a number
        // holds no percent sign, so filling in %2 cannot disturb it.
        for (const QString& statement : QString::fromUtf8(c.meanwhile).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            exec(QString(statement).replace(QStringLiteral("%1"), QString::number(material)).replace(QStringLiteral("%2"), QString::number(lotId)));
    }

    // Writes the dates in the layout the messages use. DeliveryADayBeforeTheLot has both marks; a
    // text without them comes back unchanged.
    static QString expected(const LineRuleCase& c, const Typed& typed)
    {
        return QString::fromUtf8(c.text)
            .replace(QStringLiteral("%D"), kLotDay.toString(QStringLiteral("dd/MM/yyyy")))
            .replace(QStringLiteral("%E"), typed.entrega.toString(QStringLiteral("dd/MM/yyyy")));
    }
};

// A refusal is checked from both sides: what the user meets (message, kind, focus, a form still
// inserting) and what the database holds.
TEST_P(LineRule, RefusesTheSaveWithItsMessageAndBoxAndWritesNothing)
{
    const LineRuleCase& c = GetParam();
    prepare(c);
    saveFirstLine(c);
    // Apart from family and group the traits are the defaults that pass the rules, so the save
    // stumbles on what the row itself brings.
    const qint64 material = addMaterial({.familia = c.familia, .grupo = c.grupo});
    const Typed typed = typedFor(c, material);
    // Taken after saveFirstLine, so a first line is already in the count.
    const qint64 before = storedLines();
    withNewLine([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
        typeLine(f, typed);
        // A dialog at this point would come from a check made on leaving a box, and the save would
        // no longer be what is tested.
        ASSERT_TRUE(driver.dialogs().isEmpty()) << lastMessage().toStdString();
        // Has to follow the typing: the box checks have then passed on the old data and the save
        // is what meets the new. In AccountBoxRuleRunsAgain account 3103 is still active when
        // typed and inactive when saved.
        meanwhile(c, material);
        // Read right before the save, since typing moves the focus from box to box.
        QWidget* focusBefore = f.focusWidget();
        EXPECT_TRUE(saveAborts(f));
        EXPECT_EQ(lastMessage().toStdString(), expected(c, typed).toStdString());
        // Cast to int so that a mismatch prints as plain numbers.
        EXPECT_EQ(int(lastKind()), int(c.kind));
        QWidget* box = boxOf(f, c.box);
        // A disabled box cannot take the focus, so the focus is then expected to stay, just as for
        // a row that names no box.
        EXPECT_EQ(f.focusWidget(), box && box->isEnabled() ? box : focusBefore);
        // Still in the form with what was typed.
        EXPECT_TRUE(f.estaInserindo());
        // The aborted save must keep the row in edit, or the user would have to type the line
        // again.
        EXPECT_EQ(field(QStringLiteral("CODIGO_MATERIAL")).asInteger(), material);
    });
    EXPECT_EQ(storedLines(), before);
}

// In MixedKinds the numbers 1, 1, 1, 1, 1, 3 are tipo, approvals, settling, unified, familia and
// grupo. Its first line is stored with the lot's tipo 1 and set to 2 by the update, because a lot
// hands its own tipo to new lines. Some rows form pairs: NoLedgerAccount and NoCommitment differ
// in unified, which changes the wording, while GroupDeactivated and
// GroupNotActiveWhateverTheUsersLinks set ativo to 0 and 2 and expect the same refusal. Row names
// become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    LotLine, LineRule,
    ::testing::Values(
        LineRuleCase{"MixedKinds", 1, 1, 1, 1, 1, 3, "1,3", nullptr, nullptr, "5", 10, true,
                     "update talvo_mat__solicitacao_compra set tipo = 2 where id_solicitacao_lote = %2",
                     ui::MsgDlgType::Warning,
                     "Não é permitido misturar itens de \"Aplicação Direta\" e \"Estoque\"  no mesma solicitação de compras",
                     Box::None},
        LineRuleCase{"CostObjectWithoutApprovalRules", 2, 1, 1, 1, 1, 3, "", "3103", "13", "5", 10, true, "",
                     ui::MsgDlgType::Warning,
                     "Este item não pode ser incluído na solicitação de compras porque não possui Regras de Alçada de "
                     "compras tipo \"Aplicação Direta\" para o \rObjeto de Custo: 13 - OBRAS CIVIS",
                     Box::None},
        LineRuleCase{"CostObjectLevelsDiffer", 2, 1, 1, 1, 1, 3, "1", "3103", "5", "5", 10, true, "",
                     ui::MsgDlgType::Warning,
                     "Este item não pode ser incluído na solicitação de compras porque a Regra de Alçada para o Objeto "
                     "de Custo 5 - LOGÍSTICA diverge da regra dos ítens já incluídos!",
                     Box::None},
        LineRuleCase{"CostObjectValueBandsDiffer", 2, 1, 1, 1, 1, 3, "3", "3103", "6", "5", 10, true, "",
                     ui::MsgDlgType::Warning,
                     "Este item não pode ser incluído na solicitação de compras porque a Regra de Alçada (POR VALOR) "
                     "para o Objeto de Custo 6 - QUALIDADE diverge da regra dos ítens já incluídos!",
                     Box::None},
        LineRuleCase{"GroupWithoutApprovalRules", 1, 1, 1, 1, 6, 3, "", nullptr, nullptr, "5", 10, true, "",
                     ui::MsgDlgType::Warning,
                     "Este item não pode ser incluído na solicitação de compras porque não possui Regras de Alçada de "
                     "compras tipo \"Estoque\" para a Família: 6 - SERVIÇOS e o Grupo: 3 - TRANSPORTE",
                     Box::None},
        LineRuleCase{"GroupLevelsDiffer", 1, 1, 1, 1, 4, 1, "1,3", nullptr, nullptr, "5", 10, true, "",
                     ui::MsgDlgType::Warning,
                     "Este item não pode ser incluído na solicitação de compras porque a Regra de Alçada para a Família "
                     "4 - LIMPEZA E HIGIENE e Grupo 1 - PRODUTOS QUÍMICOS diverge da regra dos ítens já incluídos!",
                     Box::None},
        LineRuleCase{"GroupValueBandsDiffer", 1, 1, 1, 1, 2, 2, "1,2", nullptr, nullptr, "5", 10, true, "",
                     ui::MsgDlgType::Warning,
                     "Este item não pode ser incluído na solicitação de compras porque a Regra de Alçada (POR VALOR) "
                     "para a Família 2 - MATERIAIS MECÂNICOS e Grupo 2 - PARAFUSOS E FIXADORES diverge da regra dos "
                     "ítens já incluídos!",
                     Box::None},
        LineRuleCase{"NotInTheWarehouse", 1, 1, 1, 1, 1, 3, "", nullptr, nullptr, "5", 10, true,
                     "delete from talvo_mat__estoque where codigo_material = %1", ui::MsgDlgType::Information,
                     "Material não pertence ao almoxarifado informado, verifique!", Box::Warehouse},
        LineRuleCase{"Blocked", 1, 1, 1, 1, 1, 3, "", nullptr, nullptr, "5", 10, true,
                     "insert into talvo_mat__historico_bloqueio_material (id_historico_bloqueio_material,"
                     " codigo_material, data, tipo) values ((select ifnull(max(id_historico_bloqueio_material), 0) + 1"
                     " from talvo_mat__historico_bloqueio_material), %1, julianday('now'), 'B')",
                     ui::MsgDlgType::Error, "Não é possível realizar esta operação com um material bloqueado !",
                     Box::Warehouse},
        LineRuleCase{"NotAllowedToTheUser", 1, 1, 0, 1, 1, 3, "", nullptr, nullptr, "5", 10, true,
                     "update talvo_mat__grupo_usuario set solicita_compra = 0 where usuario = 'TALVO'"
                     " and codigo_familia = 1 and codigo_grupo = 3",
                     ui::MsgDlgType::Error, "Material inexistente ou não permitido!", Box::Warehouse},
        LineRuleCase{"GroupDeactivated", 1, 1, 0, 1, 1, 3, "", nullptr, nullptr, "5", 10, true,
                     "update talvo_mat__grupo set ativo = 0 where codigo_familia = 1 and codigo_grupo = 3",
                     ui::MsgDlgType::Error,
                     "Não será possível comprar este material, pois o grupo do mesmo está desativado! \r(FAMILIA = 1 - "
                     "MATERIAIS ELÉTRICOS; GRUPO = 3 - ILUMINAÇÃO)",
                     Box::Warehouse},
        LineRuleCase{"DirectApplicationMaterialOnAStockLine", 1, 1, 0, 1, 1, 3, "", nullptr, nullptr, "5", 10, true,
                     "update talvo_mat__material set aplicacao_direta = 1 where codigo_material = %1",
                     ui::MsgDlgType::Error,
                     "Material imcompatível com o tipo de solicitação\rPara o tipo de soliticação:\r1) ESTOQUE: somente "
                     "serão aceitos materiais de estoque\r2) APLICAÇÃO DIRETA: Aceita materiais de estoque e materiais "
                     "de aplicação direta",
                     Box::Warehouse},
        LineRuleCase{"NoDefaultUnit", 1, 1, 1, 1, 1, 3, "", nullptr, nullptr, "5", 10, true,
                     "delete from talvo_mat__conversao_unidade where codigo_material = %1", ui::MsgDlgType::Error,
                     "ATENÇÃO: Este material não possui uma unidade conversão default !", Box::Warehouse},
        LineRuleCase{"NotVisaed", 1, 1, 1, 1, 1, 3, "", nullptr, nullptr, "5", 10, true,
                     "update talvo_mat__material set data_visto = null where codigo_material = %1",
                     ui::MsgDlgType::Error,
                     "ATENÇÃO: Este material não está liberado para compra.\rPor favor entre em contato com o "
                     "Departamento de Compras.",
                     Box::Warehouse},
        LineRuleCase{"WithoutIdentification", 1, 1, 1, 1, 1, 3, "", nullptr, nullptr, "5", 10, true,
                     "update talvo_mat__material set codigo_identificacao = null where codigo_material = %1",
                     ui::MsgDlgType::Error,
                     "ATENÇÃO: Este material não está liberado para compra.\rPor favor entre em contato com o "
                     "Departamento de Compras.",
                     Box::Warehouse},
        LineRuleCase{"IdentificationNotForPurchase", 1, 1, 1, 1, 1, 3, "", nullptr, nullptr, "5", 10, true,
                     "update talvo_mat__material set codigo_identificacao = 3 where codigo_material = %1",
                     ui::MsgDlgType::Error,
                     "ATENÇÃO: De acordo com a identificação deste material, ele não está liberado para compra ! ",
                     Box::Warehouse},
        LineRuleCase{"GroupNotActiveWhateverTheUsersLinks", 1, 1, 0, 1, 1, 3, "", nullptr, nullptr, "5", 10, true,
                     "update talvo_mat__grupo set ativo = 2 where codigo_familia = 1 and codigo_grupo = 3",
                     ui::MsgDlgType::Error,
                     "Não será possível comprar este material, pois o grupo do mesmo está desativado! \r(FAMILIA = 1 - "
                     "MATERIAIS ELÉTRICOS; GRUPO = 3 - ILUMINAÇÃO)",
                     Box::Warehouse},
        LineRuleCase{"AccountRequiresACostObjectTheUserHasNot", 2, 0, 1, 1, 1, 3, "", "3103", "", "5", 10, true,
                     "update talvo_rh__funcionario set codigo_objeto_custo = null where codigo_funcionario = 1",
                     ui::MsgDlgType::Error, "ATENÇÃO: Objeto de custo não informado para o usuário corrente. Verifique!",
                     Box::CostObject},
        LineRuleCase{"CostObjectNotTheUsers", 2, 1, 1, 1, 1, 3, "", "3103", "5", "5", 10, true, "",
                     ui::MsgDlgType::Error,
                     "ATENÇÃO: O usuário corrente não tem permissão para utilizar o objeto custo informado !",
                     Box::CostObject},
        LineRuleCase{"NoQuantity", 1, 1, 1, 1, 1, 3, "", nullptr, nullptr, "", 10, true, "", ui::MsgDlgType::Error,
                     "A quantidade deve ser maior ZERO !", Box::Quantity},
        LineRuleCase{"CostObjectNotListedForTheAccount", 2, 1, 1, 1, 1, 3, "", "3103", "9", "5", 10, true, "",
                     ui::MsgDlgType::Error,
                     "Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ",
                     Box::CostObject},
        LineRuleCase{"AccountNoLongerFinancial", 2, 1, 1, 1, 1, 3, "", "3103", "1", "5", 10, true,
                     "update talvo_ger__empenho set tipo_empenho_financeiro = 0 where codigo_empenho = 3103",
                     ui::MsgDlgType::Error,
                     "Conta Contábil inválida ou não visível no Módulo Financeiro! É necessário configurá-la no "
                     "cadastro de Plano de Contas! ",
                     Box::Account},
        LineRuleCase{"AccountBoxRuleRunsAgain", 2, 1, 1, 0, 1, 3, "", "3103", "1", "5", 10, true,
                     "update talvo_ger__empenho set ativo = 0 where codigo_empenho = 3103", ui::MsgDlgType::Warning,
                     "Empenho Desativado!!", Box::Account},
        LineRuleCase{"DeliveryADayBeforeTheLot", 1, 1, 1, 1, 1, 3, "", nullptr, nullptr, "5", -1, true, "",
                     ui::MsgDlgType::Warning,
                     "A data de solicitação (%D)\rnão pode ser maior do que a\rdata prevista para entrega (%E).",
                     Box::Delivery},
        LineRuleCase{"NoLedgerAccount", 2, 1, 1, 1, 1, 3, "", "", nullptr, "5", 10, true, "", ui::MsgDlgType::Error,
                     "É necessário informar a Conta contábil!", Box::Account},
        LineRuleCase{"NoCommitment", 2, 1, 1, 0, 1, 3, "", "", nullptr, "5", 10, true, "", ui::MsgDlgType::Error,
                     "É necessário informar o Empenho !", Box::Account},
        LineRuleCase{"NoRequester", 1, 1, 1, 1, 1, 3, "", nullptr, nullptr, "5", 10, false, "", ui::MsgDlgType::Error,
                     "Precisa digitar Solicitante !", Box::Requester},
        LineRuleCase{"NoStockRecord", 1, 1, 0, 1, 1, 3, "", nullptr, nullptr, "5", 10, true,
                     "delete from talvo_mat__estoque where codigo_material = %1", ui::MsgDlgType::Error,
                     "ATENÇÃO: Almoxarifado não Cadastrado para este Material, Verifique o cadastro de Materiais!",
                     Box::Warehouse}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
