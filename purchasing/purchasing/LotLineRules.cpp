#include "purchasing/LotLineRules.h"

// Placeholder until the rules land: a new line takes nothing, every save passes.

void LotLineRules::Q_SolicitacaoCompraAfterInsert(db::Query&, db::Query&) {}

void LotLineRules::Q_SolicitacaoCompraBeforePost(db::Query&, db::Query&, TF_Detalhe_Solicitacao_Compra_Usuario&) {}

bool LotLineRules::Material_Bloqueado(const QVariant&)
{
    return false;
}
