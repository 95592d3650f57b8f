// The suite database at scale 100: how long the demo generator takes, and how long
// the lot list's main query (single requests and lots of the last 30 days, all
// companies, every situation checked) takes through the engine on it.
#include "suite/DemoGenerator.h"
#include "suite/SuiteInstaller.h"

#include "db/Database.h"
#include "db/Query.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

QTemporaryDir* g_dir = nullptr;
// Path of the database both benchmarks share. main sets it before the run, generateScale100
// creates the file there and mainListQuery opens it.
QString g_file;

// The first branch lists single requests, the second lots with per-lot totals joined in. UNION ALL
// matches columns by position, so a column added to one branch needs its counterpart in the other,
// and "order by 5" sorts by request number or, for lots, the lot id. Company 0 turns the decode
// filter into the column compared with itself, which keeps all companies; 7 would keep only
// company 7. Adding 0.99999 day (86,399 seconds) to the final date reaches 23:59:59. In the lot
// totals, utiliza_baixa = 1 moves requests with a data_baixa out of the other situations and into
// baixadas.
const char* const kListQuery = R"SQL(
select s.id_solicitacao_lote, s.codigo_empresa, s.id_solicitacao_compra chave_solicitacao,
       s.ano_solicitacao, s.numero_solicitacao, s.data data_solicitacao, null descricao, s.origem,
       decode(s.origem, 'P', 'Padrão', 'Console') desc_origem, s.tipo,
       decode(s.tipo, 1, 'Estoque', 2, 'Aplicação Direta') desc_tipo,
       s.codigo_material || '-' || s.material materiais,
       s.data_aprovacao, s.autorizante usuario_aprovacao, s.ordem_compra, nvl(s.aprovado, 'I') aprovado,
       s.data_baixa, s.numero_processo, e.razao_social, s.codigo_almoxarifado, a.nome descricao_almoxarifado,
       s.codigo_funcionario, f.nome nome_funcionario, 1 quantidade_solicitacao,
       case when s.aprovado = 'P' and s.data_aprovacao is null then 1 else 0 end aguardando_aprovacao,
       case when s.aprovado = 'S' and nvl(s.numero_processo, 0) = 0 and s.data_aprovacao is not null then 1 else 0 end aprovadas,
       case when s.aprovado = 'N' and s.data_baixa is null then 1 else 0 end reprovadas,
       case when nvl(s.numero_processo, 0) <> 0 and s.ordem_compra = 0 then 1 else 0 end em_compras,
       case when s.ordem_compra > 0 then 1 else 0 end compradas,
       case when :utiliza_baixa = 1 and s.data_baixa is not null then 1 else 0 end baixadas,
       s.codigo_empresa || ' - ' || e.razao_social descricao_empresa, s.prioridade, null situacao_fechamento
  from talvo_mat.v_solicitacao_compra_usuario s
  left join talvo_fis.empresa e on e.codigo_empresa = s.codigo_empresa
  left join talvo_mat.almoxarifado a on a.codigo_almoxarifado = s.codigo_almoxarifado
  left join talvo_rh.funcionario f on f.codigo_funcionario = s.codigo_funcionario
 where s.id_solicitacao_lote is null
   and s.origem in ('C', 'P')
   and s.codigo_empresa = decode(:codigo_empresa, 0, s.codigo_empresa, :codigo_empresa)
   and s.data between :data_inicial and :data_final + 0.99999
