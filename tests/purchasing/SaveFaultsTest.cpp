// Every save of the purchase-request screens under injected faults, one table
// row per save. A row first runs its save once to count the statements it sends
// up to its commit; then each of them fails in turn, and then the commit. After
// each failure: the touched tables hold exactly what they held before, the user
// was told once, the screen is still where the user can try again, and that
// next try goes through.
#include "LotDetailFixture.h"
#include "ScriptedChooser.h"

#include "db/Database.h"
#include "db/FaultHook.h"
#include "db/Field.h"
#include "db/Julian.h"
#include "db/Query.h"
#include "db/postgresql/PostgresConnection.h"
#include "framework/TF_FiltroGlobal2.h"
#include "purchasing/attachments/RequestAttachments.h"
#include "ui/Application.h"
#include "ui/ModalResult.h"
#include "ui/SpeedButton.h"

#include <QFile>
#include <cstdio>

using Situation = LotListFixture::Situation;

namespace {

// The tables a save of these screens may write.
const char* const kTouchedTables[] = {"talvo_mat__solicitacao_lote", "talvo_mat__solicitacao_compra",
                                      "talvo_mat__solicitacao_compra_anexos"};

// A lost connection, as the engine reports it (the error window has the suite word
// it; here the test's default handler shows the raw text).
const QString kConnectionLost = QStringLiteral("ORA-03113:");

// The walk's modes besides "statement n fails".
constexpr int kCountOnly = 0;
constexpr int kCommitFails = -1;

// What a user's click runs: the guarded dispatch, which shows a failure instead
// of letting it go on.
void click(ui::SpeedButton* button)
{
    ui::guarded([button] { button->performClick(); }, button);
}

} // namespace

class SaveFaults;

struct SaveCase {
    const char* name;
    void (SaveFaults::*drive)();
    // 0: every statement the click sends up to its commit (all of them without
    // one); else only the first ones, where the rest belong to the screen around.
    int ownStatements = 0;
};

void PrintTo(const SaveCase& c, std::ostream* out)
{
    *out << c.name;
}

class SaveFaults : public LotDetailFixture, public ::testing::WithParamInterface<SaveCase> {
public:
    // The rows' drives: each sets up data of its own, opens its screen and calls
    // tryToSave at the moment of the save.
    void newLot();
    void lotWithPropagation();
    void lineWithItsRules();
    void closingWithReport();
    void reopening();
    void attachmentAdd();
    void attachmentDelete();
    void requestDelete();
    void filterTrial();

protected:
    void SetUp() override
    {
        LotDetailFixture::SetUp();
        m_previousChooser = FileChooser::replace(&m_chooser);
    }
    void TearDown() override
    {
        db::FaultHook::disarm(*m_database);
        FileChooser::replace(m_previousChooser);
        LotDetailFixture::TearDown();
    }

    // One run of the row's save in the current mode: count, or fail and retry.
    void tryToSave(QWidget& screen, const std::function<void()>& save, const std::function<bool()>& saved);
    void runRow(int mode);
    void walk();
    void dropConnection();

    QString snapshot();
    int messagesSince(int dialog) const;
    void answerYesOnce();
    QString uniqueName(const char* what) { return QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(++m_serial); }
    void inRequest(const QString& name, const std::function<void(TF_Detalhe_Solicitacao_Compra_Usuario&)>& step);
    qint64 requestWithAttachment(const QString& name);
    int attachmentsOf(qint64 numero);
    QString attachmentFile();

    bool m_dropConnection = false;
    int m_mode = kCountOnly;
    int m_statements = -1;
    bool m_committed = false;
    int m_tries = 0;
    int m_serial = 0;
    ScriptedChooser m_chooser;
    FileChooser* m_previousChooser = nullptr;
};

// ------------------------------------------------------------------ the walk

TEST_P(SaveFaults, everyStatementAndTheCommitFailInTurnAndTheNextTrySucceeds)
{
    walk();
}

