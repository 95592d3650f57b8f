// The request form's field rules: each code box checked as the user leaves it,
// and the type's radio. The account rules are RequestAccountRules.
#include "purchasing/request/TF_Detalhe_Solicitacao_Compra_Usuario.h"

#include "purchasing/attachments/RequestAttachments.h"
#include "purchasing/request/RequestAccountRules.h"
#include "purchasing/request/RequestStatements.h"

#include "db/Field.h"
#include "db/FormatSettings.h"
#include "db/Query.h"
#include "db/SilentAbort.h"
#include "framework/TF_PesquisaGlobal5.h"
#include "lang/LangComponent.h"
#include "lang/LangDispatcher.h"
#include "shared/Globals.h"
#include "ui/Abort.h"
#include "ui/BusyCursor.h"
#include "ui/DBCheckBox.h"
#include "ui/DBDateEdit.h"
#include "ui/DBEdit.h"
#include "ui/DBMemo.h"
#include "ui/DBRadioGroup.h"
#include "ui/DBText.h"
#include "ui/GroupBox.h"
#include "ui/Label.h"
#include "ui/MenuItem.h"
#include "ui/PageControl.h"
#include "ui/Panel.h"
#include "ui/SpeedButton.h"
#include "ui/TabSheet.h"

#include <QRegularExpressionValidator>


// Each exit handler in this group is only a gate: when exitRulesOff() is true the code stays
// unchecked, otherwise the rule runs. The rules are separate methods so that other code can run
// them without the gate, as the type's radio does with materialRule.
void TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit1Exit(QObject* /*Sender*/)
{
    if (!exitRulesOff())
        empresaRule();
}

void TF_Detalhe_Solicitacao_Compra_Usuario::empresaRule()
{
    // An empty company passes the rule without a message, and RAZAO_SOCIAL keeps what it held.
    db::Field& empresa = campo(QStringLiteral("CODIGO_EMPRESA"));
    if (empresa.isNull())
        return;
    db::Query query(QStringLiteral("Data_Base"));
    query.sql().setText(RequestStatements::permissaoEmpresa());
    query.paramByName(QStringLiteral("p_codigo_empresa")).setAsFloat(empresa.asFloat());
    query.open();
    db::Field* razao = campoOpcional(QStringLiteral("RAZAO_SOCIAL"));
    // Only the presence of a row counts here; the name shown is read by a separate lookup further
    // down.
    if (query.isEmpty()) {
        mensagem(QStringLiteral("MSG_EMPRESA"), ui::MsgDlgType::Warning);
        // The name has to be cleared before falha, which never returns. The column is optional in
        // the caller's query, hence the null test.
        if (razao)
            razao->clear();
        falha(DBEdit1);
    }
    if (razao)
        razao->setValue(GetValorCampo(QStringLiteral("talvo_fis.empresa"), QStringLiteral("razao_social"),
                                      QStringLiteral("codigo_empresa"), {}, empresa.value()));
}

void TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit13Exit(QObject* /*Sender*/)
{
    if (!exitRulesOff())
        almoxarifadoRule();
}

void TF_Detalhe_Solicitacao_Compra_Usuario::almoxarifadoRule()
{
    db::Field& almoxarifado = campo(QStringLiteral("CODIGO_ALMOXARIFADO"));
    db::Field* nome = campoOpcional(QStringLiteral("NOME_ALMOXARIFADO"));
    // An empty warehouse is accepted, and its name is cleared so that no name stands beside an
    // empty code.
    if (almoxarifado.isNull()) {
        if (nome)
            nome->clear();
        return;
    }
    db::Query query(QStringLiteral("Data_Base"));
    query.sql().setText(RequestStatements::almoxarifado());
    // The warehouse is looked up together with the row's company, so the result depends on
    // CODIGO_EMPRESA as it stands now. The company may still be null here, because empresaRule
    // lets an empty one pass.
    query.paramByName(QStringLiteral("codigo_empresa"))
        .setTypedValue(campo(QStringLiteral("CODIGO_EMPRESA")).value(), db::FieldType::Float);
    query.paramByName(QStringLiteral("codigo_almoxarifado")).setAsFloat(almoxarifado.asFloat());
    query.open();
    if (query.isEmpty()) {
        mensagem(QStringLiteral("MSG_ALMOXARIFADO"), ui::MsgDlgType::Warning);
        falha(DBEdit13);
    }
    if (nome)
        nome->setValue(query.field(0).value());
}

void TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit2Exit(QObject* /*Sender*/)
{
    if (!exitRulesOff())
        materialRule();
}

// Runs the material checks in a fixed order. Each failing check leaves through falha, so a later
// step can count on the earlier ones having passed, and the names, stock panel and forecast are
// reached only by a material that exists and is permitted.
void TF_Detalhe_Solicitacao_Compra_Usuario::materialRule()
{
    db::Field& material = campo(QStringLiteral("CODIGO_MATERIAL"));
    if (material.isNull()) {
        if (db::Field* nome = campoOpcional(QStringLiteral("MATERIAL")))
            nome->clear();
        // Only a new request loses its forecast with the material; a row being edited keeps its
        // date.
        if (estaInserindo())
            campo(QStringLiteral("PREVISAO_ENTREGA")).clear();
        return;
    }
    if (IsMaterialBloqueado(material.asFloat())) {
        mensagem(QStringLiteral("MSG_BLOQUEADO"), ui::MsgDlgType::Error);
        falha(DBEdit2);
    }
    QVariant familia, grupo;
    materialExists(familia, grupo);
    materialPermission();
    // The proposal needs the family and group that materialExists has just filled in. The cost
    // object is checked after it, so that the rule sees the row as the proposal left it.
    m_accounts->proposeForMaterial(familia, grupo);
    m_accounts->costObjectRule();
    copyMaterialNames(true);
    atualiza_painel_estoque(material.asFloat());
    // The forecast is worked out only on insert, so leaving the material box of an existing
    // request does not alter its delivery date.
    if (estaInserindo())
        deliveryForecast();
}

void TF_Detalhe_Solicitacao_Compra_Usuario::materialExists(QVariant& familia, QVariant& grupo)
{
    const db::Field& almoxarifado = campo(QStringLiteral("CODIGO_ALMOXARIFADO"));
    db::Query query(QStringLiteral("Data_Base"));
    // The statement's shape depends on two flags: whether the type is 1 and whether a warehouse is
    // filled in. With type 2 and no warehouse both are false, and only codigo_material is bound.
    query.sql().setText(RequestStatements::materialNoAlmoxarifado(tipoSelecionado() == 1, !almoxarifado.isNull()));
    query.declareField(QStringLiteral("APLICACAO_DIRETA"), db::FieldType::Integer);
    query.paramByName(QStringLiteral("codigo_material")).setAsFloat(campo(QStringLiteral("CODIGO_MATERIAL")).asFloat());
    // This test must match the second flag passed to materialNoAlmoxarifado, so that the parameter
    // is bound exactly when the statement was asked for with a warehouse.
    if (!almoxarifado.isNull())
        query.paramByName(QStringLiteral("codigo_almoxarifado")).setAsFloat(almoxarifado.asFloat());
    query.open();
    if (query.isEmpty()) {
        // The setting changes only the wording of the message; the check is the same in both
        // cases.
        mensagem(Utiliza_Baixa_Solicit_Compra == 1 ? QStringLiteral("MSG_MATERIAL_ALMOXARIFADO")
                                                   : QStringLiteral("MSG_MATERIAL_INEXISTENTE"),
                 ui::MsgDlgType::Error);
        falha(DBEdit2);
    }
    // Reached only when a row was found; on failure the caller's two variants stay untouched.
    familia = query.fieldByName(QStringLiteral("CODIGO_FAMILIA")).value();
    grupo = query.fieldByName(QStringLiteral("CODIGO_GRUPO")).value();
}

void TF_Detalhe_Solicitacao_Compra_Usuario::materialPermission()
{
    db::Query query(QStringLiteral("Data_Base"));
    query.sql().setText(RequestStatements::validacao());
    query.paramByName(QStringLiteral("cod_material")).setAsFloat(campo(QStringLiteral("CODIGO_MATERIAL")).asFloat());
    query.open();
    // Any row counts as permission; its contents are not read.
    if (query.isEmpty()) {
        mensagem(QStringLiteral("MSG_PERMISSAO_MATERIAL"), ui::MsgDlgType::Error);
        falha(DBEdit2);
    }
}

