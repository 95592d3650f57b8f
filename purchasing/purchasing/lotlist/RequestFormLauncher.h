#pragma once

#include <functional>

namespace db {
class Query;
}

// What the lot list asks of the single-request form (TF_Detalhe_Solicitacao_Compra_Usuario)
// for a row that is a request outside any lot.
enum class RequestCommand {
    Open,    // the form's older-generation AlteraRegistro(request)
    Delete,  // the form's older-generation ExcluiRegistro(request), which asks first
};

// How the lot list reaches the request form. The list calls it with
// Q_SolicitacaoCompraPadrao already open on the row's request (never empty) and
// searches again afterwards. By default the list runs the real form
// (TF_Detalhe_Solicitacao_Compra_Usuario, origin marker vOrigem "P", created for
// the one call and released in every outcome); tests put their own here to watch
// what the list hands over.
using RequestFormLauncher = std::function<void(db::Query& request, RequestCommand command)>;
