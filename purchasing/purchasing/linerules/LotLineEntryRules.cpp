/*
 * Checks the typed values of a line one rule at a time, each method either returning or leaving
 * through the context's falha() with the box to correct. The methods do not depend on each other,
 * so the caller sets their order. Some read the row and others the form's boxes.
 */
#include "purchasing/linerules/LotLineEntryRules.h"

#include "purchasing/linerules/LotLineContext.h"
#include "purchasing/linerules/LotLineStatements.h"
#include "purchasing/request/TF_Detalhe_Solicitacao_Compra_Usuario.h"

#include "db/Field.h"
#include "db/Query.h"
#include "ui/DBDateEdit.h"
#include "ui/DBEdit.h"

namespace {

// An empty date box holds the date edit's null date, earlier than any request.
QDate dayOrNullDate(const QDate& date)
{
    return date.isValid() ? date : QDate(1899, 12, 30);
}

} // namespace

void LotLineEntryRules::quantity()
{
    const db::Field& quantidade = m_context.campo(QStringLiteral("QUANTIDADE"));
    // Null is tested apart from zero and negative amounts, and all three are refused; 0.5 passes.
    if (quantidade.isNull() || quantidade.asFloat() <= 0)
        m_context.falha(QStringLiteral("LOTE_QUANTIDADE"), ui::MsgDlgType::Error, m_context.form().DBEdit3);
}

void LotLineEntryRules::deliveryDate()
{
    const db::Field& lotDate = m_context.lot().fieldByName(QStringLiteral("DATA_SOLICITACAO"));
    const auto* box = m_context.form().AdrockDBDateTimeEdit2;
    // Only the days count, so a lot made on 10 March at 15:00 accepts delivery on 10 March. An
    // empty delivery box becomes 30 December 1899 and fails against a dated lot; if both are empty
    // they are equal and pass.
    if (dayOrNullDate(lotDate.asDateTime().date()) <= dayOrNullDate(box->date()))
        return;
    m_context.falha(QStringLiteral("LOTE_DATA_ENTREGA"), ui::MsgDlgType::Warning, m_context.form().AdrockDBDateTimeEdit2,
                    {lotDate.displayText(), box->dateText()});
}

void LotLineEntryRules::requester()
{
    // The box's text is tested, not the field, and blanks alone count as empty.
    if (m_context.form().DBEdit11->text().trimmed().isEmpty())
        m_context.falha(QStringLiteral("LOTE_SEM_SOLICITANTE"), ui::MsgDlgType::Error, m_context.form().DBEdit11);
}

void LotLineEntryRules::stockRecord()
{
    auto query = LotLineContext::open(
        LotLineStatements::estoque(),
        {{QStringLiteral("codigo_almoxarifado"), m_context.valor(QStringLiteral("CODIGO_ALMOXARIFADO"))},
         {QStringLiteral("codigo_material"), m_context.valor(QStringLiteral("CODIGO_MATERIAL"))}});
    if (query->isEmpty())
        m_context.falha(QStringLiteral("LOTE_SEM_ESTOQUE"), ui::MsgDlgType::Error, m_context.form().DBEdit13);
}
