// The lot list's commands: a new lot and its numbers and defaults, the save of a
// lot (description, counts, the header written to its requests, all in one
// transaction, rolled back whichever statement fails), deleting, and single
// requests handed to the request form.
#include "LotListFixture.h"

#include "purchasing/request/TF_Detalhe_Solicitacao_Compra_Usuario.h"
#include "purchasing/lotdetail/TF_SolicitacaoCompraLoteDetalhe.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/FaultHook.h"
#include "db/Julian.h"
#include "db/Query.h"
#include "db/SilentAbort.h"
#include "grid/BandedTableView.h"
#include "shared/LocalClock.h"
#include "shared/U_TALVO.h"
#include "ui/Application.h"
#include "ui/MenuItem.h"
#include "ui/ModalResult.h"
#include "ui/SpeedButton.h"

using Situation = LotListFixture::Situation;

namespace {

// Turns the form the driver hands to a modal step into the lot detail. It throws when another form
// is shown, so a wrong modal is reported by its message and no step goes on with a null pointer.
TF_SolicitacaoCompraLoteDetalhe& detailOf(ui::Form& form)
{
    auto* detail = qobject_cast<TF_SolicitacaoCompraLoteDetalhe*>(&form);
    if (!detail)
        throw db::Exception(QStringLiteral("the modal form is not the lot detail"));
    return *detail;
}

// Gives LocalClock an empty source again when the test's scope ends. Being a destructor it also
// runs when an ASSERT returns early, so a fixed clock never carries over into the next test.
// Declare it before setting the source.
struct ClockReset {
    ~ClockReset() { LocalClock::setSource({}); }
};

} // namespace

// ------------------------------------------------------------------ new lot

TEST_F(LotListFixture, aNewLotTakesItsNumberAndDefaultsAndACancelledOneStillUsesTheNumber)
{
    ClockReset reset;
    const QDateTime now(QDate(2001, 3, 10), QTime(14, 25, 0));
    LocalClock::setSource([now] { return now; });
    openScreen();
    QVariantMap defaults;
    // Queued before the click, because B_NovoClick comes back only once the modal step has run and
    // the form has closed. The "No" answers the question that closing with an unsaved insert
    // raises.
    m_driver->answer(ui::mrNo);  // "Dados alterados. Deseja gravar o registro?"
    m_driver->whenModalShown([&](ui::Form& form) {
        // The defaults are copied out while the form is open, since the inserted record is gone
        // once the lot has been cancelled.
        db::Query& lot = *detailOf(form).MainTable();
        for (const char* name : {"ID_SOLICITACAO_LOTE", "CODIGO_EMPRESA", "DESCRICAO_EMPRESA", "CODIGO_FUNCIONARIO",
                                 "DATA_SOLICITACAO", "DATA_CRIACAO", "USUARIO_CRIACAO", "ORIGEM", "TIPO", "PRIORIDADE"})
            defaults.insert(QString::fromLatin1(name), lot.fieldByName(QString::fromLatin1(name)).value());
        form.closeForm();
    });
    m_screen->B_NovoClick(m_screen);
    ASSERT_TRUE(m_driver->modalStepRan());
    const qint64 id = defaults.value(QStringLiteral("ID_SOLICITACAO_LOTE")).toLongLong();
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM talvo_mat__solicitacao_lote WHERE id_solicitacao_lote = ?1"), {id})
                  .toInt(),
              0);
    // This call draws the next number itself. If the cancelled lot was given 41, it must return
    // 42: the lot used up exactly one number and did not hand it back.
    EXPECT_EQ(qint64(GetProximoSequencial(QStringLiteral("talvo_mat.SQ_SOLICITACAO_LOTE"))), id + 1);
    EXPECT_EQ(defaults.value(QStringLiteral("CODIGO_EMPRESA")).toInt(), 1);
    EXPECT_EQ(defaults.value(QStringLiteral("DESCRICAO_EMPRESA")).toString(),
              QStringLiteral("1 - ") + GetValorCampo(QStringLiteral("talvo_fis.empresa"), QStringLiteral("RAZAO_SOCIAL"),
                                                     QStringLiteral("CODIGO_EMPRESA"), QString(), 1).toString());
    // The expected employee is the one whose user name is TALVO, the same user expected in
    // USUARIO_CRIACAO below.
    EXPECT_EQ(defaults.value(QStringLiteral("CODIGO_FUNCIONARIO")),
              value(QStringLiteral("SELECT codigo_funcionario FROM talvo_rh__funcionario WHERE upper(username) = 'TALVO'")));
    // Before a save the request date still equals the full clock value, 14:25 included. The next
    // test reads the stored column and expects kDay there.
    EXPECT_EQ(defaults.value(QStringLiteral("DATA_SOLICITACAO")).toDateTime(), db::wallClock(now));
    EXPECT_EQ(defaults.value(QStringLiteral("DATA_CRIACAO")).toDateTime(), db::wallClock(now));
    EXPECT_EQ(defaults.value(QStringLiteral("USUARIO_CRIACAO")).toString(), QStringLiteral("TALVO"));
    EXPECT_EQ(defaults.value(QStringLiteral("ORIGEM")).toString(), QStringLiteral("L"));
    EXPECT_EQ(defaults.value(QStringLiteral("TIPO")).toInt(), 1);
    EXPECT_EQ(defaults.value(QStringLiteral("PRIORIDADE")).toInt(), 0);
}

