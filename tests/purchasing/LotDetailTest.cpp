// The lot detail screen opened from the lot list: a new lot stored by its first
// line, the line commands through the real request form, the code boxes, the
// control states, closing and reopening (and what a failure on the way leaves).
#include "LotDetailFixture.h"

#include "purchasing/lotdetail/ClosingReportFailure.h"
#include "purchasing/lotdetail/ClosingReportFile.h"
#include "purchasing/common/SituationColour.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/FaultHook.h"
#include "db/Field.h"
#include "db/Julian.h"
#include "db/Query.h"
#include "db/SilentAbort.h"
#include "db/StatementLog.h"
#include "framework/Finally.h"
#include "lang/LangComponent.h"
#include "lang/LangDispatcher.h"
#include "shared/U_TALVO.h"
#include "grid/Column.h"
#include "grid/TableView.h"
#include "framework/TF_PesquisaGlobal5.h"
#include "ui/DBCheckBox.h"
#include "ui/DBDateEdit.h"
#include "ui/DBEdit.h"
#include "ui/DBMemo.h"
#include "ui/DBRadioGroup.h"
#include "ui/Label.h"
#include "ui/MenuItem.h"
#include "ui/ModalResult.h"
#include "ui/SpeedButton.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using Situation = LotListFixture::Situation;

namespace {

// Checks the detail screen rule by rule, on lots that each test adds for itself. inLot and
// inNewLot open the screen from the list and run the given step while it is shown; a step for the
// request form and the reply to a question are registered before the click that needs them.
// otherWorkstation changes rows behind the screen's back, and lotValue, storedLines and value read
// what was stored. The last tests call ClosingReportFile directly, without a screen. The three
// texts here are compared word for word with the dialogs of closing and reopening.
const QString kFechar = QStringLiteral("Deseja fechar a Solicitação de Compra?");
const QString kReabrir = QStringLiteral("Deseja reabrir a Solicitação de Compra?");
// The refusal to reopen. The tests expect it as the sole dialog, so it has to come instead of the
// question in kReabrir, not after it.
const QString kRecusa =
    QStringLiteral("Só é possível reabrir Solicitações de Compra que estejam na situação \"Aguardando Aprovação\".");

} // namespace

// ------------------------------------------------------------------ lines

TEST_F(LotDetailFixture, theFirstLineStoresANewLotAndCancellingTheRequestFormLeavesItWithoutLines)
{
    qint64 id = 0;
    inNewLot([&](TF_SolicitacaoCompraLoteDetalhe& screen) {
        id = screen.MainTable()->fieldByName(QStringLiteral("ID_SOLICITACAO_LOTE")).asInteger();
        screen.MainTable()->fieldByName(QStringLiteral("DESCRICAO")).setAsString(QStringLiteral("LOTE NOVO"));
        // Opening a new lot and describing it writes nothing; the row appears with the first line
        // command.
        EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM talvo_mat__solicitacao_lote WHERE id_solicitacao_lote = ?1"),
                        {id}).toInt(), 0);
        bool lotStoredWhenFormShown = false;
        whenRequestForm([&](TF_Detalhe_Solicitacao_Compra_Usuario& form) {
            // Read while the request form is shown, so it is true only if the lot was saved before
            // that form opened. A line needs its lot's row to belong to.
            lotStoredWhenFormShown = lotValue(id, "descricao").toString() == QLatin1String("LOTE NOVO");
            EXPECT_EQ(form.vOrigem, QStringLiteral("L"));
            // The form works on the screen's own line query, not on one of its own. What it saves
            // is therefore in the grid at once, and what it gives up must leave that query empty.
            EXPECT_EQ(form.MainTable(), &screen.Q_SolicitacaoCompra());
            m_driver->answer(ui::mrNo);  // "Dados alterados. Deseja gravar o registro?"
            form.closeForm();
        });
        screen.btnAdicionarSolicitacao->performClick();
        EXPECT_EQ(m_driver->dialogTexts(), QStringList{QStringLiteral("Dados alterados. Deseja gravar o registro?")});
        EXPECT_TRUE(lotStoredWhenFormShown);
        // After the save the lot is back in edit state, so the header can go on being changed
        // without another command.
        EXPECT_EQ(screen.MainTable()->state(), db::DataSetState::Edit);
        EXPECT_TRUE(screen.Q_SolicitacaoCompra().isEmpty());
    });
    EXPECT_EQ(lotValue(id, "descricao").toString(), QStringLiteral("LOTE NOVO"));
    EXPECT_EQ(storedLines(id), 0);
}

TEST_F(LotDetailFixture, aLineSavedInTheRequestFormIsStoredInTheLotAndListed)
{
    qint64 id = 0;
    inNewLot([&](TF_SolicitacaoCompraLoteDetalhe& screen) {
        id = screen.MainTable()->fieldByName(QStringLiteral("ID_SOLICITACAO_LOTE")).asInteger();
        screen.MainTable()->fieldByName(QStringLiteral("DESCRICAO")).setAsString(QStringLiteral("COM LINHA"));
        whenRequestForm([&](TF_Detalhe_Solicitacao_Compra_Usuario& form) {
            form.Grava();
            form.closeForm();
        });
        screen.btnAdicionarSolicitacao->performClick();
        // An ASSERT inside a step leaves the step and not the test: the checks after the screen
        // has closed still run.
        ASSERT_EQ(screen.Q_SolicitacaoCompra().recordCount(), 1);
        // Once the lot has lines its date no longer changes.
        EXPECT_TRUE(screen.edtData->isReadOnly());
    });
    EXPECT_EQ(storedLines(id), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT origem FROM talvo_mat__solicitacao_compra WHERE id_solicitacao_lote = ?1"), {id})
                  .toString(),
              QStringLiteral("L"));
}

// Adding the first line stores the new lot: from then on its type is chosen for
// good. The type box used to stay enabled, and a type switched afterwards was
// written to every line by the header's save, past the rules of those lines.
TEST_F(LotDetailFixture, aNewLotsTypeIsFixedByItsFirstLineAndTheHeadersSaveLeavesTheLinesTypes)
{
    qint64 id = 0;
    inNewLot([&](TF_SolicitacaoCompraLoteDetalhe& screen) {
        id = screen.MainTable()->fieldByName(QStringLiteral("ID_SOLICITACAO_LOTE")).asInteger();
        screen.MainTable()->fieldByName(QStringLiteral("DESCRICAO")).setAsString(QStringLiteral("TIPO FIXO"));
        // Checked before the line is added, so that the disabled box found afterwards is known to
        // be the work of that line.
        EXPECT_TRUE(screen.rdgTipoSolicitacao->isEnabled());
        whenRequestForm([&](TF_Detalhe_Solicitacao_Compra_Usuario& form) {
            form.Grava();
            form.closeForm();
        });
        screen.btnAdicionarSolicitacao->performClick();
        ASSERT_EQ(storedLines(id), 1);
        EXPECT_FALSE(screen.rdgTipoSolicitacao->isEnabled());
        EXPECT_FALSE(screen.edtData->isEnabled());
    });

    const qint64 lot = addLot(QStringLiteral("lot"), {{Situation::Awaiting}, {Situation::Awaiting}});
    inLot(QStringLiteral("lot"), [&](TF_SolicitacaoCompraLoteDetalhe& screen) {
        EXPECT_FALSE(screen.rdgTipoSolicitacao->isEnabled());
        // Written to the field because the box is disabled: this reaches the rule in the save
        // itself, not just the state of the control.
        screen.MainTable()->fieldByName(QStringLiteral("TIPO")).setAsInteger(2);
        screen.MainTable()->fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")).setAsInteger(3);
        screen.Grava();
    });
    // One condition covers both halves of the rule: the new warehouse 3 has reached the lines and
    // their type has stayed 1. The count is 2 only if that holds for both lines.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM talvo_mat__solicitacao_compra WHERE id_solicitacao_lote = ?1"
                                   " AND tipo = 1 AND codigo_almoxarifado = 3"),
                    {lot})
                  .toInt(),
              2);
}

