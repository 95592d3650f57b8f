/*
 * Sets up a list screen over one table: its query, the statements that write its changes back, its
 * grid columns and its detail form. The constructor hands all of these to the base class, whose
 * commands then drive them. A new row gets its code and company in the after-insert hook, before
 * the detail form shows it.
 */
#include "DemoWarehouseList.h"

#include "DemoWarehouseDetail.h"

#include "db/Query.h"
#include "db/UpdateSql.h"
#include "grid/TableView.h"
#include "shared/U_TALVO.h"

#include <QVBoxLayout>

namespace {

// The grid columns, the detail's bindings and the parameters of the statements below all refer to
// these column names, so renaming one means changing it there too.
const QStringList kListSql{
    QStringLiteral("SELECT a.codigo_almoxarifado, a.nome, a.codigo_empresa"),
    QStringLiteral("  FROM talvo_mat.almoxarifado a"),
    QStringLiteral("/* Clausula WHERE */"),
    QStringLiteral("/* Clausula ORDER BY */"),
    QStringLiteral("ORDER BY a.codigo_almoxarifado"),
};

// The suite numbers warehouses without a sequence: the next code after the highest.
qint64 nextWarehouseCode()
{
    db::Query next(QStringLiteral("Data_Base"));
    // MAX over an empty table is null, which NVL turns into 0, so the first warehouse gets 1; with
    // 90 as the highest code the next is 91.
    next.sql().setText(QStringLiteral("SELECT NVL(MAX(codigo_almoxarifado), 0) + 1 PROXIMO FROM talvo_mat.almoxarifado"));
    next.declareField(QStringLiteral("PROXIMO"), db::FieldType::Integer);
    next.open();
    return next.fieldByName(QStringLiteral("PROXIMO")).asInteger();
}

} // namespace

DemoWarehouseList::DemoWarehouseList(QWidget* parent) : TF_EntryGrid5(parent, QStringLiteral("F_DemoWarehouseList"))
{
    setCaption(QStringLiteral("Almoxarifados"));
    MainTable().sql().setLines(kListSql);
    UPD_MainTable().insertSql().setText(QStringLiteral(
        "INSERT INTO talvo_mat.almoxarifado (codigo_almoxarifado, nome, codigo_empresa) "
        "VALUES (:codigo_almoxarifado, :nome, :codigo_empresa)"));
    // The row is found by the code it was read with. The company is left out, since the detail
    // form only displays it.
    UPD_MainTable().modifySql().setText(QStringLiteral(
        "UPDATE talvo_mat.almoxarifado SET nome = :nome WHERE codigo_almoxarifado = :OLD_codigo_almoxarifado"));
    UPD_MainTable().deleteSql().setText(
        QStringLiteral("DELETE FROM talvo_mat.almoxarifado WHERE codigo_almoxarifado = :OLD_codigo_almoxarifado"));
    MainTable().afterInsert = [this](db::Query&) { MainTableAfterInsert(); };

    cxGridPrincipalDBTableView1 = new grid::TableView(clientArea(), QStringLiteral("cxGridPrincipalDBTableView1"));
    clientLayout()->addWidget(cxGridPrincipalDBTableView1);
    cxGridPrincipalDBTableView1->addColumn(QStringLiteral("CODIGO_ALMOXARIFADO"), QStringLiteral("Código"), 60);
    cxGridPrincipalDBTableView1->addColumn(QStringLiteral("NOME"), QStringLiteral("Almoxarifado"), 420);
    cxGridPrincipalDBTableView1->addColumn(QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Empresa"), 70);
    setMainView(cxGridPrincipalDBTableView1);

    // Created once with the list as its parent and used again for each record opened.
    F_DemoWarehouseDetail = ui::Form::create<DemoWarehouseDetail>(this);
    setDetailForm(F_DemoWarehouseDetail);
}

// A new warehouse belongs to the session's company and takes the next code.
void DemoWarehouseList::MainTableAfterInsert()
{
    MainTable().fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")).setAsInteger(nextWarehouseCode());
    // The company is converted to a number here; a value that is not numeric would give 0.
    MainTable().fieldByName(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(GetEmpresaAtual().toLongLong());
}
