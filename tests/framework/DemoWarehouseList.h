#pragma once

#include "framework/TF_EntryGrid5.h"

class DemoWarehouseDetail;

namespace grid {
class TableView;
}

// A demonstration screen built the way the module's screens are: a list of the
// suite's warehouses on TF_EntryGrid5 whose new, change and delete commands run
// one detail form (created with the list, reused by every command) on the
// list's own query.
class DemoWarehouseList : public TF_EntryGrid5 {
public:
    explicit DemoWarehouseList(QWidget* parent = nullptr);

    void B_NovoClick(QObject* Sender);
    void B_AlteraClick(QObject* Sender) override;
    void B_ExcluiClick(QObject* Sender) override;
    void MainTableAfterInsert();

    grid::TableView* cxGridPrincipalDBTableView1;
    DemoWarehouseDetail* F_DemoWarehouseDetail;
};
