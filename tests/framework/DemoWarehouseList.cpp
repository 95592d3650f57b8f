#include "DemoWarehouseList.h"

#include "DemoWarehouseDetail.h"

#include "db/DataSource.h"
#include "db/Query.h"
#include "db/UpdateSql.h"
#include "grid/Column.h"
#include "grid/TableView.h"
#include "shared/U_TALVO.h"
#include "ui/SpeedButton.h"

#include <QVBoxLayout>

namespace {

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
    UPD_MainTable().modifySql().setText(QStringLiteral(
        "UPDATE talvo_mat.almoxarifado SET nome = :nome WHERE codigo_almoxarifado = :OLD_codigo_almoxarifado"));
    UPD_MainTable().deleteSql().setText(
        QStringLiteral("DELETE FROM talvo_mat.almoxarifado WHERE codigo_almoxarifado = :OLD_codigo_almoxarifado"));
    MainTable().afterInsert = [this](db::Query&) { MainTableAfterInsert(); };

    cxGridPrincipalDBTableView1 = new grid::TableView(clientArea(), QStringLiteral("cxGridPrincipalDBTableView1"));
    clientLayout()->addWidget(cxGridPrincipalDBTableView1);
    cxGridPrincipalDBTableView1->setDataSource(&DS_MainTable());
    cxGridPrincipalDBTableView1->addColumn(QStringLiteral("CODIGO_ALMOXARIFADO"), QStringLiteral("Código"), 60);
    cxGridPrincipalDBTableView1->addColumn(QStringLiteral("NOME"), QStringLiteral("Almoxarifado"), 420);
    cxGridPrincipalDBTableView1->addColumn(QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Empresa"), 70);
    cxGridPrincipalDBTableView1->onTitleClick = [this](grid::Column& column) {
        CliqueTituloCxGrid(cxGridPrincipalDBTableView1, &column);
    };
    // A double click changes the row, when changing is possible at all.
    cxGridPrincipalDBTableView1->onDblClick = [this] {
        if (B_Altera->isEnabled())
            B_Altera->performClick();
    };
    cxGridTV = cxGridPrincipalDBTableView1;
    B_Novo->onClick = [this](QObject* sender) { B_NovoClick(sender); };

    F_DemoWarehouseDetail = ui::Form::create<DemoWarehouseDetail>(this);
}

void DemoWarehouseList::B_NovoClick(QObject* /*Sender*/)
{
    F_DemoWarehouseDetail->NovoRegistro(MainTable());
}

void DemoWarehouseList::B_AlteraClick(QObject* Sender)
{
    TF_EntryGrid5::B_AlteraClick(Sender);
    F_DemoWarehouseDetail->AlteraRegistro(MainTable());
}

void DemoWarehouseList::B_ExcluiClick(QObject* Sender)
{
    TF_EntryGrid5::B_ExcluiClick(Sender);
    F_DemoWarehouseDetail->ExcluiRegistro(MainTable(), true, 0);
}

// A new warehouse belongs to the session's company and takes the next code.
void DemoWarehouseList::MainTableAfterInsert()
{
    MainTable().fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")).setAsInteger(nextWarehouseCode());
    MainTable().fieldByName(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(GetEmpresaAtual().toLongLong());
}
