#include "purchasing/lotdetail/TF_SolicitacaoCompraLoteDetalhe.h"

#include "framework/Finally.h"

#include "purchasing/lotdetail/LotDetailSql.h"
#include "purchasing/lotdetail/LotDetailTexts.h"
#include "purchasing/lotdetail/RelatorioFechamento.h"
#include "purchasing/linerules/LotLineRules.h"
#include "purchasing/common/SituationColour.h"
#include "purchasing/request/TF_Detalhe_Solicitacao_Compra_Usuario.h"

#include "db/DataSource.h"
#include "db/DbError.h"
#include "db/Exception.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/UpdateSql.h"
#include "framework/TF_PesquisaGlobal5.h"
#include "grid/Column.h"
#include "grid/CustomDrawCellEvent.h"
#include "grid/StyleSheet.h"
#include "grid/TableView.h"
#include "lang/LangComponent.h"
#include "lang/LangDispatcher.h"
#include "shared/Globals.h"
#include "ui/Abort.h"
#include "ui/BusyCursor.h"
#include "ui/Component.h"
#include "ui/DBCheckBox.h"
#include "ui/DBDateEdit.h"
#include "ui/DBEdit.h"
#include "ui/DBMemo.h"
#include "ui/DBRadioGroup.h"
#include "ui/DBText.h"
#include "ui/GroupBox.h"
#include "ui/Label.h"
#include "ui/MenuItem.h"
#include "ui/MessageDlg.h"
#include "ui/ModalResult.h"
#include "ui/PopupMenu.h"
#include "ui/SpeedButton.h"
#include "ui/ToolBar.h"

#include <QRegularExpressionValidator>
#include <QTimer>

namespace {

const QString kDataBase = QStringLiteral("Data_Base");

bool isEmpty(const db::Field& field)
{
    return field.isNull() || field.asString().trimmed().isEmpty();
}

void setBase(QWidget* widget, QPalette::ColorRole role)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, widget->style()->standardPalette().color(role));
    widget->setPalette(palette);
}

} // namespace

void TF_SolicitacaoCompraLoteDetalhe::applyLanguage(int language)
{
    LotDetailTexts::translateLineColumns(*cxGridSolicitacaoDBTableView1, language, m_planoContasUnificado == 1);
    rdgTipoSolicitacao->setItems({siLang_F_SolicitacaoCompraLoteDetalhe->textIn(QStringLiteral("ITEM_ESTOQUE"), language),
                                  siLang_F_SolicitacaoCompraLoteDetalhe->textIn(QStringLiteral("ITEM_APLICACAO"), language)});
    rdgTipoSolicitacao->refresh();
    btnFecharReabrir->setText(siLang_F_SolicitacaoCompraLoteDetalhe->textIn(
        SituacaoFechamento() == QLatin1Char('F') ? QStringLiteral("CAP_REABRIR") : QStringLiteral("CAP_FECHAR"),
        language));
}

QString TF_SolicitacaoCompraLoteDetalhe::text(const char* key) const
{
    return siLang_F_SolicitacaoCompraLoteDetalhe->text(QString::fromLatin1(key));
}

// ------------------------------------------------------------------ lifecycle

void TF_SolicitacaoCompraLoteDetalhe::FormCreate(QObject* Sender)
{
    TF_DetailGrid5::FormCreate(Sender);
    cxGridSolicitacaoDBTableView1->setGridStyleSheet(grid::StyleSheet::builtIn(QStringLiteral("Default")));
    _modoOperacao = tmInsertUpdate;
}

void TF_SolicitacaoCompraLoteDetalhe::FormShow(QObject* Sender)
{
    TF_DetailGrid5::FormShow(Sender);
    ui::BusyCursor busy;
    const bool viewOnly = _modoOperacao == tmVisualizacao;
    bindExitHandlers(!viewOnly);
    bindModeButtons(!viewOnly);
    if (!MainTable() || !MainTable()->isActive())
        return;
    showRequesterName();
    m_planoContasUnificado = GetConfiguracao(QStringLiteral("plano_contas_unificado")).toInt();
    applyLanguage(siLang_F_SolicitacaoCompraLoteDetalhe->language());
    lblBaixadas->setVisible(v_utiliza_baixa == 1);
    reopenLines();
    // The request form is built right after the first lines are painted (a line
    // command that comes first builds it at once): it is a third of the opening.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            requestForm();
    });
    AtualizaControles();
    resize(width(), kFormHeight);
    if (viewOnly)
        applyViewOnly();
    else
        enableSaving();
}

