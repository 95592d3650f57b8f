/*
 * Puts the request form over a cached-updates query on the demo database and lets a test act on
 * the form while it is shown modally. The constructor wires the row statements and new-row
 * defaults into the query, opens it on no request and only then creates the form. For a stored
 * request, a key from requestWhere goes to openRequest, and withRequest then shows the form on the
 * row the query holds. Both modal helpers end in runAndLeave, which closes whatever the step left
 * open.
 */
#include "RequestFormFixture.h"

#include "db/Database.h"
#include "db/Field.h"
#include "db/SilentAbort.h"
#include "framework/TF_PesquisaGlobal5.h"
#include "lang/LangComponent.h"
#include "shared/Globals.h"
#include "shared/U_TALVO.h"

namespace {

// CODIGO_OBJETO_CUSTO_ORCAMENTO fills two columns, codigo_objeto_custo and
// codigo_objeto_custo_orcamento, so a new row holds the same cost object in both. Values match
// columns by position, so a column added to one list needs its partner at the same place in the
// other.
const char* const kInsert =
    "insert into talvo_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_objeto_custo, codigo_material,"
    " ano_processo, numero_processo, data, quantidade, previsao_entrega, aprovado, autorizante, marca, codigo_usuario,"
    " tipo, forma, codigo_objeto_custo_orcamento, codigo_empenho, observacao, codigo_funcionario, uso_interno,"
    " codigo_unidade_medida, codigo_empresa, data_aprovacao, prioridade, codigo_almoxarifado, id_solicitacao_lote,"
    " sequencial_ordem_servico) values (:ANO_SOLICITACAO, :NUMERO_SOLICITACAO, :CODIGO_OBJETO_CUSTO_ORCAMENTO,"
    " :CODIGO_MATERIAL, :ANO_PROCESSO, :NUMERO_PROCESSO, :DATA, :QUANTIDADE, :PREVISAO_ENTREGA, :APROVADO, :AUTORIZANTE,"
    " :MARCA, :CODIGO_USUARIO, :TIPO, :FORMA, :CODIGO_OBJETO_CUSTO_ORCAMENTO, :CODIGO_EMPENHO, :OBSERVACAO,"
    " :CODIGO_FUNCIONARIO, :USO_INTERNO, :CODIGO_UNIDADE_MEDIDA, :CODIGO_EMPRESA, :DATA_APROVACAO, :PRIORIDADE,"
    " :CODIGO_ALMOXARIFADO, :ID_SOLICITACAO_LOTE, :SEQUENCIAL_ORDEM_SERVICO)";
// Leaves approval, purchase process, lot and unit columns out, so edits to those fields in the row
// do not reach the table. The key is only matched, never set: an update cannot renumber a request.
const char* const kModify =
    "update talvo_mat.solicitacao_compra set codigo_objeto_custo = :CODIGO_OBJETO_CUSTO_ORCAMENTO,"
    " codigo_material = :CODIGO_MATERIAL, data = :DATA, quantidade = :QUANTIDADE, previsao_entrega = :PREVISAO_ENTREGA,"
    " marca = :MARCA, tipo = :TIPO, codigo_objeto_custo_orcamento = :CODIGO_OBJETO_CUSTO_ORCAMENTO,"
    " codigo_empenho = :CODIGO_EMPENHO, observacao = :OBSERVACAO, codigo_funcionario = :CODIGO_FUNCIONARIO,"
    " uso_interno = :USO_INTERNO, codigo_empresa = :CODIGO_EMPRESA, prioridade = :PRIORIDADE,"
    " codigo_almoxarifado = :CODIGO_ALMOXARIFADO, sequencial_ordem_servico = :SEQUENCIAL_ORDEM_SERVICO"
    " where ano_solicitacao = :OLD_ANO_SOLICITACAO and numero_solicitacao = :OLD_NUMERO_SOLICITACAO";
const char* const kDelete =
    "delete from talvo_mat.solicitacao_compra"
    " where ano_solicitacao = :OLD_ANO_SOLICITACAO and numero_solicitacao = :OLD_NUMERO_SOLICITACAO";

} // namespace

// suite is declared before database in the class, so it is already constructed when open() is
// called here.
RequestFormFixture::RequestFormFixture() : database(suite.open())
{
    // The lookup form is a global shared by all fixtures: the first one creates it, later ones
    // find it set, and the destructor leaves it alone.
    if (!F_PesquisaGlobal5)
        F_PesquisaGlobal5 = ui::Form::create<TF_PesquisaGlobal5>();
    update.insertSql().setText(QString::fromLatin1(kInsert));
    update.modifySql().setText(QString::fromLatin1(kModify));
    update.deleteSql().setText(QString::fromLatin1(kDelete));
    query.sql().setText(requestSql());
    query.setCachedUpdates(true);
    query.setUpdateObject(&update);
    query.afterInsert = [](db::Query& q) {
        q.fieldByName(QStringLiteral("ANO_SOLICITACAO")).setAsInteger(QDate::currentDate().year());
        q.fieldByName(QStringLiteral("NUMERO_SOLICITACAO"))
            .setAsFloat(GetProximoSequencial(QStringLiteral("TALVO_MAT.SQ_SOLICITACAO_COMPRA")));
        q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(1);
        // A valid date with a null QTime gives midnight, so the row carries the day without a
        // time.
        q.fieldByName(QStringLiteral("DATA")).setAsDateTime(QDateTime(QDate::currentDate(), QTime()));
        q.fieldByName(QStringLiteral("TIPO")).setAsInteger(1);
        q.fieldByName(QStringLiteral("PRIORIDADE")).setAsInteger(0);
        q.fieldByName(QStringLiteral("CODIGO_FUNCIONARIO")).setAsInteger(1);
        q.fieldByName(QStringLiteral("FORMA")).setAsInteger(1);
    };
    // Key 0/0 selects no request, but the query is open with its fields when the form is created.
    openRequest(0, 0);
    form.reset(ui::Form::create<TF_Detalhe_Solicitacao_Compra_Usuario>());
}