// Follows the pointer to the request form through one showing: null before it, set while the
// screen is shown, null again after it. A close that is cancelled midway must not destroy the
// form, since the line commands of the screen, still open, need it.
TEST_F(LotDetailFixture, theRequestFormLivesWhileTheScreenIsShownAndAClosingCancelledKeepsIt)
{
    addLot(QStringLiteral("lot"), {{Situation::Awaiting}});
    EXPECT_EQ(detail().F_Detalhe_Solicitacao_Compra_Usuario, nullptr);
    inLot(QStringLiteral("lot"), [&](TF_SolicitacaoCompraLoteDetalhe& screen) {
        // Pending events are processed first, so that a form created just after the showing is
        // already there.
        test::UiDriver::settle();
        ASSERT_NE(screen.F_Detalhe_Solicitacao_Compra_Usuario, nullptr);
        // An unsaved change is what makes the closing ask its question; without one there would be
        // nothing to cancel.
        screen.MainTable()->fieldByName(QStringLiteral("DESCRICAO")).setAsString(QStringLiteral("CHANGED"));
        m_driver->answer(ui::mrCancel);  // "Dados alterados. Deseja gravar o registro?"
        screen.closeForm();
        test::UiDriver::settle();
        EXPECT_TRUE(screen.isVisible());
        EXPECT_NE(screen.F_Detalhe_Solicitacao_Compra_Usuario, nullptr);
    });
    EXPECT_EQ(detail().F_Detalhe_Solicitacao_Compra_Usuario, nullptr);
}

// Modifying has to show what is in the database now and not what the grid read earlier, and after
// the save the grid must stand on the same line again.
TEST_F(LotDetailFixture, modifyingALineReadsItAfreshAndComesBackToIt)
{
    // Lines the line rules accept: a material requestable from warehouse 1.
    const Line line{Situation::Awaiting, requestableMaterial(m_suite), 1};
    const qint64 id = addLot(QStringLiteral("lot"), {line, line, line});
    inLot(QStringLiteral("lot"), [&](TF_SolicitacaoCompraLoteDetalhe& screen) {
        db::Query& lines = screen.Q_SolicitacaoCompra();
        // The second of three lines: a query that was read again and left on its first or last row
        // would not be on this one by chance.
        lines.setRecNo(2);
        const QVariant key = lines.fieldByName(QStringLiteral("ID_SOLICITACAO_COMPRA")).value();
        // Written after the screen has read its lines. The grid still holds the old brand, so the
        // new one can reach the form only through a fresh read.
        otherWorkstation(QStringLiteral("UPDATE talvo_mat__solicitacao_compra SET marca = 'OUTRA' WHERE id_solicitacao_compra = ?1"),
                         {key});
        QString brandSeen;
        // Starts as the mode that is not expected, so the check below fails if the form's step
        // never ran.
        tModoOperacao modeSeen = tmVisualizacao;
        whenRequestForm([&](TF_Detalhe_Solicitacao_Compra_Usuario& form) {
            brandSeen = form.MainTable()->fieldByName(QStringLiteral("MARCA")).asString();
            modeSeen = form._modoOperacao;
            form.MainTable()->fieldByName(QStringLiteral("QUANTIDADE")).setAsFloat(7);
            form.AdrockDBDateTimeEdit2->setDate(kDay.addDays(10));
            form.MainTable()->fieldByName(QStringLiteral("PREVISAO_ENTREGA")).setAsDateTime(QDateTime(kDay.addDays(10), QTime()));
            form.Grava();
            form.closeForm();
        });
        screen.btnModificaSolicitacao->performClick();
        EXPECT_EQ(brandSeen, QStringLiteral("OUTRA"));
        EXPECT_EQ(modeSeen, tmInsertUpdate);
        EXPECT_EQ(lines.fieldByName(QStringLiteral("ID_SOLICITACAO_COMPRA")).value(), key);
        EXPECT_EQ(value(QStringLiteral("SELECT quantidade FROM talvo_mat__solicitacao_compra WHERE id_solicitacao_compra = ?1"),
                        {key}).toInt(), 7);
    });
    EXPECT_EQ(storedLines(id), 3);
}

// Two lots for the two outcomes: with a line the command asks and then removes it from the grid
// and the database, without one it gives a notice. The reply is registered just for the first.
TEST_F(LotDetailFixture, deletingALineAsksFirstAndAnEmptyLotSaysThereIsNothingToDelete)
{
    const qint64 id = addLot(QStringLiteral("lot"), {{Situation::Awaiting}});
    addLot(QStringLiteral("empty"));
    inLot(QStringLiteral("lot"), [&](TF_SolicitacaoCompraLoteDetalhe& screen) {
        m_driver->answer(ui::mrYes);  // "Deseja excluir registro?"
        screen.btnExcluiSolicitacao->performClick();
        EXPECT_TRUE(screen.Q_SolicitacaoCompra().isEmpty());
    });
    EXPECT_EQ(storedLines(id), 0);
    EXPECT_TRUE(m_driver->dialogTexts().contains(QStringLiteral("Deseja excluir registro?")));
    // Drops the messages of the first lot, so that the next check sees those of the empty one
    // alone.
    m_driver->clearDialogs();
    inLot(QStringLiteral("empty"), [&](TF_SolicitacaoCompraLoteDetalhe& screen) {
        screen.btnExcluiSolicitacao->performClick();
    });
    EXPECT_TRUE(m_driver->dialogTexts().contains(QStringLiteral("ATENÇÃO! Não existem solicitações para excluir.")));
}

TEST_F(LotDetailFixture, aLineCommandOnALotWithoutDescriptionStopsBeforeTheRequestForm)
{
    inNewLot([&](TF_SolicitacaoCompraLoteDetalhe& screen) {
        // The refusal travels out of the click as an exception, which stops the command before it
        // reaches the request form; the user is told by the dialog checked below.
        EXPECT_THROW(screen.btnAdicionarSolicitacao->performClick(), db::SilentAbort);
    });
    EXPECT_EQ(m_driver->modalStepsRun(), 1);  // the screen only: no request form
    EXPECT_TRUE(m_driver->dialogTexts().contains(QStringLiteral("ATENÇÃO! Não foi informada a descrição da Solicitação.")));
}