// One form goes through both outcomes: a refused save must leave the insert open, so that the same
// record can be corrected and saved without starting another lot.
TEST_F(LotListFixture, aNewLotIsSavedOnItsDayAndListedAndAnEmptyDescriptionIsRefused)
{
    ClockReset reset;
    LocalClock::setSource([] { return QDateTime(QDate(2001, 3, 10), QTime(16, 40)); });
    openScreen();
    qint64 id = 0;
    m_driver->whenModalShown([&](ui::Form& form) {
        TF_SolicitacaoCompraLoteDetalhe& detail = detailOf(form);
        db::Query& lot = *detail.MainTable();
        id = lot.fieldByName(QStringLiteral("ID_SOLICITACAO_LOTE")).asInteger();
        // Three blanks, not an empty text, so the check has to ignore spaces. Grava shows its
        // message and then throws SilentAbort, which stops the save.
        lot.fieldByName(QStringLiteral("DESCRICAO")).setAsString(QStringLiteral("   "));
        EXPECT_THROW(detail.Grava(), db::SilentAbort);
        lot.fieldByName(QStringLiteral("DESCRICAO")).setAsString(QStringLiteral("MATERIAL DE ESCRITÓRIO"));
        detail.Grava();
        form.closeForm();
    });
    m_screen->B_NovoClick(m_screen);
    // The whole list of dialogs is compared, so the second save and the close after it must have
    // raised none: nothing was left unsaved.
    EXPECT_EQ(m_driver->dialogTexts(),
              QStringList{QStringLiteral("ATENÇÃO! Não foi informada a descrição da Solicitação.")});
    // The native column holds the date as a number, so it is compared with the Julian value of
    // kDay.
    EXPECT_EQ(value(QStringLiteral("SELECT data_solicitacao FROM talvo_mat__solicitacao_lote WHERE id_solicitacao_lote = ?1"),
                    {id})
                  .toDouble(),
              db::toJulian(db::wallClock(kDay)));
    // Listed under "Incompletas" only.
    searchDay({m_screen->chkIncompletas});
    // An ASSERT, because without a located row the description below would be read from whatever
    // row the list stands on.
    ASSERT_TRUE(m_screen->MainTable().locate(QStringLiteral("ID_SOLICITACAO_LOTE"), {id}));
    EXPECT_EQ(m_screen->MainTable().fieldByName(QStringLiteral("DESCRICAO")).asString(),
              QStringLiteral("MATERIAL DE ESCRITÓRIO"));
}