// On a server the connection itself can go (a restart, the network, an
// administrator): dropped by the server just before each step of the save in
// turn, and before its commit, the save is undone whole, the user is told once
// what became of the work, and the next try connects again, with the session's
// role and company, and goes through.
TEST_P(SaveFaults, theServerDropsTheConnectionAtEachStepAndTheNextTryReconnects)
{
    if (!SuiteFixture::onServer())
        GTEST_SKIP() << "the embedded database has no connection to lose";
    m_dropConnection = true;
    walk();
}

void SaveFaults::walk()
{
    // Counted on the second run: what a screen reads once in its life (the
    // company's logo of the closing report) is read by the first run only.
    runRow(kCountOnly);
    runRow(kCountOnly);
    const int statements = GetParam().ownStatements > 0 ? GetParam().ownStatements : m_statements;
    ASSERT_GT(statements, 0) << "the save ran no statement";
    int failed = 0;
    for (int nth = 1; nth <= statements; ++nth, ++failed) {
        SCOPED_TRACE("statement " + std::to_string(nth) + " of " + std::to_string(statements));
        runRow(nth);
    }
    if (m_committed) {
        SCOPED_TRACE("commit");
        runRow(kCommitFails);
        ++failed;
    }
    RecordProperty("statements_failed", failed);
    std::printf("[ faults   ] %s: %d statements and %s failed in turn\n", GetParam().name, statements,
                m_committed ? "the commit" : "no commit");
}

void SaveFaults::runRow(int mode)
{
    m_mode = mode;
    m_tries = 0;
    // The rows' data is written beside the screen: its half-read lists let go first.
    m_database->finishPendingReads();
    (this->*GetParam().drive)();
    EXPECT_EQ(m_tries, 1) << "the row never reached its save";
}

void SaveFaults::tryToSave(QWidget& screen, const std::function<void()>& save, const std::function<bool()>& saved)
{
    ++m_tries;
    const QString before = snapshot();
    const int firstDialog = int(m_driver->dialogs().size());
    if (m_mode == kCountOnly)
        db::FaultHook::count(*m_database);
    else if (m_mode == kCommitFails && m_dropConnection)
        db::FaultHook::atCommit(*m_database, [this] { dropConnection(); });
    else if (m_mode == kCommitFails)
        db::FaultHook::failCommit(*m_database);
    else if (m_dropConnection)
        db::FaultHook::atStatement(*m_database, m_mode, [this] { dropConnection(); });
    else
        db::FaultHook::failStatement(*m_database, m_mode);
    save();
    const int committedAfter = db::FaultHook::statementsBeforeLastCommit(*m_database);
    const int ran = db::FaultHook::statementsSince(*m_database);
    db::FaultHook::disarm(*m_database);
    if (m_mode == kCountOnly) {
        m_committed = committedAfter >= 0;
        m_statements = m_committed ? committedAfter : ran;
        EXPECT_EQ(messagesSince(firstDialog), 0) << m_driver->dialogTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(saved()) << "the save did not go through";
        return;
    }
    EXPECT_EQ(messagesSince(firstDialog), 1) << m_driver->dialogTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(m_driver->dialogs().isEmpty() || m_driver->dialogs().last().text.trimmed().isEmpty())
        << "the message says nothing";
    if (m_dropConnection && !m_driver->dialogs().isEmpty()) {
        EXPECT_TRUE(m_driver->dialogs().last().text.startsWith(kConnectionLost))
            << m_driver->dialogs().last().text.toStdString();
    }
    EXPECT_FALSE(m_database->inTransaction());
    EXPECT_TRUE(snapshot() == before) << "the failed save changed the database";
    EXPECT_FALSE(saved());
    EXPECT_TRUE(screen.isVisible()) << "the screen went away";
    const int retry = int(m_driver->dialogs().size());
    save();
    EXPECT_EQ(messagesSince(retry), 0) << m_driver->dialogTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(saved()) << "the next try did not go through";
}