TEST_F(LotDetailFixture, theLineColoursFollowTheListsRulesWithAnyOtherStatePurple)
{
    setUtilizaBaixa(1);
    addLot(QStringLiteral("lot"), {{Situation::Awaiting}, {Situation::Approved}, {Situation::Refused},
                                   {Situation::Purchasing}, {Situation::Purchased}, {Situation::WrittenOff},
                                   {Situation::Incomplete}});
    // The use of write-offs is given to the database above and to the list screen here, and the
    // detail opened from it then shows the label for written-off lines.
    m_screen->utiliza_baixa = 1;
    inLot(QStringLiteral("lot"), [&](TF_SolicitacaoCompraLoteDetalhe& screen) {
        EXPECT_TRUE(screen.lblBaixadas->isVisibleTo(&screen));
        grid::TableView& view = *screen.cxGridSolicitacaoDBTableView1;
        const grid::Column& column = *view.columnByFieldName(QStringLiteral("MATERIAL"));
        db::Query& lines = screen.Q_SolicitacaoCompra();
        lines.last();  // the rows checked are not the selected one
        // In the order in which the lines were added, so row n is compared with entry n - 1: row
        // 3, the refused line, with refused(). Written-off lines are plain grey.
        const QColor expected[] = {SituationColour::awaiting(), SituationColour::approved(), SituationColour::refused(),
                                   SituationColour::purchasing(), SituationColour::purchased(), QColor(0x80, 0x80, 0x80)};
        // Stops at row 6 because the cursor stands on row 7, and the selected row is drawn in a
        // colour of its own.
        for (int row = 1; row <= 6; ++row)
            EXPECT_EQ(view.cellAppearance(row, column).textColor, expected[row - 1]) << "row " << row;
        // Moving the cursor to row 1 frees row 7 for its own colour and lets row 1 show the white
        // text of the selected row.
        lines.first();
        // Row 7 is the incomplete line, which is drawn like one awaiting approval.
        EXPECT_EQ(view.cellAppearance(7, column).textColor, SituationColour::awaiting()) << "a line without a state";
        EXPECT_EQ(view.cellAppearance(1, column).textColor, QColor(Qt::white));
    });
}

// ------------------------------------------------------------------ code boxes

namespace {

// One code put into one box and the answer expected. The column name serves twice: it picks the
// box and is the field that gets the code.
struct LotCodeCase {
    const char* name;
    const char* column;
    QVariant code;
    const char* message;  // nullptr: accepted
};

// googletest prints a parameter with this operator; without it a failing case would be shown as
// raw bytes instead of its name.
std::ostream& operator<<(std::ostream& out, const LotCodeCase& c)
{
    return out << c.name;
}

class LotDetailCodes : public LotDetailFixture, public ::testing::WithParamInterface<LotCodeCase> {};

} // namespace

