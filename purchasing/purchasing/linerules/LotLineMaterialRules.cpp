/*
 * Checks the line's material against the database and completes the line from it. The checks run
 * in a fixed order and the first failure ends the save through falha(), so the later steps work on
 * a material that passed the earlier ones. Two steps also write to the row: one sets the unit, and
 * the last sets the approval fields, either from the material's identification or back to their
 * stored values.
 */
#include "purchasing/linerules/LotLineMaterialRules.h"

#include "purchasing/linerules/LotLineContext.h"
#include "purchasing/linerules/LotLineStatements.h"
#include "purchasing/request/TF_Detalhe_Solicitacao_Compra_Usuario.h"

#include "db/Field.h"
#include "db/Query.h"
#include "ui/DBEdit.h"

namespace {

const char* const kApprovalColumns[] = {"APROVADO", "DATA_APROVACAO", "AUTORIZANTE"};

} // namespace

void LotLineMaterialRules::run()
{
    // This order decides which message a material with several problems gives: a blocked material
    // that is also not allowed to the user is reported as blocked.
    inWarehouse();
    notBlocked();
    allowedToUser();
    unit();
    released();
}

QVariant LotLineMaterialRules::material() const
{
    return m_context.valor(QStringLiteral("CODIGO_MATERIAL"));
}

void LotLineMaterialRules::inWarehouse()
{
    if (m_context.form().Utiliza_Baixa_Solicit_Compra != 1)
        return;
    // The statement has a variant for lines of TIPO 1; any other kind, a null one read as 0
    // included, takes the other variant.
    auto query = LotLineContext::open(LotLineStatements::materialNoAlmoxarifado(m_context.tipo() == 1),
                                      {{QStringLiteral("codigo_material"), material()},
                                       {QStringLiteral("codigo_almoxarifado"),
                                        m_context.valor(QStringLiteral("CODIGO_ALMOXARIFADO"))}});
    if (query->isEmpty())
        m_context.falha(QStringLiteral("LOTE_MATERIAL_ALMOXARIFADO"), ui::MsgDlgType::Information,
                        m_context.form().DBEdit13);
}

bool LotLineMaterialRules::isBlocked(const QVariant& codigo_material)
{
    auto query = LotLineContext::open(LotLineStatements::materialBloqueado(), {{QStringLiteral("codigo_material"), codigo_material}});
    // Only the exact text B in the first column blocks; an empty result or any other text does
    // not.
    return !query->isEmpty() && query->field(0).asString() == QLatin1String("B");
}

void LotLineMaterialRules::notBlocked()
{
    if (isBlocked(material()))
        m_context.falha(QStringLiteral("LOTE_BLOQUEADO"), ui::MsgDlgType::Error, m_context.form().DBEdit13);
}

// Allowed, of an active group, and of the line's kind (a stock line takes no
// direct-application material; a direct-application line takes both).
void LotLineMaterialRules::allowedToUser()
{
    auto query = LotLineContext::query(LotLineStatements::materialPermitido());
    query->declareField(QStringLiteral("APLICACAO_DIRETA"), db::FieldType::Integer);
    query->paramByName(QStringLiteral("codigo_material")).setTypedValue(material(), db::FieldType::Float);
    query->open();
    // This test comes before any field is read, because the group check and the names in its
    // message need a row.
    if (query->isEmpty())
        m_context.falha(QStringLiteral("LOTE_MATERIAL_NAO_PERMITIDO"), ui::MsgDlgType::Error, m_context.form().DBEdit13);
    const db::Field& ativo = query->fieldByName(QStringLiteral("GRUPO_ATIVO"));
    // A null flag counts as inactive, the same as 0.
    if (ativo.isNull() || ativo.asInteger() == 0)
        inactiveGroup(*query);
    // Only the pair of a direct-application material and TIPO 1 is refused. The same material on a
    // line of TIPO 2 passes.
    if (query->fieldByName(QStringLiteral("APLICACAO_DIRETA")).asInteger() == 1 && m_context.tipo() == 1)
        m_context.falha(QStringLiteral("LOTE_TIPO_MATERIAL"), ui::MsgDlgType::Error, m_context.form().DBEdit13);
}

void LotLineMaterialRules::inactiveGroup(db::Query& names)
{
    // The names come from the caller's open query, so both statements that lead here must return
    // these four columns.
    auto text = [&names](const char* column) { return names.fieldByName(QString::fromLatin1(column)).asString(); };
    m_context.falha(QStringLiteral("LOTE_GRUPO_DESATIVADO"), ui::MsgDlgType::Error, m_context.form().DBEdit13,
                    {text("CODIGO_FAMILIA"), text("FAMILIA"), text("CODIGO_GRUPO"), text("GRUPO")});
}