// The screen lives as long as the list: what a view-only opening switched off
// comes back with the next opening that may save.
void TF_SolicitacaoCompraLoteDetalhe::enableSaving()
{
    for (QWidget* command : std::initializer_list<QWidget*>{B_Novo, B_Grava, btnFecharReabrir})
        command->setEnabled(true);
    Novo1->setEnabled(true);
    Grava1->setEnabled(true);
}

// The request form lives while the screen is up; a close the user cancels keeps it.
void TF_SolicitacaoCompraLoteDetalhe::FormClose(QObject* Sender, ui::Form::CloseAction& Action)
{
    TF_DetailGrid5::FormClose(Sender, Action);
    if (Action != ui::Form::CloseAction::None)
        releaseRequestForm();
}

TF_Detalhe_Solicitacao_Compra_Usuario& TF_SolicitacaoCompraLoteDetalhe::requestForm()
{
    if (!F_Detalhe_Solicitacao_Compra_Usuario)
        F_Detalhe_Solicitacao_Compra_Usuario = ui::Form::create<TF_Detalhe_Solicitacao_Compra_Usuario>();
    return *F_Detalhe_Solicitacao_Compra_Usuario;
}

void TF_SolicitacaoCompraLoteDetalhe::releaseRequestForm()
{
    TF_Detalhe_Solicitacao_Compra_Usuario* form = F_Detalhe_Solicitacao_Compra_Usuario;
    F_Detalhe_Solicitacao_Compra_Usuario = nullptr;
    if (form)
        form->free();
}

// The requester's name as the exit rule shows it, without its refusal: a lot
// whose employee is gone still opens, and the box says so when it is left.
void TF_SolicitacaoCompraLoteDetalhe::showRequesterName()
{
    db::Field& code = MainTable()->fieldByName(QStringLiteral("CODIGO_FUNCIONARIO"));
    if (code.isNull() || !lotEditing())
        return;
    db::Query query(kDataBase);
    query.sql().setText(LotDetailSql::nomeFuncionario());
    query.paramByName(QStringLiteral("codigo_funcionario")).setAsFloat(code.asFloat());
    query.open();
    db::Field& name = MainTable()->fieldByName(QStringLiteral("NOME_FUNCIONARIO"));
    if (query.isEmpty())
        name.clear();
    else if (name.asString() != query.field(0).asString())
        name.setValue(query.field(0).value());
}

// ------------------------------------------------------------------ state

QChar TF_SolicitacaoCompraLoteDetalhe::SituacaoFechamento() const
{
    const db::Query* lot = MainTable();
    if (!lot || !lot->isActive() || lot->isEmpty())
        return QLatin1Char('A');
    const bool open = isEmpty(lot->fieldByName(QStringLiteral("USUARIO_FECHAMENTO")))
                      && lot->fieldByName(QStringLiteral("DATA_FECHAMENTO")).isNull();
    return open ? QLatin1Char('A') : QLatin1Char('F');
}

bool TF_SolicitacaoCompraLoteDetalhe::lotInserting() const
{
    return MainTable() && MainTable()->state() == db::DataSetState::Insert;
}

bool TF_SolicitacaoCompraLoteDetalhe::lotEditing() const
{
    return MainTable()
           && (MainTable()->state() == db::DataSetState::Edit || MainTable()->state() == db::DataSetState::Insert);
}

double TF_SolicitacaoCompraLoteDetalhe::lotId() const
{
    return MainTable()->fieldByName(QStringLiteral("ID_SOLICITACAO_LOTE")).asFloat();
}

double TF_SolicitacaoCompraLoteDetalhe::lotCompany() const
{
    return MainTable()->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat();
}

void TF_SolicitacaoCompraLoteDetalhe::enableHeader(bool on)
{
    for (QWidget* control : std::initializer_list<QWidget*>{
             edtData, edtDescricao, rdgTipoSolicitacao, dbedtAlmoxarifado, dbedtSolicitante, dbedtOrdemSErvico,
             dbchkPrioridadeCompra, dbmmUsoInterno, btnPesqAlmoxarifado, btnPesquisaSolicitante,
             btnPesquisaOrdemServico, btnAdicionarSolicitacao, btnModificaSolicitacao, btnExcluiSolicitacao})
        control->setEnabled(on);
    for (ui::MenuItem* item : {Adiciona1, Modifica1, Exclui1})
        item->setEnabled(on);
}

