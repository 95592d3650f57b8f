/*
 * Fills a db::UpdateSql with the insert, update and delete of one purchase request row. The
 * parameters carry the names of the row's columns, and the "old_" ones hold the key by which the
 * row is found. Only the insert depends on writesOrigin; the other two statements are the same for
 * both kinds of request.
 */
#include "purchasing/common/RequestRowSql.h"

#include "db/UpdateSql.h"

namespace RequestRowSql {

void setRequestStatements(db::UpdateSql& update, bool writesOrigin)
{
    // A lot line records where it came from; a single request keeps the origin
    // the database gives it.
    const QString originColumn = writesOrigin ? QStringLiteral(", origem") : QString();
    // Must be filled or empty together with originColumn, or the insert would have a different
    // number of columns and values.
    const QString originValue = writesOrigin ? QStringLiteral(", :origem") : QString();
    // The value list follows the column list position by position, so a new column needs its value
    // at the same place. The third column, codigo_objeto_custo, takes
    // :codigo_objeto_custo_orcamento, so both cost object columns get one value.
    update.insertSql().setText(QStringLiteral(
        "/*PRG #3207*/ insert into talvo_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao,"
        " codigo_objeto_custo, codigo_material, ano_processo, numero_processo, data, quantidade, previsao_entrega,"
        " aprovado, autorizante, marca, codigo_usuario, tipo, forma, codigo_objeto_custo_orcamento, codigo_empenho,"
        " observacao, codigo_funcionario, uso_interno, codigo_unidade_medida, codigo_empresa, data_aprovacao,"
        " prioridade, codigo_almoxarifado, id_solicitacao_lote, sequencial_ordem_servico%1)"
        " values (:ano_solicitacao, :numero_solicitacao, :codigo_objeto_custo_orcamento, :codigo_material,"
        " :ano_processo, :numero_processo, :data, :quantidade, :previsao_entrega, :aprovado, :autorizante, :marca,"
        " :codigo_usuario, :tipo, :forma, :codigo_objeto_custo_orcamento, :codigo_empenho, :observacao,"
        " :codigo_funcionario, :uso_interno, :codigo_unidade_medida, :codigo_empresa, :data_aprovacao, :prioridade,"
        " :codigo_almoxarifado, :id_solicitacao_lote, :sequencial_ordem_servico%2)")
                                  .arg(originColumn, originValue));
    // The approval date, the lot id and the origin are not in this list, so an update leaves them
    // as the insert stored them. The key columns are set from the new values while the row is
    // found by the old ones, which lets the key itself change.
    update.modifySql().setText(QStringLiteral(
        "/*PRG #3208*/ update talvo_mat.solicitacao_compra set ano_solicitacao = :ano_solicitacao,"
        " numero_solicitacao = :numero_solicitacao, codigo_objeto_custo = :codigo_objeto_custo_orcamento,"
        " codigo_material = :codigo_material, ano_processo = :ano_processo, numero_processo = :numero_processo,"
        " data = :data, quantidade = :quantidade, previsao_entrega = :previsao_entrega, autorizante = :autorizante,"
        " aprovado = :aprovado, marca = :marca, codigo_usuario = :codigo_usuario, tipo = :tipo, forma = :forma,"
        " codigo_objeto_custo_orcamento = :codigo_objeto_custo_orcamento, codigo_empenho = :codigo_empenho,"
        " observacao = :observacao, codigo_funcionario = :codigo_funcionario, uso_interno = :uso_interno,"
        " codigo_unidade_medida = :codigo_unidade_medida, codigo_empresa = :codigo_empresa,"
        " prioridade = :prioridade, codigo_almoxarifado = :codigo_almoxarifado,"
        " sequencial_ordem_servico = :sequencial_ordem_servico"
        " where ano_solicitacao = :old_ano_solicitacao and numero_solicitacao = :old_numero_solicitacao"));
    update.deleteSql().setText(QStringLiteral(
        "/*PRG #3209*/ delete from talvo_mat.solicitacao_compra"
        " where ano_solicitacao = :old_ano_solicitacao and numero_solicitacao = :old_numero_solicitacao"));
}

} // namespace RequestRowSql
