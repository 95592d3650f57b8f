// The lot list: what it lists for each situation, how it counts and colours the
// rows, its company combo, its period and its languages.
#include "LotListFixture.h"

#include "purchasing/common/SituationColour.h"

#include "db/Query.h"
#include "grid/Band.h"
#include "grid/BandedTableView.h"
#include "grid/BgrColor.h"
#include "grid/Column.h"
#include "grid/StyleSheet.h"
#include "lang/LangDispatcher.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/DateEdit.h"
#include "ui/GroupBox.h"
#include "ui/Label.h"

#include "shared/U_TALVO.h"

using Situation = LotListFixture::Situation;

namespace {

// The enum cannot be iterated, so a new situation has to be added here as well, or the check box
// test will not create rows for it.
const Situation kAllSituations[] = {Situation::Awaiting,  Situation::Approved,   Situation::Refused,
                                    Situation::Purchasing, Situation::Purchased, Situation::Incomplete,
                                    Situation::WrittenOff};

} // namespace

// ------------------------------------------------------------------ one check box at a time

struct SituationBoxCase {
    // Becomes the last part of the test's name, so it must be unique within the suite and made of
    // letters and digits.
    const char* name;
    // A pointer to the member and not to a box, because the cases are set up before any screen
    // exists; the test applies it to m_screen once the screen is open.
    ui::CheckBox* TF_SolicitacaoCompraLote::*box;
    QStringList expected;  // sorted names of what the box alone lists
};

// LotListFixture already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class EachSituationBox : public LotListFixture, public ::testing::WithParamInterface<SituationBoxCase> {};

// One single request and one lot (with one request) of every situation, and a lot
// without requests; with requests not written off (utiliza_baixa 0), a written-off
// request counts as approved.
TEST_P(EachSituationBox, alone_listsTheRowsOfItsSituation)
{
    for (Situation situation : kAllSituations) {
        addSingleRequest(QStringLiteral("single ") + situationName(situation), situation);
        addLot(QStringLiteral("lot ") + situationName(situation), {{situation}});
    }
    addLot(QStringLiteral("lot empty"));
    // The screen has to exist before the box can be read from it. The search made on opening uses
    // the boxes as the screen starts them; the next one ticks only the box of this case.
    openScreen();
    searchDay({m_screen->*(GetParam().box)});
    QStringList names = listed();
    // The list's own order is not tested here. The sort compares character codes, so capitals come
    // before small letters: "lot Incomplete" precedes "lot empty", and the expected lists must be
    // written that way.
    names.sort();
    EXPECT_EQ(names, GetParam().expected);
}

