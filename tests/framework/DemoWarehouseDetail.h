#pragma once

#include "framework/TF_DetailGrid5.h"

namespace ui {
class DBEdit;
class DBText;
}

// The detail form of the demonstration screen: one warehouse of the list's
// query, its code and company given by the list, its name typed here.
class DemoWarehouseDetail : public TF_DetailGrid5 {
public:
    explicit DemoWarehouseDetail(QWidget* parent = nullptr);

    ui::DBText* dbtxtCodigo;
    ui::DBEdit* dbedtNome;
    ui::DBText* dbtxtEmpresa;
};