void LotLineMaterialRules::unit()
{
    auto query = LotLineContext::open(LotLineStatements::unidadeDefault(), {{QStringLiteral("codigo_material"), material()}});
    if (query->isEmpty())
        m_context.falha(QStringLiteral("LOTE_SEM_UNIDADE"), ui::MsgDlgType::Error, m_context.form().DBEdit13);
    // The unit is overwritten at every save, so changing the material also replaces the unit taken
    // from the previous one.
    m_context.campo(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).setValue(query->field(0).value());
}

// A material without identification reads as one never released.
void LotLineMaterialRules::released()
{
    auto query = LotLineContext::query(LotLineStatements::liberacaoCompra());
    query->declareField(QStringLiteral("DATA_APROVACAO"), db::FieldType::DateTime);
    query->declareField(QStringLiteral("CONFIRMA"), db::FieldType::Integer);
    query->declareField(QStringLiteral("COMPRA"), db::FieldType::Integer);
    query->paramByName(QStringLiteral("codigo_material")).setTypedValue(material(), db::FieldType::Float);
    query->open();
    // A row may exist with a null identification, so both the row and its code are tested. The
    // short-circuit below also keeps DATA_VISTO from being read when there is no row.
    const bool identified = !query->isEmpty() && !query->fieldByName(QStringLiteral("CODIGO_IDENTIFICACAO")).isNull();
    if (!identified || query->fieldByName(QStringLiteral("DATA_VISTO")).isNull())
        m_context.falha(QStringLiteral("LOTE_NAO_VISTADO"), ui::MsgDlgType::Error, m_context.form().DBEdit13);
    if (query->fieldByName(QStringLiteral("COMPRA")).asInteger() == 0)
        m_context.falha(QStringLiteral("LOTE_NAO_LIBERADO"), ui::MsgDlgType::Error, m_context.form().DBEdit13);
    if (query->fieldByName(QStringLiteral("GRUPO_ATIVO")).asInteger() != 1)
        inactiveGroup(*query);
    // The approval is set last, once the material has passed the checks above. The date comes from
    // the query's own DATA_APROVACAO column, not from the workstation's clock.
    approval(query->fieldByName(QStringLiteral("DATA_APROVACAO")).value(),
             query->fieldByName(QStringLiteral("CONFIRMA")).asInteger());
}

// The approval follows the material the line is saved with. A stored line keeps
// the state it was stored with while its material stays the one stored (an
// approved line stays approved whatever its material's identification says now);
// a new line, or one whose material changed, takes the state its material gives.
// Decided from the stored row, never from this edit's values: a save that failed
// after setting them must not hand its approval to the next material.
void LotLineMaterialRules::approval(const QVariant& serverTime, qint64 confirma)
{
    if (keepsStoredApproval()) {
        // The old values are written back rather than left alone, since an earlier failed save may
        // have changed them. If the material went from 100 to 200 and back to 100, the three
        // fields return to what was stored.
        for (const char* column : kApprovalColumns)
            m_context.campo(QString::fromLatin1(column)).setValue(m_context.campo(QString::fromLatin1(column)).oldValue());
        return;
    }
    db::Field& aprovado = m_context.campo(QStringLiteral("APROVADO"));
    db::Field& data = m_context.campo(QStringLiteral("DATA_APROVACAO"));
    db::Field& autorizante = m_context.campo(QStringLiteral("AUTORIZANTE"));
    // Date and authoriser are cleared first so that only an approval fills them. A line stored as
    // S whose new material gives confirma 1 ends as P with both empty.
    data.clear();
    autorizante.clear();
    if (confirma == 0) {
        aprovado.setAsString(QStringLiteral("S"));
        data.setValue(serverTime);
        autorizante.setAsString(m_context.usuario());
    } else if (confirma == 1) {
        aprovado.setAsString(QStringLiteral("P"));
    } else {
        // Any confirma other than 0 or 1 leaves the line with no approval state.
        aprovado.clear();
    }
}

bool LotLineMaterialRules::keepsStoredApproval() const
{
    const QVariant stored = m_context.campo(QStringLiteral("APROVADO")).oldValue();
    // A new line, or one stored without a state, has nothing to keep and takes the material's.
    if (!stored.isValid() || stored.isNull() || stored.toString().isEmpty())
        return false;
    const db::Field& material = m_context.campo(QStringLiteral("CODIGO_MATERIAL"));
    const QVariant storedMaterial = material.oldValue();
    // Both sides must be non-null before the comparison, so that a missing code converted to 0
    // cannot pass for an unchanged material.
    return storedMaterial.isValid() && !storedMaterial.isNull() && !material.isNull()
           && storedMaterial.toDouble() == material.asFloat();
}
