#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Query;
class UpdateSql;
}

// The statements of the lot list screen (TF_SolicitacaoCompraLote), kept apart
// from its handlers so the benchmark and the tests run exactly what the screen runs.
namespace SolicitacaoCompraLoteSql {

// MainTable: single requests and lots of one company (0 = all) and period, by
// situation, newest number first. Parameters: codigo_empresa, data_inicial,
// data_final, utiliza_baixa and the six flags aguardando, aprovada,
// nao_aprovada, em_compra, comprada, incompleta ('S' or 'N').
QStringList mainTable();
// The types of the list row's columns: most are computed, and SQLite tells no
// type for a computed column.
void declareMainTableFields(db::Query& query);
// The lot's row statements.
void setLotStatements(db::UpdateSql& update);

// The companies the user may work for, with the combo's display text.
QString empresa();
// The count of a lot's requests and of each situation among them.
QString solicitacaoRelacionada();
void declareSolicitacaoRelacionadaFields(db::Query& query);
// One open single request with the names the request form shows.
QString solicitacaoCompraPadrao();
// Sets the six header columns of every request of a lot.
QString propagateHeader();
// Whether the lot is still there.
QString lotExists();

} // namespace SolicitacaoCompraLoteSql