// Every row of the touched tables, in storage order, each value quoted as SQLite
// writes it; on the server each row as its text, in the order of those texts.
QString SaveFaults::snapshot()
{
    m_database->finishPendingReads();
    QString all;
    if (SuiteFixture::onServer()) {
        for (const char* table : kTouchedTables) {
            for (const QVariant& row : m_suite.nativeColumn(
                     QStringLiteral("SELECT CAST(t AS text) FROM %1 t ORDER BY 1").arg(QString::fromLatin1(table))))
                all += row.toString() + QLatin1Char('\n');
        }
        return all;
    }
    for (const char* table : kTouchedTables) {
        const QString columns =
            m_suite
                .nativeValue(QStringLiteral("SELECT group_concat('quote(' || name || ')', ' || '','' || ')"
                                            " FROM pragma_table_info(?1)"),
                             {QString::fromLatin1(table)})
                .toString();
        all += m_suite
                   .nativeValue(QStringLiteral("SELECT group_concat(r, char(10)) FROM (SELECT %1 AS r FROM %2"
                                               " ORDER BY rowid)")
                                    .arg(columns, QString::fromLatin1(table)))
                   .toString();
    }
    return all;
}

// What the server does to a session when it restarts or an administrator ends it.
void SaveFaults::dropConnection()
{
    const auto* session = dynamic_cast<const db::PostgresConnection*>(&m_database->native());
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(m_suite.nativeValue(QStringLiteral("SELECT CAST(pg_terminate_backend(?1, 10000) AS integer)"),
                                  {session->serverProcessId()}),
              QVariant(qint64(1)));
}

// The messages the user saw since that dialog; questions asked are not messages.
int SaveFaults::messagesSince(int dialog) const
{
    int messages = 0;
    for (int i = dialog; i < m_driver->dialogs().size(); ++i)
        if (m_driver->dialogs().at(i).type != ui::MsgDlgType::Confirmation)
            ++messages;
    return messages;
}

// A question a failure kept from being asked keeps its answer for the retry.
void SaveFaults::answerYesOnce()
{
    if (m_driver->pendingAnswers() == 0)
        m_driver->answer(ui::mrYes);
}

// ------------------------------------------------------------------ the rows

void SaveFaults::newLot()
{
    m_driver->whenModalShown([this](ui::Form&) {
        TF_SolicitacaoCompraLoteDetalhe& screen = detail();
        db::Query& lot = *screen.MainTable();
        const qint64 id = lot.fieldByName(QStringLiteral("ID_SOLICITACAO_LOTE")).asInteger();
        const QString name = uniqueName("LOTE NOVO");
        lot.fieldByName(QStringLiteral("DESCRICAO")).setAsString(name);
        tryToSave(screen, [&] { click(screen.B_Grava); },
                  [&] { return lotValue(id, "descricao").toString() == name; });
    });
    m_screen->B_NovoClick(m_screen);
}

void SaveFaults::lotWithPropagation()
{
    const QString name = uniqueName("lot");
    const qint64 id = addLot(name, {{Situation::Awaiting}, {Situation::Approved}});
    inLot(name, [&](TF_SolicitacaoCompraLoteDetalhe& screen) {
        screen.MainTable()->fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")).setAsInteger(3);
        screen.MainTable()->fieldByName(QStringLiteral("USO_INTERNO")).setAsString(QStringLiteral("MANUTENÇÃO"));
        tryToSave(screen, [&] { click(screen.B_Grava); }, [&] {
            return lotValue(id, "codigo_almoxarifado").toInt() == 3
                   && value(QStringLiteral("SELECT count(*) FROM talvo_mat__solicitacao_compra WHERE"
                                           " id_solicitacao_lote = ?1 AND codigo_almoxarifado = 3 AND uso_interno = ?2"),
                            {id, QStringLiteral("MANUTENÇÃO")})
                              .toInt()
                          == 2;
        });
    });
}