// The names of the material, family, group and unit; with checkPurchase, a material
// whose identification does not release it for purchase is refused.
void TF_Detalhe_Solicitacao_Compra_Usuario::copyMaterialNames(bool checkPurchase)
{
    db::Query query(QStringLiteral("Data_Base"));
    query.sql().setText(RequestStatements::pesquisaMaterial());
    query.declareField(QStringLiteral("EFETUA_COMPRA"), db::FieldType::Integer);
    query.paramByName(QStringLiteral("material")).setTypedValue(campo(QStringLiteral("CODIGO_MATERIAL")).value(),
                                                                 db::FieldType::Float);
    query.open();
    // Without a row the columns are set to null, so the names of a previous material do not
    // linger. Columns missing from the caller's query are skipped. The copy comes before the
    // purchase check, so a refused material still leaves its names in the row.
    for (const char* column : {"MATERIAL", "FAMILIA", "GRUPO", "UNIDADE_MEDIDA", "CODIGO_FAMILIA", "CODIGO_GRUPO"})
        if (db::Field* field = campoOpcional(QString::fromLatin1(column)))
            field->setValue(query.isEmpty() ? QVariant() : query.fieldByName(QString::fromLatin1(column)).value());
    // No row counts as not released. The empty test must stay first, since it keeps EFETUA_COMPRA
    // from being read without a row.
    if (checkPurchase && (query.isEmpty() || query.fieldByName(QStringLiteral("EFETUA_COMPRA")).asInteger() == 0)) {
        mensagem(QStringLiteral("MSG_NAO_LIBERADO"), ui::MsgDlgType::Error);
        falha(DBEdit2);
    }
}

void TF_Detalhe_Solicitacao_Compra_Usuario::deliveryForecast()
{
    db::Field& previsao = campo(QStringLiteral("PREVISAO_ENTREGA"));
    // With the setting at anything but 1 the user types the date: the box is opened and the
    // forecast emptied, so a date typed earlier is lost each time this runs.
    if (GetConfiguracao(QStringLiteral("UTILIZA_LEAD_TIME")).toInt() != 1) {
        AdrockDBDateTimeEdit2->setEnabled(true);
        previsao.clear();
        return;
    }
    db::Query query(QStringLiteral("Data_Base"));
    query.sql().setText(RequestStatements::leadTime());
    query.declareField(QStringLiteral("LEAD_TIME"), db::FieldType::Integer);
    query.paramByName(QStringLiteral("material")).setAsFloat(campo(QStringLiteral("CODIGO_MATERIAL")).asFloat());
    query.open();
    // A material without a lead time row counts as 0 days, which makes the forecast equal to DATA.
    const qint64 days = query.isEmpty() ? 0 : query.field(0).asInteger();
    const QDateTime data = campo(QStringLiteral("DATA")).asDateTime();
    // Calendar days are added, weekends included: DATA of 28 January with 5 days gives 2 February.
    // Without a valid DATA the forecast is left as it was.
    if (data.isValid())
        previsao.setAsDateTime(data.addDays(days));
    AdrockDBDateTimeEdit2->setEnabled(false);
}

void TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit11Exit(QObject* /*Sender*/)
{
    if (!exitRulesOff())
        funcionarioRule();
}

void TF_Detalhe_Solicitacao_Compra_Usuario::funcionarioRule()
{
    db::Field& funcionario = campo(QStringLiteral("CODIGO_FUNCIONARIO"));
    db::Field* nome = campoOpcional(QStringLiteral("NOME_FUNCIONARIO"));
    if (funcionario.isNull()) {
        if (nome)
            nome->clear();
        return;
    }
    db::Query query(QStringLiteral("Data_Base"));
    query.sql().setText(RequestStatements::funcionario());
    query.paramByName(QStringLiteral("funcionario")).setAsInteger(funcionario.asInteger());
    query.open();
    if (query.isEmpty()) {
        mensagem(QStringLiteral("MSG_FUNCIONARIO"), ui::MsgDlgType::Error);
        // As in empresaRule, the name is cleared before falha ends the method.
        if (nome)
            nome->clear();
        falha(DBEdit11);
    }
    if (nome)
        nome->setValue(query.field(0).value());
}

void TF_Detalhe_Solicitacao_Compra_Usuario::edtOrdemServicoExit(QObject* /*Sender*/)
{
    if (!exitRulesOff())
        ordemServicoRule();
}

