#pragma once

#include <QVariant>

class TF_Detalhe_Solicitacao_Compra_Usuario;

namespace db {
class Query;
}

// What makes a request a line of a lot: the defaults a new line takes from its
// lot, and the purchasing rules every save of a line must pass (approval-authority
// levels agreeing within the lot, material allowed, released and not blocked,
// unit, account and cost object accepted by accounting, delivery date), with the
// completions they make (unit, approval, stock account, warehouse cost object).
//
// The lot detail screen calls these from the events of its line query
// (Q_SolicitacaoCompra); the request form's save runs the post. The rules keep no
// state between saves: every save queries afresh.
class LotLineRules {
public:
    // Q_SolicitacaoCompraAfterInsert: line is the row just inserted, lot the
    // lot's row (the list's MainTable).
    static void Q_SolicitacaoCompraAfterInsert(db::Query& line, db::Query& lot);

    // Q_SolicitacaoCompraBeforePost: returns when the line may be written;
    // otherwise shows the failing rule's message, puts the focus in the form's
    // box that rule names and throws db::SilentAbort, which rolls the form's save
    // back and leaves the line in edit.
    static void Q_SolicitacaoCompraBeforePost(db::Query& line, db::Query& lot,
                                              TF_Detalhe_Solicitacao_Compra_Usuario& form);

    // Whether a material is blocked (LotLineMaterialRules::isBlocked).
    static bool Material_Bloqueado(const QVariant& codigo_material);
};
