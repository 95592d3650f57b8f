/*
 * Creates the form's three controls and binds them to the data source inherited from the base
 * form, so that they show and edit the record its query is on.
 */
#include "DemoWarehouseDetail.h"

#include "ui/DBEdit.h"
#include "ui/DBText.h"

#include <QFormLayout>
#include <QVBoxLayout>

DemoWarehouseDetail::DemoWarehouseDetail(QWidget* parent) : TF_DetailGrid5(parent, QStringLiteral("F_DemoWarehouseDetail"))
{
    setCaption(QStringLiteral("Almoxarifado"));
    dbtxtCodigo = new ui::DBText(clientArea(), QStringLiteral("dbtxtCodigo"));
    dbedtNome = new ui::DBEdit(clientArea(), QStringLiteral("dbedtNome"));
    dbtxtEmpresa = new ui::DBText(clientArea(), QStringLiteral("dbtxtEmpresa"));
    dbtxtCodigo->bind(&DS_MainTable(), QStringLiteral("CODIGO_ALMOXARIFADO"));
    dbedtNome->bind(&DS_MainTable(), QStringLiteral("NOME"));
    dbtxtEmpresa->bind(&DS_MainTable(), QStringLiteral("CODIGO_EMPRESA"));
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Código:"), dbtxtCodigo);
    fields->addRow(QStringLiteral("&Nome:"), dbedtNome);
    fields->addRow(QStringLiteral("Empresa:"), dbtxtEmpresa);
    clientLayout()->addLayout(fields);
    clientLayout()->addStretch(1);
    // Of the three controls the name is the one that takes typing, so the form opens with the
    // focus there.
    FirstTabField = dbedtNome;
}
