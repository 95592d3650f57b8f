#pragma once

#include "framework/TF_Single_Form5.h"

class QPrintDialog;

namespace grid {
class Column;
}
namespace ui {
class ToolButton;
}

// The consult (read-only list) screen: search, details, print and chart buttons
// and re-sorting a grid by a click on a column title. b_detalhe, b_imprime and
// b_grafico do nothing until a derived screen gives them a click handler.
class TF_Consult_Form5 : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget* parent = nullptr, const QString& name = QStringLiteral("F_Consult_Form5"));

    ui::ToolButton* ToolButton1;
    ui::SpeedButton* B_Localiza;
    ui::SpeedButton* b_detalhe;
    ui::SpeedButton* b_imprime;
    ui::SpeedButton* b_grafico;

    // Created on first use, for derived screens that print.
    QPrintDialog* PrintDialog1();

    // Leaves the focused control, so its pending value is written and its exit
    // handler runs. A screen that searches replaces it and calls it first.
    virtual void B_LocalizaClick(QObject* Sender);
    // Re-sorts the query behind the column's view by the column's field; call it
    // from the view's title-click handler.
    void CliqueTitulo(grid::Column& Column);

private:
    QPrintDialog* m_printDialog = nullptr;
};