// The test adds 15 rows: seven singles, seven lots and the empty lot. The six boxes together list
// 14 of them, each once, and the one that no box lists is "single Incomplete".
INSTANTIATE_TEST_SUITE_P(
    LotList, EachSituationBox,
    ::testing::Values(
        SituationBoxCase{"Aguardando", &TF_SolicitacaoCompraLote::chkAguardaAprovacao, {"lot Awaiting", "single Awaiting"}},
        SituationBoxCase{"Aprovadas", &TF_SolicitacaoCompraLote::chkAprovadas,
                {"lot Approved", "lot WrittenOff", "single Approved", "single WrittenOff"}},
        SituationBoxCase{"NaoAprovadas", &TF_SolicitacaoCompraLote::chkNaoAprovadas, {"lot Refused", "single Refused"}},
        SituationBoxCase{"EmCompras", &TF_SolicitacaoCompraLote::chkEmCompras, {"lot Purchasing", "single Purchasing"}},
        SituationBoxCase{"Compradas", &TF_SolicitacaoCompraLote::chkCompradas, {"lot Purchased", "single Purchased"}},
        // Only lots: those without requests and those whose request has no state.
        SituationBoxCase{"Incompletas", &TF_SolicitacaoCompraLote::chkIncompletas, {"lot Incomplete", "lot empty"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ lots

TEST_F(LotListFixture, aLotWithMixedStatesIsColouredByOneRequestAndCountedByAll)
{
    addLot(QStringLiteral("mixed"), {{Situation::Awaiting}, {Situation::Approved}, {Situation::Refused}, {Situation::Purchased}});
    // Gives the list a second row to stand on, so that textColourOf can read "mixed" while it is
    // not selected.
    addSingleRequest(QStringLiteral("other"), Situation::Awaiting);
    openScreen();
    // Each state found in the lot has its box ticked, so the lot is listed whichever of its
    // requests the list takes to stand for it.
    searchDay({m_screen->chkAguardaAprovacao, m_screen->chkAprovadas, m_screen->chkNaoAprovadas, m_screen->chkCompradas});
    ASSERT_TRUE(listed().contains(QStringLiteral("mixed")));
    // The counts cover all four requests, not just the one that gives the colour: 1 awaiting + 1
    // approved + 1 refused + 1 purchased = 4. The purchased request has a process too, yet it is
    // not counted in EM_COMPRAS.
    EXPECT_EQ(rowValue(QStringLiteral("mixed"), "QUANTIDADE_SOLICITACAO").toInt(), 4);
    EXPECT_EQ(rowValue(QStringLiteral("mixed"), "AGUARDANDO_APROVACAO").toInt(), 1);
    EXPECT_EQ(rowValue(QStringLiteral("mixed"), "APROVADAS").toInt(), 1);
    EXPECT_EQ(rowValue(QStringLiteral("mixed"), "REPROVADAS").toInt(), 1);
    EXPECT_EQ(rowValue(QStringLiteral("mixed"), "COMPRADAS").toInt(), 1);
    EXPECT_EQ(rowValue(QStringLiteral("mixed"), "EM_COMPRAS").toInt(), 0);
    // The colour and the filter follow the same one request.
    const QString representative = rowValue(QStringLiteral("mixed"), "APROVADO").toString();
    const QColor colour = textColourOf(QStringLiteral("mixed"));
    // The test does not fix which request stands for the lot; it works out the colour from that
    // request's values. The approved and the purchased request both hold 'S', so only the order
    // number tells them apart: above 0 means purchased.
    const QColor expected = representative == QLatin1String("P")   ? SituationColour::awaiting()
                            : representative == QLatin1String("N") ? SituationColour::refused()
                            : rowValue(QStringLiteral("mixed"), "ORDEM_COMPRA").toInt() > 0
                                ? SituationColour::purchased()
                                : SituationColour::approved();
    EXPECT_EQ(colour, expected) << representative.toStdString();
}

TEST_F(LotListFixture, aMaterialNameWithACommaIsListedWithoutIt)
{
    // The first material added gets code 990001 and uses up one request number, so the two
    // requests of the lot become 900002 and 900003.
    const qint64 comma = addMaterial(QStringLiteral("PARAFUSO, SEXTAVADO M8"));
    // The second line leaves its material at 0, which insertRequest replaces with the ordinary
    // material, so the lot names two different materials.
    addLot(QStringLiteral("screws"), {{Situation::Awaiting, comma}, {Situation::Awaiting}});
    openScreen();
    const QString materials = rowValue(QStringLiteral("screws"), "MATERIAIS").toString();
    // An entry is the code, a hyphen, the name without its comma and a semicolon, here
    // "990001-PARAFUSO SEXTAVADO M8;". Two lines therefore give two semicolons.
    EXPECT_TRUE(materials.contains(QStringLiteral("%1-PARAFUSO SEXTAVADO M8;").arg(comma))) << materials.toStdString();
    EXPECT_FALSE(materials.contains(QLatin1Char(',')));
    EXPECT_EQ(materials.count(QLatin1Char(';')), 2);
}

TEST_F(LotListFixture, aLotWhoseRequestsHaveNoStateListsAsIncompleteInBlack)
{
    // Two ways to be incomplete: a lot whose request has NULL in aprovado, and a lot with no
    // request at all. Each also serves as the other row when a colour is read.
    addLot(QStringLiteral("no state"), {{Situation::Incomplete}});
    addLot(QStringLiteral("no lines"));
    openScreen();
    searchDay({m_screen->chkIncompletas});
    // This lot has no request to take a state from, so the 'I' comes from the list itself and not
    // from a stored value.
    EXPECT_EQ(rowValue(QStringLiteral("no lines"), "APROVADO").toString(), QStringLiteral("I"));
    EXPECT_EQ(rowValue(QStringLiteral("no lines"), "QUANTIDADE_SOLICITACAO").toInt(), 0);
    EXPECT_EQ(rowValue(QStringLiteral("no lines"), "SITUACAO_FECHAMENTO").toString(), QStringLiteral("ABERTA"));
    EXPECT_EQ(textColourOf(QStringLiteral("no state")), QColor(Qt::black));
}

// ------------------------------------------------------------------ written off

struct WriteOffCase {
    const char* name;
    int utilizaBaixa;
    bool columnShown;
    // The two expected counts for the lot. Its written-off line moves from one to the other with
    // the switch: 1 and 0 when off, 0 and 1 when on. The single request is checked against
    // baixadas as well.
    int aprovadas;
    int baixadas;
    QColor writtenOffColour;
};

class WriteOffSwitch : public LotListFixture, public ::testing::WithParamInterface<WriteOffCase> {};

// A lot whose first line waits for approval and whose second was written off, and
// a written-off single request.
TEST_P(WriteOffSwitch, decidesTheColumnTheCountsAndTheColour)
{
    // Replaces the 0 written by SetUp, and does so before the screen is created and searches.
    setUtilizaBaixa(GetParam().utilizaBaixa);
    Line writtenOff{Situation::WrittenOff};
    addLot(QStringLiteral("lot"), {{Situation::Awaiting}, writtenOff});
    addSingleRequest(QStringLiteral("written off"), Situation::WrittenOff);
    addSingleRequest(QStringLiteral("other"), Situation::Awaiting);
    openScreen();
    searchDay({m_screen->chkAguardaAprovacao, m_screen->chkAprovadas});
    EXPECT_EQ(m_screen->cxGridPrincipalDBBandedTableView1->columnByFieldName(QStringLiteral("BAIXADAS"))->isVisible(),
              GetParam().columnShown);
    // The total stays 2 in both cases: 1 awaiting + 1 approved + 0 written off with the switch
    // off, 1 + 0 + 1 with it on.
    EXPECT_EQ(rowValue(QStringLiteral("lot"), "QUANTIDADE_SOLICITACAO").toInt(), 2);
    EXPECT_EQ(rowValue(QStringLiteral("lot"), "AGUARDANDO_APROVACAO").toInt(), 1);
    EXPECT_EQ(rowValue(QStringLiteral("lot"), "APROVADAS").toInt(), GetParam().aprovadas);
    EXPECT_EQ(rowValue(QStringLiteral("lot"), "BAIXADAS").toInt(), GetParam().baixadas);
    EXPECT_EQ(rowValue(QStringLiteral("written off"), "BAIXADAS").toInt(), GetParam().baixadas);
    // Reading the colour also needs the request to be listed, so this shows that a written-off
    // single request is still found with the switch on, unlike a lot holding nothing but
    // written-off requests.
    EXPECT_EQ(textColourOf(QStringLiteral("written off")), GetParam().writtenOffColour);
}

INSTANTIATE_TEST_SUITE_P(LotList, WriteOffSwitch,
                         ::testing::Values(WriteOffCase{"Off", 0, false, 1, 0, SituationColour::approved()},
                                           WriteOffCase{"On", 1, true, 0, 1, QColor(0x80, 0x80, 0x80)}),
                         [](const auto& info) { return std::string(info.param.name); });

// With the switch off such a lot is listed under chkAprovadas, as the check box cases show. Here
// all six boxes are ticked, so its absence cannot come from a missing tick, and "other" shows that
// the search did return rows.
TEST_F(LotListFixture, withWriteOffsALotWhoseRequestsWereAllWrittenOffIsListedByNoSituation)
{
    setUtilizaBaixa(1);
    addLot(QStringLiteral("gone"), {{Situation::WrittenOff}, {Situation::WrittenOff}});
    addSingleRequest(QStringLiteral("other"), Situation::Awaiting);
    openScreen();
    searchDay({m_screen->chkAguardaAprovacao, m_screen->chkAprovadas, m_screen->chkNaoAprovadas,
               m_screen->chkEmCompras, m_screen->chkCompradas, m_screen->chkIncompletas});
    EXPECT_EQ(listed(), QStringList{QStringLiteral("other")});
}

// ------------------------------------------------------------------ painting

TEST_F(LotListFixture, theSelectedRowIsWhiteOnBlueAndNoRowIsColouredWhileALotIsEdited)
{
    addLot(QStringLiteral("awaiting"), {{Situation::Awaiting}});
    addLot(QStringLiteral("refused"), {{Situation::Refused}});
    openScreen();
    searchDay({m_screen->chkAguardaAprovacao, m_screen->chkNaoAprovadas});
    grid::BandedTableView& view = *m_screen->cxGridPrincipalDBBandedTableView1;
    const grid::Column& column = *view.columnByFieldName(QStringLiteral("DESCRICAO"));
    // goTo leaves the list on this row, so the appearance read next is that of the selected row.
    // textColourOf would move away first and cannot be used for this.
    const int awaiting = goTo(QStringLiteral("awaiting"));
    const grid::CustomDrawCellEvent selected = view.cellAppearance(awaiting, column);
    EXPECT_EQ(selected.textColor, QColor(Qt::white));
    EXPECT_EQ(selected.background, grid::colorFromBgr(6956042));
    EXPECT_EQ(textColourOf(QStringLiteral("refused")), SituationColour::refused());

    // textColourOf has moved the list to another row, so it has to come back before edit(), which
    // works on the current record.
    const int refused = goTo(QStringLiteral("refused"));
    m_screen->MainTable().edit();
    const grid::StyleSheet& sheet = view.gridStyleSheet();
    // During the edit both rows fall back to the style sheet: ordinary text for the row not
    // selected, selection text for the one being edited. After cancel() the list is still on
    // "refused", so "awaiting" shows its situation's colour again.
    EXPECT_EQ(view.cellAppearance(awaiting, column).textColor, sheet.contentText);
    EXPECT_EQ(view.cellAppearance(refused, column).textColor, sheet.selectionText);
    m_screen->MainTable().cancel();
    EXPECT_EQ(view.cellAppearance(awaiting, column).textColor, SituationColour::awaiting());
}

// One row of values with the switch setting and the situation it must give. In the cases below the
// values run: approval state, process number, order number, written off.
struct ColourCase {
    const char* name;
    SituationColour::Row row;
    int utilizaBaixa;
    SituationColour::Situation expected;
};

// Needs no fixture, since situationOf is called with plain values and no database or screen.
class ColourRule : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourRule, theFirstMatchingRuleGivesTheColour)
{
    EXPECT_EQ(SituationColour::situationOf(GetParam().row, GetParam().utilizaBaixa), GetParam().expected);
}

using S = SituationColour::Situation;
// The cases pin the order of the rules. A write-off wins over everything when the switch is 1,
// even for {"S", 7, 3, true}, but is ignored at 0. Refused wins over process 7. An order without a
// process, {"S", 0, 5}, stays Approved. "I" gives Purchasing with process 7 and Other without one,
// while the unknown "X" gives Pending.
INSTANTIATE_TEST_SUITE_P(
    LotList, ColourRule,
    ::testing::Values(ColourCase{"Awaiting", {"P", 0, 0, false}, 0, S::Awaiting},
                      ColourCase{"AwaitingWrittenOffWithoutWriteOffs", {"P", 0, 0, true}, 0, S::Awaiting},
                      ColourCase{"AwaitingWrittenOffWithWriteOffs", {"P", 0, 0, true}, 1, S::WrittenOff},
                      ColourCase{"ApprovedWithoutProcess", {"S", 0, 0, false}, 1, S::Approved},
                      ColourCase{"ApprovedAndOrderedWithoutProcess", {"S", 0, 5, false}, 0, S::Approved},
                      ColourCase{"Refused", {"N", 7, 0, false}, 0, S::Refused},
                      ColourCase{"InPurchasing", {"S", 7, 0, false}, 0, S::Purchasing},
                      ColourCase{"NoStateInPurchasing", {"I", 7, 0, false}, 0, S::Purchasing},
                      ColourCase{"Purchased", {"S", 7, 3, false}, 0, S::Purchased},
                      ColourCase{"PurchasedWrittenOff", {"S", 7, 3, true}, 1, S::WrittenOff},
                      ColourCase{"UnknownState", {"X", 0, 0, false}, 0, S::Pending},
                      ColourCase{"Incomplete", {"I", 0, 0, false}, 0, S::Other}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ company combo

class CompaniesOfUser : public LotListFixture, public ::testing::WithParamInterface<std::pair<const char*, int>> {
protected:
    // Called from SetUp, when the parameter is already set, so the connection is opened for the
    // user of the case.
    QString user() const override { return QString::fromLatin1(GetParam().first); }
};

TEST_P(CompaniesOfUser, theComboOffersAllAndOnlyTheCompaniesTheUserMayWorkFor)
{
    openScreen();
    ui::ComboBox& combo = *m_screen->DBComboBoxEmpresa;
    // One entry more than the user's companies, for the choice of all companies, which comes first
    // and has code 0. The count shows that none is missing; the loop shows that each one offered
    // belongs to the user.
    ASSERT_EQ(combo.count(), 1 + GetParam().second);
    EXPECT_EQ(combo.itemData(0).toDouble(), 0.0);
    for (int i = 1; i < combo.count(); ++i) {
        const double code = combo.itemData(i).toDouble();
        EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM talvo__usuario_empresa WHERE usuario = ?1 AND codigo_empresa = ?2"),
                        {user(), code})
                      .toInt(),
                  1)
            << code;
        // The code is padded to two digits, so company 1 must appear as "01) " in the text.
        EXPECT_TRUE(combo.itemText(i).contains(QStringLiteral("%1) ").arg(int(code), 2, 10, QLatin1Char('0'))))
            << combo.itemText(i).toStdString();
    }
    EXPECT_EQ(m_screen->selectedCompany(), GetEmpresaAtual().toDouble());
}

INSTANTIATE_TEST_SUITE_P(LotList, CompaniesOfUser,
                         ::testing::Values(std::make_pair("TALVO", 3), std::make_pair("SEM_ALTERAR", 2)),
                         [](const auto& info) { return std::string(info.param.first); });

TEST_F(LotListFixture, choosingACompanyReadsTheListAgainForIt)
{
    addSingleRequest(QStringLiteral("company 1"), Situation::Awaiting);
    openScreen();
    ASSERT_EQ(listed(), QStringList{QStringLiteral("company 1")});
    ui::ComboBox& combo = *m_screen->DBComboBoxEmpresa;
    // The index is set from code, so the test calls the close-up handler itself, as closing the
    // drop-down would. The request belongs to company 1: company 2 must empty the list, and entry
    // 0, all companies, must bring it back.
    combo.setCurrentIndex(combo.findData(2.0));
    m_screen->DBComboBoxEmpresaCloseUp(&combo);
    EXPECT_TRUE(listed().isEmpty());
    combo.setCurrentIndex(0);
    m_screen->DBComboBoxEmpresaCloseUp(&combo);
    EXPECT_EQ(listed(), QStringList{QStringLiteral("company 1")});
}

// ------------------------------------------------------------------ period

struct DateCase {
    const char* name;
    const char* typed;
    // Separate from replaced, because a date can be replaced without a message, as the empty text
    // is.
    bool warned;
    bool replaced;
};

class PeriodEdit : public LotListFixture, public ::testing::WithParamInterface<DateCase> {};

TEST_P(PeriodEdit, aDateThatIsNoDayIsReplacedByTheServerDate)
{
    openScreen();
    ui::DateEdit& edit = *m_screen->edtDataInicial;
    edit.setText(QString::fromLatin1(GetParam().typed));
    // Clears what opening the screen and typing may have shown, so the count below covers the exit
    // handler alone.
    m_driver->clearDialogs();
    m_screen->edtDataInicialExit(&edit);
    EXPECT_EQ(m_driver->dialogs().size(), GetParam().warned ? 1 : 0);
    if (GetParam().warned) {
        EXPECT_TRUE(m_driver->dialogTexts().value(0).contains(QString::fromLatin1(GetParam().typed)));
    }
    // A date that is kept is compared with 29 February 2024, the text of the only such case.
    // Another kept date would need its own expected value.
    const QDate expected = GetParam().replaced ? GetDataHoraServidor().date() : QDate(2024, 2, 29);
    EXPECT_EQ(edit.date(), expected);
}

// 01/01/1800 is a real day and still gets replaced, without a warning; 31/02/2024 does not exist
// and is warned about.
INSTANTIATE_TEST_SUITE_P(LotList, PeriodEdit,
                         ::testing::Values(DateCase{"Empty", "", false, true},
                                           DateCase{"ThirtyFirstOfFebruary", "31/02/2024", true, true},
                                           DateCase{"Zeros", "00/00/0000", true, true},
                                           DateCase{"HalfTyped", "12/0", true, true},
                                           DateCase{"BeforeDayZero", "01/01/1800", false, true},
                                           DateCase{"LeapDay", "29/02/2024", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LotListFixture, theLastDayOfThePeriodIsIncludedWhole)
{
    addSingleRequest(QStringLiteral("morning"), Situation::Awaiting);
    // 900001 is the first number insertRequest gives out, so this is the request just added. Its
    // stored time is midnight at the start of kDay.
    const double morning =
        value(QStringLiteral("SELECT data FROM talvo_mat__solicitacao_compra WHERE numero_solicitacao = ?1"), {900001})
            .toDouble();
    // Dates are stored in days, so 0.99 is 23 h 45 min 36 s: the request moves to late evening of
    // the same day. A period that ended at the start of its last day would lose it.
    otherWorkstation(QStringLiteral("UPDATE talvo_mat__solicitacao_compra SET data = ?2 WHERE numero_solicitacao = ?1"),
                     {900001, morning + 0.99});
    openScreen();
    EXPECT_EQ(listed(), QStringList{QStringLiteral("morning")});
}

// ------------------------------------------------------------------ languages

struct LanguageCase {
    const char* name;
    int language;
    const char* band;
    const char* countsColumn;
    const char* writeOffColumn;
    const char* awaitingBox;
    const char* caption;
    const char* all;
};

class LotListLanguage : public LotListFixture, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LotListLanguage, theScreenFollowsTheDispatcher)
{
    lang::LangDispatcher dispatcher;
    // Made the main dispatcher before the screen is created, while the language is set only
    // afterwards, so the test covers a change of language on an open screen.
    lang::LangDispatcher::setMain(&dispatcher);
    openScreen();
    dispatcher.setActiveLanguage(GetParam().language);
    grid::BandedTableView& view = *m_screen->cxGridPrincipalDBBandedTableView1;
    EXPECT_EQ(view.band(3).caption(), QString::fromUtf8(GetParam().band));
    EXPECT_EQ(view.columnByFieldName(QStringLiteral("QUANTIDADE_SOLICITACAO"))->caption(),
              QString::fromUtf8(GetParam().countsColumn));
    EXPECT_EQ(view.columnByFieldName(QStringLiteral("BAIXADAS"))->caption(), QString::fromUtf8(GetParam().writeOffColumn));
    EXPECT_EQ(m_screen->chkAguardaAprovacao->text(), QString::fromUtf8(GetParam().awaitingBox));
    EXPECT_EQ(m_screen->caption(), QString::fromUtf8(GetParam().caption));
    EXPECT_EQ(m_screen->DBComboBoxEmpresa->itemText(0), QString::fromUtf8(GetParam().all));
    // The dispatcher is local and ends with this body, before TearDown, so the screen is freed
    // here while it still exists. Clearing m_screen keeps TearDown from freeing it twice, and
    // clearing the main dispatcher leaves no pointer to a dead object.
    m_screen->free();
    m_screen = nullptr;
    lang::LangDispatcher::setMain(nullptr);
}

// The expected texts are read as UTF-8, so this source must stay in that encoding. Portuguese and
// Spanish share "<Todas>", so the other captions are what tells those two apart.
INSTANTIATE_TEST_SUITE_P(
    LotList, LotListLanguage,
    ::testing::Values(LanguageCase{"Portuguese", 1, "Solicitações Relacionadas", "Qtde", "Baixadas",
                                   "Aguardando Aprovação", "Solicitação de Compra", "<Todas>"},
                      LanguageCase{"Spanish", 2, "Solicitudes Relacionadas", "Cantidad", "Descargado",
                                   "Esperando Aprobación", "Solicitud de Compra", "<Todas>"},
                      LanguageCase{"English", 3, "Related Requests", "Qty", "Written Off", "Awaiting Approval",
                                   "Purchase Requests", "<All>"}),
    [](const auto& info) { return std::string(info.param.name); });