// A closed lot is read only; an open one keeps its date once saved and its type
// once created.
void TF_SolicitacaoCompraLoteDetalhe::AtualizaControles()
{
    const bool closed = SituacaoFechamento() == QLatin1Char('F');
    btnFecharReabrir->setText(text(closed ? "CAP_REABRIR" : "CAP_FECHAR"));
    enableHeader(!closed);
    if (!closed && !lotInserting())
        edtData->setEnabled(false);
    rdgTipoSolicitacao->setEnabled(lotInserting());
}

// Nothing of a view-only opening may be saved: besides what cannot be saved
// (new lot, save, closing), the header and the add and delete commands are
// off too; a line still opens, in the request form's own view-only mode.
void TF_SolicitacaoCompraLoteDetalhe::applyViewOnly()
{
    B_Novo->setEnabled(false);
    B_Grava->setEnabled(false);
    btnFecharReabrir->setEnabled(false);
    Novo1->setEnabled(false);
    Grava1->setEnabled(false);
    enableHeader(false);
    btnModificaSolicitacao->setEnabled(true);
    Modifica1->setEnabled(true);
    if (lotEditing())
        MainTable()->cancel();
}

void TF_SolicitacaoCompraLoteDetalhe::Material_Bloqueado(const QVariant& codigo_material, bool& vResultado)
{
    vResultado = LotLineRules::Material_Bloqueado(codigo_material);
}

// ------------------------------------------------------------------ lines

void TF_SolicitacaoCompraLoteDetalhe::Q_SolicitacaoCompraAfterOpen()
{
    const bool hasLines = !m_linhas->isEmpty();
    edtData->setReadOnly(hasLines);
    setBase(edtData, hasLines ? QPalette::Button : QPalette::Base);
}

void TF_SolicitacaoCompraLoteDetalhe::reopenLines()
{
    ui::BusyCursor busy;
    m_linhas->close();
    m_linhas->paramByName(QStringLiteral("id_solicitacao_lote")).setAsFloat(MainTable() ? lotId() : 0.0);
    m_linhas->open();
}

// A reading of the lines the database refused leaves them closed: the next
// command reads them again instead of taking the lot for one without lines.
void TF_SolicitacaoCompraLoteDetalhe::readLinesIfClosed()
{
    if (!m_linhas->isActive())
        reopenLines();
}

// Back on the line of that key when it is still there; on the first otherwise.
void TF_SolicitacaoCompraLoteDetalhe::reopenLinesAt(const QVariant& key)
{
    m_linhas->disableControls();
    framework::Finally enable([this] { m_linhas->enableControls(); });
    reopenLines();
    if (key.isValid() && !key.isNull())
        m_linhas->locate(QStringLiteral("ID_SOLICITACAO_COMPRA"), {key});
}

// The lot is stored (and numbered for good) before anything is done to its
// lines or its closing; a save that fails stops the command. A new lot is an
// insert no more: its type is chosen for good, and the controls say so.
void TF_SolicitacaoCompraLoteDetalhe::saveLotFirst()
{
    if (!lotEditing())
        return;
    ExecutaOnExit();
    Grava();
    Altera();
    AtualizaControles();
}

void TF_SolicitacaoCompraLoteDetalhe::btnAdicionarSolicitacaoClick(QObject* /*Sender*/)
{
    saveLotFirst();
    m_linhas->cancelUpdates();
    TF_Detalhe_Solicitacao_Compra_Usuario& form = requestForm();
    form.vOrigem = QStringLiteral("L");
    form.setModoOperacao(tmInsertUpdate);
    thenReopenLines([&form, this] { form.NovoRegistro(*m_linhas); }, QVariant());
}

// The lines are read again after a line command, also when it failed (quietly
// then: the command's own failure is the one to show).
void TF_SolicitacaoCompraLoteDetalhe::thenReopenLines(const std::function<void()>& command, const QVariant& key)
{
    try {
        command();
    } catch (...) {
        framework::Finally reopen([this, key] { reopenLinesAt(key); });
        throw;
    }
    reopenLinesAt(key);
}

void TF_SolicitacaoCompraLoteDetalhe::btnModificaSolicitacaoClick(QObject* /*Sender*/)
{
    modifyLine(_modoOperacao);
}

