/*
 * Checks and fills the commitment, its description and the cost object of a purchase request row,
 * with SQL texts from RequestStatements and with the row, boxes and messages reached through the
 * host. Choosing a material can propose a commitment, and that goes through the same
 * commitmentRule as leaving its box. From there the unified chart leads to the account query and
 * the allowed-accounts test, the other regime to the cost object configured for the group. One
 * query, m_contaContabil, outlives the calls: verificaContaContabil reopens it and
 * costObjectLookup reads its row right after. A failed check ends in ruleFailed, which does not
 * return, so the code below it may count on the check having passed.
 */
#include "purchasing/request/RequestAccountRules.h"
#include "purchasing/request/RequestAccountHost.h"

#include "purchasing/request/RequestStatements.h"

#include "db/Field.h"
#include "db/Query.h"

#include <QWidget>
#include "shared/U_TALVO.h"

namespace {

// The query comes back closed and owned by the caller, so that parameters can be bound before
// open().
std::unique_ptr<db::Query> newQuery(const QString& sql)
{
    // Both this and the shared account query are built on the same "Data_Base" connection name.
    auto query = std::make_unique<db::Query>(QStringLiteral("Data_Base"));
    query->sql().setText(sql);
    return query;
}

// No row and a null column give the same null variant, so callers need a single isNull() test for
// "nothing configured".
QVariant firstValue(db::Query& query, const QString& column)
{
    return query.isEmpty() ? QVariant() : query.fieldByName(column).value();
}

} // namespace

// The host is kept by reference and must outlive the rules. The account query is only prepared
// here; it stays closed until verificaContaContabil binds a commitment and a company.
RequestAccountRules::RequestAccountRules(RequestAccountHost& form)
    : m_form(form), m_contaContabil(newQuery(RequestStatements::contaContabil()))
{
    // These three are the computed columns of the statement (a count, a DECODE and a subquery), so
    // their types are given here. Their names must stay equal to the aliases in
    // RequestStatements::contaContabil.
    m_contaContabil->declareField(QStringLiteral("POSSUI_OBJETO_CUSTO"), db::FieldType::Integer);
    m_contaContabil->declareField(QStringLiteral("CODIGO_OBJETO_CUSTO"), db::FieldType::Float);
    m_contaContabil->declareField(QStringLiteral("DESCRICAO"), db::FieldType::Text);
}

// Defined here and not in the header because the unique_ptr needs the complete db::Query to delete
// it, and the header only forward-declares that class.
RequestAccountRules::~RequestAccountRules() = default;

bool RequestAccountRules::unified() const
{
    return m_form.unifiedChart();
}

// A description column may be absent from the form's row; it is then skipped, whereas the code
// columns are fetched with campo() and must exist.
void RequestAccountRules::setDescription(const QString& column, const QVariant& value)
{
    if (db::Field* field = m_form.campoOpcional(column))
        field->setValue(value);
}

void RequestAccountRules::verificaPermissaoEmpenho()
{
    auto query = newQuery(RequestStatements::permissaoEmpenho());
    query->paramByName(QStringLiteral("username")).setAsString(GetUsuarioBanco());
    query->open();
    // A user without an employee row counts as not allowed, the same as one whose flag is not 1.
    const bool allowed = !query->isEmpty() && query->field(0).asInteger() == 1;
    const RequestAccountHost::Boxes boxes = m_form.accountBoxes();
    boxes.commitment->setEnabled(allowed);
    boxes.commitmentButton->setEnabled(allowed);
    boxes.commitmentLabel->setEnabled(allowed);
}