void SaveFaults::lineWithItsRules()
{
    const QString name = uniqueName("lot");
    const qint64 id = addLot(name);
    inLot(name, [&](TF_SolicitacaoCompraLoteDetalhe& screen) {
        whenRequestForm([&](TF_Detalhe_Solicitacao_Compra_Usuario& form) {
            tryToSave(form, [&] { click(form.B_Grava); }, [&] { return storedLines(id) == 1; });
        });
        click(screen.btnAdicionarSolicitacao);
    });
}

void SaveFaults::closingWithReport()
{
    const QString name = uniqueName("lot");
    const qint64 id = addLot(name, {{Situation::Awaiting}, {Situation::Approved}});
    otherWorkstation(QStringLiteral("UPDATE talvo_mat__solicitacao_lote SET relatorio_aprovacao = 'previous report'"
                                    " WHERE id_solicitacao_lote = ?1"),
                     {id});
    inLot(name, [&](TF_SolicitacaoCompraLoteDetalhe& screen) {
        tryToSave(screen,
                  [&] {
                      answerYesOnce();
                      click(screen.btnFecharReabrir);
                  },
                  [&] {
                      return !lotValue(id, "data_fechamento").isNull() && storedReport(id).startsWith("%PDF")
                             && screen.SituacaoFechamento() == QLatin1Char('F');
                  });
    });
}

void SaveFaults::reopening()
{
    const QString name = uniqueName("lot");
    const qint64 id = addLot(name, {{Situation::Awaiting}});
    otherWorkstation(QStringLiteral("UPDATE talvo_mat__solicitacao_lote SET usuario_fechamento = 'TALVO',"
                                    " data_fechamento = ?2, relatorio_aprovacao = 'closing report'"
                                    " WHERE id_solicitacao_lote = ?1"),
                     {id, db::toJulian(db::wallClock(kDay))});
    inLot(name, [&](TF_SolicitacaoCompraLoteDetalhe& screen) {
        tryToSave(screen,
                  [&] {
                      answerYesOnce();
                      click(screen.btnFecharReabrir);
                  },
                  [&] {
                      return lotValue(id, "data_fechamento").isNull() && lotValue(id, "relatorio_aprovacao").isNull()
                             && screen.SituacaoFechamento() == QLatin1Char('A');
                  });
    });
}

void SaveFaults::attachmentAdd()
{
    const QString name = uniqueName("request");
    const qint64 numero = addSingleRequest(name, Situation::Awaiting);
    const QString file = attachmentFile();
    inRequest(name, [&](TF_Detalhe_Solicitacao_Compra_Usuario& form) {
        tryToSave(form,
                  [&] {
                      m_chooser.answers = {file};
                      click(form.anexos().B_AdicionaAnexo);
                  },
                  [&] { return attachmentsOf(numero) == 1 && form.anexos().Q_Anexos.recordCount() == 1; });
    });
}

void SaveFaults::attachmentDelete()
{
    const QString name = uniqueName("request");
    const qint64 numero = requestWithAttachment(name);
    inRequest(name, [&](TF_Detalhe_Solicitacao_Compra_Usuario& form) {
        tryToSave(form,
                  [&] {
                      answerYesOnce();
                      click(form.anexos().B_ExcluiAnexo);
                  },
                  [&] { return attachmentsOf(numero) == 0 && form.anexos().Q_Anexos.recordCount() == 0; });
    });
}

void SaveFaults::requestDelete()
{
    const QString name = uniqueName("request");
    const qint64 numero = addSingleRequest(name, Situation::Awaiting);
    searchDay();
    goTo(name);
    tryToSave(*m_screen,
              [&] {
                  answerYesOnce();
                  ui::guarded([&] { m_screen->B_ExcluiClick(m_screen->B_Exclui); });
              },
              [&] {
                  return value(QStringLiteral("SELECT count(*) FROM talvo_mat__solicitacao_compra WHERE"
                                              " numero_solicitacao = ?1"),
                               {numero})
                             .toInt()
                         == 0;
              });
}

