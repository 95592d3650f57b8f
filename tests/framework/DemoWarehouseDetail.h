#pragma once

#include "framework/TF_DetailGrid5.h"

#include "db/DataSource.h"

namespace ui {
class DBEdit;
class DBText;
class Label;
}

// The detail form of the demonstration screen: one warehouse of the list's
// query, its code and company given by the list, its name typed here.
class DemoWarehouseDetail : public TF_DetailGrid5 {
public:
    explicit DemoWarehouseDetail(QWidget* parent = nullptr);

    void FormShow(QObject* Sender) override;

    ui::Label* lblCodigo;
    ui::DBText* dbtxtCodigo;
    ui::Label* lblNome;
    ui::DBEdit* dbedtNome;
    ui::Label* lblEmpresa;
    ui::DBText* dbtxtEmpresa;
    db::DataSource DS_Almoxarifado;
};