// A line of a closed lot opens too, but only to be read: the lot's stored
// report must keep telling what the lot holds.
void TF_SolicitacaoCompraLoteDetalhe::cxGridSolicitacaoDBTableView1CellDblClick()
{
    modifyLine(SituacaoFechamento() == QLatin1Char('F') ? tmVisualizacao : _modoOperacao);
}

// The line is read again first (another workstation may have changed it) and
// edited with fresh data; afterwards the grid is back on it.
void TF_SolicitacaoCompraLoteDetalhe::modifyLine(tModoOperacao mode)
{
    if (mode != tmVisualizacao)
        saveLotFirst();
    m_linhas->cancelUpdates();
    readLinesIfClosed();
    if (!m_linhas->isActive() || m_linhas->isEmpty())
        return;
    const QVariant key = m_linhas->fieldByName(QStringLiteral("ID_SOLICITACAO_COMPRA")).value();
    reopenLinesAt(key);
    if (m_linhas->isEmpty()
        || m_linhas->fieldByName(QStringLiteral("ID_SOLICITACAO_COMPRA")).value() != key) {
        ui::messageDlg(text("MSG_LINHA_EXCLUIDA"), ui::MsgDlgType::Warning, ui::MsgDlgBtn::Ok);
        return;
    }
    TF_Detalhe_Solicitacao_Compra_Usuario& form = requestForm();
    form.vOrigem = QStringLiteral("L");
    form.setModoOperacao(mode);
    thenReopenLines([&form, this] { form.AlteraRegistro(*m_linhas); }, key);
}

void TF_SolicitacaoCompraLoteDetalhe::btnExcluiSolicitacaoClick(QObject* /*Sender*/)
{
    saveLotFirst();
    readLinesIfClosed();
    if (!m_linhas->isActive() || m_linhas->isEmpty()) {
        ui::messageDlg(text("MSG_SEM_SOLICITACOES"), ui::MsgDlgType::Warning, ui::MsgDlgBtn::Ok);
        return;
    }
    TF_Detalhe_Solicitacao_Compra_Usuario& form = requestForm();
    form.vOrigem = QStringLiteral("L");
    thenReopenLines([&form, this] { form.ExcluiRegistro(*m_linhas); }, QVariant());
}

// The list's colour rules on the line's own values, with "any other state"
// purple: a line always has an approval state or none at all.
void TF_SolicitacaoCompraLoteDetalhe::cxGridSolicitacaoDBTableView1CustomDrawCell(grid::CustomDrawCellEvent& event)
{
    if (m_linhas->state() == db::DataSetState::Edit || m_linhas->state() == db::DataSetState::Insert)
        return;
    SituationColour::Row row;
    const QVariant aprovado = event.value(QStringLiteral("APROVADO"));
    row.aprovado = aprovado.isValid() && !aprovado.isNull() ? aprovado.toString() : QString();
    row.numeroProcesso = SituationColour::number(event.value(QStringLiteral("NUMERO_PROCESSO")));
    row.ordemCompra = SituationColour::number(event.value(QStringLiteral("ORDEM_COMPRA")));
    const QVariant baixa = event.value(QStringLiteral("DATA_BAIXA"));
    row.baixada = baixa.isValid() && !baixa.isNull();
    SituationColour::Situation situation = SituationColour::situationOf(row, v_utiliza_baixa);
    if (situation == SituationColour::Situation::Other)
        situation = SituationColour::Situation::Pending;
    event.textColor = SituationColour::colourOf(situation);
    if (event.isSelected()) {
        event.textColor = Qt::white;
        event.background = SituationColour::selectionBackground();
    }
}

// ------------------------------------------------------------------ code boxes

void TF_SolicitacaoCompraLoteDetalhe::refuse(const char* key, QWidget* box)
{
    ui::messageDlg(text(key), ui::MsgDlgType::Warning, ui::MsgDlgBtn::Ok);
    if (box->isEnabled())
        box->setFocus(Qt::OtherFocusReason);
    ui::abort();
}

void TF_SolicitacaoCompraLoteDetalhe::dbedtAlmoxarifadoExit(QObject* /*Sender*/)
{
    if (!lotEditing())
        return;
    db::Field& code = MainTable()->fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO"));
    db::Field& name = MainTable()->fieldByName(QStringLiteral("DESCRICAO_ALMOXARIFADO"));
    if (code.isNull()) {
        name.clear();
        return;
    }
    if (code.asFloat() == 0)
        return;
    db::Query query(kDataBase);
    query.sql().setText(LotDetailSql::nomeAlmoxarifado());
    query.paramByName(QStringLiteral("codigo_almoxarifado")).setAsFloat(code.asFloat());
    query.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(lotCompany());
    query.open();
    if (query.isEmpty()) {
        name.clear();
        refuse("MSG_ALMOXARIFADO", dbedtAlmoxarifado);
    }
    name.setValue(query.field(0).value());
}