// Puts the code into the field, runs the box's exit handler as leaving the box would, and compares
// three things with the case: whether the handler aborted, which dialog came, and where the focus
// is.
TEST_P(LotDetailCodes, aCodeBoxAcceptsZeroAndKnownCodesAndRefusesOthersKeepingTheFocus)
{
    const LotCodeCase& c = GetParam();
    addLot(QStringLiteral("lot"));
    inLot(QStringLiteral("lot"), [&](TF_SolicitacaoCompraLoteDetalhe& screen) {
        // The text is wrapped in QByteArray so that its contents are compared and not two
        // pointers. A column that is neither of the first two falls through to the service order
        // box.
        ui::DBEdit* box = QByteArray(c.column) == "CODIGO_ALMOXARIFADO" ? screen.dbedtAlmoxarifado
                          : QByteArray(c.column) == "CODIGO_FUNCIONARIO" ? screen.dbedtSolicitante
                                                                          : screen.dbedtOrdemSErvico;
        screen.MainTable()->fieldByName(QString::fromLatin1(c.column)).setValue(c.code);
        m_driver->clearDialogs();
        bool aborted = false;
        // The abort is caught here so that the step goes on: the field still has to be emptied at
        // its end for the screen to close.
        try {
            box->onExit(box);
        } catch (const db::SilentAbort&) {
            aborted = true;
        }
        EXPECT_EQ(aborted, c.message != nullptr);
        // For an accepted code the expected list is empty, so a message that does not abort would
        // fail too.
        EXPECT_EQ(m_driver->dialogTexts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
        if (c.message) {
            // A hidden box cannot hold the focus, so the focus is asked for only where the box is
            // visible.
            EXPECT_TRUE(box->hasFocus() || !box->isVisible());
        }
        // Closing finishes the focused box's edit: a code still refused would keep the screen open.
        screen.MainTable()->fieldByName(QString::fromLatin1(c.column)).clear();
    });
}

// Zero counts as no code and passes in the three boxes, 1 is a code the demo database has, and
// 987654 is one it must not have. The last argument turns the case name into the end of the test
// name; googletest takes letters, digits and underscores there, and no name twice.
INSTANTIATE_TEST_SUITE_P(
    Boxes, LotDetailCodes,
    ::testing::Values(LotCodeCase{"warehouseZero", "CODIGO_ALMOXARIFADO", 0, nullptr},
                      LotCodeCase{"requesterZero", "CODIGO_FUNCIONARIO", 0, nullptr},
                      LotCodeCase{"serviceOrderZero", "SEQUENCIAL_ORDEM_SERVICO", 0, nullptr},
                      LotCodeCase{"warehouseKnown", "CODIGO_ALMOXARIFADO", 1, nullptr},
                      LotCodeCase{"requesterKnown", "CODIGO_FUNCIONARIO", 1, nullptr},
                      LotCodeCase{"warehouseUnknown", "CODIGO_ALMOXARIFADO", 987654, "Almoxarifado não cadastrado!"},
                      LotCodeCase{"requesterUnknown", "CODIGO_FUNCIONARIO", 987654, "Funcionário não cadastrado!"},
                      LotCodeCase{"serviceOrderUnknown", "SEQUENCIAL_ORDEM_SERVICO", 987654,
                                  "Ordem Serviço não cadastrada!"}),
    [](const ::testing::TestParamInfo<LotCodeCase>& info) { return std::string(info.param.name); });

// Calls the exit handlers directly and looks at what they leave in the record: a refused service
// order is taken out of its field, and the warehouse name follows the code both ways, filled for 1
// and emptied with it.
TEST_F(LotDetailFixture, anUnknownServiceOrderIsEmptiedAndAKnownWarehouseShowsItsName)
{
    addLot(QStringLiteral("lot"));
    inLot(QStringLiteral("lot"), [&](TF_SolicitacaoCompraLoteDetalhe& screen) {
        db::Query& lot = *screen.MainTable();
        lot.fieldByName(QStringLiteral("SEQUENCIAL_ORDEM_SERVICO")).setAsInteger(987654);
        EXPECT_THROW(screen.dbedtOrdemSErvicoExit(screen.dbedtOrdemSErvico), db::SilentAbort);
        EXPECT_TRUE(lot.fieldByName(QStringLiteral("SEQUENCIAL_ORDEM_SERVICO")).isNull());
        lot.fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")).setAsInteger(1);
        screen.dbedtAlmoxarifadoExit(screen.dbedtAlmoxarifado);
        EXPECT_EQ(lot.fieldByName(QStringLiteral("DESCRICAO_ALMOXARIFADO")).asString(),
                  value(QStringLiteral("SELECT nome FROM talvo_mat__almoxarifado WHERE codigo_almoxarifado = 1")).toString());
        // Without this half, a name left over from the earlier code would go unnoticed beside an
        // empty box.
        lot.fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")).clear();
        screen.dbedtAlmoxarifadoExit(screen.dbedtAlmoxarifado);
        EXPECT_TRUE(lot.fieldByName(QStringLiteral("DESCRICAO_ALMOXARIFADO")).isNull());
    });
}

namespace {

// Gives the shown form as the lookup dialog. qobject_cast yields null for a form of another class,
// and this is turned into an exception with a clear text. An ASSERT could not be used, because it
// needs a function that returns nothing.
TF_PesquisaGlobal5& lookupDialog(ui::Form& form)
{
    auto* dialog = qobject_cast<TF_PesquisaGlobal5*>(&form);
    if (!dialog)
        throw db::Exception(QStringLiteral("the modal form is not the lookup dialog"));
    return *dialog;
}

} // namespace

// F3 opens the warehouse lookup on the lot's company only; cancelling it changes
// nothing; a chosen row fills the code and its name as leaving the box would.
TEST_F(LotDetailFixture, theWarehouseLookupListsTheLotsCompanyAndACancelChangesNothing)
{
    addLot(QStringLiteral("lot"));
    // The number of warehouses the lookup must list, counted for company 1. A lookup without the
    // filter would list those of other companies as well.
    const int warehouses =
        value(QStringLiteral("SELECT count(*) FROM talvo_mat__almoxarifado WHERE codigo_empresa = 1")).toInt();
    // The highest code of the same company, so it has to be among the rows listed and can be
    // located there.
    const QVariant other =
        value(QStringLiteral("SELECT max(codigo_almoxarifado) FROM talvo_mat__almoxarifado WHERE codigo_empresa = 1"));
    inLot(QStringLiteral("lot"), [&](TF_SolicitacaoCompraLoteDetalhe& screen) {
        db::Query& lot = *screen.MainTable();
        const QVariant before = lot.fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")).value();
        int listed = 0;
        m_driver->whenModalShown([&](ui::Form& form) {
            TF_PesquisaGlobal5& dialog = lookupDialog(form);
            listed = dialog.Query().recordCount();
            dialog.B_CancelaClick(&dialog);
        });
        // The key press names no widget, so the box takes the focus first for F3 to reach it.
        screen.dbedtAlmoxarifado->setFocus();
        test::UiDriver::type(screen.dbedtAlmoxarifado, QString());
        test::UiDriver::press(Qt::Key_F3);
        test::UiDriver::settle();
        EXPECT_EQ(listed, warehouses);
        EXPECT_EQ(lot.fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")).value(), before);

        // Registered again for the second opening of the dialog, as a step serves one form shown.
        m_driver->whenModalShown([&](ui::Form& form) {
            TF_PesquisaGlobal5& dialog = lookupDialog(form);
            // The dialog is searched by its first field, which holds the code; OK then takes the
            // row the dialog stands on.
            ASSERT_TRUE(dialog.Query().locate(dialog.Query().field(0).fieldName(), {other}));
            dialog.B_OKClick(&dialog);
        });
        // Opened by the button this time, so the two ways into the lookup are covered in one
        // screen.
        screen.btnPesqAlmoxarifado->performClick();
        EXPECT_EQ(lot.fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")).asInteger(), other.toLongLong());
        EXPECT_EQ(lot.fieldByName(QStringLiteral("DESCRICAO_ALMOXARIFADO")).asString(),
                  value(QStringLiteral("SELECT nome FROM talvo_mat__almoxarifado WHERE codigo_almoxarifado = ?1"), {other})
                      .toString());
    });
    // The detail itself, the lookup by F3 and the lookup by the button. One opening too many or
    // too few changes the count.
    EXPECT_EQ(m_driver->modalStepsRun(), 3);
}

// ------------------------------------------------------------------ control states

namespace {

// The situations in which the screen can be opened. ViewOnly is a mode of the screen and not a
// state of the lot, so its lot is the same open one as in EditedWithLines.
enum class LotState { Inserted, EditedEmpty, EditedWithLines, Closed, ViewOnly };

// What the controls must look like in one situation. A flag can stand for a group: header covers
// nine controls, addDelete two, and save both the save button and the closing button. The cases
// fill the flags by position, so changing their order here means changing each row of the table
// below.
struct ControlCase {
    const char* name;
    LotState state;
    const char* closingCaption;
    bool date, dateReadOnly, type, header, addDelete, modify, save;
};

std::ostream& operator<<(std::ostream& out, const ControlCase& c)
{
    return out << c.name;
}

class LotDetailControls : public LotDetailFixture, public ::testing::WithParamInterface<ControlCase> {};

} // namespace

// Makes a lot with a line and one without in each case, prepares the situation, and opens the lot
// that fits it. The same check serves the five situations, so a control is compared in each of
// them.
TEST_P(LotDetailControls, theControlsFollowTheLotsStateAndTheOperationMode)
{
    const ControlCase& c = GetParam();
    const qint64 id = addLot(QStringLiteral("lot"), {{Situation::Awaiting}});
    addLot(QStringLiteral("empty"));
    // The closing is written straight to the row, before the screen opens, so the case does not
    // depend on the closing command working.
    if (c.state == LotState::Closed)
        otherWorkstation(QStringLiteral("UPDATE talvo_mat__solicitacao_lote SET usuario_fechamento = 'TALVO',"
                                        " data_fechamento = ?2 WHERE id_solicitacao_lote = ?1"),
                         {id, db::toJulian(db::wallClock(kDay))});
    // The mode is set before the opening, which is when the screen arranges its controls.
    if (c.state == LotState::ViewOnly)
        detail().setModoOperacao(tmVisualizacao);
    auto check = [&](TF_SolicitacaoCompraLoteDetalhe& s) {
        EXPECT_EQ(s.btnFecharReabrir->text(), QString::fromLatin1(c.closingCaption));
        EXPECT_EQ(s.edtData->isEnabled(), c.date);
        EXPECT_EQ(s.edtData->isReadOnly(), c.dateReadOnly);
        EXPECT_EQ(s.rdgTipoSolicitacao->isEnabled(), c.type);
        for (QWidget* w : std::initializer_list<QWidget*>{s.edtDescricao, s.dbedtAlmoxarifado, s.dbedtSolicitante,
                                                          s.dbedtOrdemSErvico, s.dbchkPrioridadeCompra, s.dbmmUsoInterno,
                                                          s.btnPesqAlmoxarifado, s.btnPesquisaSolicitante,
                                                          s.btnPesquisaOrdemServico})
            EXPECT_EQ(w->isEnabled(), c.header) << w->objectName().toStdString();
        EXPECT_EQ(s.btnAdicionarSolicitacao->isEnabled(), c.addDelete);
        EXPECT_EQ(s.btnExcluiSolicitacao->isEnabled(), c.addDelete);
        EXPECT_EQ(s.btnModificaSolicitacao->isEnabled(), c.modify);
        EXPECT_EQ(s.B_Grava->isEnabled(), c.save);
        EXPECT_EQ(s.btnFecharReabrir->isEnabled(), c.save);
        EXPECT_EQ(s.height(), TF_SolicitacaoCompraLoteDetalhe::kFormHeight);
    };
    // A new lot has no row to open, hence the separate call. Of the other four situations just the
    // one without lines uses the second lot.
    if (c.state == LotState::Inserted)
        inNewLot(check);
    else
        inLot(c.state == LotState::EditedEmpty ? QStringLiteral("empty") : QStringLiteral("lot"), check);
}

// The flags follow the order date, dateReadOnly, type, header, addDelete, modify, save. The type
// can be chosen only in a new lot. A closed lot keeps its save flag, because the same button
// reopens it; a view-only one keeps modify, since a line may still be opened to be read.
INSTANTIATE_TEST_SUITE_P(
    States, LotDetailControls,
    ::testing::Values(
        ControlCase{"inserted", LotState::Inserted, "&Fechar", true, false, true, true, true, true, true},
        ControlCase{"editedWithoutLines", LotState::EditedEmpty, "&Fechar", false, false, false, true, true, true, true},
        ControlCase{"editedWithLines", LotState::EditedWithLines, "&Fechar", false, true, false, true, true, true, true},
        ControlCase{"closed", LotState::Closed, "&Reabrir", false, true, false, false, false, false, true},
        ControlCase{"viewOnly", LotState::ViewOnly, "&Fechar", false, true, false, false, false, true, false}),
    [](const ::testing::TestParamInfo<ControlCase>& info) { return std::string(info.param.name); });

// One screen object serves both openings, so whatever the view-only one switches off has to be put
// back by the next: the enabled state of the commands and also the handlers behind them.
TEST_F(LotDetailFixture, anOpeningThatMaySaveAfterAViewOnlyOneHasItsCommandsAndRulesBack)
{
    addLot(QStringLiteral("lot"), {{Situation::Awaiting}});
    detail().setModoOperacao(tmVisualizacao);
    inLot(QStringLiteral("lot"), [&](TF_SolicitacaoCompraLoteDetalhe& screen) {
        EXPECT_FALSE(screen.B_Grava->isEnabled());
        // In view-only mode the handler itself is taken away, so leaving the box checks no code.
        EXPECT_FALSE(screen.dbedtAlmoxarifado->onExit);
    });
    detail().setModoOperacao(tmInsertUpdate);
    inLot(QStringLiteral("lot"), [&](TF_SolicitacaoCompraLoteDetalhe& screen) {
        for (QWidget* command : std::initializer_list<QWidget*>{screen.B_Novo, screen.B_Grava, screen.btnFecharReabrir,
                                                                screen.btnAdicionarSolicitacao, screen.edtDescricao})
            EXPECT_TRUE(command->isEnabled()) << command->objectName().toStdString();
        EXPECT_TRUE(screen.dbedtAlmoxarifado->onExit);
        EXPECT_TRUE(screen.B_Grava->onClick);
        EXPECT_EQ(screen.MainTable()->state(), db::DataSetState::Edit);
    });
}

TEST_F(LotDetailFixture, aLotWithOnlyItsClosingDateFilledIsClosedHereWhileTheListShowsItOpen)
{
    const qint64 id = addLot(QStringLiteral("lot"), {{Situation::Awaiting}});
    // Writes the date alone and leaves the user empty, a half-filled closing on which the two
    // screens judge differently.
    otherWorkstation(QStringLiteral("UPDATE talvo_mat__solicitacao_lote SET data_fechamento = ?2 WHERE id_solicitacao_lote = ?1"),
                     {id, db::toJulian(db::wallClock(kDay))});
    searchDay();
    // The list has just been searched again, so it is reading the changed row when it calls the
    // lot open. The detail goes by the date and calls the same lot closed.
    EXPECT_EQ(rowValue(QStringLiteral("lot"), "SITUACAO_FECHAMENTO").toString(), QStringLiteral("ABERTA"));
    inLot(QStringLiteral("lot"), [&](TF_SolicitacaoCompraLoteDetalhe& screen) {
        EXPECT_EQ(screen.SituacaoFechamento(), QLatin1Char('F'));
        EXPECT_EQ(screen.btnFecharReabrir->text(), QStringLiteral("&Reabrir"));
        EXPECT_FALSE(screen.btnAdicionarSolicitacao->isEnabled());
    });
}

// The modify button is off in a closed lot, yet the double click still opens the line, in the mode
// that cannot save. This is the way left to look at the details of such a line.
TEST_F(LotDetailFixture, aDoubleClickOpensALineOfAClosedLotToBeReadOnly)
{
    const qint64 id = addLot(QStringLiteral("lot"), {{Situation::Awaiting}});
    otherWorkstation(QStringLiteral("UPDATE talvo_mat__solicitacao_lote SET usuario_fechamento = 'TALVO',"
                                    " data_fechamento = ?2 WHERE id_solicitacao_lote = ?1"),
                     {id, db::toJulian(db::wallClock(kDay))});
    inLot(QStringLiteral("lot"), [&](TF_SolicitacaoCompraLoteDetalhe& screen) {
        EXPECT_FALSE(screen.btnModificaSolicitacao->isEnabled());
        // Without this flag a double click that opened nothing would pass, because the checks
        // inside the step would not run.
        bool shown = false;
        whenRequestForm([&](TF_Detalhe_Solicitacao_Compra_Usuario& form) {
            shown = true;
            EXPECT_EQ(form.vOrigem, QStringLiteral("L"));
            EXPECT_EQ(form._modoOperacao, tmVisualizacao);
            EXPECT_FALSE(form.B_Grava->isEnabled());
            form.closeForm();
        });
        screen.cxGridSolicitacaoDBTableView1CellDblClick();
        EXPECT_TRUE(shown);
    });
}

// ------------------------------------------------------------------ closing and reopening

TEST_F(LotDetailFixture, closingWithAnApprovedLineWorksAndReopeningIsThenRefused)
{
    // One of the two lines is already approved. That does not stand in the way of closing, but it
    // does in the way of reopening, for which the lines must still be awaiting approval.
    const qint64 id = addLot(QStringLiteral("lot"), {{Situation::Awaiting}, {Situation::Approved}});
    inLot(QStringLiteral("lot"), [&](TF_SolicitacaoCompraLoteDetalhe& screen) {
        m_driver->answer(ui::mrYes);
        screen.btnFecharReabrir->performClick();
        EXPECT_EQ(screen.btnFecharReabrir->text(), QStringLiteral("&Reabrir"));
        EXPECT_EQ(screen.MainTable()->fieldByName(QStringLiteral("SITUACAO_FECHAMENTO")).asString(),
                  QStringLiteral("FECHADA"));
        EXPECT_FALSE(screen.btnAdicionarSolicitacao->isEnabled());
        // Removes the closing's question, so that the second click can be shown to give the
        // refusal and nothing before it.
        m_driver->clearDialogs();
        screen.btnFecharReabrir->performClick();
        EXPECT_EQ(m_driver->dialogTexts(), QStringList{kRecusa});
        EXPECT_EQ(screen.SituacaoFechamento(), QLatin1Char('F'));
    });
    EXPECT_EQ(lotValue(id, "usuario_fechamento").toString(), QStringLiteral("TALVO"));
    EXPECT_FALSE(lotValue(id, "data_fechamento").isNull());
    EXPECT_TRUE(storedReport(id).startsWith("%PDF"));
    // The printed file stays in the report folder under its fixed name, beside the copy stored in
    // the lot.
    EXPECT_TRUE(QFileInfo::exists(QDir(m_reportDir.path()).filePath(QStringLiteral("Relatorio.pdf"))));
}

// Closes and reopens within one showing of the screen. Reopening has to undo what the closing
// wrote: the user, the date and the stored report.
TEST_F(LotDetailFixture, reopeningALotAwaitingApprovalEmptiesItsClosingAndDropsItsReport)
{
    const qint64 id = addLot(QStringLiteral("lot"), {{Situation::Awaiting}, {Situation::Awaiting}});
    inLot(QStringLiteral("lot"), [&](TF_SolicitacaoCompraLoteDetalhe& screen) {
        m_driver->answer(ui::mrYes);
        screen.btnFecharReabrir->performClick();
        // The report must be there first, or finding it null at the end would prove nothing.
        ASSERT_TRUE(storedReport(id).startsWith("%PDF"));
        m_driver->answer(ui::mrYes);
        screen.btnFecharReabrir->performClick();
        EXPECT_EQ(screen.btnFecharReabrir->text(), QStringLiteral("&Fechar"));
        EXPECT_TRUE(screen.btnAdicionarSolicitacao->isEnabled());
    });
    // The list is in parentheses because the preprocessor does not see braces: its comma would
    // otherwise split the macro's arguments.
    EXPECT_EQ(m_driver->dialogTexts(), (QStringList{kFechar, kReabrir}));
    EXPECT_TRUE(lotValue(id, "usuario_fechamento").isNull());
    EXPECT_TRUE(lotValue(id, "data_fechamento").isNull());
    EXPECT_TRUE(lotValue(id, "relatorio_aprovacao").isNull());
}

// The lines' situation has to be judged on what the database says at the click. The lot was opened
// with its line awaiting approval, and that is still what the screen holds.
TEST_F(LotDetailFixture, aLineApprovedElsewhereAfterTheLotOpenedKeepsItClosed)
{
    const qint64 id = addLot(QStringLiteral("lot"), {{Situation::Awaiting}});
    otherWorkstation(QStringLiteral("UPDATE talvo_mat__solicitacao_lote SET usuario_fechamento = 'TALVO',"
                                    " data_fechamento = ?2 WHERE id_solicitacao_lote = ?1"),
                     {id, db::toJulian(db::wallClock(kDay))});
    inLot(QStringLiteral("lot"), [&](TF_SolicitacaoCompraLoteDetalhe& screen) {
        // Approves the line while the screen is open. A test of the rows already read would let
        // the lot be reopened.
        otherWorkstation(QStringLiteral("UPDATE talvo_mat__solicitacao_compra SET aprovado = 'S', data_aprovacao = ?2"
                                        " WHERE id_solicitacao_lote = ?1"),
                         {id, db::toJulian(db::wallClock(kDay))});
        screen.btnFecharReabrir->performClick();
        EXPECT_EQ(m_driver->dialogTexts(), QStringList{kRecusa});
    });
    EXPECT_EQ(lotValue(id, "usuario_fechamento").toString(), QStringLiteral("TALVO"));
}

// A lot without lines is told so and is not asked about, so no reply is registered for it. With a
// line the question comes, and the answer no must leave caption and date as they were.
TEST_F(LotDetailFixture, closingALotWithoutLinesSaysSoAndAnsweringNoChangesNothing)
{
    const qint64 empty = addLot(QStringLiteral("empty"));
    const qint64 lot = addLot(QStringLiteral("lot"), {{Situation::Awaiting}});
    inLot(QStringLiteral("empty"), [&](TF_SolicitacaoCompraLoteDetalhe& screen) {
        screen.btnFecharReabrir->performClick();
    });
    inLot(QStringLiteral("lot"), [&](TF_SolicitacaoCompraLoteDetalhe& screen) {
        m_driver->answer(ui::mrNo);
        screen.btnFecharReabrir->performClick();
        EXPECT_EQ(screen.btnFecharReabrir->text(), QStringLiteral("&Fechar"));
    });
    // The dialogs of the two openings add up in one list, so this also shows that the empty lot
    // gave its notice and no question.
    EXPECT_EQ(m_driver->dialogTexts(),
              (QStringList{QStringLiteral("Náo há itens informados na Solicitação de Compra"), kFechar}));
    EXPECT_TRUE(lotValue(empty, "data_fechamento").isNull());
    EXPECT_TRUE(lotValue(lot, "data_fechamento").isNull());
}

// Every statement of a closing fails in turn: the closing and the storing of its
// report are one save, so each failure leaves the lot open, on the screen as in
// the database, and the report stored before as it was.
TEST_F(LotDetailFixture, aClosingThatFailsAtAnyStatementLeavesTheStoredReportAsItWas)
{
    // Does not begin with %PDF, so an untouched report and a newly printed one cannot be mistaken
    // for each other.
    const QByteArray before("previous report");
    // What one closing left behind, collected so that the loop can judge it after the screen has
    // gone. An empty failure means that the click returned without an exception.
    struct Outcome {
        qint64 id = 0;
        QString failure;
        bool screenClosed = false;
        int statements = 0;
    };
    // Closes a lot of its own on each call, with the statement numbered nth made to fail, counted
    // from the click. The name carries the number, so a lot left open by one run is never the one
    // opened by the next.
    auto closeLot = [&](int nth) {  // nth 0: only count
        Outcome outcome;
        const QString name = QStringLiteral("lot failing at %1").arg(nth);
        outcome.id = addLot(name, {{Situation::Awaiting}});
        otherWorkstation(QStringLiteral("UPDATE talvo_mat__solicitacao_lote SET relatorio_aprovacao = ?2"
                                        " WHERE id_solicitacao_lote = ?1"),
                         {outcome.id, before});
        inLot(name, [&](TF_SolicitacaoCompraLoteDetalhe& screen) {
            m_driver->answer(ui::mrYes);
            // The hook is set after the screen has opened and right before the click, so the
            // statements of the opening are not counted.
            if (nth == 0)
                db::FaultHook::count(*m_database);
            else
                db::FaultHook::failStatement(*m_database, nth);
            // The exception must not leave the step here: the hook still has to be disarmed, or it
            // would stay set for the statements that follow.
            try {
                screen.btnFecharReabrir->performClick();
            } catch (const std::exception& error) {
                outcome.failure = QString::fromUtf8(error.what());
            }
            // The count is read before the hook is disarmed and before the checks read the
            // database again.
            outcome.statements = db::FaultHook::statementsSince(*m_database);
            db::FaultHook::disarm(*m_database);
            outcome.screenClosed = screen.SituacaoFechamento() == QLatin1Char('F');
            // The caption has to agree with the state in either outcome; after a failure the
            // button must still offer to close.
            EXPECT_EQ(screen.btnFecharReabrir->text(),
                      outcome.screenClosed ? QStringLiteral("&Reabrir") : QStringLiteral("&Fechar"));
        });
        return outcome;
    };
    // Every statement the closing sends, in turn. The report is printed before
    // the closing's save: a statement whose failure is not the closing's (the
    // company's logo, left out when it cannot be read) lets the lot close with
    // its report; any other leaves it open with the report stored before.
    const int statements = closeLot(0).statements;
    // Guards the loop below: with a count of zero it would run no closing at all and still pass.
    ASSERT_GT(statements, 4) << "a closing runs more statements than that";
    int refused = 0;
    // With 12 statements counted this closes 12 further lots, the first failing at statement 1 and
    // the last at statement 12.
    for (int nth = 1; nth <= statements; ++nth) {
        const Outcome outcome = closeLot(nth);
        // Read from the database and compared with the state taken from the screen: the two must
        // agree after each failure.
        const bool storedClosed = !lotValue(outcome.id, "data_fechamento").isNull();
        EXPECT_EQ(outcome.screenClosed, storedClosed) << "statement " << nth;
        // A fault that the closing did not report is accepted only if the lot is closed and has a
        // printed report.
        if (outcome.failure.isEmpty()) {
            EXPECT_TRUE(storedClosed) << "statement " << nth;
            EXPECT_TRUE(storedReport(outcome.id).startsWith("%PDF")) << "statement " << nth;
            continue;
        }
        ++refused;
        EXPECT_FALSE(storedClosed) << "closed without its report, statement " << nth;
        EXPECT_EQ(storedReport(outcome.id), before) << "statement " << nth;
    }
    // Makes sure that failures really were refused. If nearly every one had been passed over, the
    // checks of the unchanged report above would hardly have run.
    EXPECT_GT(refused, 4);
}

TEST_F(LotDetailFixture, aReportThatCannotBeWrittenLeavesTheLotOpenAndItsStoredReportAsItWas)
{
    const qint64 id = addLot(QStringLiteral("lot"), {{Situation::Awaiting}});
    otherWorkstation(QStringLiteral("UPDATE talvo_mat__solicitacao_lote SET relatorio_aprovacao = 'old'"
                                    " WHERE id_solicitacao_lote = ?1"),
                     {id});
    // filePath just puts the text together and creates nothing, so the report is sent to a folder
    // that does not exist.
    detail().setReportFolder(QDir(m_reportDir.path()).filePath(QStringLiteral("gone")));
    QString failure;
    inLot(QStringLiteral("lot"), [&](TF_SolicitacaoCompraLoteDetalhe& screen) {
        m_driver->answer(ui::mrYes);
        try {
            screen.btnFecharReabrir->performClick();
        } catch (const db::Exception& error) {
            // The message is kept for the checks below, and the step goes on to see that the
            // button still offers to close.
            failure = error.message();
        }
        EXPECT_EQ(screen.btnFecharReabrir->text(), QStringLiteral("&Fechar"));
    });
    EXPECT_TRUE(failure.startsWith(QStringLiteral("A Solicitação de Compra não foi fechada: o relatório de fechamento"
                                                  " não pôde ser gravado")))
        << failure.toStdString();
    // The message has to name the place that failed, so that the user knows which folder to look
    // at.
    EXPECT_TRUE(failure.contains(QStringLiteral("gone")));
    EXPECT_TRUE(lotValue(id, "data_fechamento").isNull());
    EXPECT_EQ(storedReport(id), QByteArray("old"));
}

// Lines without an active stock record in their warehouse were left out of the
// report: a lot made only of such lines was closed with a report of no line.
TEST_F(LotDetailFixture, everyLineIsOnTheClosingReportWithOrWithoutAStockRecord)
{
    // Two materials added without a stock record and the default one for the third line, so the
    // lot mixes both kinds.
    const qint64 id = addLot(QStringLiteral("lot"), {{Situation::Awaiting, addMaterial(QStringLiteral("SEM ESTOQUE A"))},
                                                    {Situation::Awaiting, addMaterial(QStringLiteral("SEM ESTOQUE B"))},
                                                    {Situation::Awaiting}});
    inLot(QStringLiteral("lot"), [&](TF_SolicitacaoCompraLoteDetalhe& screen) {
        m_driver->answer(ui::mrYes);
        screen.btnFecharReabrir->performClick();
        // Reads the report's own query instead of the PDF, so this rule is checked even where the
        // tools to read a PDF are missing.
        db::Query& report = screen.Q_Relatorio();
        report.paramByName(QStringLiteral("id_solicitacao_lote")).setAsInteger(id);
        report.open();
        QStringList printed;
        for (; !report.eof(); report.next())
            printed << report.fieldByName(QStringLiteral("DESCRICAO_MATERIAL")).asString();
        report.close();
        // Exactly three: no line is lost for want of a stock record, and none is repeated.
        EXPECT_EQ(printed.size(), 3);
        EXPECT_TRUE(printed.contains(QStringLiteral("SEM ESTOQUE A")));
        EXPECT_TRUE(printed.contains(QStringLiteral("SEM ESTOQUE B")));
    });
    EXPECT_FALSE(lotValue(id, "data_fechamento").isNull());
    EXPECT_TRUE(storedReport(id).startsWith("%PDF"));
}

// The report is printed before the closing's transaction begins: the database's
// write lock is held for the closing's statements, not for the printing.
TEST_F(LotDetailFixture, theClosingsTransactionHoldsNoPrinting)
{
    addLot(QStringLiteral("lot"), {{Situation::Awaiting}, {Situation::Awaiting}});
    // The order of events as short words. A good closing leaves "report begin store commit" in it,
    // possibly among others.
    QStringList events;
    db::StatementLog::setHook([&events](const db::StatementLogEntry& entry) {
        if (entry.event == db::StatementEvent::Begin)
            events << QStringLiteral("begin");
        else if (entry.event == db::StatementEvent::Commit)
            events << QStringLiteral("commit");
        else if (entry.event == db::StatementEvent::Execute && entry.statement.contains(QLatin1String("PRG #3330")))
            events << QStringLiteral("report");
        else if (entry.event == db::StatementEvent::Execute && entry.statement.contains(QLatin1String("PRG #3331")))
            events << QStringLiteral("store");
    });
    // The hook is shared by the process and writes to a local list. Being declared after that
    // list, this guard runs before the list is destroyed, also when an ASSERT leaves the test
    // early.
    framework::Finally off([] { db::StatementLog::setHook({}); });
    inLot(QStringLiteral("lot"), [&](TF_SolicitacaoCompraLoteDetalhe& screen) {
        m_driver->answer(ui::mrYes);
        // Forgets what the opening of the screen sent, so that the positions below belong to the
        // closing.
        events.clear();
        screen.btnFecharReabrir->performClick();
        EXPECT_EQ(screen.SituacaoFechamento(), QLatin1Char('F'));
    });
    const int report = int(events.indexOf(QStringLiteral("report")));
    const int store = int(events.indexOf(QStringLiteral("store")));
    // indexOf gives -1 for an event that never came; the test ends here before -1 is used as a
    // position, and prints the events seen.
    ASSERT_GE(report, 0) << events.join(QLatin1Char(' ')).toStdString();
    ASSERT_GT(store, report);
    // With "report begin store commit" the positions are 0 and 2, and mid(1, 2) gives "begin
    // store". A transaction begun before the report's query would leave no "begin" between the
    // two.
    EXPECT_EQ(events.mid(report + 1, store - report), (QStringList{QStringLiteral("begin"), QStringLiteral("store")}))
        << events.join(QLatin1Char(' ')).toStdString();
    // value returns an empty string past the end of the list, so a missing commit fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(events.value(store + 1), QStringLiteral("commit"));
}

// Why a closing stopped at its report is told in the session's language, the
// system's reason included; the reasons used to be English inside Portuguese.
TEST_F(LotDetailFixture, aReportThatCannotBeWrittenIsToldInTheSessionsLanguage)
{
    addLot(QStringLiteral("lot"), {{Situation::Awaiting}});
    const QString folder = QDir(m_reportDir.path()).filePath(QStringLiteral("gone"));
    // Built with the system's separators, as the message shows the path in that form.
    const QString file = QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("Relatorio.pdf")));
    detail().setReportFolder(folder);
    // A dispatcher for this test alone, so the language can change without touching the one the
    // other screens share.
    lang::LangDispatcher languages;
    detail().siLang_F_SolicitacaoCompraLoteDetalhe->setDispatcher(&languages);
    // The screen outlives the dispatcher above, which is local to the test. Declared after it, the
    // guard runs first and detaches the screen before the dispatcher is destroyed.
    framework::Finally off([this] { detail().siLang_F_SolicitacaoCompraLoteDetalhe->setDispatcher(nullptr); });
    const struct {
        int language;
        QString expected;
    } cases[] = {
        {1, QStringLiteral("A Solicitação de Compra não foi fechada: o relatório de fechamento não pôde ser gravado"
                           " (o arquivo %1 não pôde ser criado: o caminho não existe). O relatório guardado antes"
                           " não foi alterado.").arg(file)},
        {2, QStringLiteral("La Solicitud de Compra no fue cerrada: el informe de cierre no se pudo grabar"
                           " (el archivo %1 no se pudo crear: la ruta no existe). El informe guardado antes no fue"
                           " modificado.").arg(file)},
        {3, QStringLiteral("The purchase request was not closed: its closing report could not be written"
                           " (the file %1 could not be created: the path does not exist). The report stored before"
                           " was left unchanged.").arg(file)},
    };
    // One lot serves the three languages: a closing refused for its report leaves the lot open,
    // ready to be closed again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        languages.setActiveLanguage(c.language);
        QString failure;
        inLot(QStringLiteral("lot"), [&](TF_SolicitacaoCompraLoteDetalhe& screen) {
            m_driver->answer(ui::mrYes);
            try {
                screen.btnFecharReabrir->performClick();
            } catch (const db::Exception& error) {
                failure = error.message();
            }
        });
        // Compared whole, so a reason left in another language inside the sentence would fail.
        EXPECT_EQ(failure, c.expected);
    }
}

