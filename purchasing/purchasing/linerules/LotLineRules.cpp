#include "purchasing/linerules/LotLineRules.h"

#include "purchasing/linerules/LotLineAccountRules.h"
#include "purchasing/linerules/LotLineApprovalRules.h"
#include "purchasing/linerules/LotLineContext.h"
#include "purchasing/linerules/LotLineEntryRules.h"
#include "purchasing/linerules/LotLineMaterialRules.h"
#include "purchasing/linerules/LotLineStatements.h"

#include "db/Field.h"
#include "db/Query.h"
#include "shared/LocalClock.h"
#include "shared/U_TALVO.h"

#include <QDateTime>

namespace {

// The connected user's employee proposes the requester and the cost object; the
// lot's requester replaces the first right after.
void employeeDefaults(db::Query& line)
{
    auto employee = LotLineContext::open(LotLineStatements::funcionario(), {{QStringLiteral("username"), GetUsuarioBanco()}});
    if (employee->isEmpty())
        return;
    line.fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO"))
        .setValue(employee->fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).value());
    line.fieldByName(QStringLiteral("CODIGO_FUNCIONARIO"))
        .setValue(employee->fieldByName(QStringLiteral("CODIGO_FUNCIONARIO")).value());
}

// The year of the workstation's date, not of the lot's: a line typed on 2 January
// in a lot of 30 December belongs to the new year.
int workstationYear()
{
    return LocalClock::now().date().toString(QStringLiteral("dd/MM/yyyy")).mid(6, 4).toInt();
}

// The lot is stored with its day only; a new lot's row still holds the time it
// was made at, which its lines must not take.
QVariant lotDay(db::Query& lot)
{
    const db::Field& date = lot.fieldByName(QStringLiteral("DATA_SOLICITACAO"));
    if (date.isNull())
        return QVariant();
    return QDateTime(date.asDateTime().date(), QTime(0, 0));
}

// Copied as text, so an empty lot value leaves the line's field empty.
void lotHeader(db::Query& line, db::Query& lot)
{
    for (const char* name : {"CODIGO_ALMOXARIFADO", "CODIGO_FUNCIONARIO", "ORIGEM", "PRIORIDADE",
                             "SEQUENCIAL_ORDEM_SERVICO", "TIPO", "USO_INTERNO"}) {
        const QString column = QString::fromLatin1(name);
        line.fieldByName(column).setAsString(lot.fieldByName(column).asString());
    }
}

} // namespace

void LotLineRules::Q_SolicitacaoCompraAfterInsert(db::Query& line, db::Query& lot)
{
    employeeDefaults(line);
    line.fieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(lot.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
    line.fieldByName(QStringLiteral("ID_SOLICITACAO_LOTE"))
        .setValue(lot.fieldByName(QStringLiteral("ID_SOLICITACAO_LOTE")).value());
    // Drawn outside the save: a line given up still used its number.
    line.fieldByName(QStringLiteral("NUMERO_SOLICITACAO"))
        .setAsFloat(GetProximoSequencial(QStringLiteral("talvo_mat.SQ_SOLICITACAO_COMPRA")));
    line.fieldByName(QStringLiteral("ANO_SOLICITACAO")).setAsInteger(workstationYear());
    line.fieldByName(QStringLiteral("FORMA")).setAsInteger(1);
    line.fieldByName(QStringLiteral("DATA")).setValue(lotDay(lot));
    lotHeader(line, lot);
}

// The order of the rules decides which message the user sees; each either passes
// or shows its message and aborts the save.
void LotLineRules::Q_SolicitacaoCompraBeforePost(db::Query& line, db::Query& lot,
                                                 TF_Detalhe_Solicitacao_Compra_Usuario& form)
{
    LotLineContext context(line, lot, form);
    LotLineAccountRules accounts(context);
    LotLineEntryRules entry(context);
    LotLineApprovalRules(context).run();
    LotLineMaterialRules(context).run();
    accounts.costObjectRequired();
    accounts.costObjectOfUser();
    entry.quantity();
    accounts.accountRules();
    accounts.stockDefaults();
    accounts.refreshAccount();
    entry.deliveryDate();
    accounts.accountPresent();
    entry.requester();
    entry.stockRecord();
    // The row statements write CODIGO_OBJETO_CUSTO from the budget cost object;
    // the row shows what is written.
    if (db::Field* objeto = line.findField(QStringLiteral("CODIGO_OBJETO_CUSTO")))
        objeto->setValue(line.fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO")).value());
}

bool LotLineRules::Material_Bloqueado(const QVariant& codigo_material)
{
    return LotLineMaterialRules::isBlocked(codigo_material);
}
