/*
 * Checks and fills the account and the cost object of a lot line. The rules read and write the
 * line through LotLineContext, look things up with the queries of LotLineStatements, and report a
 * refusal through falha() with a message key and the box concerned. They share the line's two
 * fields, so a value that one rule fills or clears is what the next one sees. Some rules also use
 * the form's own account check and the query it leaves behind.
 */
#include "purchasing/linerules/LotLineAccountRules.h"

#include "purchasing/linerules/LotLineContext.h"
#include "purchasing/linerules/LotLineStatements.h"
#include "purchasing/request/TF_Detalhe_Solicitacao_Compra_Usuario.h"

#include "db/Field.h"
#include "db/Query.h"
#include "shared/U_TALVO.h"
#include "ui/DBEdit.h"

namespace {

const QString kObjeto = QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO");
const QString kEmpenho = QStringLiteral("CODIGO_EMPENHO");

// The account's attribute as the form's last account check left it; 0 when the
// check found no account.
qint64 contaContabil(db::Query& query, const QString& column)
{
    return query.isActive() && !query.isEmpty() ? query.fieldByName(column).asInteger() : 0;
}

} // namespace

bool LotLineAccountRules::unifiedAndVisible() const
{
    // Both conditions are needed: with separate charts of accounts, or with the classification
    // hidden, costObjectRequired() and accountRules() do nothing.
    return m_context.form().plano_contas_unificado == 1 && m_context.classificacaoVisivel();
}

// An account that requires a cost object takes the user's own when the line has
// none; a user without an employee row leaves it empty for the later rules.
void LotLineAccountRules::costObjectRequired()
{
    if (!unifiedAndVisible())
        return;
    auto account = LotLineContext::open(LotLineStatements::possuiCentroCusto(),
                                        {{QStringLiteral("codigo_empenho"), m_context.valor(kEmpenho)},
                                         {QStringLiteral("codigo_empresa"), m_context.valor(QStringLiteral("CODIGO_EMPRESA"))}});
    // The first column is the account's flag. Only the value 1 asks for a cost object, and one
    // already on the line is kept.
    if (account->isEmpty() || account->field(0).asInteger() != 1 || !m_context.campo(kObjeto).isNull())
        return;
    auto employee = LotLineContext::open(LotLineStatements::funcionario(), {{QStringLiteral("username"), m_context.usuario()}});
    if (employee->isEmpty())
        return;
    // An employee row with an empty cost object is reported, unlike a user without an employee
    // row, who is passed over above.
    const db::Field& own = employee->fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO"));
    if (own.isNull())
        m_context.falha(QStringLiteral("LOTE_OBJETO_USUARIO_SEM"), ui::MsgDlgType::Error, m_context.form().DBEdit12);
    m_context.campo(kObjeto).setValue(own.value());
}

void LotLineAccountRules::costObjectOfUser()
{
    // An empty cost object is no error here; only one that is filled in is tested against those
    // the user may use.
    if (m_context.campo(kObjeto).isNull() || !m_context.classificacaoVisivel())
        return;
    auto query = LotLineContext::open(LotLineStatements::objetoCustoDoUsuario(),
                                      {{QStringLiteral("objeto"), m_context.valor(kObjeto)},
                                       {QStringLiteral("username"), m_context.usuario()}});
    if (query->isEmpty())
        m_context.falha(QStringLiteral("LOTE_OBJETO_NAO_PERMITIDO"), ui::MsgDlgType::Error, m_context.form().DBEdit12);
}

void LotLineAccountRules::accountRules()
{
    if (!unifiedAndVisible())
        return;
    // Has to run first: it brings Q_ContaContabil up to date for the line's account, and
    // costObjectOfAccount() reads its flags from there.
    m_context.form().verifica_conta_contabil(m_context.valor(kEmpenho));
    costObjectOfAccount();
    financialAccount();
}