// Each way the report's file can fail has its reason, which the screen words.
TEST(ClosingReportFile, aPrintingThatFailsOrPrintsNothingSaysSo)
{
    QTemporaryDir dir;
    using Reason = ClosingReportFailure::Reason;
    // The printing is a function handed in, which lets each case fail in its own way without a
    // report: the first returns normally but writes no file, the second throws.
    const struct {
        const char* name;
        std::function<void(const QString&)> print;
        Reason reason;
    } cases[] = {
        {"nothing printed", [](const QString&) {}, Reason::PrintedNothing},
        {"printing refused", [](const QString&) { throw db::Exception(QStringLiteral("Não foi possível gravar")); },
         Reason::PrintFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ClosingReportFile::write(dir.path(), c.print);
            // Reached only when write returns, which neither case may do.
            ADD_FAILURE() << "no failure";
        } catch (const ClosingReportFailure& failure) {
            EXPECT_EQ(failure.reason(), c.reason);
            EXPECT_EQ(failure.path(), QDir::toNativeSeparators(QDir(dir.path()).filePath(QStringLiteral("Relatorio.pdf"))));
        }
        // A failed printing leaves no file of any name behind. The folder is shared by the cases,
        // so a remnant would also disturb the next one.
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    }
    // A database error raised during the printing passes through as it is. It is not turned into a
    // failure of the file, so its own message is kept.
    EXPECT_THROW(ClosingReportFile::write(dir.path(), [](const QString&) { throw db::DbError(QStringLiteral("ORA-1")); }),
                 db::DbError);
}