// A new lot whose defaults could not be read (the sequence missing, the connection
// lost) left the list in insert on an empty row. Each statement up to the end of
// the defaults fails in turn: the list is back as it was, on the row it was on,
// the lot detail is not shown, the user was told once, and the next "Novo" works.
TEST_F(LotListFixture, aNewLotWhoseDefaultsFailLeavesTheListAsItWas)
{
    addLot(QStringLiteral("first"));
    // With two lots, coming back to the right row can be told from merely standing on some row.
    addLot(QStringLiteral("second"));
    openScreen();
    searchDay({m_screen->chkIncompletas});  // lots without lines are listed there only
    db::Query& list = m_screen->MainTable();
    goTo(QStringLiteral("second"));
    const QStringList before = listed();
    int statements = 0;
    // Wraps the screen's own handler. The capture copies the old handler before the assignment
    // replaces it, so the defaults still run first and the statements are counted afterwards. An
    // exception out of the defaults skips the count, which leaves the loop's bound below as the
    // first run set it.
    list.afterInsert = [this, &statements, defaults = list.afterInsert](db::Query& lot) {
        defaults(lot);
        statements = db::FaultHook::statementsSince(*m_database);
    };
    int shown = 0;
    int queued = 0;
    // A showing is a failure here, but the test must not hang on it.
    auto closeIfShown = [&] {
        // Keeps at most one step waiting. The first call sees 0 run and 0 queued and queues one,
        // which the trial run uses up. The loop's first call sees 1 and 1 and queues a second. As
        // long as no detail is shown, later calls see 1 and 2 and return, so that same step serves
        // the final "Novo".
        if (m_driver->modalStepsRun() < queued)
            return;
        ++queued;
        m_driver->whenModalShown([&shown](ui::Form& form) {
            ++shown;
            // The insert is cancelled before closing because this test queues no answer for the
            // question about unsaved changes.
            detailOf(form).Cancela();
            form.closeForm();
        });
    };

    // A run without faults comes first. It measures how many statements lead up to the end of the
    // defaults and shows that "Novo" works on this data.
    db::FaultHook::count(*m_database);
    closeIfShown();
    m_screen->B_NovoClick(m_screen);
    ASSERT_EQ(shown, 1);
    // With a count of zero the loop would have no rounds and the test would pass without trying a
    // single failure.
    ASSERT_GT(statements, 0);
    db::FaultHook::disarm(*m_database);

    for (int n = 1; n <= statements; ++n) {
        SCOPED_TRACE(n);
        goTo(QStringLiteral("second"));
        // The driver keeps all dialogs since the start of the test, so each round compares with
        // the number before its own click.
        const int dialogs = int(m_driver->dialogs().size());
        const int shownBefore = shown;
        closeIfShown();
        // Armed after goTo and just before the click, so that statement n is counted from the
        // start of "Novo", as in the measuring run.
        db::FaultHook::failStatement(*m_database, n);
        ui::guarded([this] { m_screen->B_NovoClick(m_screen); }, m_screen);
        db::FaultHook::disarm(*m_database);
        EXPECT_EQ(shown, shownBefore) << "the lot detail was shown";
        // A failed insert must be undone completely: the list is browsing again, no empty row has
        // been added and the cursor is back on "second".
        EXPECT_EQ(list.state(), db::DataSetState::Browse);
        EXPECT_EQ(listed(), before);
        EXPECT_EQ(list.fieldByName(QStringLiteral("DESCRICAO")).asString(), QStringLiteral("second"));
        EXPECT_EQ(int(m_driver->dialogs().size()), dialogs + 1) << m_driver->dialogTexts().join(QLatin1Char('|')).toStdString();
    }

    const int shownBefore = shown;
    closeIfShown();
    m_screen->B_NovoClick(m_screen);
    EXPECT_EQ(shown, shownBefore + 1) << "a new lot after the failures";
}

