#pragma once

#include "framework/TF_EntryGrid5.h"

class DemoWarehouseDetail;

// A demonstration screen built by the recipe of framework/README.md: the suite's
// warehouses listed on TF_EntryGrid5, inserted, changed and deleted through one
// detail form (created with the list) on the list's own query.
class DemoWarehouseList : public TF_EntryGrid5 {
public:
    explicit DemoWarehouseList(QWidget* parent = nullptr);

    grid::TableView* cxGridPrincipalDBTableView1;
    DemoWarehouseDetail* F_DemoWarehouseDetail;

private:
    void MainTableAfterInsert();
};