// Two rules for where reports go. The user's folder must be a real directory, not a link to one,
// and give no rights to group or others. And a new report takes the place of the previous one only
// after its printing has succeeded.
TEST(ClosingReportFile, theUsersFolderIsClosedToOthersAndAFailedPrintingKeepsThePreviousReport)
{
    const QString folder = ClosingReportFile::privateFolder();
    const QFileInfo info(folder);
    EXPECT_TRUE(info.isDir());
    EXPECT_FALSE(info.isSymLink());
    // The mask keeps the bits of group and others and ignores the owner's. Rights 0700 leave
    // nothing and pass; 0750 would leave the group's read and execute bits.
    EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                    | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
    QTemporaryDir dir;
    // The callback writes to the path it is given, while the path returned is the one of the
    // finished report.
    const QString path = ClosingReportFile::write(dir.path(), [](const QString& file) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("first");
    });
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("Relatorio.pdf"));
    // Writes part of a file and then fails, as a disk that fills up would. The first report
    // survives because its own file is not the one being written.
    EXPECT_THROW(ClosingReportFile::write(dir.path(),
                                          [](const QString& file) {
                                              QFile f(file);
                                              if (f.open(QIODevice::WriteOnly))
                                                  f.write("half");
                                              throw db::Exception(QStringLiteral("disk full"));
                                          }),
                 db::Exception);
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("first"));
    // The half-written file has to be gone as well: the previous report is all that is left in the
    // folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Relatorio.pdf")});
}