// The lot list hides "Filtro" and "Imprime": Ctrl+F ran the filter on it and
// Ctrl+P printed it all the same, through their menu items.
TEST_F(LotListFixture, ctrlFAndCtrlPDoNothingOnTheListThatHidesTheirButtons)
{
    addLot(QStringLiteral("lot"));
    openScreen();
    searchDay({m_screen->chkIncompletas});
    ASSERT_TRUE(m_screen->B_Filtro->isHidden());
    ASSERT_TRUE(m_screen->B_Print->isHidden());
    QStringList ran;
    // The buttons' handlers are replaced by recorders, so whichever way a command reaches a hidden
    // button, its name ends up in ran.
    for (ui::SpeedButton* button : {m_screen->B_Filtro, m_screen->B_Print})
        button->onClick = [&ran, button](QObject*) { ran << button->objectName(); };
    // The key presses need an active window. Without one they might reach nothing, and an empty
    // ran would prove nothing.
    ASSERT_TRUE(test::UiDriver::activate(m_screen));
    m_screen->cxGridPrincipalDBBandedTableView1->setFocus();

    test::UiDriver::press(Qt::Key_F, Qt::ControlModifier);
    test::UiDriver::press(Qt::Key_P, Qt::ControlModifier);
    // The handlers are also called directly, which does not pass through the items' enabled state,
    // so they must refuse by themselves.
    m_screen->Filtro1Click(m_screen->Filtro1);
    m_screen->Imprime1Click(m_screen->Imprime1);
    EXPECT_TRUE(ran.isEmpty()) << ran.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(m_screen->Filtro1->isEnabled());
    EXPECT_FALSE(m_screen->Imprime1->isEnabled());
}

// ------------------------------------------------------------------ saving a lot

class LotSave : public LotListFixture {
protected:
    void SetUp() override
    {
        LotListFixture::SetUp();
        // Lines whose warehouse (2) and priority (1) differ from the lot's (1 and 0),
        // as the request form may leave them.
        m_lot = addLot(QStringLiteral("lot"), {{Situation::Awaiting}, {Situation::Approved}});
        addLot(QStringLiteral("other lot"), {{Situation::Awaiting}});
        openScreen();
        // Leaves the list standing on "lot". The test of the lot deleted elsewhere relies on this,
        // as it clicks "Altera" without going through editLot.
        goTo(QStringLiteral("lot"));
    }

    // Opens the lot in the lot detail and runs the step there.
    void editLot(const std::function<void(TF_SolicitacaoCompraLoteDetalhe&, db::Query&)>& step)
    {
        goTo(QStringLiteral("lot"));
        m_driver->answer(ui::mrNo);  // a save that failed leaves changes: not saved at close
        m_driver->whenModalShown([&](ui::Form& form) {
            TF_SolicitacaoCompraLoteDetalhe& detail = detailOf(form);
            // The step runs inside B_AlteraClick while the detail is open, so it can look at the
            // record after a failed save, before the form closes.
            step(detail, *detail.MainTable());
            form.closeForm();
        });
        m_screen->B_AlteraClick(m_screen);
        // In a helper an ASSERT leaves only the helper and the calling test goes on. Results that
        // a step fills in therefore start at values no save can give, such as -1.
        ASSERT_TRUE(m_driver->modalStepRan());
    }

    // Reads one column of the lot's requests in order of their number and joins the values with
    // commas, null as "-". Two requests in warehouse 2 give "2,2". The column name becomes part of
    // the SQL text because a name cannot be bound; pass only literals.
    QString lines(const char* column)
    {
        m_database->finishPendingReads();
        QStringList values;
        for (const QVariant& value : m_suite.nativeColumn(QStringLiteral("SELECT %1 FROM talvo_mat__solicitacao_compra"
                                                                         " WHERE id_solicitacao_lote = ?1"
                                                                         " ORDER BY numero_solicitacao")
                                                              .arg(QString::fromLatin1(column)),
                                                          {m_lot}))
            values << (value.isNull() ? QStringLiteral("-") : value.toString());
        return values.join(QLatin1Char(','));
    }
    // Reads the lot's stored row by SQL, so it shows what reached the table and not what the
    // detail's record holds.
    QVariant lotColumn(const char* column)
    {
        return value(QStringLiteral("SELECT %1 FROM talvo_mat__solicitacao_lote WHERE id_solicitacao_lote = ?1")
                         .arg(QString::fromLatin1(column)),
                     {m_lot});
    }

