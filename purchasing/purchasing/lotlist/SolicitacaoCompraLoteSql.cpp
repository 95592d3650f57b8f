/*
 * Builds the SQL text of the lot list and sets up the fields and row statements of the queries
 * handed in; nothing is executed here. Small functions return a situation's condition as text for
 * a given table alias, and the same text goes into case flags, sums and where clauses, so what is
 * counted and what is filtered follow one rule. For the main list, the single requests and the
 * lots are two selects glued by a union all, which matches their columns by position. The texts
 * carry named parameters such as :utiliza_baixa, which the caller must set before opening the
 * query.
 */
#include "purchasing/lotlist/SolicitacaoCompraLoteSql.h"

#include "db/Query.h"
#include "db/UpdateSql.h"

namespace SolicitacaoCompraLoteSql {

namespace {

// A request of a lot counts in a situation unless it was written off while the
// suite writes requests off.
QString counts(const QString& alias)
{
    // The outer parentheses matter: the text holds an "or" and is appended after an "and" by the
    // conditions below. With :utiliza_baixa = 0 the test is true whatever data_baixa holds; with 1
    // it is true just while data_baixa is null.
    return QStringLiteral("((:utiliza_baixa = 1 and %1.data_baixa is null) or :utiliza_baixa = 0)").arg(alias);
}

// The situations of a request of a lot, tested one by one (a request may count in two).
QString lotAwaiting(const QString& a) { return QStringLiteral("%1.aprovado = 'P' and ").arg(a) + counts(a); }
// Approved but not yet taken into purchasing. A null numero_processo is read as 0, so a request
// with aprovado 'S' counts here with null or 0, and leaves for lotPurchasing or lotPurchased once
// it has, say, process 12.
QString lotApproved(const QString& a)
{
    return QStringLiteral("%1.aprovado = 'S' and nvl(%1.numero_processo, 0) = 0 and ").arg(a) + counts(a);
}
// Neither the process nor the order is tested, so a refused request that also has a purchase order
// counts both here and in lotPurchased.
QString lotRefused(const QString& a) { return QStringLiteral("%1.aprovado = 'N' and ").arg(a) + counts(a); }
// The purchase order's number of a request: the view's column, unless the request
// is read from its table (the lot's representative), where the order is joined.
QString orderOf(const QString& a, const QString& order)
{
    // The alias's own ordem_compra exists only where the alias stands for the view. A caller
    // reading the table must pass the expression for the joined order, or the statement would name
    // a column that the table's select does not otherwise use.
    return order.isEmpty() ? a + QStringLiteral(".ordem_compra") : order;
}
// In a purchasing process but without an order yet. Refused requests are left out, unlike in
// kSinglePurchasing: with aprovado 'N', process 12 and order 0, a line of a lot counts as refused
// alone, while a single request not written off counts as refused and as purchasing.
QString lotPurchasing(const QString& a, const QString& order = {})
{
    // Both texts go into one arg call, which fills %1 and %2 in a single pass, so the order's
    // expression is inserted as it stands and never searched for place markers.
    return QStringLiteral("nvl(%1.numero_processo, 0) <> 0 and %2 = 0 and %1.aprovado <> 'N' and ").arg(a, orderOf(a, order))
           + counts(a);
}
// The order alone decides: neither the approval nor the process number is tested, so a request
// moves here from lotPurchasing as soon as its order number is above 0.
QString lotPurchased(const QString& a, const QString& order = {})
{
    return QStringLiteral("%1 > 0 and ").arg(orderOf(a, order)) + counts(a);
}
// Counterpart of counts(): with :utiliza_baixa = 1 a request satisfies exactly one of the two, and
// with 0 it satisfies counts() and never this one, so the written-off count stays 0.
QString writtenOff(const QString& a) { return QStringLiteral(":utiliza_baixa = 1 and %1.data_baixa is not null").arg(a); }

// A condition that comes out unknown because a column is null falls to the else branch and gives
// 0, so the flags are never null and can be summed directly.
QString flag(const QString& condition) { return QStringLiteral("case when ") + condition + QStringLiteral(" then 1 else 0 end"); }

// The single requests' own conditions, which differ from a lot's.
const QString kSingleAwaiting = QStringLiteral("s.aprovado = 'P' and s.data_aprovacao is null");
// Approval needs its date as well as the 'S', whereas lotApproved looks at the state alone. With
// 'S' and no data_aprovacao a single request is neither awaiting nor approved.
const QString kSingleApproved =
    QStringLiteral("s.aprovado = 'S' and nvl(s.numero_processo, 0) = 0 and s.data_aprovacao is not null");
// The write-off is tested here whatever :utiliza_baixa says, while lotRefused heeds that parameter
// through counts().
const QString kSingleRefused = QStringLiteral("s.aprovado = 'N' and s.data_baixa is null");
const QString kSinglePurchasing = QStringLiteral("nvl(s.numero_processo, 0) <> 0 and s.ordem_compra = 0");
const QString kSinglePurchased = QStringLiteral("s.ordem_compra > 0");

// The requests that belong to no lot, one row each. Their column names become those of the whole
// union, and the fields declared in declareMainTableFields must match them. The :incompleta flag
// plays no part here: it brings in lots only.
QStringList singleRequests()
{
    // Columns that only a lot has are filled with null to hold their place. id_solicitacao_compra
    // is set here and null for a lot, which is how the form's scroll handler knows whether there
    // is a request to open. A company parameter of 0 makes decode compare the column with itself,
    // so every company passes. The end date arrives as midnight; adding 0.99999 of a day
    // (86399.136 seconds) takes the period to 23:59:59 of that day.
    return {
        QStringLiteral("select s.id_solicitacao_lote, s.codigo_empresa, s.id_solicitacao_compra chave_solicitacao,"),
        QStringLiteral("       s.ano_solicitacao, s.numero_solicitacao, s.data data_solicitacao, null descricao, s.origem,"),
        QStringLiteral("       decode(s.origem, 'P', 'Padrão', 'Console') desc_origem, s.tipo,"),
        QStringLiteral("       decode(s.tipo, 1, 'Estoque', 2, 'Aplicação Direta') desc_tipo,"),
        QStringLiteral("       s.codigo_material || '-' || s.material materiais,"),
        QStringLiteral("       null data_fechamento, null usuario_fechamento, s.data_aprovacao, s.autorizante usuario_aprovacao,"),
        QStringLiteral("       null data_criacao, null usuario_criacao, s.ordem_compra, nvl(s.aprovado, 'I') aprovado,"),
        QStringLiteral("       s.data_baixa, s.numero_processo, e.razao_social, s.codigo_almoxarifado,"),
        QStringLiteral("       a.nome descricao_almoxarifado, s.codigo_funcionario, f.nome nome_funcionario,"),
        QStringLiteral("       s.sequencial_ordem_servico, s.uso_interno, 1 quantidade_solicitacao,"),
        QStringLiteral("       ") + flag(kSingleAwaiting) + QStringLiteral(" aguardando_aprovacao,"),
        QStringLiteral("       ") + flag(kSingleApproved) + QStringLiteral(" aprovadas,"),
        QStringLiteral("       ") + flag(kSingleRefused) + QStringLiteral(" reprovadas,"),
        QStringLiteral("       ") + flag(kSinglePurchasing) + QStringLiteral(" em_compras,"),
        QStringLiteral("       ") + flag(kSinglePurchased) + QStringLiteral(" compradas,"),
        QStringLiteral("       ") + flag(writtenOff(QStringLiteral("s"))) + QStringLiteral(" baixadas,"),
        QStringLiteral("       s.codigo_empresa || ' - ' || e.razao_social descricao_empresa, s.prioridade,"),
        QStringLiteral("       s.id_solicitacao_compra, null situacao_fechamento"),
        QStringLiteral("  from talvo_mat.v_solicitacao_compra_usuario s"),
        QStringLiteral("  left join talvo_fis.empresa e on e.codigo_empresa = s.codigo_empresa"),
        QStringLiteral("  left join talvo_mat.almoxarifado a on a.codigo_almoxarifado = s.codigo_almoxarifado"),
        QStringLiteral("  left join talvo_rh.funcionario f on f.codigo_funcionario = s.codigo_funcionario"),
        QStringLiteral(" where s.id_solicitacao_lote is null"),
        QStringLiteral("   and s.origem in ('C', 'P')"),
        QStringLiteral("   and s.codigo_empresa = decode(:codigo_empresa, 0, s.codigo_empresa, :codigo_empresa)"),
        QStringLiteral("   and s.data between :data_inicial and :data_final + 0.99999"),
        QStringLiteral("   and ((:aguardando = 'S' and ") + kSingleAwaiting + QStringLiteral(")"),
        QStringLiteral("     or (:aprovada = 'S' and ") + kSingleApproved + QStringLiteral(")"),
        QStringLiteral("     or (:nao_aprovada = 'S' and ") + kSingleRefused + QStringLiteral(")"),
        QStringLiteral("     or (:em_compra = 'S' and ") + kSinglePurchasing + QStringLiteral(")"),
        QStringLiteral("     or (:comprada = 'S' and ") + kSinglePurchased + QStringLiteral("))"),
    };
}

// Needs no nvl where it is used: the left join gives each lot at least one row, and flag() gives 0
// on a row without a request, so the sum is 0 and not null.
QString sumOf(const QString& condition)
{
    return QStringLiteral("sum(") + flag(condition) + QStringLiteral(")");
}

// One row per lot of the period, in one pass over its requests: their count and the
// count of each situation, the materials of every line (code, '-', name, ';' and a
// carriage return, cut to 2000 characters, every comma removed), and the key of the
// lot's representative request, the first by its surrogate number, whose state
// colours and filters the lot. A lot without requests the user may see has a count
// of 0, no materials and no representative.
//
// The lines are read as the user's view of requests reads them (the companies the
// user may see, the material's name, the purchase order not cancelled), with only
// the joins the summary needs: SQLite keeps every join of the view under an
// aggregate, and the family, group, unit and service order it would seek for each
// line of every lot cost a fifth of the list. The lots are read in the order of
// their period index (day, company, key), so the lines are summed lot by lot as
// they are read, with no sort; the list is then driven by these rows, so that no
// index has to be built over them to join them back to their lots.
const QString kLineOrder = QStringLiteral("nvl(voc.numero_ordem_compra, 0)");

// The from clause that follows lotColumns: c is the summary per lot, l the lot itself, r its
// representative request and roc that request's order. Conditions on requests and orders stand in
// the on clauses; moved to the where, they would drop the lots that have no matching request.
QStringList lotSummary()
{
    // The sums rely on the order join finding at most one row per request, since a second one
    // would count the line twice. A cancelled order is not joined and kLineOrder turns the gap
    // into 0: a line approved with process 40 whose only order has situacao 'C' counts as
    // purchasing, not as purchased.
    const QString v = QStringLiteral("v");
    return {
        QStringLiteral("  from (select lp.id_solicitacao_lote, count(v.id_solicitacao_compra) quantidade,"),
        QStringLiteral("               ") + sumOf(lotAwaiting(v)) + QStringLiteral(" aguardando,"),
        QStringLiteral("               ") + sumOf(lotApproved(v)) + QStringLiteral(" aprovadas,"),
        QStringLiteral("               ") + sumOf(lotRefused(v)) + QStringLiteral(" reprovadas,"),
        QStringLiteral("               ") + sumOf(lotPurchasing(v, kLineOrder)) + QStringLiteral(" em_compras,"),
        QStringLiteral("               ") + sumOf(lotPurchased(v, kLineOrder)) + QStringLiteral(" compradas,"),
        QStringLiteral("               ") + sumOf(writtenOff(v)) + QStringLiteral(" baixadas,"),
        QStringLiteral("               min(v.id_solicitacao_compra) representante,"),
        QStringLiteral("               replace(substr(listagg(case when v.id_solicitacao_compra is not null"),
        QStringLiteral("                                           then v.codigo_material || '-' || vm.nome || ';' || chr(13) end, '')"),
        QStringLiteral("                              within group (order by v.numero_solicitacao), 1, 2000), ',', '') materiais"),
        QStringLiteral("          from talvo_mat.solicitacao_lote lp"),
        QStringLiteral("          left join talvo_mat.solicitacao_compra v on v.id_solicitacao_lote = lp.id_solicitacao_lote"),
        QStringLiteral("           and v.codigo_empresa in (select vue.codigo_empresa from talvo.usuario_empresa vue"),
        QStringLiteral("                                     where vue.usuario = talvo.usuario_conectado())"),
        QStringLiteral("          left join talvo_mat.material vm on vm.codigo_material = v.codigo_material"),
        QStringLiteral("          left join talvo_mat.ordem_compra voc on voc.ano_ordem_compra = v.ano_processo"),
        QStringLiteral("           and voc.numero_ordem_compra = v.numero_processo and voc.situacao <> 'C'"),
        QStringLiteral("         where lp.codigo_empresa = decode(:codigo_empresa, 0, lp.codigo_empresa, :codigo_empresa)"),
        QStringLiteral("           and lp.data_solicitacao between :data_inicial and :data_final + 0.99999"),
        QStringLiteral("         group by lp.data_solicitacao, lp.codigo_empresa, lp.id_solicitacao_lote) c"),
        QStringLiteral("  join talvo_mat.solicitacao_lote l on l.id_solicitacao_lote = c.id_solicitacao_lote"),
        QStringLiteral("  join talvo_fis.empresa e on e.codigo_empresa = l.codigo_empresa"),
        QStringLiteral("  left join talvo_mat.almoxarifado a"),
        QStringLiteral("    on a.codigo_almoxarifado = l.codigo_almoxarifado and a.codigo_empresa = l.codigo_empresa"),
        QStringLiteral("  left join talvo_rh.funcionario f on f.codigo_funcionario = l.codigo_funcionario"),
        QStringLiteral("  left join talvo_mat.solicitacao_compra r on r.id_solicitacao_compra = c.representante"),
        QStringLiteral("  left join talvo_mat.ordem_compra roc on roc.ano_ordem_compra = r.ano_processo"),
        QStringLiteral("    and roc.numero_ordem_compra = r.numero_processo and roc.situacao <> 'C'"),
    };
}

// Without the nvl, a representative with a process but no order would give null, and
// lotPurchasing's "= 0" would fail on it, so its lot would drop out of that situation.
const QString kRepresentativeOrder = QStringLiteral("nvl(roc.numero_ordem_compra, 0)");

// The columns of a lot row; a lot without requests the user may see has no
// representative request: no state, no materials, counts of 0.
QStringList lotColumns()
{
    // Must keep the number and order of the columns in singleRequests, since the union pairs them
    // by position: a column added to one needs its partner at the same place in the other. The
    // lot's key serves as both chave_solicitacao and numero_solicitacao. The case around the order
    // gives null when there is no representative, where kRepresentativeOrder alone would give 0.
    return {
        QStringLiteral("select l.id_solicitacao_lote, l.codigo_empresa, l.id_solicitacao_lote chave_solicitacao,"),
        QStringLiteral("       extract(year from l.data_solicitacao) ano_solicitacao,"),
        QStringLiteral("       l.id_solicitacao_lote numero_solicitacao, l.data_solicitacao, l.descricao, l.origem,"),
        QStringLiteral("       'Lote' desc_origem, l.tipo, decode(l.tipo, 1, 'Estoque', 2, 'Aplicação Direta') desc_tipo,"),
        QStringLiteral("       c.materiais materiais, l.data_fechamento, l.usuario_fechamento, r.data_aprovacao data_aprovacao,"),
        QStringLiteral("       r.autorizante usuario_aprovacao, l.data_criacao, l.usuario_criacao,"),
        QStringLiteral("       case when r.id_solicitacao_compra is null then null else ") + kRepresentativeOrder
            + QStringLiteral(" end ordem_compra,"),
        QStringLiteral("       nvl(r.aprovado, 'I') aprovado, r.data_baixa data_baixa, r.numero_processo numero_processo,"),
        QStringLiteral("       e.razao_social, l.codigo_almoxarifado, a.nome descricao_almoxarifado, l.codigo_funcionario,"),
        QStringLiteral("       f.nome nome_funcionario, l.sequencial_ordem_servico, l.uso_interno,"),
        QStringLiteral("       c.quantidade quantidade_solicitacao, c.aguardando aguardando_aprovacao,"),
        QStringLiteral("       c.aprovadas, c.reprovadas, c.em_compras, c.compradas, c.baixadas,"),
        QStringLiteral("       l.codigo_empresa || ' - ' || e.razao_social descricao_empresa, l.prioridade,"),
        QStringLiteral("       null id_solicitacao_compra,"),
        QStringLiteral("       case when l.usuario_fechamento is not null and l.data_fechamento is not null"),
        QStringLiteral("            then 'FECHADA' else 'ABERTA' end situacao_fechamento"),
    };
}

// The lots of the period, listed by the situation of their representative
// request; a lot without one (no requests the user may see, or a representative
// not yet sent for approval) is listed under "Incompletas".
QStringList lots()
{
    // The conditions used for the counts are applied here to the representative's alias. Without a
    // representative, r's columns are null and the first five tests fail, leaving the last one,
    // where nvl makes the state 'I'.
    const QString r = QStringLiteral("r");
    QStringList lines = lotColumns();
    lines << lotSummary();
    // One request decides for the whole lot. If the representative is approved without a process
    // and another line is still 'P', the lot is listed under :aprovada and not under :aguardando,
    // though its awaiting count is 1. With all six flags at 'N' no lot is returned.
    lines << QStringLiteral(" where ((:aguardando = 'S' and ") + lotAwaiting(r) + QStringLiteral(")")
          << QStringLiteral("     or (:aprovada = 'S' and ") + lotApproved(r) + QStringLiteral(")")
          << QStringLiteral("     or (:nao_aprovada = 'S' and ") + lotRefused(r) + QStringLiteral(")")
          << QStringLiteral("     or (:em_compra = 'S' and ") + lotPurchasing(r, kRepresentativeOrder) + QStringLiteral(")")
          << QStringLiteral("     or (:comprada = 'S' and ") + lotPurchased(r, kRepresentativeOrder) + QStringLiteral(")")
          << QStringLiteral("     or (:incompleta = 'S' and nvl(r.aprovado, 'I') = 'I'))");
    return lines;
}

} // namespace

// Returned as separate lines, not as one text. Each half repeats the company, period and situation
// parameters, so a filter changed in one half has to be changed in the other too.
QStringList mainTable()
{
    QStringList lines{QStringLiteral("/*PRG #3200*/ select * from (")};
    lines << singleRequests() << QStringLiteral("union all") << lots();
    // The sort goes by position: the fifth column is numero_solicitacao, so a column inserted
    // before it would silently change the order. Lot keys and request numbers are sorted together
    // and may coincide, which is why the form finds its row again by number and desc_origem.
    lines << QStringLiteral(") lista") << QStringLiteral("/* Clausula WHERE */")
          << QStringLiteral("/* Clausula ORDER BY */") << QStringLiteral("order by 5 desc");
    return lines;
}

// The names must be those the union returns, since the form reads its rows by them. Text sizes
// cover the longest fixed value where the select makes one: 7 for 'Console' and 'FECHADA', 16 for
// 'Aplicação Direta'. MATERIAIS is a memo because the joined list may run to 2000 characters.
void declareMainTableFields(db::Query& query)
{
    using db::FieldType;
    struct Declaration {
        const char* name;
        FieldType type;
        int size;
    };
    static const Declaration declarations[] = {
        {"ID_SOLICITACAO_LOTE", FieldType::Integer, 0},   {"CODIGO_EMPRESA", FieldType::Integer, 0},
        {"CHAVE_SOLICITACAO", FieldType::Integer, 0},     {"ANO_SOLICITACAO", FieldType::Integer, 0},
        {"NUMERO_SOLICITACAO", FieldType::Integer, 0},    {"DATA_SOLICITACAO", FieldType::DateTime, 0},
        {"DESCRICAO", FieldType::Text, 200},              {"ORIGEM", FieldType::Text, 1},
        {"DESC_ORIGEM", FieldType::Text, 7},              {"TIPO", FieldType::Integer, 0},
        {"DESC_TIPO", FieldType::Text, 16},               {"MATERIAIS", FieldType::Memo, 0},
        {"DATA_FECHAMENTO", FieldType::DateTime, 0},      {"USUARIO_FECHAMENTO", FieldType::Text, 30},
        {"DATA_APROVACAO", FieldType::DateTime, 0},       {"USUARIO_APROVACAO", FieldType::Text, 30},
        {"DATA_CRIACAO", FieldType::DateTime, 0},         {"USUARIO_CRIACAO", FieldType::Text, 30},
        {"ORDEM_COMPRA", FieldType::Integer, 0},          {"APROVADO", FieldType::Text, 1},
        {"DATA_BAIXA", FieldType::DateTime, 0},           {"NUMERO_PROCESSO", FieldType::Integer, 0},
        {"RAZAO_SOCIAL", FieldType::Text, 60},            {"CODIGO_ALMOXARIFADO", FieldType::Integer, 0},
        {"DESCRICAO_ALMOXARIFADO", FieldType::Text, 60},  {"CODIGO_FUNCIONARIO", FieldType::Integer, 0},
        {"NOME_FUNCIONARIO", FieldType::Text, 60},        {"SEQUENCIAL_ORDEM_SERVICO", FieldType::Integer, 0},
        {"USO_INTERNO", FieldType::Text, 250},            {"QUANTIDADE_SOLICITACAO", FieldType::Integer, 0},
        {"AGUARDANDO_APROVACAO", FieldType::Integer, 0},  {"APROVADAS", FieldType::Integer, 0},
        {"REPROVADAS", FieldType::Integer, 0},            {"EM_COMPRAS", FieldType::Integer, 0},
        {"COMPRADAS", FieldType::Integer, 0},             {"BAIXADAS", FieldType::Integer, 0},
        {"DESCRICAO_EMPRESA", FieldType::Text, 80},       {"PRIORIDADE", FieldType::Integer, 0},
        {"ID_SOLICITACAO_COMPRA", FieldType::Integer, 0}, {"SITUACAO_FECHAMENTO", FieldType::Text, 7},
    };
    for (const Declaration& d : declarations) {
        // Dates alone get a display mask; the other types pass an empty one. The mask shows the
        // day without the time, though fields such as DATA_CRIACAO also hold the time.
        const bool isDate = d.type == FieldType::DateTime;
        query.declareField(QString::fromLatin1(d.name), d.type, isDate ? QStringLiteral("dd/mm/yyyy") : QString(), d.size);
    }
}

// Row statements for a list whose rows come from a union and joins: they write to solicitacao_lote
// alone, so the counts, names and other computed columns of the row are not saved.
void setLotStatements(db::UpdateSql& update)
{
    // trunc drops the time from the request date, which the form fills with the current moment for
    // a new lot, while data_criacao keeps it. The closing date and user are not among the inserted
    // columns; the update below writes them.
    update.insertSql().setText(QStringLiteral(
        "/*PRG #3201*/ insert into talvo_mat.solicitacao_lote (id_solicitacao_lote, codigo_empresa, data_solicitacao,"
        " descricao, data_criacao, usuario_criacao, origem, tipo, codigo_almoxarifado, codigo_funcionario,"
        " sequencial_ordem_servico, prioridade, uso_interno)"
        " values (:id_solicitacao_lote, :codigo_empresa, trunc(:data_solicitacao), :descricao, :data_criacao,"
        " :usuario_criacao, :origem, :tipo, :codigo_almoxarifado, :codigo_funcionario, :sequencial_ordem_servico,"
        " :prioridade, :uso_interno)"));
    // The row is found by the :old_ key and the key is not in the set list, so an update cannot
    // renumber a lot.
    update.modifySql().setText(QStringLiteral(
        "/*PRG #3202*/ update talvo_mat.solicitacao_lote set codigo_empresa = :codigo_empresa,"
        " data_solicitacao = trunc(:data_solicitacao), descricao = :descricao, data_criacao = :data_criacao,"
        " usuario_criacao = :usuario_criacao, origem = :origem, tipo = :tipo,"
        " codigo_almoxarifado = :codigo_almoxarifado, codigo_funcionario = :codigo_funcionario,"
        " sequencial_ordem_servico = :sequencial_ordem_servico, prioridade = :prioridade,"
        " uso_interno = :uso_interno, data_fechamento = :data_fechamento, usuario_fechamento = :usuario_fechamento"
        " where id_solicitacao_lote = :old_id_solicitacao_lote"));
    update.deleteSql().setText(QStringLiteral(
        "/*PRG #3203*/ delete from talvo_mat.solicitacao_lote where id_solicitacao_lote = :old_id_solicitacao_lote"));
}

// The second column is the text to show, under the name razao_social, and the sort follows it.
// Codes padded to two digits keep their numeric order as text: 07 comes before 12, where a bare 7
// would come after it.
QString empresa()
{
    return QStringLiteral(
        "/*PRG #3204*/ select empresa.codigo_empresa, '(' || to_char(empresa.codigo_empresa, '09') || ') ' ||"
        " empresa.razao_social razao_social from talvo_fis.empresa empresa"
        " where talvo.permissao_empresa(empresa.codigo_empresa) = 1 order by 2");
}

// Counts the lot's requests with the same conditions as the list, but through the view, so the
// order is the view's own ordem_compra and no expression is passed. The column names equal those
// of the list because the form copies each result field into the list's field of the same name
// before saving.
QString solicitacaoRelacionada()
{
    const QString v = QStringLiteral("v");
    // Unlike sumOf, this needs the nvl: with no group by, a lot without requests still gives one
    // row, whose sums over no rows are null.
    auto sum = [](const QString& condition) { return QStringLiteral("nvl(sum(") + flag(condition) + QStringLiteral("), 0)"); };
    return QStringLiteral("/*PRG #3205*/ select count(*) quantidade_solicitacao, ") + sum(lotAwaiting(v))
           + QStringLiteral(" aguardando_aprovacao, ") + sum(lotApproved(v)) + QStringLiteral(" aprovadas, ")
           + sum(lotRefused(v)) + QStringLiteral(" reprovadas, ") + sum(lotPurchasing(v)) + QStringLiteral(" em_compras, ")
           + sum(lotPurchased(v)) + QStringLiteral(" compradas, ") + sum(writtenOff(v))
           + QStringLiteral(" baixadas from talvo_mat.v_solicitacao_compra_usuario v"
                            " where v.id_solicitacao_lote = :id_solicitacao_lote");
}

// Every name here must also be a field of the main list, since the form looks up each one there
// when it copies the counts.
void declareSolicitacaoRelacionadaFields(db::Query& query)
{
    for (const char* name : {"QUANTIDADE_SOLICITACAO", "AGUARDANDO_APROVACAO", "APROVADAS", "REPROVADAS", "EM_COMPRAS",
                             "COMPRADAS", "BAIXADAS"})
        query.declareField(QString::fromLatin1(name), db::FieldType::Integer);
}

// Reads from the view of open requests, so a request that is no longer open gives no row, and
// neither does a null key, which the form binds when the current row is a lot. The form tests for
// that empty result before it hands the request over.
QString solicitacaoCompraPadrao()
{
    return QStringLiteral(
        "/*PRG #3206*/ select s.*, e.razao_social, oc.descricao desc_objeto_custo_orcamento,"
        " ep.descricao descricao_empenho, f.nome nome_funcionario, a.nome nome_almoxarifado"
        " from talvo_mat.v_solicitacao_compra_aberto s"
        " left join talvo_fis.empresa e on e.codigo_empresa = s.codigo_empresa"
        " left join talvo_ger.objeto_custo oc on oc.codigo_objeto_custo = s.codigo_objeto_custo_orcamento"
        " left join talvo_ger.empenho ep on ep.codigo_empenho = s.codigo_empenho"
        " left join talvo_rh.funcionario f on f.codigo_funcionario = s.codigo_funcionario"
        " left join talvo_mat.almoxarifado a on a.codigo_almoxarifado = s.codigo_almoxarifado"
        " where s.id_solicitacao_compra = :id_solicitacao_compra");
}

// A line keeps the type it was saved with: its rules (kind of material, stock
// account, approval-authority kind) were checked for that type and no other.
QString propagateHeader()
{
    // The nvl fills just a missing type: with the lot at 1, a line saved as 2 stays 2 and a line
    // with none becomes 1. The other five columns are overwritten, with null too when the lot's
    // value is empty. The parameter names are those in the form's list of header fields, which
    // binds them in a loop.
    return QStringLiteral(
        "/*PRG #3210*/ update talvo_mat.solicitacao_compra set codigo_funcionario = :codigo_funcionario,"
        " codigo_almoxarifado = :codigo_almoxarifado, prioridade = :prioridade,"
        " sequencial_ordem_servico = :sequencial_ordem_servico, tipo = nvl(tipo, :tipo), uso_interno = :uso_interno"
        " where id_solicitacao_lote = :id_solicitacao_lote");
}

// A count gives one row whether or not the lot exists, so the caller can read EXISTE without
// testing for an empty result: 0 means the lot is gone.
QString lotExists()
{
    return QStringLiteral(
        "/*PRG #3211*/ select count(*) existe from talvo_mat.solicitacao_lote where id_solicitacao_lote = :id_solicitacao_lote");
}

} // namespace SolicitacaoCompraLoteSql
