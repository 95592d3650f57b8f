#include "purchasing/TF_SolicitacaoCompraLote.h"

TF_SolicitacaoCompraLote::TF_SolicitacaoCompraLote(QWidget* parent)
    : ui::Form(parent, QStringLiteral("F_SolicitacaoCompraLote"))
{
    setCaption(QStringLiteral("Solicitação de Compra"));
    resize(1000, 600);
    // A modeless screen is only hidden when the user closes it; the module's
    // application object frees it at unload.
    onClose = [](QObject*, CloseAction& action) { action = CloseAction::Hide; };
}
