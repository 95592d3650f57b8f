#include "purchasing/lotdetail/LotLineSql.h"

#include "purchasing/common/RequestRowSql.h"

namespace LotLineSql {

QString solicitacaoCompra()
{
    return QStringLiteral(
        "/*PRG #3301*/ select s.*, e.razao_social, oc.descricao desc_objeto_custo_orcamento,"
        " ep.descricao descricao_empenho, f.nome nome_funcionario, a.nome nome_almoxarifado"
        " from talvo_mat.v_solicitacao_compra_usuario s"
        " left join talvo_fis.empresa e on e.codigo_empresa = s.codigo_empresa"
        " left join talvo_ger.objeto_custo oc on oc.codigo_objeto_custo = s.codigo_objeto_custo_orcamento"
        " left join talvo_ger.empenho ep on ep.codigo_empenho = s.codigo_empenho"
        " left join talvo_rh.funcionario f on f.codigo_funcionario = s.codigo_funcionario"
        " left join talvo_mat.almoxarifado a on a.codigo_almoxarifado = s.codigo_almoxarifado"
        " where s.id_solicitacao_lote = :id_solicitacao_lote"
        // Without it the order is the plan's: the joins of a server's planner shuffle
        // the lines the embedded database listed as they were typed. The key is never
        // null; saying nulls first lets the embedded database read the lines in the
        // order of its index (solicitacao_compra_ix7) instead of sorting them all
        // before the first one is shown (its order of nulls is first, Oracle's last).
        " order by s.ano_solicitacao nulls first, s.numero_solicitacao nulls first");
}

void setLineStatements(db::UpdateSql& update)
{
    RequestRowSql::setRequestStatements(update, true);
}

} // namespace LotLineSql
