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

// How the lot list reaches the request form without depending on it. The list
// calls it with Q_SolicitacaoCompraPadrao already open on the row's request (never
// empty) and searches again afterwards. Whoever installs it creates the form for
// the one call, sets its origin marker vOrigem to "P", runs the command and
// releases the form in every outcome (a failure propagates to the list):
//
//     list->requestForm = [](db::Query& request, RequestCommand command) {
//         std::unique_ptr<TF_Detalhe_Solicitacao_Compra_Usuario, ui::Form::Deleter> form(
//             ui::Form::create<TF_Detalhe_Solicitacao_Compra_Usuario>());
//         form->vOrigem = QStringLiteral("P");
//         if (command == RequestCommand::Open)
//             form->AlteraRegistro(request);
//         else
//             form->ExcluiRegistro(request);
//     };
//
// Left empty (the default), single requests are listed and coloured but open and
// delete do nothing for them.
using RequestFormLauncher = std::function<void(db::Query& request, RequestCommand command)>;