union all
select l.id_solicitacao_lote, l.codigo_empresa, l.id_solicitacao_lote chave_solicitacao,
       to_number(to_char(l.data_solicitacao, 'YYYY')) ano_solicitacao, l.id_solicitacao_lote numero_solicitacao,
       l.data_solicitacao, l.descricao, l.origem, 'Lote' desc_origem, l.tipo,
       decode(l.tipo, 1, 'Estoque', 2, 'Aplicação Direta') desc_tipo,
       m.materiais, r.data_aprovacao, r.autorizante usuario_aprovacao, r.ordem_compra, nvl(r.aprovado, 'I') aprovado,
       r.data_baixa, r.numero_processo, e.razao_social, l.codigo_almoxarifado, a.nome descricao_almoxarifado,
       l.codigo_funcionario, f.nome nome_funcionario, nvl(c.quantidade, 0) quantidade_solicitacao,
       nvl(c.aguardando, 0) aguardando_aprovacao, nvl(c.aprovadas, 0) aprovadas, nvl(c.reprovadas, 0) reprovadas,
       nvl(c.em_compras, 0) em_compras, nvl(c.compradas, 0) compradas, nvl(c.baixadas, 0) baixadas,
       l.codigo_empresa || ' - ' || e.razao_social descricao_empresa, l.prioridade,
       case when l.usuario_fechamento is not null and l.data_fechamento is not null then 'FECHADA' else 'ABERTA' end situacao_fechamento
  from talvo_mat.solicitacao_lote l
  join talvo_fis.empresa e on e.codigo_empresa = l.codigo_empresa
  left join talvo_mat.almoxarifado a on a.codigo_almoxarifado = l.codigo_almoxarifado and a.codigo_empresa = l.codigo_empresa
  left join talvo_rh.funcionario f on f.codigo_funcionario = l.codigo_funcionario
  left join (select v.id_solicitacao_lote, count(*) quantidade,
                    sum(case when v.aprovado = 'P' and ((:utiliza_baixa = 1 and v.data_baixa is null) or :utiliza_baixa = 0) then 1 else 0 end) aguardando,
                    sum(case when v.aprovado = 'S' and nvl(v.numero_processo, 0) = 0 and ((:utiliza_baixa = 1 and v.data_baixa is null) or :utiliza_baixa = 0) then 1 else 0 end) aprovadas,
                    sum(case when v.aprovado = 'N' and ((:utiliza_baixa = 1 and v.data_baixa is null) or :utiliza_baixa = 0) then 1 else 0 end) reprovadas,
                    sum(case when nvl(v.numero_processo, 0) <> 0 and v.ordem_compra = 0 and v.aprovado <> 'N' and ((:utiliza_baixa = 1 and v.data_baixa is null) or :utiliza_baixa = 0) then 1 else 0 end) em_compras,
                    sum(case when v.ordem_compra > 0 and ((:utiliza_baixa = 1 and v.data_baixa is null) or :utiliza_baixa = 0) then 1 else 0 end) compradas,
                    sum(case when :utiliza_baixa = 1 and v.data_baixa is not null then 1 else 0 end) baixadas
               from talvo_mat.v_solicitacao_compra_usuario v
              where v.id_solicitacao_lote is not null
              group by v.id_solicitacao_lote) c on c.id_solicitacao_lote = l.id_solicitacao_lote
  left join (select * from (select v.id_solicitacao_lote, v.aprovado, v.ordem_compra, v.data_baixa, v.numero_processo,
                                   v.data_aprovacao, v.autorizante,
                                   row_number() over (partition by v.id_solicitacao_lote) linha
                              from talvo_mat.v_solicitacao_compra_usuario v
                             where v.id_solicitacao_lote is not null) x
              where x.linha = 1) r on r.id_solicitacao_lote = l.id_solicitacao_lote
  left join (select s.id_solicitacao_lote,
                    replace(substr(listagg(s.codigo_material || '-' || mt.nome || ';' || chr(13), '')
                                   within group (order by s.numero_solicitacao), 1, 2000), ',', '') materiais
               from talvo_mat.solicitacao_compra s
               join talvo_mat.material mt on mt.codigo_material = s.codigo_material
              group by s.id_solicitacao_lote) m on m.id_solicitacao_lote = l.id_solicitacao_lote
 where l.codigo_empresa = decode(:codigo_empresa, 0, l.codigo_empresa, :codigo_empresa)
   and l.data_solicitacao between :data_inicial and :data_final + 0.99999
order by 5 desc
)SQL";

// Has to run before mainListQuery, because the file it leaves behind is the database that one
// queries. Its time covers the whole creation of the file, not only the inserts.
void generateScale100(benchmark::State& state)
{
    for (auto _ : state) {
        // Each iteration starts without a file. On the first one there is nothing to delete, and
        // remove then just returns false.
        QFile::remove(g_file);
        suite::DemoGenerator::Options options;
        options.scale = 100;
        const auto counts = suite::DemoGenerator(options).createFile(g_file);
        // The counters record the size of the generated data next to its time, so that a change in
        // duration can be told from a change in volume.
        state.counters["materials"] = double(counts.materials);
        state.counters["requests"] = double(counts.requests);
        state.counters["lots"] = double(counts.lots);
        state.counters["movements"] = double(counts.movements);
    }
}

// Connecting happens before the timed loop and is not measured. The query object is built inside
// it, so each iteration pays for setting the text, binding, opening and reading all rows.
void mainListQuery(benchmark::State& state)
{
    // The query in the loop refers to the connection by this same name and is handed no other
    // reference to it, so the two strings must stay equal.
    db::Database database(QStringLiteral("Data_Base"));
    database.setDriverName(QStringLiteral("SQLITE"));
    database.params() << QStringLiteral("SERVER NAME=%1").arg(g_file) << QStringLiteral("USER NAME=TALVO");
    database.open();
    // Midnight today, taken once so that every iteration asks for the same period. The SQL itself
    // extends the final date to the end of the day: on 31 March the period runs from 1 March 00:00
    // to 31 March 23:59:59.
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    int rows = 0;
    for (auto _ : state) {
        db::Query query(QStringLiteral("Data_Base"));
        query.sql().setText(QString::fromUtf8(kListQuery));
        // Zero asks for all companies, the widest result the company filter can give.
        query.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(0);
        // With 1 the baixadas columns are really computed; with 0 they would be zero in every row.
        query.paramByName(QStringLiteral("utiliza_baixa")).setAsInteger(1);
        query.paramByName(QStringLiteral("data_inicial")).setAsDateTime(today.addDays(-30));
        query.paramByName(QStringLiteral("data_final")).setAsDateTime(today);
        query.open();
        // Reset for each pass, so the counter shows the rows of one execution and not the sum of
        // three.
        rows = 0;
        // Reading through to the end makes the time include delivering every row, not just opening
        // the query.
        for (query.first(); !query.eof(); query.next())
            ++rows;
    }
    state.counters["rows"] = rows;
}

} // namespace

// Benchmarks run in the order they are registered, so this line must stay above the next one. The
// fixed count of 1 keeps the library from repeating the long generation to gather more time.
BENCHMARK(generateScale100)->Unit(benchmark::kMillisecond)->Iterations(1);
// The reported time is the average of the three passes over the same open database.
BENCHMARK(mainListQuery)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    suite::SuiteInstaller::install();
    // Local to main, so the folder and the database in it outlive both benchmarks and are removed
    // when main returns.
    QTemporaryDir dir;
    g_dir = &dir;
    g_file = dir.filePath(QStringLiteral("scale100.db"));
    // Takes the library's own options out of argv, such as a filter; a filter that leaves out
    // generateScale100 also leaves mainListQuery without its data.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
