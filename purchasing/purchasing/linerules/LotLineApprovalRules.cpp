/*
 * Refuses a lot line whose approval rules do not fit its lot. The run stops at once when the
 * company has the check off. Otherwise the lot's reference line is read once, its TIPO is compared
 * with the new line's, and one statement, chosen by TIPO, counts the rules and their differences.
 * Both branches meet in judge(), which turns the counts into messages. A failure leaves through
 * the context's falha(), which does not return, so code after a check can assume it passed.
 */
#include "purchasing/linerules/LotLineApprovalRules.h"

#include "purchasing/linerules/LotLineContext.h"
#include "purchasing/linerules/LotLineStatements.h"

#include "db/Field.h"
#include "db/Query.h"

namespace {

qint64 countOf(db::Query& query, const QString& column)
{
    return query.fieldByName(column).asInteger();
}

} // namespace

void LotLineApprovalRules::run()
{
    if (!enabled())
        return;
    const Reference ref = reference();
    // The kinds are compared first because the branch below looks only at the new line's TIPO.
    // Past this call a reference, if there is one, has the same kind, so comparing cost object
    // with cost object, or family and group with family and group, makes sense.
    sameKind(ref);
    if (m_context.tipo() == 2)
        byCostObject(ref);
    else
        byFamilyAndGroup(ref);
}

// No parameter row counts as switched off.
bool LotLineApprovalRules::enabled() const
{
    auto query = LotLineContext::open(LotLineStatements::ativarAlcadas(),
                                      {{QStringLiteral("codigo_empresa"), m_context.valor(QStringLiteral("CODIGO_EMPRESA"))}});
    return !query->isEmpty() && query->field(0).asInteger() == 1;
}

LotLineApprovalRules::Reference LotLineApprovalRules::reference() const
{
    auto query = LotLineContext::query(LotLineStatements::dadosPrimeiroItemIncluido());
    for (const char* name : {"OBJETO_REFERENCIA", "FAMILIA_REFERENCIA", "GRUPO_REFERENCIA"})
        query->declareField(QString::fromLatin1(name), db::FieldType::Float);
    // The column types are declared and the lot number bound before open(), since the statement
    // runs with what is set by then.
    query->paramByName(QStringLiteral("id_solicitacao_lote"))
        .setTypedValue(m_context.valor(QStringLiteral("ID_SOLICITACAO_LOTE")), db::FieldType::Float);
    query->open();
    Reference ref;
    // With no reference line, exists stays false and the three codes keep their default 0. Those
    // zeros are still bound as parameters later, but judge() then ignores the comparison counts.
    if (query->isEmpty())
        return ref;
    ref.exists = true;
    ref.tipo = query->fieldByName(QStringLiteral("TIPO")).value();
    ref.objeto = query->fieldByName(QStringLiteral("OBJETO_REFERENCIA")).value();
    ref.familia = query->fieldByName(QStringLiteral("FAMILIA_REFERENCIA")).value();
    ref.grupo = query->fieldByName(QStringLiteral("GRUPO_REFERENCIA")).value();
    return ref;
}

void LotLineApprovalRules::sameKind(const Reference& reference)
{
    if (!reference.exists)
        return;
    const db::Field& tipo = m_context.campo(QStringLiteral("TIPO"));
    // A null QVariant converts to 0, so the null test is needed to tell a missing kind from a
    // stored 0. A reference of 1 against a line of 2 differs by value; a null reference against a
    // line of 0 differs only by the null test.
    const bool differ = reference.tipo.isNull() != tipo.isNull() || reference.tipo.toDouble() != tipo.asFloat();
    if (differ)
        m_context.falha(QStringLiteral("LOTE_MISTURA"), ui::MsgDlgType::Warning, nullptr);
}

void LotLineApprovalRules::byCostObject(const Reference& reference)
{
    const QVariantMap values{{QStringLiteral("codigo_empresa"), m_context.valor(QStringLiteral("CODIGO_EMPRESA"))},
                             {QStringLiteral("objeto"), m_context.valor(QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO"))},
                             {QStringLiteral("objeto_referencia"), reference.objeto}};
    // The last part of the message key is added by judge(): this prefix with SEM gives
    // LOTE_ALCADA_CUSTO_SEM. The names fill the message, here the cost object's code and
    // description.
    judge(LotLineStatements::alcadasPorObjetoCusto(), values, reference.exists, QStringLiteral("LOTE_ALCADA_CUSTO_"),
          {m_context.texto(QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO")),
           m_context.texto(QStringLiteral("DESC_OBJETO_CUSTO_ORCAMENTO"))});
}

void LotLineApprovalRules::byFamilyAndGroup(const Reference& reference)
{
    const QVariantMap values{{QStringLiteral("codigo_empresa"), m_context.valor(QStringLiteral("CODIGO_EMPRESA"))},
                             {QStringLiteral("familia"), m_context.valor(QStringLiteral("CODIGO_FAMILIA"))},
                             {QStringLiteral("grupo"), m_context.valor(QStringLiteral("CODIGO_GRUPO"))},
                             {QStringLiteral("familia_referencia"), reference.familia},
                             {QStringLiteral("grupo_referencia"), reference.grupo}};
    judge(LotLineStatements::alcadasPorFamiliaGrupo(), values, reference.exists, QStringLiteral("LOTE_ALCADA_GRUPO_"),
          {m_context.texto(QStringLiteral("CODIGO_FAMILIA")), m_context.texto(QStringLiteral("FAMILIA")),
           m_context.texto(QStringLiteral("CODIGO_GRUPO")), m_context.texto(QStringLiteral("GRUPO"))});
}

// Rules of its own first; against the reference only when the lot has one.
void LotLineApprovalRules::judge(const QString& sql, const QVariantMap& values, bool compare, const QString& keyPrefix,
                                 const QStringList& names)
{
    auto query = LotLineContext::query(sql);
    for (const char* name : {"EXISTE", "NIVEIS", "VALORES"})
        query->declareField(QString::fromLatin1(name), db::FieldType::Integer);
    // Each parameter is bound as a floating-point number, null ones included, so this does not go
    // through LotLineContext::open(), which picks the type from the value.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        query->paramByName(it.key()).setTypedValue(it.value(), db::FieldType::Float);
    query->open();
    // The first failing count decides the message. With EXISTE 2, NIVEIS 3 and VALORES 1, a lot
    // with a reference gets the NIVEIS message and never reaches VALORES, while a lot without one
    // passes. No box is given, so the focus is not moved.
    if (countOf(*query, QStringLiteral("EXISTE")) == 0)
        m_context.falha(keyPrefix + QStringLiteral("SEM"), ui::MsgDlgType::Warning, nullptr, names);
    if (compare && countOf(*query, QStringLiteral("NIVEIS")) > 0)
        m_context.falha(keyPrefix + QStringLiteral("NIVEIS"), ui::MsgDlgType::Warning, nullptr, names);
    if (compare && countOf(*query, QStringLiteral("VALORES")) > 0)
        m_context.falha(keyPrefix + QStringLiteral("VALORES"), ui::MsgDlgType::Warning, nullptr, names);
}
