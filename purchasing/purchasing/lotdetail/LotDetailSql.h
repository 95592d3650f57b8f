#pragma once

#include <QString>

namespace db {
class Query;
}

// The statements of the lot detail screen besides its line query: the three
// lookups of the header, the checks behind its code boxes, the closing report's
// data and the two statements that store or drop the report of a lot.
//
// Every value comes in as a bound parameter, the lot's company included.
namespace LotDetailSql {

// --- lookups (parameter codigo_empresa where the list depends on the lot) ---
QString lookupAlmoxarifado();
QString lookupOrdemServico();
QString lookupSolicitante();

// --- code boxes: one row (the name, or the order's number) or none ---
QString nomeAlmoxarifado();   // codigo_almoxarifado, codigo_empresa
QString nomeFuncionario();    // codigo_funcionario
QString ordemServico();       // sequencial_ordem_servico, codigo_empresa

// --- closing report ---
// The lot's printable lines with their stock and consumption figures
// (parameter id_solicitacao_lote), ordered by material code.
QString relatorio();
// Field types of the report's computed columns (SQLite reports none of its own).
void declareRelatorioFields(db::Query& query);

// RELATORIO_APROVACAO of one lot: the bytes bound as a large object, or null.
QString storeReport();   // relatorio, id_solicitacao_lote
QString clearReport();   // id_solicitacao_lote

} // namespace LotDetailSql
