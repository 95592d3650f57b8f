// Closing and reopening a lot: the question, the lines' check, the closing
// report printed and stored, all in one save.
#include "purchasing/lotdetail/TF_SolicitacaoCompraLoteDetalhe.h"

#include "framework/Finally.h"

#include "purchasing/lotdetail/ClosingReportFile.h"
#include "purchasing/lotdetail/LotDetailSql.h"
#include "purchasing/lotdetail/RelatorioFechamento.h"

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

#include <QFile>
#include <QRegularExpressionValidator>

namespace {

const QString kDataBase = QStringLiteral("Data_Base");

} // namespace

void TF_SolicitacaoCompraLoteDetalhe::btnFecharReabrirClick(QObject* /*Sender*/)
{
    readLinesIfClosed();
    if (!m_linhas->isActive() || m_linhas->isEmpty()) {
        ui::messageDlg(text("MSG_SEM_ITENS"), ui::MsgDlgType::Information, ui::MsgDlgBtn::Ok);
        return;
    }
    if (SituacaoFechamento() == QLatin1Char('A'))
        closeLot();
    else
        reopenLot();
}

void TF_SolicitacaoCompraLoteDetalhe::setClosing(const QVariant& user, const QVariant& date, const QString& situation)
{
    db::Query& lot = *MainTable();
    lot.fieldByName(QStringLiteral("USUARIO_FECHAMENTO")).setValue(user);
    lot.fieldByName(QStringLiteral("DATA_FECHAMENTO")).setValue(date);
    lot.fieldByName(QStringLiteral("SITUACAO_FECHAMENTO")).setAsString(situation);
}

// The closing, its report and the report's storing are one save: the report is
// printed from the lot as the save leaves it (its header written to the lines)
// and stored before the commit. Whatever fails, the lot stays open and the report
// stored before stays as it was; a lot is never closed without its report.
void TF_SolicitacaoCompraLoteDetalhe::closeLot()
{
    if (ui::messageDlg(text("MSG_FECHAR"), ui::MsgDlgType::Confirmation, ui::MsgDlgBtn::Yes | ui::MsgDlgBtn::No)
        != ui::mrYes) {
        AtualizaControles();
        return;
    }
    framework::Finally update([this] { AtualizaControles(); });
    saveClosing(GetUsuarioBanco(), GetDataHoraServidor(), QStringLiteral("FECHADA"), [this] {
        try {
            storeClosingReport();
        } catch (const db::DbError&) {
            throw;
        } catch (const db::Exception& e) {
            // A file that cannot be written: the user learns why the lot is still open.
            throw db::Exception(text("MSG_RELATORIO_FALHOU").arg(e.message()));
        }
    });
}

// Reopened and its report emptied in one save, so an open lot never keeps the
// report of a closing it no longer has.
void TF_SolicitacaoCompraLoteDetalhe::reopenLot()
{
    if (!linesAllAwaitApproval()) {
        ui::messageDlg(text("MSG_REABRIR_RECUSADO"), ui::MsgDlgType::Warning, ui::MsgDlgBtn::Ok);
        return;
    }
    if (ui::messageDlg(text("MSG_REABRIR"), ui::MsgDlgType::Confirmation, ui::MsgDlgBtn::Yes | ui::MsgDlgBtn::No)
        != ui::mrYes) {
        AtualizaControles();
        return;
    }
    framework::Finally update([this] { AtualizaControles(); });
    saveClosing(QVariant(), QVariant(), QStringLiteral("ABERTA"), [this] { clearStoredReport(); });
}

// Saves the lot, with whatever the user changed in its header, in its new
// closing state, runs alongside in the save's own transaction, and puts the lot
// back into edit. When the save rolls back, the screen shows the closing state the
// database still holds.
void TF_SolicitacaoCompraLoteDetalhe::saveClosing(const QVariant& user, const QVariant& date, const QString& situation,
                                                  const std::function<void()>& alongside)
{
    ExecutaOnExit();
    if (!lotEditing())
        Altera();
    db::Query& lot = *MainTable();
    const QVariant storedUser = lot.fieldByName(QStringLiteral("USUARIO_FECHAMENTO")).value();
    const QVariant storedDate = lot.fieldByName(QStringLiteral("DATA_FECHAMENTO")).value();
    const QString storedSituation = lot.fieldByName(QStringLiteral("SITUACAO_FECHAMENTO")).asString();
    const framework::DetailEditor::CommitHook screensOwn = OnCommit;
    framework::Finally giveBack([this, screensOwn] { OnCommit = screensOwn; });
    OnCommit = [screensOwn, &alongside](bool deleting) {
        if (screensOwn)
            screensOwn(deleting);
        alongside();
    };
    setClosing(user, date, situation);
    try {
        Grava();
    } catch (...) {
        setClosing(storedUser, storedDate, storedSituation);
        throw;
    }
    Altera();
}

// Read afresh: a line approved at another workstation since the lot was opened
// keeps the lot closed.
bool TF_SolicitacaoCompraLoteDetalhe::linesAllAwaitApproval()
{
    const QVariant key = m_linhas->isEmpty() ? QVariant()
                                             : m_linhas->fieldByName(QStringLiteral("ID_SOLICITACAO_COMPRA")).value();
    reopenLinesAt(key);
    m_linhas->disableControls();
    framework::Finally enable([this] { m_linhas->enableControls(); });
    const int aprovado = m_linhas->fieldByName(QStringLiteral("APROVADO")).index();
    const int dataAprovacao = m_linhas->fieldByName(QStringLiteral("DATA_APROVACAO")).index();
    const int rows = m_linhas->recordCount();
    for (int row = 1; row <= rows; ++row) {
        const QVariant date = m_linhas->valueAt(row, dataAprovacao);
        if (m_linhas->valueAt(row, aprovado).toString() != QLatin1String("P") || (date.isValid() && !date.isNull()))
            return false;
    }
    return true;
}

void TF_SolicitacaoCompraLoteDetalhe::storeClosingReport()
{
    ui::BusyCursor busy;
    const double id = lotId();
    const QString folder = m_reportFolder.isEmpty() ? ClosingReportFile::privateFolder() : m_reportFolder;
    const QString path = ClosingReportFile::write(folder, [&](const QString& file) {
        m_relatorio->close();
        m_relatorio->paramByName(QStringLiteral("id_solicitacao_lote")).setAsInteger(qint64(id));
        m_relatorio->open();
        framework::Finally close([this] { m_relatorio->close(); });
        m_report->exportPdf(file);
    });
    QFile pdf(path);
    if (!pdf.open(QIODevice::ReadOnly))
        throw db::Exception(text("MSG_RELATORIO_LEITURA").arg(path, pdf.errorString()));
    db::Query store(kDataBase);
    store.sql().setText(LotDetailSql::storeReport());
    store.paramByName(QStringLiteral("relatorio")).setAsBlob(pdf.readAll());
    store.paramByName(QStringLiteral("id_solicitacao_lote")).setAsFloat(id);
    store.execSql();
}

void TF_SolicitacaoCompraLoteDetalhe::clearStoredReport()
{
    db::Query clear(kDataBase);
    clear.sql().setText(LotDetailSql::clearReport());
    clear.paramByName(QStringLiteral("id_solicitacao_lote")).setAsFloat(lotId());
    clear.execSql();
}