void SaveFaults::filterTrial()
{
    const QString name = uniqueName("filtered lot");
    addLot(name, {{Situation::Awaiting}});
    searchDay();
    std::unique_ptr<TF_FiltroGlobal2, ui::Form::Deleter> dialog(ui::Form::create<TF_FiltroGlobal2>());
    dialog->appendCriterion({QStringLiteral("E"), QStringLiteral("DESCRICAO"), QStringLiteral("IGUAL"), name, QString()});
    const QStringList everyRow = listed();
    tryToSave(*m_screen,
              [&] {
                  ui::guarded([&] { dialog->aplicaFiltro(m_screen->MainTable()); });
                  if (!dialog->OK || !m_screen->MainTable().isActive()) {
                      ASSERT_TRUE(m_screen->MainTable().isActive()) << "the failed filter left the list closed";
                      EXPECT_FALSE(dialog->OK);
                      EXPECT_EQ(listed(), everyRow) << "the list changed although the filter failed";
                  }
              },
              [&] { return dialog->OK && listed() == QStringList{name}; });
}

// ------------------------------------------------------------------ helpers

void SaveFaults::inRequest(const QString& name, const std::function<void(TF_Detalhe_Solicitacao_Compra_Usuario&)>& step)
{
    searchDay();
    goTo(name);
    whenRequestForm([&](TF_Detalhe_Solicitacao_Compra_Usuario& form) {
        step(form);
        form.Cancela();
        form.closeForm();
    });
    m_screen->B_AlteraClick(m_screen);
    EXPECT_TRUE(m_driver->modalStepRan());
}

qint64 SaveFaults::requestWithAttachment(const QString& name)
{
    const qint64 numero = addSingleRequest(name, Situation::Awaiting);
    otherWorkstation(QStringLiteral("INSERT INTO talvo_mat__solicitacao_compra_anexos (id_solicitacao_compra_anexos,"
                                    " ano_solicitacao, numero_solicitacao, nome_arquivo, anexo, enviar_fornecedor,"
                                    " usuario, data) SELECT ifnull(max(id_solicitacao_compra_anexos), 0) + 1, 2001, ?1,"
                                    " 'cotacao.pdf', ?2, 1, 'TALVO', ?3 FROM talvo_mat__solicitacao_compra_anexos"),
                     {numero, QByteArray("%PDF"), 2461000.0});
    return numero;
}

int SaveFaults::attachmentsOf(qint64 numero)
{
    return value(QStringLiteral("SELECT count(*) FROM talvo_mat__solicitacao_compra_anexos WHERE numero_solicitacao = ?1"),
                 {numero})
        .toInt();
}

QString SaveFaults::attachmentFile()
{
    const QString path = m_reportDir.filePath(QStringLiteral("orcamento.txt"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("orçamento do fornecedor");
    return path;
}

INSTANTIATE_TEST_SUITE_P(Purchasing, SaveFaults,
                         ::testing::Values(SaveCase{"NewLot", &SaveFaults::newLot},
                                           SaveCase{"LotWithPropagation", &SaveFaults::lotWithPropagation},
                                           SaveCase{"LineWithItsRules", &SaveFaults::lineWithItsRules},
                                           SaveCase{"ClosingWithReport", &SaveFaults::closingWithReport},
                                           SaveCase{"Reopening", &SaveFaults::reopening},
                                           // The request's own save, the size setting, the sequence, the
                                           // user, the server date and the insert, which commits alone;
                                           // the list is read again afterwards.
                                           SaveCase{"AttachmentAdd", &SaveFaults::attachmentAdd, 6},
                                           SaveCase{"AttachmentDelete", &SaveFaults::attachmentDelete},
                                           SaveCase{"RequestDelete", &SaveFaults::requestDelete},
                                           // The trial and the filtered list's reading; the list then
                                           // reads the request of its current row, a read of its own.
                                           SaveCase{"FilterTrial", &SaveFaults::filterTrial, 2}),
                         [](const auto& info) { return std::string(info.param.name); });