    qint64 m_lot = 0;
};

// The requests start with values other than the lot's, so a header written without need would show
// here as "1,1" and "0,0".
TEST_F(LotSave, changingOnlyTheDescriptionChangesNoRequest)
{
    editLot([](TF_SolicitacaoCompraLoteDetalhe& detail, db::Query& lot) {
        lot.fieldByName(QStringLiteral("DESCRICAO")).setAsString(QStringLiteral("NOVA DESCRIÇÃO"));
        detail.Grava();
    });
    EXPECT_EQ(lotColumn("descricao").toString(), QStringLiteral("NOVA DESCRIÇÃO"));
    EXPECT_EQ(lines("codigo_almoxarifado"), QStringLiteral("2,2"));
    EXPECT_EQ(lines("prioridade"), QStringLiteral("1,1"));
}

// Only the warehouse and the internal use are edited, yet the priority of the requests also goes
// from 1 to the lot's 0: one changed header value sends all of them.
TEST_F(LotSave, changingTheWarehouseWritesTheWholeHeaderToEveryRequestAndRefreshesTheCounts)
{
    // Meanwhile the first line is approved elsewhere.
    otherWorkstation(QStringLiteral("UPDATE talvo_mat__solicitacao_compra SET aprovado = 'S', data_aprovacao = data"
                                    " WHERE id_solicitacao_lote = ?1 AND aprovado = 'P'"),
                     {m_lot});
    int aprovadas = -1;
    editLot([&](TF_SolicitacaoCompraLoteDetalhe& detail, db::Query& lot) {
        lot.fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")).setAsInteger(3);
        lot.fieldByName(QStringLiteral("USO_INTERNO")).setAsString(QStringLiteral("SETOR DE MANUTENÇÃO"));
        detail.Grava();
        // Read from the open record right after the save, so the new count must come from the save
        // itself and not from the list being read again.
        aprovadas = int(lot.fieldByName(QStringLiteral("APROVADAS")).asInteger());
    });
    // One request was approved from the start and the other was approved meanwhile at the other
    // workstation.
    EXPECT_EQ(aprovadas, 2);
    EXPECT_EQ(lotColumn("codigo_almoxarifado").toInt(), 3);
    EXPECT_EQ(lines("codigo_almoxarifado"), QStringLiteral("3,3"));
    EXPECT_EQ(lines("prioridade"), QStringLiteral("0,0"));
    EXPECT_EQ(lines("tipo"), QStringLiteral("1,1"));
    EXPECT_EQ(lines("codigo_funcionario"), QStringLiteral("1,1"));
    // A header value the lot does not have arrives in the requests as null, not as 0 or an empty
    // text.
    EXPECT_EQ(lines("sequencial_ordem_servico"), QStringLiteral("-,-"));
    EXPECT_EQ(lines("uso_interno"), QStringLiteral("SETOR DE MANUTENÇÃO,SETOR DE MANUTENÇÃO"));
    // Numbers bound as text are stored as numbers (a server's column has one type).
    if (!SuiteFixture::onServer())
        EXPECT_EQ(value(QStringLiteral("SELECT typeof(codigo_almoxarifado) FROM talvo_mat__solicitacao_compra"
                                       " WHERE id_solicitacao_lote = ?1 LIMIT 1"),
                        {m_lot})
                      .toString(),
                  QStringLiteral("integer"));
}

// Clearing a value counts as a header change too, and the null has to overwrite the employee in
// the requests.
TEST_F(LotSave, emptyingAHeaderValueEmptiesItInEveryRequest)
{
    editLot([](TF_SolicitacaoCompraLoteDetalhe& detail, db::Query& lot) {
        lot.fieldByName(QStringLiteral("CODIGO_FUNCIONARIO")).clear();
        detail.Grava();
    });
    EXPECT_EQ(lines("codigo_funcionario"), QStringLiteral("-,-"));
    // The warehouse was not touched in the detail, but it goes from 2 to the lot's 1 because the
    // header is written as a whole.
    EXPECT_EQ(lines("codigo_almoxarifado"), QStringLiteral("1,1"));
}

