#include "purchasing/TF_SolicitacaoCompraLoteDetalhe.h"

TF_SolicitacaoCompraLoteDetalhe::TF_SolicitacaoCompraLoteDetalhe(QWidget* parent)
    : TF_DetailGrid5(parent, QStringLiteral("F_SolicitacaoCompraLoteDetalhe"))
{
    setCaption(QStringLiteral("Lote de Solicitação de Compra"));
}