RequestFormFixture::~RequestFormFixture()
{
    // The form works over the query, so it goes before the query is closed.
    form.reset();
    query.close();
}

QString RequestFormFixture::requestSql()
{
    // Left joins keep the request when a code is null or has no match: one without codigo_empenho
    // still comes back, with DESCRICAO_EMPENHO null. An inner join would drop it and leave the
    // form without a row.
    return QStringLiteral(
        "SELECT V.*, E.RAZAO_SOCIAL, OC.DESCRICAO DESC_OBJETO_CUSTO_ORCAMENTO, EM.DESCRICAO DESCRICAO_EMPENHO,"
        " F.NOME NOME_FUNCIONARIO, A.NOME NOME_ALMOXARIFADO\n"
        "  FROM TALVO_MAT.V_SOLICITACAO_COMPRA_USUARIO V\n"
        "  LEFT JOIN TALVO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = V.CODIGO_EMPRESA\n"
        "  LEFT JOIN TALVO_GER.OBJETO_CUSTO OC ON OC.CODIGO_OBJETO_CUSTO = V.CODIGO_OBJETO_CUSTO_ORCAMENTO\n"
        "  LEFT JOIN TALVO_GER.EMPENHO EM ON EM.CODIGO_EMPENHO = V.CODIGO_EMPENHO\n"
        "  LEFT JOIN TALVO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = V.CODIGO_FUNCIONARIO\n"
        "  LEFT JOIN TALVO_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = V.CODIGO_ALMOXARIFADO\n"
        " WHERE V.ANO_SOLICITACAO = :ano AND V.NUMERO_SOLICITACAO = :numero");
}

void RequestFormFixture::setLanguage(int language)
{
    form->siLang_F_Detalhe_Solicitacao_Compra_Usuario->setDispatcher(&languages);
    form->siLang_F_DetailGrid2->setDispatcher(&languages);
    languages.setActiveLanguage(language);
}

void RequestFormFixture::setSwitch(const QString& column, const QVariant& value)
{
    // A column name cannot be a bound parameter, so it is spliced into the text; only the value is
    // bound. There is no where clause: every row of the table gets it.
    suite.execNative(QStringLiteral("update talvo__config_talvo set %1 = ?1").arg(column), {value});
}

void RequestFormFixture::openRequest(qint64 ano, qint64 numero)
{
    query.close();
    query.paramByName(QStringLiteral("ano")).setAsInteger(ano);
    query.paramByName(QStringLiteral("numero")).setAsInteger(numero);
    query.open();
}

std::pair<qint64, qint64> RequestFormFixture::requestWhere(const QString& condition)
{
    // Year and number travel as one text because nativeValue yields a single value: "2024/15"
    // splits into 2024 and 15. An empty text gives {0, 0}, which callers can test for. The lowest
    // number wins, whatever its year.
    const QString key = suite
                            .nativeValue(QStringLiteral("select ano_solicitacao || '/' || numero_solicitacao"
                                                        " from talvo_mat__solicitacao_compra s where %1"
                                                        " order by numero_solicitacao limit 1")
                                             .arg(condition))
                            .toString();
    return {key.section(QLatin1Char('/'), 0, 0).toLongLong(), key.section(QLatin1Char('/'), 1).toLongLong()};
}

qint64 RequestFormFixture::materialWhere(const QString& condition)
{
    return suite
        .nativeValue(QStringLiteral("select m.codigo_material from talvo_mat__material m where %1"
                                    " order by m.codigo_material limit 1")
                         .arg(condition))
        .toLongLong();
}

void RequestFormFixture::withNewRequest(const std::function<void(TF_Detalhe_Solicitacao_Compra_Usuario&)>& step)
{
    // Registered before NovoRegistro, since the step has to run while that call is showing the
    // form. The assert afterwards catches a form that never appeared, whose step would otherwise
    // be skipped unnoticed.
    driver.whenModalShown([&](ui::Form& shown) { runAndLeave(shown, step); });
    form->NovoRegistro(query);
    ASSERT_TRUE(driver.modalStepRan());
}

void RequestFormFixture::withRequest(const std::function<void(TF_Detalhe_Solicitacao_Compra_Usuario&)>& step)
{
    driver.whenModalShown([&](ui::Form& shown) { runAndLeave(shown, step); });
    form->AlteraRegistro(query);
    ASSERT_TRUE(driver.modalStepRan());
}

// What the step left unsaved is dropped, so closing asks nothing.
void RequestFormFixture::runAndLeave(ui::Form& shown,
                                     const std::function<void(TF_Detalhe_Solicitacao_Compra_Usuario&)>& step)
{
    // The cast is unchecked, so the modal that opens first must be the request form itself.
    auto& requestForm = static_cast<TF_Detalhe_Solicitacao_Compra_Usuario&>(shown);
    step(requestForm);
    // A step may have closed the form itself, as one that tests the close question does.
    if (requestForm.isVisible()) {
        requestForm.Cancela();
        requestForm.closeForm();
    }
}

bool RequestFormFixture::aborts(const std::function<void()>& rule)
{
    // Only SilentAbort counts as an abort; any other exception passes through to the test.
    try {
        rule();
    } catch (const db::SilentAbort&) {
        return true;
    }
    return false;
}