void TF_SolicitacaoCompraLoteDetalhe::dbedtSolicitanteExit(QObject* /*Sender*/)
{
    if (!lotEditing())
        return;
    db::Field& code = MainTable()->fieldByName(QStringLiteral("CODIGO_FUNCIONARIO"));
    db::Field& name = MainTable()->fieldByName(QStringLiteral("NOME_FUNCIONARIO"));
    if (code.isNull()) {
        name.clear();
        return;
    }
    if (code.asFloat() == 0)
        return;
    db::Query query(kDataBase);
    query.sql().setText(LotDetailSql::nomeFuncionario());
    query.paramByName(QStringLiteral("codigo_funcionario")).setAsFloat(code.asFloat());
    query.open();
    if (query.isEmpty()) {
        name.clear();
        refuse("MSG_FUNCIONARIO", dbedtSolicitante);
    }
    name.setValue(query.field(0).value());
}

// The order need not be open: an order closed since the lot was typed still
// belongs to it. One that does not exist empties the box.
void TF_SolicitacaoCompraLoteDetalhe::dbedtOrdemSErvicoExit(QObject* /*Sender*/)
{
    if (!lotEditing())
        return;
    db::Field& code = MainTable()->fieldByName(QStringLiteral("SEQUENCIAL_ORDEM_SERVICO"));
    if (code.isNull() || code.asFloat() == 0)
        return;
    db::Query query(kDataBase);
    query.sql().setText(LotDetailSql::ordemServico());
    query.paramByName(QStringLiteral("sequencial_ordem_servico")).setAsFloat(code.asFloat());
    query.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(lotCompany());
    query.open();
    if (query.isEmpty()) {
        code.clear();
        refuse("MSG_ORDEM_SERVICO", dbedtOrdemSErvico);
    }
}

QVariant TF_SolicitacaoCompraLoteDetalhe::lookup(const QString& sql, bool byCompany)
{
    QVariantMap values;
    if (byCompany)
        values.insert(QStringLiteral("codigo_empresa"), lotCompany());
    return F_PesquisaGlobal5->Open(sql, values, 1, 2, 1, pgWordSearch, QString());
}

// A cancelled lookup changes nothing; a chosen code goes to the field and its
// exit rule runs as if the user had left the box.
void TF_SolicitacaoCompraLoteDetalhe::takeLookup(ui::DBEdit* box, const QString& column, const QVariant& value,
                                                 void (TF_SolicitacaoCompraLoteDetalhe::*rule)(QObject*))
{
    if (!value.isValid() || value.isNull())
        return;
    if (!lotEditing())
        Altera();
    MainTable()->fieldByName(column).setValue(value);
    box->refresh();
    (this->*rule)(box);
}

void TF_SolicitacaoCompraLoteDetalhe::btnPesqAlmoxarifadoClick(QObject* /*Sender*/)
{
    takeLookup(dbedtAlmoxarifado, QStringLiteral("CODIGO_ALMOXARIFADO"), lookup(LotDetailSql::lookupAlmoxarifado(), true),
               &TF_SolicitacaoCompraLoteDetalhe::dbedtAlmoxarifadoExit);
}

void TF_SolicitacaoCompraLoteDetalhe::btnPesquisaOrdemServicoClick(QObject* /*Sender*/)
{
    takeLookup(dbedtOrdemSErvico, QStringLiteral("SEQUENCIAL_ORDEM_SERVICO"),
               lookup(LotDetailSql::lookupOrdemServico(), true), &TF_SolicitacaoCompraLoteDetalhe::dbedtOrdemSErvicoExit);
}

void TF_SolicitacaoCompraLoteDetalhe::btnPesquisaSolicitanteClick(QObject* /*Sender*/)
{
    takeLookup(dbedtSolicitante, QStringLiteral("CODIGO_FUNCIONARIO"), lookup(LotDetailSql::lookupSolicitante(), false),
               &TF_SolicitacaoCompraLoteDetalhe::dbedtSolicitanteExit);
}