// Nothing to check for a stock request or an empty box; otherwise the commitment
// must exist, be active and, by regime, fill the cost object or pass the
// allowed-account test.
void RequestAccountRules::commitmentRule()
{
    // The row's own field is held by reference, so clear() further down changes the request
    // itself.
    db::Field& empenho = m_form.campo(QStringLiteral("CODIGO_EMPENHO"));
    if (empenho.isNull() || m_form.tipoSelecionado() == 1)
        return;
    // The later steps go through the material's family and group, so a commitment without a
    // material cannot be judged.
    if (m_form.campo(QStringLiteral("CODIGO_MATERIAL")).isNull()) {
        m_form.mensagem(unified() ? QStringLiteral("MSG_EMPENHO_SEM_MATERIAL_CONTA") : QStringLiteral("MSG_EMPENHO_SEM_MATERIAL"),
                        ui::MsgDlgType::Warning);
        m_form.accountBoxes().material->setFocus(Qt::OtherFocusReason);
        // With the code cleared, the next run of this rule finds an empty box and returns at its
        // first test instead of warning again.
        empenho.clear();
        m_form.ruleFailed(m_form.accountBoxes().material);
    }
    auto query = newQuery(RequestStatements::empenho());
    query->paramByName(QStringLiteral("empenho")).setAsInteger(empenho.asInteger());
    query->open();
    if (query->isEmpty()) {
        m_form.mensagem(unified() ? QStringLiteral("MSG_CONTA_INEXISTENTE") : QStringLiteral("MSG_EMPENHO_INEXISTENTE"),
                        ui::MsgDlgType::Error);
        // Only the description goes; the unknown code stays in the row for the user to correct.
        setDescription(QStringLiteral("DESCRICAO_EMPENHO"), {});
        m_form.ruleFailed(m_form.accountBoxes().commitment);
    }
    if (query->fieldByName(QStringLiteral("ATIVO")).asInteger() == 0) {
        m_form.mensagem(QStringLiteral("MSG_EMPENHO_DESATIVADO"), ui::MsgDlgType::Warning);
        m_form.ruleFailed(m_form.accountBoxes().commitment);
    }
    // The query above brings just the code and ATIVO, so the description is read separately, and
    // only once the commitment has passed both tests.
    setDescription(QStringLiteral("DESCRICAO_EMPENHO"),
                   GetValorCampo(QStringLiteral("TALVO_GER.EMPENHO"), QStringLiteral("DESCRICAO"),
                                 QStringLiteral("CODIGO_EMPENHO"), {}, empenho.value()));
    if (unified()) {
        // The account's effect on the cost object comes before the allowed-accounts test, so the
        // cost object may already have been filled or cleared when the account is refused.
        verificaContaContabil(empenho.value());
        checkAllowedAccount();
    } else if (!m_form.accountBoxes().classification->isHidden()) {
        // With the classification hidden, this regime ends with the commitment itself and leaves
        // the cost object alone.
        fillCostObjectFromGroup();
    }
}

// Returns false and leaves both arguments untouched when the material has no row. Callers that
// ignore the result then bind null codes, which match nothing in an SQL comparison.
bool RequestAccountRules::materialFamilyGroup(QVariant& familia, QVariant& grupo)
{
    auto query = newQuery(RequestStatements::familiaGrupo());
    query->paramByName(QStringLiteral("material")).setTypedValue(m_form.campo(QStringLiteral("CODIGO_MATERIAL")).value(),
                                                                  db::FieldType::Float);
    query->open();
    if (query->isEmpty())
        return false;
    familia = query->fieldByName(QStringLiteral("CODIGO_FAMILIA")).value();
    grupo = query->fieldByName(QStringLiteral("CODIGO_GRUPO")).value();
    return true;
}

