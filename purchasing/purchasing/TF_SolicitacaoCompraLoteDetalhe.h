#pragma once

#include "framework/TF_DetailGrid5.h"

// The lot detail screen: one lot of the list's own query (MainTable of
// TF_SolicitacaoCompraLote), created once with the list and opened by its
// commands through the framework's operations (NovoRegistro, AlteraRegistro,
// ExcluiRegistro). The lot's rules run in the list's query events.
//
// For now only what the list calls: the screen's own controls, its lines and
// their rules, closing and reopening come with the lot detail.
class TF_SolicitacaoCompraLoteDetalhe : public TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_SolicitacaoCompraLoteDetalhe(QWidget* parent = nullptr);

    // The suite's write-off switch (1 = requests are written off), as the list
    // read it; kept until the next call.
    void setUtilizaBaixa(int utilizaBaixa) { m_utilizaBaixa = utilizaBaixa; }
    int utilizaBaixa() const { return m_utilizaBaixa; }

private:
    int m_utilizaBaixa = 0;
};
