#include "DemoWarehouseDetail.h"

#include "db/Query.h"
#include "ui/DBEdit.h"
#include "ui/DBText.h"
#include "ui/Label.h"

#include <QFormLayout>
#include <QVBoxLayout>

DemoWarehouseDetail::DemoWarehouseDetail(QWidget* parent) : TF_DetailGrid5(parent, QStringLiteral("F_DemoWarehouseDetail"))
{
    setCaption(QStringLiteral("Almoxarifado"));
    auto* fields = new QFormLayout;
    lblCodigo = new ui::Label(clientArea(), QStringLiteral("lblCodigo"), QStringLiteral("Código:"));
    dbtxtCodigo = new ui::DBText(clientArea(), QStringLiteral("dbtxtCodigo"));
    lblNome = new ui::Label(clientArea(), QStringLiteral("lblNome"), QStringLiteral("&Nome:"));
    dbedtNome = new ui::DBEdit(clientArea(), QStringLiteral("dbedtNome"));
    lblNome->setBuddy(dbedtNome);
    lblEmpresa = new ui::Label(clientArea(), QStringLiteral("lblEmpresa"), QStringLiteral("Empresa:"));
    dbtxtEmpresa = new ui::DBText(clientArea(), QStringLiteral("dbtxtEmpresa"));
    fields->addRow(lblCodigo, dbtxtCodigo);
    fields->addRow(lblNome, dbedtNome);
    fields->addRow(lblEmpresa, dbtxtEmpresa);
    clientLayout()->addLayout(fields);
    clientLayout()->addStretch(1);
    // The designed active control, which FormCreate takes as FirstTabField.
    dbedtNome->setFocus();
}

// The controls follow whichever query the form was opened on.
void DemoWarehouseDetail::FormShow(QObject* Sender)
{
    TF_DetailGrid5::FormShow(Sender);
    DS_Almoxarifado.setDataSet(MainTable);
    dbtxtCodigo->bind(&DS_Almoxarifado, QStringLiteral("CODIGO_ALMOXARIFADO"));
    dbedtNome->bind(&DS_Almoxarifado, QStringLiteral("NOME"));
    dbtxtEmpresa->bind(&DS_Almoxarifado, QStringLiteral("CODIGO_EMPRESA"));
}
