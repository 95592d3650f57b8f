#pragma once

#include "ui/Form.h"

// The purchase-request lot screen, the module's main window. For now an empty
// window: the list of lots and its commands arrive with the lot list.
class TF_SolicitacaoCompraLote : public ui::Form {
    Q_OBJECT
public:
    explicit TF_SolicitacaoCompraLote(QWidget* parent = nullptr);
};
