#include "purchasing/lotlist/TF_SolicitacaoCompraLote.h"

#include "purchasing/request/TF_Detalhe_Solicitacao_Compra_Usuario.h"

#include "purchasing/lotlist/LotListColumns.h"
#include "purchasing/common/SituationColour.h"
#include "purchasing/lotlist/SolicitacaoCompraLoteSql.h"
#include "purchasing/lotdetail/TF_SolicitacaoCompraLoteDetalhe.h"

#include "db/Query.h"
#include "db/UpdateSql.h"
#include "grid/BandedTableView.h"
#include "grid/Column.h"
#include "grid/CustomDrawCellEvent.h"
#include "grid/StyleSheet.h"
#include "lang/LangComponent.h"
#include "lang/LangDispatcher.h"
#include "shared/LocalClock.h"
#include "shared/U_TALVO.h"
#include "ui/Abort.h"
#include "ui/BusyCursor.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/DateEdit.h"
#include "ui/GroupBox.h"
#include "ui/Label.h"
#include "ui/MessageDlg.h"
#include "ui/Panel.h"
#include "ui/SpeedButton.h"

namespace {

const QString kDataBase = QStringLiteral("Data_Base");
const QString kOrigemLote = QStringLiteral("L");

// The lot's header: a change in any of them is written to every request of the lot.
const char* const kHeaderFields[] = {"CODIGO_FUNCIONARIO", "CODIGO_ALMOXARIFADO", "PRIORIDADE",
                                     "SEQUENCIAL_ORDEM_SERVICO", "TIPO", "USO_INTERNO"};

bool isEditing(const db::Query& query)
{
    return query.state() == db::DataSetState::Edit || query.state() == db::DataSetState::Insert;
}

QString valueText(const QVariant& value)
{
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

} // namespace

void TF_SolicitacaoCompraLote::applyLanguage(int language)
{
    LotListColumns::translate(*cxGridPrincipalDBBandedTableView1, language);
    if (DBComboBoxEmpresa->count() > 0)
        DBComboBoxEmpresa->setItemText(0, siLang_F_SolicitacaoCompraLote->textIn(QStringLiteral("IDS_TODAS"), language));
}

QString TF_SolicitacaoCompraLote::text(const char* key) const
{
    return siLang_F_SolicitacaoCompraLote->text(QString::fromLatin1(key));
}

// ------------------------------------------------------------------ lifecycle

void TF_SolicitacaoCompraLote::FormCreate(QObject* Sender)
{
    TF_EntryGrid5::FormCreate(Sender);
    // Owned by the list: it is released with it, its destroy handler run.
    F_SolicitacaoCompraLoteDetalhe = ui::Form::create<TF_SolicitacaoCompraLoteDetalhe>(this);
    cxGridPrincipalDBBandedTableView1->setGridStyleSheet(grid::StyleSheet::builtIn(QStringLiteral("Default2")));
}

// The filter is filled before the framework's show step opens the list, so the
// list is read once, with the screen's parameters, instead of once empty and
// again by a search.
void TF_SolicitacaoCompraLote::FormShow(QObject* Sender)
{
    fillCompanies();
    selectCompany(GetEmpresaAtual().toDouble());
    const QDate today = GetDataHoraServidor().date();
    edtDataFinal->setDate(today);
    edtDataInicial->setDate(today.addDays(-30));
    // Anything but 1 (no value at all included) means requests are not written off.
    utiliza_baixa = GetConfiguracao(QStringLiteral("Utiliza_Baixa_Solicit_Compra")).toInt() == 1 ? 1 : 0;
    if (grid::Column* baixadas = cxGridPrincipalDBBandedTableView1->columnByFieldName(QStringLiteral("BAIXADAS")))
        baixadas->setVisible(utiliza_baixa == 1);
    MainTable().close();
    setSearchParameters();
    ui::BusyCursor busy;
    TF_EntryGrid5::FormShow(Sender);
}

void TF_SolicitacaoCompraLote::FormDestroy(QObject* Sender)
{
    TF_EntryGrid5::FormDestroy(Sender);
    m_padrao->close();
    m_empresa->close();
}

// ------------------------------------------------------------------ filter

void TF_SolicitacaoCompraLote::fillCompanies()
{
    DBComboBoxEmpresa->clear();
    DBComboBoxEmpresa->addItem(text("IDS_TODAS"), 0.0);
    m_empresa->close();
    m_empresa->open();
    const db::Field& code = m_empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA"));
    const db::Field& name = m_empresa->fieldByName(QStringLiteral("RAZAO_SOCIAL"));
    for (m_empresa->first(); !m_empresa->eof(); m_empresa->next())
        DBComboBoxEmpresa->addItem(name.asString(), code.asFloat());
}

// A company the user may not work for is not in the combo: the list then shows
// every company the user may see.
void TF_SolicitacaoCompraLote::selectCompany(double code)
{
    const int index = DBComboBoxEmpresa->findData(code);
    DBComboBoxEmpresa->setCurrentIndex(index >= 0 ? index : 0);
}

double TF_SolicitacaoCompraLote::selectedCompany() const
{
    return DBComboBoxEmpresa->currentIndex() < 0 ? 0 : DBComboBoxEmpresa->currentData().toDouble();
}

void TF_SolicitacaoCompraLote::setSearchParameters()
{
    db::Query& list = MainTable();
    list.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(selectedCompany());
    list.paramByName(QStringLiteral("utiliza_baixa")).setAsInteger(utiliza_baixa);
    list.paramByName(QStringLiteral("data_inicial")).setAsDateTime(QDateTime(edtDataInicial->date(), QTime(0, 0)));
    list.paramByName(QStringLiteral("data_final")).setAsDateTime(QDateTime(edtDataFinal->date(), QTime(0, 0)));
    const std::pair<const char*, ui::CheckBox*> flags[] = {
        {"aguardando", chkAguardaAprovacao}, {"aprovada", chkAprovadas}, {"nao_aprovada", chkNaoAprovadas},
        {"em_compra", chkEmCompras},         {"comprada", chkCompradas}, {"incompleta", chkIncompletas},
    };
    for (const auto& [name, box] : flags)
        list.paramByName(QString::fromLatin1(name)).setAsString(box->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
}

void TF_SolicitacaoCompraLote::openList()
{
    ui::BusyCursor busy;
    MainTable().close();
    setSearchParameters();
    MainTable().open();
}

void TF_SolicitacaoCompraLote::B_LocalizaClick(QObject* Sender)
{
    TF_EntryGrid5::B_LocalizaClick(Sender);
    openList();
}

void TF_SolicitacaoCompraLote::DBComboBoxEmpresaCloseUp(QObject* /*Sender*/)
{
    ui::BusyCursor busy;
    MainTable().close();
    MainTable().paramByName(QStringLiteral("codigo_empresa")).setAsFloat(selectedCompany());
    MainTable().open();
}

void TF_SolicitacaoCompraLote::edtDataInicialExit(QObject* /*Sender*/)
{
    replaceInvalidDate(*edtDataInicial);
}

void TF_SolicitacaoCompraLote::edtDataFinalExit(QObject* /*Sender*/)
{
    replaceInvalidDate(*edtDataFinal);
}

// An empty or non-positive date becomes the server's date, so the period is never
// left open. A typed day that does not exist (31/02, 00/00/0000) is said so before.
void TF_SolicitacaoCompraLote::replaceInvalidDate(ui::DateEdit& edit)
{
    static const QDate kDayZero(1899, 12, 30);
    const QDate date = edit.date();
    if (date.isValid() && date > kDayZero)
        return;
    const QString typed = edit.dateText();
    if (!typed.isEmpty() && !date.isValid())
        ui::messageDlg(text("IDS_DATA_INVALIDA").arg(typed), ui::MsgDlgType::Warning, ui::MsgDlgBtn::Ok);
    edit.setDate(GetDataHoraServidor().date());
}

// The list is read again after a command, on the row the user was on (or the new
// lot) when it is still listed.
void TF_SolicitacaoCompraLote::searchKeepingRow()
{
    const bool hadRow = MainTable().isActive() && !MainTable().isEmpty();
    const QVariant number = hadRow ? MainTable().fieldByName(QStringLiteral("NUMERO_SOLICITACAO")).value() : QVariant();
    const QString origin = hadRow ? MainTable().fieldByName(QStringLiteral("DESC_ORIGEM")).asString() : QString();
    B_LocalizaClick(this);
    if (hadRow)
        MainTable().locate(QStringLiteral("NUMERO_SOLICITACAO;DESC_ORIGEM"), {number, origin});
}

// ------------------------------------------------------------------ commands

bool TF_SolicitacaoCompraLote::isLotRow() const
{
    return MainTable().fieldByName(QStringLiteral("ORIGEM")).asString() == kOrigemLote;
}

void TF_SolicitacaoCompraLote::B_NovoClick(QObject* Sender)
{
    TF_EntryGrid5::B_NovoClick(Sender);
    F_SolicitacaoCompraLoteDetalhe->NovoRegistro(MainTable());
    searchKeepingRow();
}

void TF_SolicitacaoCompraLote::B_AlteraClick(QObject* Sender)
{
    TF_EntryGrid5::B_AlteraClick(Sender);
    if (!MainTable().isActive() || MainTable().isEmpty())
        return;
    if (!isLotRow()) {
        runRequestCommand(RequestCommand::Open);
    } else if (lotStillExists()) {
        F_SolicitacaoCompraLoteDetalhe->setUtilizaBaixa(utiliza_baixa);
        F_SolicitacaoCompraLoteDetalhe->AlteraRegistro(MainTable());
    }
    searchKeepingRow();
}

void TF_SolicitacaoCompraLote::B_ExcluiClick(QObject* Sender)
{
    TF_EntryGrid5::B_ExcluiClick(Sender);
    if (!MainTable().isActive() || MainTable().isEmpty())
        return;
    if (!isLotRow())
        runRequestCommand(RequestCommand::Delete);
    else
        F_SolicitacaoCompraLoteDetalhe->ExcluiRegistro(MainTable(), true, 0);
    searchKeepingRow();
}

void TF_SolicitacaoCompraLote::runRequestCommand(RequestCommand command)
{
    if (!openCurrentRequest())
        return;
    if (requestForm)
        requestForm(*m_padrao, command);
}

// The request form edits an open request only: one taken into purchasing, written
// off or deleted meanwhile is said so, never handed over as an empty row (which
// the form would take for a new request).
bool TF_SolicitacaoCompraLote::openCurrentRequest()
{
    MainTableAfterScroll();
    if (!m_padrao->isEmpty())
        return true;
    const QString key = MainTable().fieldByName(QStringLiteral("CHAVE_SOLICITACAO")).asString();
    ui::messageDlg(text("IDS_SOLICITACAO_FECHADA").arg(key), ui::MsgDlgType::Warning, ui::MsgDlgBtn::Ok);
    return false;
}

// A lot deleted at another workstation since the list was read is said so,
// instead of opening a row whose save would change nothing.
bool TF_SolicitacaoCompraLote::lotStillExists()
{
    db::Query exists(kDataBase);
    exists.sql().setText(SolicitacaoCompraLoteSql::lotExists());
    exists.declareField(QStringLiteral("EXISTE"), db::FieldType::Integer);
    const db::Field& id = MainTable().fieldByName(QStringLiteral("ID_SOLICITACAO_LOTE"));
    exists.paramByName(QStringLiteral("id_solicitacao_lote")).setAsFloat(id.asFloat());
    exists.open();
    if (exists.fieldByName(QStringLiteral("EXISTE")).asInteger() > 0)
        return true;
    ui::messageDlg(text("IDS_LOTE_EXCLUIDO").arg(id.asString()), ui::MsgDlgType::Warning, ui::MsgDlgBtn::Ok);
    return false;
}

// ------------------------------------------------------------------ MainTable events

void TF_SolicitacaoCompraLote::MainTableAfterScroll()
{
    if (!MainTable().isActive())
        return;
    m_padrao->close();
    const db::Field* id = MainTable().findField(QStringLiteral("ID_SOLICITACAO_COMPRA"));
    db::Param& param = m_padrao->paramByName(QStringLiteral("id_solicitacao_compra"));
    if (id && !id->isNull())
        param.setAsFloat(id->asFloat());
    else {
        param.clear();
        param.setDataType(db::FieldType::Float);
    }
    m_padrao->open();
}

void TF_SolicitacaoCompraLote::MainTableAfterInsert()
{
    db::Query& lot = MainTable();
    db::Query employee(kDataBase);
    employee.sql().setText(QStringLiteral(
        "/*PRG #3212*/ select codigo_funcionario from talvo_rh.funcionario where upper(username) = upper(:usuario)"));
    employee.paramByName(QStringLiteral("usuario")).setAsString(GetUsuarioBanco());
    employee.open();
    if (!employee.isEmpty())
        lot.fieldByName(QStringLiteral("CODIGO_FUNCIONARIO")).setValue(employee.field(0).value());
    lot.fieldByName(QStringLiteral("ID_SOLICITACAO_LOTE"))
        .setAsFloat(GetProximoSequencial(QStringLiteral("talvo_mat.SQ_SOLICITACAO_LOTE")));
    const double company = selectedCompany() != 0 ? selectedCompany() : GetEmpresaAtual().toDouble();
    lot.fieldByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(company);
    const QVariant name = GetValorCampo(QStringLiteral("talvo_fis.empresa"), QStringLiteral("RAZAO_SOCIAL"),
                                        QStringLiteral("CODIGO_EMPRESA"), QString(), company);
    lot.fieldByName(QStringLiteral("DESCRICAO_EMPRESA")).setAsString(QString::number(company) + QStringLiteral(" - ")
                                                                       + valueText(name));
    const QDateTime now = LocalClock::now();
    lot.fieldByName(QStringLiteral("DATA_SOLICITACAO")).setAsDateTime(now);
    lot.fieldByName(QStringLiteral("DATA_CRIACAO")).setAsDateTime(now);
    lot.fieldByName(QStringLiteral("USUARIO_CRIACAO")).setAsString(GetUsuarioBanco());
    lot.fieldByName(QStringLiteral("ORIGEM")).setAsString(kOrigemLote);
    lot.fieldByName(QStringLiteral("TIPO")).setAsInteger(1);
    lot.fieldByName(QStringLiteral("PRIORIDADE")).setAsInteger(0);
}

void TF_SolicitacaoCompraLote::MainTableBeforePost()
{
    if (MainTable().fieldByName(QStringLiteral("DESCRICAO")).asString().trimmed().isEmpty()) {
        ui::messageDlg(text("IDS_DESCRICAO"), ui::MsgDlgType::Warning, ui::MsgDlgBtn::Ok);
        ui::abort();
    }
    if (!isStoredLot())
        return;
    if (!lotStillExists())
        ui::abort();
    refreshCounts();
    if (headerChanged())
        propagateHeader();
}

// A new lot whose first save failed is put back into edit to be saved again, but
// it is still an insert: it is not yet there to be checked, counted or propagated.
bool TF_SolicitacaoCompraLote::isStoredLot() const
{
    return MainTable().state() == db::DataSetState::Edit && MainTable().updateStatus() != db::UpdateStatus::Inserted;
}

void TF_SolicitacaoCompraLote::refreshCounts()
{
    db::Query& counts = *m_relacionada;
    counts.close();
    counts.paramByName(QStringLiteral("id_solicitacao_lote"))
        .setAsFloat(MainTable().fieldByName(QStringLiteral("ID_SOLICITACAO_LOTE")).asFloat());
    counts.paramByName(QStringLiteral("utiliza_baixa")).setAsInteger(utiliza_baixa);
    counts.open();
    if (counts.isEmpty())
        return;
    for (int i = 0; i < counts.fieldCount(); ++i)
        MainTable().fieldByName(counts.field(i).fieldName()).setValue(counts.field(i).value());
}

// A change from or to empty counts as a change.
bool TF_SolicitacaoCompraLote::headerChanged() const
{
    for (const char* name : kHeaderFields) {
        const db::Field& field = MainTable().fieldByName(QString::fromLatin1(name));
        const QVariant before = field.oldValue();
        const QVariant after = field.value();
        const bool beforeEmpty = !before.isValid() || before.isNull();
        const bool afterEmpty = !after.isValid() || after.isNull();
        if (beforeEmpty != afterEmpty || valueText(before) != valueText(after))
            return true;
    }
    return false;
}

// Every request of the lot takes the whole header, each value bound as text (an
// empty one as null); it runs inside the save's transaction, before the lot's own
// row statement, so both are written or neither.
void TF_SolicitacaoCompraLote::propagateHeader()
{
    db::Query update(kDataBase);
    update.sql().setText(SolicitacaoCompraLoteSql::propagateHeader());
    for (const char* name : kHeaderFields) {
        const QString value = MainTable().fieldByName(QString::fromLatin1(name)).asString();
        db::Param& param = update.paramByName(QString::fromLatin1(name));
        if (value.isEmpty()) {
            param.clear();
            param.setDataType(db::FieldType::Text);
        } else {
            param.setAsString(value);
        }
    }
    update.paramByName(QStringLiteral("id_solicitacao_lote"))
        .setAsFloat(MainTable().fieldByName(QStringLiteral("ID_SOLICITACAO_LOTE")).asFloat());
    update.execSql();
}

// ------------------------------------------------------------------ painting

void TF_SolicitacaoCompraLote::cxGridPrincipalDBBandedTableView1CustomDrawCell(grid::CustomDrawCellEvent& event)
{
    if (isEditing(MainTable()))
        return;
    SituationColour::Row row;
    row.aprovado = valueText(event.value(QStringLiteral("APROVADO")));
    row.numeroProcesso = SituationColour::number(event.value(QStringLiteral("NUMERO_PROCESSO")));
    row.ordemCompra = SituationColour::number(event.value(QStringLiteral("ORDEM_COMPRA")));
    const QVariant baixa = event.value(QStringLiteral("DATA_BAIXA"));
    row.baixada = baixa.isValid() && !baixa.isNull();
    event.textColor = SituationColour::colourOf(SituationColour::situationOf(row, utiliza_baixa));
    if (event.isSelected()) {
        event.textColor = Qt::white;
        event.background = SituationColour::selectionBackground();
    }
}