TEST_F(LotSave, aLotDeletedAtAnotherWorkstationIsSaidSoInsteadOfSavingNothing)
{
    // The requests go first, since the database refuses to delete a lot that still has some.
    otherWorkstation(QStringLiteral("DELETE FROM talvo_mat__solicitacao_compra WHERE id_solicitacao_lote = ?1"), {m_lot});
    otherWorkstation(QStringLiteral("DELETE FROM talvo_mat__solicitacao_lote WHERE id_solicitacao_lote = ?1"), {m_lot});
    // Clicked directly because editLot asserts that the detail was shown, and here it must not be.
    m_screen->B_AlteraClick(m_screen);
    EXPECT_FALSE(m_driver->modalStepRan());
    ASSERT_EQ(m_driver->dialogs().size(), 1);
    EXPECT_EQ(m_driver->dialogTexts().first(),
              QStringLiteral("O lote %1 não existe mais: foi excluído em outra estação.").arg(m_lot));
    EXPECT_FALSE(listed().contains(QStringLiteral("lot")));
}

// The save of a lot whose header changed runs these statements: the lot is still
// there, its counts, the header to its requests, the lot's own row; then the commit.
constexpr int kSaveStatements = 4;

// Ties kSaveStatements to the real save. When the save gains or loses a statement this test fails,
// and the constant has to follow so that the fault cases below still reach each one.
TEST_F(LotSave, theSaveRunsTheStatementsTheFaultTableCovers)
{
    int statements = -1;
    editLot([&](TF_SolicitacaoCompraLoteDetalhe& detail, db::Query& lot) {
        lot.fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")).setAsInteger(3);
        // Counting starts after the field is set and is read before the form closes, so only
        // statements of Grava are included.
        db::FaultHook::count(*m_database);
        detail.Grava();
        statements = db::FaultHook::statementsSince(*m_database);
        db::FaultHook::disarm(*m_database);
    });
    EXPECT_EQ(statements, kSaveStatements);
}

// Runs the same failing save once for each value of the parameter, on the data that LotSave sets
// up.
class LotSaveFault : public LotSave, public ::testing::WithParamInterface<int> {};

