/*
 * Holds the SQL text of the lot detail screen and runs none of it: each statement function returns
 * a literal whose values the caller binds by name. A lookup lists the codes to choose from, and
 * the matching check query finds the row for one code, so a change to the rows one of them accepts
 * has to be weighed against the other. The report goes through relatorio() for its rows,
 * declareRelatorioFields() for the types of those rows, and storeReport() or clearReport() for the
 * document kept on the lot.
 */
#include "purchasing/lotdetail/LotDetailSql.h"

#include "db/FieldType.h"
#include "db/Query.h"

namespace LotDetailSql {

// The lot's company is bound, not appended to the text: the dialog keeps the
// bound values through every search and sort of the call.
QString lookupAlmoxarifado()
{
    // The double quotes round the aliases keep their case and accents; without them Oracle would
    // turn the names into upper case.
    return QStringLiteral("SELECT /*PRG #3320*/ CODIGO_ALMOXARIFADO \"Código\", NOME \"Nome\""
                          " FROM TALVO_MAT.ALMOXARIFADO WHERE CODIGO_EMPRESA = :codigo_empresa");
}

// An order counts as open only while both its pre-closing and its closing date are null. The
// newest orders come first, since the list is sorted by opening date descending.
QString lookupOrdemServico()
{
    return QStringLiteral("SELECT /*PRG #3321*/ os.sequencial_ordem_servico \"Código\", os.data_abertura \"Data Abertura\","
                          " os.descricao_ordem_servico \"Descrição\" FROM talvo_man.ordem_servico os"
                          " WHERE os.data_pre_encerramento IS NULL AND os.data_encerramento IS NULL"
                          " AND os.codigo_empresa = :codigo_empresa ORDER BY os.data_abertura DESC");
}

// Employees are listed without regard to company, so this lookup has no parameter to bind, unlike
// the other two.
QString lookupSolicitante()
{
    return QStringLiteral("SELECT /*PRG #3322*/ CODIGO_FUNCIONARIO \"Código\", NOME \"Nome\" FROM TALVO_RH.FUNCIONARIO");
}

// The code is matched together with the company, so a warehouse of another company yields no row,
// just as the lookup does not list it.
QString nomeAlmoxarifado()
{
    return QStringLiteral("/*PRG #3323*/ select nome from talvo_mat.almoxarifado"
                          " where codigo_almoxarifado = :codigo_almoxarifado and codigo_empresa = :codigo_empresa");
}

// Takes the code alone, in step with the lookup, which lists the employees of every company.
QString nomeFuncionario()
{
    return QStringLiteral("/*PRG #3324*/ select nome from talvo_rh.funcionario where codigo_funcionario = :codigo_funcionario");
}

// Selects back the number it was given: the row's existence is the answer. The dates are not
// looked at, so an order that is closed by now is still found here although lookupOrdemServico()
// no longer lists it.
QString ordemServico()
{
    return QStringLiteral("/*PRG #3325*/ select sequencial_ordem_servico from talvo_man.ordem_servico"
                          " where sequencial_ordem_servico = :sequencial_ordem_servico and codigo_empresa = :codigo_empresa");
}

// Step one: the lot's lines with the header values the report prints on top.
// Step two: every line with its stock and consumption figures. A line whose
// material has no active stock record in the line's warehouse (or no default
// warehouse) is printed too, with the material's own minimum and maximum and its
// consumption in the line's company: a closed lot's report lists all it asks for.
//
// The prices are printed whole: a cast to six digits with two decimals would make
// the whole query fail for a price of 10,000 or more.
QString relatorio()
{
    // The inner select limits the work to one lot before the stock functions run on its rows. The
    // test e.ativo = 1 belongs to the join: in a where clause it would drop the lines without a
    // stock record. For these nvl falls back to the material, so a minimum of 5 in the stock
    // record wins over the material's 8, and 8 is printed when there is no record. On 15 March the
    // current month's consumption starts at 1 March, and the previous month's runs from 1 February
    // to the last day of February.
    return QStringLiteral(
        "/*PRG #3330*/ select l.*,"
        " talvo_mat.estoque_atual_almoxarifado(l.codigo_material, l.codigo_almoxarifado, sysdate) estoque_atual,"
        " nvl(e.estoque_minimo, m.estoque_minimo) estoque_minimo,"
        " nvl(e.estoque_maximo, m.estoque_maximo) estoque_maximo,"
        " talvo_mat.saidas(l.codigo_material, trunc(sysdate, 'MM'), sysdate, nvl(ap.codigo_empresa, l.codigo_empresa))"
        "   consumo_mes_atual,"
        " talvo_mat.saidas(l.codigo_material, add_months(trunc(sysdate, 'MM'), -1), trunc(sysdate, 'MM') - 1,"
        "   nvl(ap.codigo_empresa, l.codigo_empresa)) consumo_mes_anterior,"
        " nvl(talvo_mat.pkg_solicitacao_compra.consumo_medio_trimestre(l.codigo_material, l.data,"
        "   nvl(ap.codigo_empresa, l.codigo_empresa)), 0)"
        "   consumo_medio_trimestral,"
        " nvl(talvo_mat.pkg_solicitacao_compra.quantidade_solicitacao(l.codigo_material, l.codigo_almoxarifado,"
        "   l.codigo_empresa, l.data, l.ano_solicitacao, l.numero_solicitacao), 0) qtde_solicitacao_pendente,"
        " nvl(talvo_mat.pkg_ordem_compra.quantidade_pendente(l.codigo_material, l.codigo_empresa), 0) oc_pendente,"
        " nvl(talvo_mat.pkg_solicitacao_compra.valor_ultima_compra(l.codigo_material, l.data, l.codigo_empresa), 0)"
        "   preco_ultima_compra,"
        " talvo_mat.custo_medio(l.codigo_material, sysdate, l.codigo_empresa) custo_medio,"
        " m.xyz classificacao"
        " from (select s.id_solicitacao_lote chave_lote,"
        "   s.ano_solicitacao || '/' || s.id_solicitacao_lote numero,"
        "   s.codigo_empresa, '(' || s.codigo_empresa || ') ' || emp.razao_social empresa,"
        "   trunc(s.data) data, s.descricao_ordem_servico descricao, s.tipo, s.codigo_almoxarifado,"
        "   s.codigo_almoxarifado || ' - ' || alm.nome almoxarifado,"
        "   s.codigo_funcionario || ' - ' || f.nome solicitante,"
        "   s.sequencial_ordem_servico ordem_servico, s.prioridade prioridade_compra, s.uso_interno,"
        "   s.id_solicitacao_compra chave_solicitacao, s.ano_solicitacao, s.numero_solicitacao,"
        "   s.ano_solicitacao || '/' || s.numero_solicitacao solicitacao,"
        "   s.codigo_material, s.material descricao_material, s.marca, s.quantidade,"
        "   s.unidade_medida, s.observacao"
        "   from talvo_mat.v_solicitacao_compra_usuario s"
        "   left join talvo_fis.empresa emp on emp.codigo_empresa = s.codigo_empresa"
        "   left join talvo_rh.funcionario f on f.codigo_funcionario = s.codigo_funcionario"
        "   left join talvo_mat.almoxarifado alm on alm.codigo_almoxarifado = s.codigo_almoxarifado"
        "   where s.id_solicitacao_lote = :id_solicitacao_lote) l"
        " left join talvo_mat.material m on m.codigo_material = l.codigo_material"
        " left join talvo_mat.almoxarifado ap on ap.codigo_almoxarifado = m.codigo_almoxarifado"
        " left join talvo_mat.estoque e on e.codigo_material = l.codigo_material"
        "   and e.codigo_almoxarifado = l.codigo_almoxarifado and e.ativo = 1"
        " order by l.codigo_material, l.ano_solicitacao, l.numero_solicitacao");
}

// Has to be kept in step with relatorio(): a column added, renamed or removed there needs its row
// here. The names are the select's aliases in upper case, in the order in which the select returns
// them.
void declareRelatorioFields(db::Query& query)
{
    using db::FieldType;
    // An empty format means that the column has none of its own. Only the date and the two prices
    // carry one; quantities are declared without, and the printed report gives them theirs.
    const struct {
        const char* name;
        FieldType type;
        const char* format;
    } fields[] = {
        {"CHAVE_LOTE", FieldType::Integer, ""},
        {"NUMERO", FieldType::Text, ""},
        {"CODIGO_EMPRESA", FieldType::Integer, ""},
        {"EMPRESA", FieldType::Text, ""},
        {"DATA", FieldType::DateTime, "dd/mm/yyyy"},
        {"DESCRICAO", FieldType::Text, ""},
        {"TIPO", FieldType::Integer, ""},
        {"CODIGO_ALMOXARIFADO", FieldType::Integer, ""},
        {"ALMOXARIFADO", FieldType::Text, ""},
        {"SOLICITANTE", FieldType::Text, ""},
        {"ORDEM_SERVICO", FieldType::Integer, ""},
        {"PRIORIDADE_COMPRA", FieldType::Integer, ""},
        {"USO_INTERNO", FieldType::Text, ""},
        {"CHAVE_SOLICITACAO", FieldType::Integer, ""},
        {"ANO_SOLICITACAO", FieldType::Integer, ""},
        {"NUMERO_SOLICITACAO", FieldType::Integer, ""},
        {"SOLICITACAO", FieldType::Text, ""},
        {"CODIGO_MATERIAL", FieldType::Integer, ""},
        {"DESCRICAO_MATERIAL", FieldType::Text, ""},
        {"MARCA", FieldType::Text, ""},
        {"QUANTIDADE", FieldType::Float, ""},
        {"UNIDADE_MEDIDA", FieldType::Text, ""},
        {"OBSERVACAO", FieldType::Text, ""},
        {"ESTOQUE_ATUAL", FieldType::Float, ""},
        {"ESTOQUE_MINIMO", FieldType::Float, ""},
        {"ESTOQUE_MAXIMO", FieldType::Float, ""},
        {"CONSUMO_MES_ATUAL", FieldType::Float, ""},
        {"CONSUMO_MES_ANTERIOR", FieldType::Float, ""},
        {"CONSUMO_MEDIO_TRIMESTRAL", FieldType::Float, ""},
        {"QTDE_SOLICITACAO_PENDENTE", FieldType::Float, ""},
        {"OC_PENDENTE", FieldType::Float, ""},
        {"PRECO_ULTIMA_COMPRA", FieldType::Float, "#,0.00;-#,0.00"},
        {"CUSTO_MEDIO", FieldType::Float, "#,0.00;-#,0.00"},
        {"CLASSIFICACAO", FieldType::Text, ""},
    };
    // Latin-1 is enough for the conversion because the names and formats are plain ASCII.
    for (const auto& field : fields)
        query.declareField(QString::fromLatin1(field.name), field.type, QString::fromLatin1(field.format));
}

// Replaces whatever document the lot had, as there is one column per lot and no history. A key
// that matches no lot updates zero rows without an SQL error, so only the affected row count can
// tell.
QString storeReport()
{
    return QStringLiteral("/*PRG #3331*/ update talvo_mat.solicitacao_lote set relatorio_aprovacao = :relatorio"
                          " where id_solicitacao_lote = :id_solicitacao_lote");
}

// Sets the column to null and leaves the lot's row in place, so that a later storeReport() finds
// it again.
QString clearReport()
{
    return QStringLiteral("/*PRG #3332*/ update talvo_mat.solicitacao_lote set relatorio_aprovacao = null"
                          " where id_solicitacao_lote = :id_solicitacao_lote");
}

} // namespace LotDetailSql