// The commitments regime: the group's configuration of this commitment may name
// the cost object to use.
void RequestAccountRules::fillCostObjectFromGroup()
{
    QVariant familia, grupo;
    if (!materialFamilyGroup(familia, grupo))
        return;
    auto query = newQuery(RequestStatements::checagem3());
    query->paramByName(QStringLiteral("familia")).setTypedValue(familia, db::FieldType::Float);
    query->paramByName(QStringLiteral("grupo")).setTypedValue(grupo, db::FieldType::Float);
    query->paramByName(QStringLiteral("empenho")).setTypedValue(m_form.campo(QStringLiteral("CODIGO_EMPENHO")).value(),
                                                                 db::FieldType::Float);
    query->open();
    // No configuration row, or a row that names no cost object, leaves the request's present cost
    // object as it is.
    const QVariant costObject = firstValue(*query, QStringLiteral("CODIGO_OBJETO_CUSTO"));
    if (costObject.isNull())
        return;
    m_form.campo(QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO")).setValue(costObject);
    // The configured object is held to the same checks as a typed one: it must exist and be
    // active, and a failure aborts with the focus in the cost-object box. This call also fills its
    // description.
    costObjectRule();
}

// Opens the list of accounts the request may use, either narrowed to the request's commitment
// (oneCode) or complete. The same query object can be passed again, as checkAllowedAccount does,
// because it is closed and given its text anew each time.
void RequestAccountRules::openAllowedAccounts(db::Query& allowed, bool oneCode, const QVariant& familia,
                                              const QVariant& grupo)
{
    // The statement comes as lines so that its last one, the filter on the code, can be blanked.
    // This relies on the filter being the last line and nothing else standing on it.
    QStringList lines = RequestStatements::verificaContaContabil();
    if (!oneCode)
        lines.last().clear();
    allowed.close();
    allowed.sql().setLines(lines);
    // The accented names must match the quoted aliases of the statement letter for letter.
    allowed.declareField(QStringLiteral("CÓDIGO"), db::FieldType::Float);
    allowed.declareField(QStringLiteral("DESCRIÇÃO"), db::FieldType::Text);
    allowed.declareField(QStringLiteral("MENSAGEM"), db::FieldType::Text);
    allowed.paramByName(QStringLiteral("CODIGO_EMPRESA"))
        .setTypedValue(m_form.campo(QStringLiteral("CODIGO_EMPRESA")).value(), db::FieldType::Float);
    allowed.paramByName(QStringLiteral("CODIGO_FAMILIA")).setTypedValue(familia, db::FieldType::Float);
    allowed.paramByName(QStringLiteral("CODIGO_GRUPO")).setTypedValue(grupo, db::FieldType::Float);
    // The parameter exists only in the filter line, so it is bound only when that line was kept.
    if (oneCode)
        allowed.paramByName(QStringLiteral("CODIGO_EMPENHO"))
            .setTypedValue(m_form.campo(QStringLiteral("CODIGO_EMPENHO")).value(), db::FieldType::Float);
    allowed.open();
}

// Asks first whether the request's own code is in the list; one row is enough to accept it. Only
// after a refusal is the complete list opened, to find out which message fits.
void RequestAccountRules::checkAllowedAccount()
{
    QVariant familia, grupo;
    if (!materialFamilyGroup(familia, grupo)) {
        m_form.mensagem(QStringLiteral("MSG_MATERIAL_INEXISTENTE"), ui::MsgDlgType::Error);
        m_form.ruleFailed(m_form.accountBoxes().material);
    }
    db::Query allowed(QStringLiteral("Data_Base"));
    openAllowedAccounts(allowed, true, familia, grupo);
    if (!allowed.isEmpty())
        return;
    openAllowedAccounts(allowed, false, familia, grupo);
    refuseAccount(allowed);
}

// Expects the complete list, not the one narrowed to a code. An empty list means that no account
// is available at all. MENSAGEM '1' in the first row means the list comes from the group's
// configuration, so the message names the material and the group; '0' means it comes from the
// company's accounts.
void RequestAccountRules::refuseAccount(db::Query& allowed)
{
    if (allowed.isEmpty())
        m_form.mensagem(QStringLiteral("MSG_CONTA_NAO_EXISTE"), ui::MsgDlgType::Warning);
    else if (allowed.fieldByName(QStringLiteral("MENSAGEM")).asString() == QLatin1String("1"))
        m_form.mensagem(QStringLiteral("MSG_CONTA_GRUPO"), ui::MsgDlgType::Warning,
                        {m_form.campo(QStringLiteral("MATERIAL")).asString(), m_form.campo(QStringLiteral("GRUPO")).asString()});
    else
        m_form.mensagem(QStringLiteral("MSG_CONTA_EMPRESA"), ui::MsgDlgType::Warning);
    setDescription(QStringLiteral("DESCRICAO_EMPENHO"), {});
    m_form.ruleFailed(m_form.accountBoxes().commitment);
}

// Forced: the account takes exactly one cost object, filled in and locked. Open:
// the account takes a cost object the user picks (locked once approved). Closed:
// the account takes none.
void RequestAccountRules::verificaContaContabil(const QVariant& codigoEmpenho)
{
    // This is the shared query, and it is left open on purpose: costObjectLookup reads the number
    // of cost objects and the account's code from it.
    db::Query& conta = *m_contaContabil;
    conta.close();
    conta.paramByName(QStringLiteral("codigo_empenho")).setTypedValue(codigoEmpenho, db::FieldType::Float);
    conta.paramByName(QStringLiteral("codigo_empresa"))
        .setTypedValue(m_form.campo(QStringLiteral("CODIGO_EMPRESA")).value(), db::FieldType::Float);
    conta.open();
    // Each branch below may write the row, so it has to be in edit first.
    if (!m_form.estaEditando())
        m_form.editRow();
    // A commitment without an account row reads as 0 and 0, and so ends in the last branch, which
    // clears and closes the cost object.
    const qint64 centroCusto = conta.isEmpty() ? 0 : conta.fieldByName(QStringLiteral("POSSUI_CENTRO_CUSTO")).asInteger();
    const qint64 objetos = conta.isEmpty() ? 0 : conta.fieldByName(QStringLiteral("POSSUI_OBJETO_CUSTO")).asInteger();
    // For example, flag 1 with one linked cost object fills that object in and locks it. Flag 1
    // with three linked objects goes to the next branch: the value in the row is kept and the box
    // is open unless APROVADO is 'S'.
    if (centroCusto == 1 && objetos == 1) {
        m_form.campo(QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO"))
            .setValue(conta.fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).value());
        setDescription(QStringLiteral("DESC_OBJETO_CUSTO_ORCAMENTO"), conta.fieldByName(QStringLiteral("DESCRICAO")).value());
        setCostObjectState(false);
    } else if (centroCusto != 0) {
        setCostObjectState(m_form.campo(QStringLiteral("APROVADO")).asString() != QLatin1String("S"));
    } else {
        m_form.campo(QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO")).clear();
        setDescription(QStringLiteral("DESC_OBJETO_CUSTO_ORCAMENTO"), {});
        setCostObjectState(false);
    }
}

void RequestAccountRules::setCostObjectState(bool open)
{
    m_form.setCostObjectOpen(open);
}

void RequestAccountRules::costObjectRule()
{
    // Runs on leaving the box and from fillCostObjectFromGroup. An empty or hidden cost object has
    // nothing to check.
    db::Field& objeto = m_form.campo(QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO"));
    if (objeto.isNull() || m_form.accountBoxes().classification->isHidden())
        return;
    auto query = newQuery(RequestStatements::objetoCusto());
    query->paramByName(QStringLiteral("objeto")).setAsInteger(objeto.asInteger());
    query->open();
    if (query->isEmpty()) {
        m_form.mensagem(QStringLiteral("MSG_OBJETO_INEXISTENTE"), ui::MsgDlgType::Error);
        setDescription(QStringLiteral("DESC_OBJETO_CUSTO_ORCAMENTO"), {});
        m_form.ruleFailed(m_form.accountBoxes().costObject);
    }
    if (query->fieldByName(QStringLiteral("ATIVO")).asInteger() == 0) {
        m_form.mensagem(QStringLiteral("MSG_OBJETO_INATIVO"), ui::MsgDlgType::Warning);
        m_form.ruleFailed(m_form.accountBoxes().costObject);
    }
    setDescription(QStringLiteral("DESC_OBJETO_CUSTO_ORCAMENTO"),
                   GetValorCampo(QStringLiteral("TALVO_GER.OBJETO_CUSTO"), QStringLiteral("DESCRICAO"),
                                 QStringLiteral("CODIGO_OBJETO_CUSTO"), {}, objeto.value()));
}

// A stock request always takes the first allowed account; a direct-application
// one only the single account of a group without configuration rows.
void RequestAccountRules::proposeForMaterial(const QVariant& familia, const QVariant& grupo)
{
    // A COUNT without grouping gives one row even for an unknown group, so field(0) is read below
    // without an isEmpty() test.
    auto checagem = newQuery(RequestStatements::checagem());
    checagem->declareField(QStringLiteral("CONTADOR"), db::FieldType::Integer);
    checagem->paramByName(QStringLiteral("familia")).setTypedValue(familia, db::FieldType::Float);
    checagem->paramByName(QStringLiteral("grupo")).setTypedValue(grupo, db::FieldType::Float);
    checagem->open();
    const bool stock = m_form.tipoSelecionado() == 1;
    // When the group has configuration rows, a direct-application request gets no proposal and the
    // choice stays with the user.
    if (checagem->field(0).asInteger() != 0 && !stock)
        return;
    db::Query allowed(QStringLiteral("Data_Base"));
    openAllowedAccounts(allowed, false, familia, grupo);
    if (allowed.isEmpty())
        return;
    // The count is taken on the last row, then first() goes back. Without that step the code read
    // below would be the last account, not the first.
    allowed.last();
    const bool single = allowed.recordCount() == 1;
    allowed.first();
    // With three allowed accounts a direct-application request is left as it is, while a stock
    // request takes the first of the three. With a single one both take it.
    if (!single && !stock)
        return;
    m_form.campo(QStringLiteral("CODIGO_EMPENHO")).setValue(allowed.fieldByName(QStringLiteral("CÓDIGO")).value());
    // For a stock request this returns at once, so only a direct-application proposal goes through
    // the checks and gets its description here.
    commitmentRule();
}

// Keeps the prefilled commitment if the group's configuration has a row for it, otherwise replaces
// it with the group's own. For example, with commitment 10 prefilled and 20 as the group's own, 10
// stays if it is configured and becomes 20 if not.
void RequestAccountRules::proposeForPrefilled()
{
    QVariant familia, grupo;
    materialFamilyGroup(familia, grupo);
    auto checagem3 = newQuery(RequestStatements::checagem3());
    checagem3->paramByName(QStringLiteral("familia")).setTypedValue(familia, db::FieldType::Float);
    checagem3->paramByName(QStringLiteral("grupo")).setTypedValue(grupo, db::FieldType::Float);
    checagem3->paramByName(QStringLiteral("empenho"))
        .setTypedValue(m_form.campo(QStringLiteral("CODIGO_EMPENHO")).value(), db::FieldType::Float);
    checagem3->open();
    QVariant empenho = firstValue(*checagem3, QStringLiteral("CODIGO_EMPENHO"));
    if (empenho.isNull()) {
        auto checagem2 = newQuery(RequestStatements::checagem2());
        checagem2->paramByName(QStringLiteral("familia")).setTypedValue(familia, db::FieldType::Float);
        checagem2->paramByName(QStringLiteral("grupo")).setTypedValue(grupo, db::FieldType::Float);
        checagem2->open();
        empenho = firstValue(*checagem2, QStringLiteral("CODIGO_EMPENHO"));
        // The group's own commitment may be null, and then the prefilled code is emptied.
        m_form.campo(QStringLiteral("CODIGO_EMPENHO")).setValue(empenho);
    }
    setDescription(QStringLiteral("DESCRICAO_EMPENHO"),
                   empenho.isNull() ? QVariant()
                                    : GetValorCampo(QStringLiteral("TALVO_GER.EMPENHO"), QStringLiteral("DESCRICAO"),
                                                    QStringLiteral("CODIGO_EMPENHO"), {}, empenho));
}

void RequestAccountRules::commitmentLookup()
{
    // The material is asked for in both regimes, although only the unified chart's list depends on
    // its group.
    if (m_form.campo(QStringLiteral("CODIGO_MATERIAL")).isNull()) {
        m_form.mensagem(QStringLiteral("MSG_LOOKUP_SEM_MATERIAL"), ui::MsgDlgType::Warning);
        m_form.ruleFailed(m_form.accountBoxes().material);
    }
    m_form.focusBox(m_form.accountBoxes().commitment);
    QVariant familia, grupo;
    materialFamilyGroup(familia, grupo);
    // The value names must match the parameters of lookupContaContabil. There is no CODIGO_EMPENHO
    // among them because that list drops the filter on one code.
    const QVariant code = unified()
        ? m_form.lookup(RequestStatements::lookupContaContabil(),
                        {{QStringLiteral("CODIGO_EMPRESA"), m_form.campo(QStringLiteral("CODIGO_EMPRESA")).value()},
                         {QStringLiteral("CODIGO_FAMILIA"), familia},
                         {QStringLiteral("CODIGO_GRUPO"), grupo}})
        : m_form.lookup(RequestStatements::lookupEmpenho());
    // A cancelled dialog gives a null code, which is handed on as it is; takeCommitment has to
    // deal with it.
    m_form.takeCommitment(code);
}

// Under the unified chart the account is looked at first: it may fill or clear the
// cost object, and it narrows the list when it allows several.
void RequestAccountRules::costObjectLookup()
{
    m_form.focusBox(m_form.accountBoxes().costObject);
    if (unified())
        verificaContaContabil(m_form.campo(QStringLiteral("CODIGO_EMPENHO")).value());
    db::Query& conta = *m_contaContabil;
    // Only several linked objects narrow the list. A count of 1 may already have been filled in by
    // the call above, and with 0 there is nothing to narrow to. Without the unified chart the
    // query is not reopened here, so its row is not consulted.
    const bool narrow = unified() && conta.isActive() && !conta.isEmpty()
        && conta.fieldByName(QStringLiteral("POSSUI_OBJETO_CUSTO")).asInteger() > 1;
    QVariantMap values{{QStringLiteral("username"), GetUsuarioBanco()}};
    // The account's code is a parameter only of the narrowed statement, so it is passed only
    // together with it.
    if (narrow)
        values.insert(QStringLiteral("codigo_conta_contabil"),
                      conta.fieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).value());
    const QVariant code = m_form.lookup(RequestStatements::lookupObjetoCusto(narrow), values);
    m_form.takeCostObject(code);
}