// 1 to kSaveStatements: that statement fails; 0: the commit fails.
TEST_P(LotSaveFault, leavesTheLotAndItsRequestsAsTheyWere)
{
    const int failing = GetParam();
    editLot([&](TF_SolicitacaoCompraLoteDetalhe& detail, db::Query& lot) {
        lot.fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")).setAsInteger(3);
        lot.fieldByName(QStringLiteral("DESCRICAO")).setAsString(QStringLiteral("NÃO GRAVADA"));
        // The fault is armed after the edits, so the parameter counts statements of the save
        // alone.
        if (failing == 0)
            db::FaultHook::failCommit(*m_database);
        else
            db::FaultHook::failStatement(*m_database, failing);
        EXPECT_THROW(detail.Grava(), db::DbError);
        db::FaultHook::disarm(*m_database);
        // The record stays in edit with the typed warehouse 3, so the user loses no input,
        // although the table is back at 1.
        EXPECT_EQ(lot.state(), db::DataSetState::Edit);
        EXPECT_EQ(lot.fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")).asInteger(), 3);
    });
    EXPECT_FALSE(m_database->inTransaction());
    EXPECT_EQ(lotColumn("codigo_almoxarifado").toInt(), 1);
    EXPECT_EQ(lotColumn("descricao").toString(), QStringLiteral("lot"));
    // The requests are written by the third statement. When the fourth or the commit fails they
    // had already been changed, so "2,2" here depends on the rollback.
    EXPECT_EQ(lines("codigo_almoxarifado"), QStringLiteral("2,2"));
    EXPECT_EQ(lines("prioridade"), QStringLiteral("1,1"));
    // The row in the list must not show the refused warehouse either.
    EXPECT_EQ(rowValue(QStringLiteral("lot"), "CODIGO_ALMOXARIFADO").toInt(), 1);
}

// The upper end of Range is excluded: with four statements it gives 0 to 4, that is the commit and
// each statement once.
INSTANTIATE_TEST_SUITE_P(LotList, LotSaveFault, ::testing::Range(0, kSaveStatements + 1),
                         [](const auto& info) {
                             // The names may hold only letters, digits and underscores and must
                             // differ: 0 gives "Commit", 3 gives "Statement3".
                             return info.param == 0 ? std::string("Commit")
                                                    : "Statement" + std::to_string(info.param);
                         });

// ------------------------------------------------------------------ deleting a lot

TEST_F(LotListFixture, aLotWithRequestsIsNotDeletedAndStaysListed)
{
    const qint64 lot = addLot(QStringLiteral("lot"), {{Situation::Awaiting}});
    addLot(QStringLiteral("other"), {{Situation::Awaiting}});
    openScreen();
    goTo(QStringLiteral("lot"));
    m_driver->answer(ui::mrYes);
    try {
        // The user has said yes, so the refusal comes from the database and reaches the caller as
        // a DbError. A try block is used because the message has to be examined as well.
        m_screen->B_ExcluiClick(m_screen);
        FAIL() << "the lot was deleted";
    } catch (const db::DbError& error) {
        // ORA-02292 is Oracle's error for a row that other rows still refer to, here the lot's
        // request.
        EXPECT_TRUE(error.message().contains(QStringLiteral("ORA-02292"))) << error.message().toStdString();
    }
    EXPECT_EQ(m_driver->dialogTexts(), QStringList{QStringLiteral("Deseja excluir registro?")});
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM talvo_mat__solicitacao_lote WHERE id_solicitacao_lote = ?1"), {lot})
                  .toInt(),
              1);
    EXPECT_TRUE(listed().contains(QStringLiteral("lot")));
}

// Answers the question both ways on the same lot: after "No" the row must still be listed, and
// only "Yes" removes it.
TEST_F(LotListFixture, aLotWithoutRequestsIsDeletedAfterTheQuestionAndLeavesTheList)
{
    const qint64 lot = addLot(QStringLiteral("empty"));
    addLot(QStringLiteral("other"), {{Situation::Awaiting}});
    openScreen();
    // Both boxes are needed to list both lots: one without requests appears under "Incompletas",
    // one with a waiting request under the other.
    searchDay({m_screen->chkIncompletas, m_screen->chkAguardaAprovacao});
    goTo(QStringLiteral("empty"));
    m_driver->answer(ui::mrNo);
    m_screen->B_ExcluiClick(m_screen);
    EXPECT_TRUE(listed().contains(QStringLiteral("empty")));
    goTo(QStringLiteral("empty"));
    m_driver->answer(ui::mrYes);
    m_screen->B_ExcluiClick(m_screen);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM talvo_mat__solicitacao_lote WHERE id_solicitacao_lote = ?1"), {lot})
                  .toInt(),
              0);
    EXPECT_EQ(listed(), QStringList{QStringLiteral("other")});
}

// ------------------------------------------------------------------ single requests

struct RequestCall {
    qint64 number = 0;
    RequestCommand command = RequestCommand::Open;
    // Tells a missing call from a real one, since command starts as Open, which is also a value a
    // call can pass.
    int calls = 0;
};

// Each test runs once for opening and once for deleting. The pair holds the name used for the test
// and the command expected at the request form.
class SingleRequestCommand : public LotListFixture,
                             public ::testing::WithParamInterface<std::pair<const char*, RequestCommand>> {
protected:
    void runCommand()
    {
        if (GetParam().second == RequestCommand::Open)
            m_screen->B_AlteraClick(m_screen);
        else
            m_screen->B_ExcluiClick(m_screen);
    }
    void recordCalls()
    {
        // Takes the place of the real request form, so no modal opens and nothing is deleted. The
        // number is read during the call, from the query the list hands over.
        m_screen->requestForm = [this](db::Query& request, RequestCommand command) {
            m_call.number = request.fieldByName(QStringLiteral("NUMERO_SOLICITACAO")).asInteger();
            m_call.command = command;
            ++m_call.calls;
        };
    }
    RequestCall m_call;
};