TEST_F(LotDetailFixture, theAccountColumnIsTheCommitmentOutsideTheUnifiedChart)
{
    addLot(QStringLiteral("lot"), {{Situation::Awaiting}});
    for (const auto& [unified, caption] : {std::pair{0, "Empenho"}, std::pair{1, "Conta Contábil"}}) {
        // Changed before each opening of the same screen, so the caption has to be decided anew
        // when the screen opens and not once when it is created.
        m_suite.execNative(QStringLiteral("UPDATE talvo__config_talvo SET plano_contas_unificado = ?1"), {unified});
        inLot(QStringLiteral("lot"), [&](TF_SolicitacaoCompraLoteDetalhe& screen) {
            EXPECT_EQ(screen.cxGridSolicitacaoDBTableView1->columnByFieldName(QStringLiteral("CODIGO_EMPENHO"))->caption(),
                      QString::fromUtf8(caption));
        });
    }
}

// The grid's menu: "Adiciona" adds a line, "Modifica" opens the current one.
TEST_F(LotDetailFixture, theGridsMenuAddsAndOpensLines)
{
    addLot(QStringLiteral("lot"), {{Situation::Awaiting}});
    inLot(QStringLiteral("lot"), [&](TF_SolicitacaoCompraLoteDetalhe& screen) {
        QList<bool> inserting;
        // One step for both menu items. It notes whether the line query is inserting, which is
        // what tells a new line from an existing one.
        auto record = [&](TF_Detalhe_Solicitacao_Compra_Usuario& form) {
            inserting << (form.MainTable()->state() == db::DataSetState::Insert);
            // The question about saving comes only for a changed record, so a reply is registered
            // just in that case.
            if (IsRegistroAlterado(form.MainTable()))
                m_driver->answer(ui::mrNo);
            form.closeForm();
        };
        whenRequestForm(record);
        screen.Adiciona1->performClick();
        whenRequestForm(record);
        screen.Modifica1->performClick();
        // Checks the order and the number as well: each menu item has opened the form once, the
        // first on a new line and the second on a stored one.
        EXPECT_EQ(inserting, (QList<bool>{true, false}));
    });
}
