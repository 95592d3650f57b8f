// Closing and reopening a lot: the question, the lines' check, the closing
// report printed, then stored with the closing in one save.
#include "purchasing/lotdetail/TF_SolicitacaoCompraLoteDetalhe.h"

#include "framework/Finally.h"

#include "purchasing/lotdetail/ClosingReportFailure.h"
#include "purchasing/lotdetail/ClosingReportFile.h"
#include "purchasing/lotdetail/LotDetailTexts.h"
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

// The report is printed before the closing's transaction, from the lot as it is
// stored (a header changed on the screen is saved first and written to the
// lines); then the closing and the storing of that report are one short save:
// the database's write lock is held for the closing's statements, never for the
// printing. Whatever fails, the lot stays open and the report stored before stays
// as it was; a lot is never closed without its report.
void TF_SolicitacaoCompraLoteDetalhe::closeLot()
{
    if (ui::messageDlg(text("MSG_FECHAR"), ui::MsgDlgType::Confirmation, ui::MsgDlgBtn::Yes | ui::MsgDlgBtn::No)
        != ui::mrYes) {
        AtualizaControles();
        return;
    }
    framework::Finally update([this] { AtualizaControles(); });
    ExecutaOnExit();
    if (lotInserting() || IsRegistroAlterado(MainTable()))
        saveLotFirst();
    const QByteArray report = printClosingReport();
    saveClosing(GetUsuarioBanco(), GetDataHoraServidor(), QStringLiteral("FECHADA"),
                [this, &report] { storeClosingReport(report); });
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

// A file that cannot be written or read back: the user learns, in the session's
// language, why the lot is still open.
QByteArray TF_SolicitacaoCompraLoteDetalhe::printClosingReport()
{
    ui::BusyCursor busy;
    try {
        const QString folder = m_reportFolder.isEmpty() ? ClosingReportFile::privateFolder() : m_reportFolder;
        const QString path = ClosingReportFile::write(folder, [this](const QString& file) {
            m_relatorio->close();
            m_relatorio->paramByName(QStringLiteral("id_solicitacao_lote")).setAsInteger(qint64(lotId()));
            m_relatorio->open();
            framework::Finally close([this] { m_relatorio->close(); });
            if (m_relatorio->isEmpty())
                refuseEmptyReport();
            m_report->exportPdf(file);
        });
        return ClosingReportFile::read(path);
    } catch (const ClosingReportFailure& failure) {
        throw db::Exception(LotDetailTexts::closingReportFailure(*siLang_F_SolicitacaoCompraLoteDetalhe, failure));
    }
}

// The lines went away at another workstation since the lot was read: no lot is
// closed with a report that lists nothing.
void TF_SolicitacaoCompraLoteDetalhe::refuseEmptyReport()
{
    ui::messageDlg(text("MSG_SEM_ITENS"), ui::MsgDlgType::Information, ui::MsgDlgBtn::Ok);
    ui::abort();
}

void TF_SolicitacaoCompraLoteDetalhe::storeClosingReport(const QByteArray& report)
{
    db::Query store(kDataBase);
    store.sql().setText(LotDetailSql::storeReport());
    store.paramByName(QStringLiteral("relatorio")).setAsBlob(report);
    store.paramByName(QStringLiteral("id_solicitacao_lote")).setAsFloat(lotId());
    store.execSql();
}

void TF_SolicitacaoCompraLoteDetalhe::clearStoredReport()
{
    db::Query clear(kDataBase);
    clear.sql().setText(LotDetailSql::clearReport());
    clear.paramByName(QStringLiteral("id_solicitacao_lote")).setAsFloat(lotId());
    clear.execSql();
}
