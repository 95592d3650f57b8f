#pragma once

namespace db {
class UpdateSql;
}

// The row statements of a purchase request (talvo_mat.solicitacao_compra), the
// same for a single request of the lot list and for a lot's line.
namespace RequestRowSql {

// A request's row statements; a lot's lines (writesOrigin) also write ORIGEM on insert.
void setRequestStatements(db::UpdateSql& update, bool writesOrigin = false);

} // namespace RequestRowSql
