#pragma once

#include "ui/GroupBox.h"

#include <QDateTime>
#include <QVariant>

class QGridLayout;

namespace ui {
class Label;
}

// The stock and consumption panel of the request form ("GrupoEstoque"): nine
// read-only figures of a material in three captioned blocks. One statement reads
// all nine (the server functions of the suite) for the request's warehouse,
// company, date and key.
class RequestStockPanel : public ui::GroupBox {
    Q_OBJECT
public:
    explicit RequestStockPanel(QWidget* parent);

    // What the panel's statement needs of the request row.
    struct Request {
        QVariant codigoAlmoxarifado;
        QVariant codigoEmpresa;
        QVariant data;
        QVariant anoSolicitacao;
        QVariant numeroSolicitacao;
    };
    // A code of 0 or less shows "0.00" in every figure without asking the server.
    void refresh(double codigoMaterial, const Request& request);
    // Whether the pending-requests figure shows anything but zero.
    bool hasPendingRequests() const;

    ui::Label* stEstoqueInicial;
    ui::Label* stEstoqueMinimo;
    ui::Label* stEstoqueMaximo;
    ui::Label* stConsumoAtual;
    ui::Label* stConsumoAnterior;
    ui::Label* stConsumoTrimestral;
    ui::Label* stSolicitacoesPendentes;
    ui::Label* stOrdensPendentes;
    ui::Label* stPrecoUltimaCompra;
    // The cell beside the pending-requests figure, where the form puts its button.
    QGridLayout* pendingRow() const { return m_grid; }
    int pendingRowIndex() const { return 3; }

    static QString formatted(const QVariant& value);

private:
    QList<ui::Label*> figures() const;
    ui::Label* addFigure(int row, int column, const QString& labelName, const QString& caption, const QString& name);
    void addBlockTitle(int column, const QString& name, const QString& caption);

    QGridLayout* m_grid;
};