// The only rule that does not abort: the number stays in the row, without caption.
void TF_Detalhe_Solicitacao_Compra_Usuario::ordemServicoRule()
{
    const db::Field& ordem = campo(QStringLiteral("SEQUENCIAL_ORDEM_SERVICO"));
    // Clearing first covers both early returns: an empty number and an unknown one each end
    // without a caption.
    txtOrdemServico->clear();
    if (ordem.isNull())
        return;
    db::Query query(QStringLiteral("Data_Base"));
    query.sql().setText(RequestStatements::ordemServico());
    query.paramByName(QStringLiteral("sequencial_ordem_servico")).setAsInteger(ordem.asInteger());
    query.open();
    if (query.isEmpty()) {
        mensagem(QStringLiteral("MSG_ORDEM_SERVICO"), ui::MsgDlgType::Error);
        if (edtOrdemServico->isEnabled())
            edtOrdemServico->setFocus(Qt::OtherFocusReason);
        return;
    }
    txtOrdemServico->setText(query.field(0).asString());
}

// Builds the caption from the row's own description column, without a query or a message. A number
// of 0 counts as no service order, and the caption is also empty when the caller's query lacks the
// column.
void TF_Detalhe_Solicitacao_Compra_Usuario::ordemServicoCaption()
{
    const db::Field& ordem = campo(QStringLiteral("SEQUENCIAL_ORDEM_SERVICO"));
    const db::Field* descricao = campoOpcional(QStringLiteral("DESCRICAO_ORDEM_SERVICO"));
    txtOrdemServico->setText(!ordem.isNull() && ordem.asFloat() != 0 && descricao ? descricao->asString() : QString());
}

void TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit14Exit(QObject* /*Sender*/)
{
    if (!exitRulesOff())
        m_accounts->commitmentRule();
}

void TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit12Exit(QObject* /*Sender*/)
{
    if (!exitRulesOff())
        m_accounts->costObjectRule();
}

// A direct-application material cannot be requested for stock: the type goes back.
bool TF_Detalhe_Solicitacao_Compra_Usuario::verifica_aplicacao_direta()
{
    db::Query query(QStringLiteral("Data_Base"));
    query.sql().setText(RequestStatements::aplicacaoDireta());
    query.declareField(QStringLiteral("APLICACAO_DIRETA"), db::FieldType::Integer);
    query.paramByName(QStringLiteral("material")).setTypedValue(campo(QStringLiteral("CODIGO_MATERIAL")).value(),
                                                                 db::FieldType::Float);
    query.open();
    // The type is accepted as soon as one condition holds, and the empty test comes first to guard
    // the field reads. Only a material with APLICACAO_DIRETA 1, a TIPO_MATERIAL other than "S" and
    // type 1 gets past this. The method never returns false: a refusal leaves through falha.
    if (query.isEmpty() || query.fieldByName(QStringLiteral("TIPO_MATERIAL")).asString() == QLatin1String("S")
        || query.fieldByName(QStringLiteral("APLICACAO_DIRETA")).asInteger() != 1 || tipoSelecionado() != 1)
        return true;
    // Written before falha, so TIPO stays at 2 after the abort.
    campo(QStringLiteral("TIPO")).setAsInteger(2);
    mensagem(QStringLiteral("MSG_APLICACAO_DIRETA"), ui::MsgDlgType::Warning);
    falha(AdrockDBRadioGroup1);
}

void TF_Detalhe_Solicitacao_Compra_Usuario::AdrockDBRadioGroup1Click(QObject* /*Sender*/)
{
    if (exitRulesOff())
        return;
    // The result can be ignored because a refusal aborts the whole handler, and the layout and the
    // other rules are then skipped.
    verifica_aplicacao_direta();
    layOutByChartMode();
    // Tested after layOutByChartMode, so the group's state is the one for the new type. isHidden
    // looks at the group itself, whereas isVisible would also be false while a parent is not on
    // show.
    if (!GroupBox1->isHidden())
        m_accounts->commitmentRule();
    // The material is checked again because its existence query depends on the type. On insert
    // this also runs deliveryForecast, so with lead times off a change of type empties a typed
    // delivery date.
    materialRule();
    // Read after materialRule, so that a commitment set by its proposal counts. If there is still
    // none, the cost object is emptied too.
    if (campo(QStringLiteral("CODIGO_EMPENHO")).isNull() && !GroupBox1->isHidden())
        campo(QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO")).clear();
    serviceOrderByType();
}
