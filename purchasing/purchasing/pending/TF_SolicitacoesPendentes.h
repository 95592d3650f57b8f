#pragma once

#include "framework/TF_Consult_Form5.h"

#include "db/DataSource.h"
#include "db/Query.h"

#include <QDateTime>

namespace grid {
class Column;
class TableView;
}
namespace lang {
class LangComponent;
}

// The other open requests for a material: approved or partly approved, not yet
// taken by a purchase item, dated up to the request's date, of the request's
// company and warehouse. Which requests count as open follows the suite's
// settling switch (UTILIZA_BAIXA_SOLICIT_COMPRA): with settling, a request
// settled by that date shows 0; without it, a request whose purchase process
// already has an order is left out. The request being edited is never listed:
// the list answers "who else asked for it", as the request form's panel figure
// does. It only lists; the tool bar has only "Sair".
class TF_SolicitacoesPendentes : public TF_Consult_Form5 {
    Q_OBJECT
public:
    explicit TF_SolicitacoesPendentes(QWidget* parent = nullptr);
    ~TF_SolicitacoesPendentes() override;

    db::Query Q_SolicitacoesPendentes{QStringLiteral("Data_Base")};
    db::DataSource DataSource1;
    grid::TableView* cxGrid1DBTableView1;
    grid::Column* cxGrid1DBTableView1Empresa;
    grid::Column* cxGrid1DBTableView1Data;
    grid::Column* cxGrid1DBTableView1Ano;
    grid::Column* cxGrid1DBTableView1Numero;
    grid::Column* cxGrid1DBTableView1Quantidade;
    lang::LangComponent* siLang_F_SolicitacoesPendentes;

    // A company or warehouse of 0 means any; the date counts by the day.
    void atualiza_Grid(double p_codigo_material, double p_codigo_empresa, double p_codigo_almoxarifado,
                       const QDateTime& p_data_base, double p_ano_solicitacao, double p_numero_solicitacao);

    void FormShow(QObject* Sender) override;

    static QString sqlText();

private:
    void buildGrid();
    void buildTranslations();
    void translateColumns();
};