void LotLineAccountRules::costObjectOfAccount()
{
    db::Query& account = m_context.form().Q_ContaContabil();
    // Here the account accepts only certain cost objects, so the line's own must be found among
    // those linked to it.
    if (contaContabil(account, QStringLiteral("POSSUI_OBJETO_CUSTO")) >= 1) {
        auto query = LotLineContext::open(
            LotLineStatements::objetoCustoDaConta(),
            {{QStringLiteral("codigo_conta_contabil"), account.fieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).value()},
             {QStringLiteral("objeto"), m_context.valor(kObjeto)}});
        if (query->isEmpty())
            m_context.falha(QStringLiteral("LOTE_OBJETO_CONTA"), ui::MsgDlgType::Error, m_context.form().DBEdit12);
    }
    // A second, separate flag decides whether the line keeps a cost object at all. contaContabil()
    // also gives 0 when no account was found, so the object is cleared in that case too.
    if (contaContabil(account, QStringLiteral("POSSUI_CENTRO_CUSTO")) == 0 && !m_context.campo(kObjeto).isNull())
        m_context.campo(kObjeto).clear();
}

void LotLineAccountRules::financialAccount()
{
    // A line without an account is left to accountPresent(), which has its own messages for it.
    if (m_context.campo(kEmpenho).isNull())
        return;
    auto query = LotLineContext::open(LotLineStatements::contaFinanceira(),
                                      {{QStringLiteral("codigo_empenho"), m_context.valor(kEmpenho)},
                                       {QStringLiteral("codigo_empresa"), m_context.valor(QStringLiteral("CODIGO_EMPRESA"))}});
    if (query->isEmpty())
        m_context.falha(QStringLiteral("LOTE_CONTA_INVALIDA"), ui::MsgDlgType::Error, m_context.form().DBEdit14);
}

// A stock line is charged to the material's stock account and to the warehouse,
// whatever was typed.
void LotLineAccountRules::stockDefaults()
{
    // Type 1 is the stock line; other types keep the account and cost object they have.
    if (m_context.tipo() != 1)
        return;
    stockAccount();
    warehouseCostObject();
}

void LotLineAccountRules::stockAccount()
{
    // Opened by hand, because the field types and the typed parameters have to be set before the
    // query runs.
    auto query = LotLineContext::query(LotLineStatements::contaEstoque());
    query->declareField(QStringLiteral("CONTA"), db::FieldType::Float);
    query->declareField(QStringLiteral("ORDEM"), db::FieldType::Integer);
    query->paramByName(QStringLiteral("codigo_material"))
        .setTypedValue(m_context.valor(QStringLiteral("CODIGO_MATERIAL")), db::FieldType::Float);
    query->paramByName(QStringLiteral("codigo_empresa"))
        .setTypedValue(m_context.valor(QStringLiteral("CODIGO_EMPRESA")), db::FieldType::Float);
    query->open();
    // Only the first row is used, so the statement's order decides which account wins. Without a
    // row the line keeps the account it had.
    if (!query->isEmpty())
        m_context.campo(kEmpenho).setValue(query->fieldByName(QStringLiteral("CONTA")).value());
}

void LotLineAccountRules::warehouseCostObject()
{
    auto query = LotLineContext::open(LotLineStatements::objetoCustoAlmoxarifado(),
                                      {{QStringLiteral("codigo_almoxarifado"),
                                        m_context.valor(QStringLiteral("CODIGO_ALMOXARIFADO"))}});
    // A warehouse for which the query finds no row leaves the line's cost object unchanged.
    if (!query->isEmpty())
        m_context.campo(kObjeto).setValue(query->field(0).value());
}

void LotLineAccountRules::refreshAccount()
{
    // Runs the box's exit handler as if the user had just left it, so the form reacts to an
    // account that was set by code. An empty box is skipped.
    if (!m_context.form().DBEdit14->text().trimmed().isEmpty())
        m_context.form().DBEdit14Exit(m_context.form().DBEdit14);
}

// Which word the message uses is the suite's switch as it is now.
void LotLineAccountRules::accountPresent()
{
    // Looks at the text in the box, not at the field, and a box holding only spaces counts as
    // empty.
    if (!m_context.form().DBEdit14->text().trimmed().isEmpty() || !m_context.classificacaoVisivel())
        return;
    // Read from the configuration here, while unifiedAndVisible() uses the value held by the form.
    // A setting that is empty or not a number converts to 0 and so selects the commitment message.
    const bool commitments = GetConfiguracao(QStringLiteral("plano_contas_unificado")).toInt() == 0;
    m_context.falha(commitments ? QStringLiteral("LOTE_SEM_EMPENHO") : QStringLiteral("LOTE_SEM_CONTA"),
                    ui::MsgDlgType::Error, m_context.form().DBEdit14);
}
