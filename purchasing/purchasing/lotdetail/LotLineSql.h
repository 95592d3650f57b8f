#pragma once

#include <QString>

namespace db {
class UpdateSql;
}

// The statements of a lot's lines (Q_SolicitacaoCompra of the lot detail
// screen), shared by the screen, its line rules, the tests and the benchmark.
namespace LotLineSql {

// The lines of one lot (parameter id_solicitacao_lote) as the user may see
// them, with the names the grid and the request form show.
QString solicitacaoCompra();
// UPD_SolicitacaoCompra: the request's row statements, the insert writing ORIGEM.
void setLineStatements(db::UpdateSql& update);

} // namespace LotLineSql