TEST_P(SingleRequestCommand, goesToTheRequestFormWithTheRowsRequest)
{
    addSingleRequest(QStringLiteral("first"), Situation::Awaiting);
    const qint64 second = addSingleRequest(QStringLiteral("second"), Situation::Approved);
    openScreen();
    recordCalls();
    goTo(QStringLiteral("second"));
    runCommand();
    EXPECT_EQ(m_call.calls, 1);
    EXPECT_EQ(m_call.number, second);
    EXPECT_EQ(m_call.command, GetParam().second);
    // The list itself asks nothing, not even for a delete: that question belongs to the request
    // form, which the recorder replaces here.
    EXPECT_TRUE(m_driver->dialogs().isEmpty());
    // The list was read again and is back on the row.
    EXPECT_EQ(m_screen->MainTable().fieldByName(QStringLiteral("NUMERO_SOLICITACAO")).asInteger(), second);
}

// The list checks the request before handing it over, for opening as well as deleting, and tells
// the user its number.
TEST_P(SingleRequestCommand, aRequestNoLongerOpenIsSaidSoAndNotHandedOver)
{
    const qint64 bought = addSingleRequest(QStringLiteral("bought"), Situation::Purchasing);
    addSingleRequest(QStringLiteral("other"), Situation::Awaiting);
    openScreen();
    recordCalls();
    goTo(QStringLiteral("bought"));
    runCommand();
    EXPECT_EQ(m_call.calls, 0);
    // An ASSERT, because first() below must not be called on an empty list.
    ASSERT_EQ(m_driver->dialogs().size(), 1);
    EXPECT_TRUE(m_driver->dialogTexts().first().startsWith(QStringLiteral("A solicitação %1 não pode mais").arg(bought)));
}

// By default the list runs the real request form: open shows it on the row's
// request with the list's origin marker; delete asks through it and deletes.
TEST_F(LotListFixture, aSingleRequestOpensInTheRequestFormAndIsDeletedThroughIt)
{
    const qint64 number = addSingleRequest(QStringLiteral("first"), Situation::Awaiting);
    addSingleRequest(QStringLiteral("other"), Situation::Approved);
    openScreen();
    goTo(QStringLiteral("first"));
    qint64 shown = 0;
    QString origin;
    m_driver->whenModalShown([&](ui::Form& form) {
        // A cast to a reference throws std::bad_cast when another form is shown, so a wrong form
        // cannot pass unnoticed.
        auto& request = dynamic_cast<TF_Detalhe_Solicitacao_Compra_Usuario&>(form);
        shown = request.MainTable()->fieldByName(QStringLiteral("NUMERO_SOLICITACAO")).asInteger();
        origin = request.vOrigem;
        form.close();
    });
    m_screen->B_AlteraClick(m_screen);
    EXPECT_EQ(shown, number);
    EXPECT_EQ(origin, QStringLiteral("P"));

    goTo(QStringLiteral("first"));
    m_driver->answer(ui::mrYes);
    m_screen->B_ExcluiClick(m_screen);
    // One question in the whole test: opening and closing the form raised none, and the delete
    // asked just once.
    EXPECT_EQ(m_driver->dialogTexts(), QStringList{QStringLiteral("Deseja excluir registro?")});
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM talvo_mat__solicitacao_compra WHERE numero_solicitacao = ?1"),
                    {number})
                  .toInt(),
              0);
    EXPECT_EQ(listed(), QStringList{QStringLiteral("other")});
}

// Two commands for two tests make four cases, told apart by the first half of the pair.
INSTANTIATE_TEST_SUITE_P(LotList, SingleRequestCommand,
                         ::testing::Values(std::make_pair("Open", RequestCommand::Open),
                                           std::make_pair("Delete", RequestCommand::Delete)),
                         [](const auto& info) { return std::string(info.param.first); });
