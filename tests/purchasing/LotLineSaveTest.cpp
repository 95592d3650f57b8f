// What a lot's line takes when it is made and when it is saved: the lot's header,
// its number and year, the unit, the approval, the stock account and cost object;
// the approval-authority comparison; the delivery date's edges; saves that fail at
// any statement; numbers drawn by two workstations.
#include "LotLineHarness.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/FaultHook.h"
#include "db/Field.h"
#include "db/Julian.h"
#include "db/SilentAbort.h"
#include "db/Transaction.h"
#include "lang/LangComponent.h"
#include "lang/LangDispatcher.h"
#include "purchasing/lotdetail/LotLineSql.h"
#include "shared/LocalClock.h"
#include "ui/DBDateEdit.h"
#include "ui/DBEdit.h"

namespace {

// Checks what a line receives at two moments, when the form creates it and when the save stores
// it, by driving the form and then reading the stored row back. Most tests follow one path: open a
// lot, add a material with chosen traits, type and save, compare columns. Database changes made
// directly through exec must precede the step that reads them, and a dataset already open has to
// be reopened to see them. The last tests make statements fail one by one and let a second
// connection draw numbers alongside the form.
class LotLineSave : public LotLineHarness {
protected:
    // The clock source is static and outlives the test object, so a fixed time left in place would
    // reach the tests that follow. TearDown also runs when a fatal assertion has ended the test
    // early.
    void TearDown() override { LocalClock::setSource({}); }

    // How many statements one save of a typed line runs.
    int statementsOfASave(const Typed& typed)
    {
        int count = 0;
        // This is a real save: the lot has one more line afterwards, which callers must allow for
        // when they count lines.
        withNewLine([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
            typeLine(f, typed);
            // Counting starts after the typing, so the statements run by the boxes' own checks
            // stay out of the number.
            db::FaultHook::count(*database);
            // EXPECT rather than ASSERT, so that a refused save still goes on to the disarm below.
            EXPECT_FALSE(saveAborts(f)) << lastMessage().toStdString();
            count = db::FaultHook::statementsSince(*database);
            db::FaultHook::disarm(*database);
        });
        return count;
    }
};

// The defaults are read before anything is typed, so they are what the creation of the line alone
// puts there.
TEST_F(LotLineSave, NewLineTakesTheLotsHeaderTheUsersCostObjectAndItsOwnNumber)
{
    openLot(2, kLotDay, 2);
    // Gives the header values that differ from the defaults: requester 4 is not the current user,
    // so a line that took the user instead of the lot would show.
    exec(QStringLiteral("update talvo_mat__solicitacao_lote set prioridade = 1, uso_interno = 'URGENTE',"
                                    " codigo_funcionario = 4 where id_solicitacao_lote = ?1"),
                     {lotId});
    // The lot was opened before the update and its dataset still holds the old header, from which
    // new lines are filled.
    lot.close();
    lot.open();
    qint64 first = 0;
    withNewLine([&](TF_Detalhe_Solicitacao_Compra_Usuario&) {
        // The number is already there on a line that has not been saved.
        first = field(QStringLiteral("NUMERO_SOLICITACAO")).asInteger();
        EXPECT_EQ(field(QStringLiteral("CODIGO_EMPRESA")).asInteger(), 1);
        EXPECT_EQ(field(QStringLiteral("ID_SOLICITACAO_LOTE")).asInteger(), lotId);
        // The year follows the clock, not the lot's date, which is checked separately below.
        EXPECT_EQ(field(QStringLiteral("ANO_SOLICITACAO")).asInteger(), QDate::currentDate().year());
        EXPECT_EQ(field(QStringLiteral("FORMA")).asInteger(), 1);
        EXPECT_EQ(field(QStringLiteral("DATA")).asDateTime().date(), kLotDay);
        EXPECT_EQ(field(QStringLiteral("CODIGO_ALMOXARIFADO")).asInteger(), 2);
        EXPECT_EQ(field(QStringLiteral("CODIGO_FUNCIONARIO")).asInteger(), 4);  // the lot's, not the user's
        EXPECT_EQ(field(QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO")).asInteger(), 1);  // the user's
        EXPECT_EQ(field(QStringLiteral("ORIGEM")).asString(), QStringLiteral("L"));
        EXPECT_EQ(field(QStringLiteral("PRIORIDADE")).asInteger(), 1);
        EXPECT_EQ(field(QStringLiteral("TIPO")).asInteger(), 2);
        EXPECT_EQ(field(QStringLiteral("USO_INTERNO")).asString(), QStringLiteral("URGENTE"));
        EXPECT_TRUE(field(QStringLiteral("SEQUENCIAL_ORDEM_SERVICO")).isNull());
    });
    // The line given up kept its number: the next one is another.
    withNewLine([&](TF_Detalhe_Solicitacao_Compra_Usuario&) {
        EXPECT_EQ(field(QStringLiteral("NUMERO_SOLICITACAO")).asInteger(), first + 1);
    });
    // Both lines were abandoned without a save, so numbers were used up but no row was written.
    EXPECT_EQ(storedLines(), 0);
}

TEST_F(LotLineSave, LineMadeOnSecondOfJanuaryInALotOfThirtiethOfDecemberBelongsToTheNewYear)
{
    const QDate lotDay(2026, 12, 30);
    // Set before the lot is opened and the line made, as the line's year is taken when it is
    // created.
    LocalClock::setSource([] { return QDateTime(QDate(2027, 1, 2), QTime(9, 30)); });
    openLot(1, lotDay);
    const qint64 material = addMaterial();
    qint64 numero = 0;
    withNewLine([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
        // The delivery date is given because the default one is counted from kLotDay, not from
        // this lot's own day, and the delivery rule compares with the lot.
        typeLine(f, {.material = material, .entrega = QDate(2027, 1, 15)});
        ASSERT_FALSE(saveAborts(f)) << lastMessage().toStdString();
        numero = field(QStringLiteral("NUMERO_SOLICITACAO")).asInteger();
    });
    // Year and date part ways here: the year comes from the clock, 2027, while the date stays the
    // lot's, 30 December 2026.
    EXPECT_EQ(stored(numero, QStringLiteral("ano_solicitacao")).toInt(), 2027);
    EXPECT_EQ(db::fromJulian(stored(numero, QStringLiteral("data")).toDouble()).date(), lotDay);
}

// A lot just made holds the time it was made at until it is read again, while
// it is stored as the day: its lines used to take that time, and lines added
// after it was read again the day. Here the lot's row holds that time as the
// screen's row of a new lot does.
TEST_F(LotLineSave, ALineOfALotJustMadeTakesTheLotsDayWithoutItsTime)
{
    openLot(1);
    // The parameters are numbered, so ?1 is the lot and ?2 the time although ?2 comes first in the
    // text.
    exec(QStringLiteral("update talvo_mat__solicitacao_lote set data_solicitacao = ?2 where id_solicitacao_lote = ?1"),
         {lotId, db::toJulian(db::wallClock(kLotDay, QTime(14, 37, 5)))});
    // Reading the lot again brings 14:37:05 into the dataset that the new line copies its date
    // from.
    lot.close();
    lot.open();
    const qint64 numero = addLine({.material = addMaterial()});
    ASSERT_GT(numero, 0) << lastMessage().toStdString();
    // Compares the full date and time. A check of the date alone would pass even if 14:37:05 had
    // been carried over.
    EXPECT_EQ(db::fromJulian(stored(numero, QStringLiteral("data")).toDouble()), db::wallClock(kLotDay));
}

// Identification 1 carries confirmation 0, so the save itself approves the line and fills in
// state, user and time.
TEST_F(LotLineSave, ConfirmationZeroApprovesAtOnceWithServerTimeAndUser)
{
    openLot(1);
    // The two seconds of slack here and at the upper bound allow for fractions of a second lost
    // when the time is stored.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    const qint64 numero = addLine({.material = addMaterial({.identificacao = 1})});
    ASSERT_GT(numero, 0) << lastMessage().toStdString();
    EXPECT_EQ(stored(numero, QStringLiteral("aprovado")).toString(), QStringLiteral("S"));
    EXPECT_EQ(stored(numero, QStringLiteral("autorizante")).toString(), QStringLiteral("TALVO"));
    const QDateTime approved = db::fromJulian(stored(numero, QStringLiteral("data_aprovacao")).toDouble());
    // Both sides are brought to the same wall-clock form before they are compared, so a time zone
    // offset cannot shift one against the other.
    EXPECT_GE(approved.toSecsSinceEpoch(), db::wallClock(before).toSecsSinceEpoch());
    EXPECT_LE(approved.toSecsSinceEpoch(), db::wallClock(QDateTime::currentDateTime().addSecs(2)).toSecsSinceEpoch());
    // Nobody types the unit; the save takes it from the material's default unit.
    EXPECT_EQ(stored(numero, QStringLiteral("codigo_unidade_medida")).toString(), QStringLiteral("UN"));
}

// Identification 2 carries confirmation 1 and gives "P" with no approval date. With identification
// 5 the line is still saved, but its state stays null.
TEST_F(LotLineSave, ConfirmationOneAwaitsApprovalAndAnUnknownValueLeavesNoState)
{
    openLot(1);
    const qint64 awaiting = addLine({.material = addMaterial({.identificacao = 2})});
    const qint64 unknown = addLine({.material = addMaterial({.identificacao = 5})});
    EXPECT_EQ(stored(awaiting, QStringLiteral("aprovado")).toString(), QStringLiteral("P"));
    EXPECT_TRUE(stored(awaiting, QStringLiteral("data_aprovacao")).isNull());
    EXPECT_TRUE(stored(unknown, QStringLiteral("aprovado")).isNull());
}

// The approval follows the material a line is saved with. A first save that
// approved the line at once and then failed at a later rule used to leave its
// approval on the row, and the next save stored it whatever the material then was.
TEST_F(LotLineSave, AFailedSaveHandsNoApprovalToTheNextMaterial)
{
    openLot(1);
    const qint64 approvedAtOnce = addMaterial({.identificacao = 1});
    const qint64 needsApproval = addMaterial({.identificacao = 2});
    qint64 numero = 0;
    withNewLine([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
        // The empty quantity makes the save fail at a rule that runs after the approval has been
        // put on the row.
        typeLine(f, {.material = approvedAtOnce, .quantidade = QString()});
        ASSERT_TRUE(saveAborts(f));
        EXPECT_EQ(lastMessage(), QStringLiteral("A quantidade deve ser maior ZERO !"));
        // Typed into the same unsaved line, so whatever the failed save left on the row is still
        // there when the new material comes in.
        typeLine(f, {.material = needsApproval, .quantidade = QStringLiteral("3")});
        ASSERT_FALSE(saveAborts(f)) << lastMessage().toStdString();
        numero = field(QStringLiteral("NUMERO_SOLICITACAO")).asInteger();
    });
    // State, date and user are all checked, because a leftover in any one of them would make the
    // line look approved.
    EXPECT_EQ(stored(numero, QStringLiteral("aprovado")).toString(), QStringLiteral("P"));
    EXPECT_TRUE(stored(numero, QStringLiteral("data_aprovacao")).isNull());
    EXPECT_TRUE(stored(numero, QStringLiteral("autorizante")).isNull());
}

// A new line is not stored yet: its approval is the one its material's
// identification gives at the save that stores it.
TEST_F(LotLineSave, ANewLineTakesTheApprovalItsMaterialGivesAtTheSaveThatStoresIt)
{
    openLot(1);
    const qint64 material = addMaterial({.identificacao = 1});
    qint64 numero = 0;
    withNewLine([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
        typeLine(f, {.material = material, .quantidade = QString()});
        ASSERT_TRUE(saveAborts(f));
        // Shows that the refused save had already set the approval, without which the rest of the
        // test would prove nothing.
        EXPECT_EQ(field(QStringLiteral("APROVADO")).asString(), QStringLiteral("S"));
        // Identification 2 asks for approval, so the "S" now on the row no longer matches what the
        // material gives.
        exec(QStringLiteral("update talvo_mat__material set codigo_identificacao = 2 where codigo_material = ?1"),
                         {material});
        // Only the quantity is typed again. The material box is not revisited, so the new state
        // has to come from the save.
        typeInto(f.DBEdit3, QStringLiteral("3"));
        ASSERT_FALSE(saveAborts(f)) << lastMessage().toStdString();
        numero = field(QStringLiteral("NUMERO_SOLICITACAO")).asInteger();
    });
    EXPECT_EQ(stored(numero, QStringLiteral("aprovado")).toString(), QStringLiteral("P"));
    EXPECT_TRUE(stored(numero, QStringLiteral("autorizante")).isNull());
}

// A stored line keeps its state while its material stays the one stored, whatever
// that material's identification says now; given another material, it takes the
// state that material gives.
TEST_F(LotLineSave, AStoredLineKeepsItsApprovalUntilItsMaterialChanges)
{
    openLot(1);
    const qint64 awaiting = addMaterial({.identificacao = 2});
    const qint64 approvedAtOnce = addMaterial({.identificacao = 1});
    const qint64 numero = addLine({.material = awaiting});
    ASSERT_GT(numero, 0) << lastMessage().toStdString();
    // From here on the material would approve a line at once, so a save that worked the state out
    // again would turn "P" into "S".
    exec(QStringLiteral("update talvo_mat__material set codigo_identificacao = 1 where codigo_material = ?1"), {awaiting});
    // Reloads the lines so that the form edits the row as stored.
    reopenLines();
    withLine(numero, [&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
        typeInto(f.DBEdit3, QStringLiteral("8"));
        ASSERT_FALSE(saveAborts(f)) << lastMessage().toStdString();
    });
    EXPECT_EQ(stored(numero, QStringLiteral("aprovado")).toString(), QStringLiteral("P"));
    EXPECT_EQ(stored(numero, QStringLiteral("quantidade")).toDouble(), 8.0);
    // The form keeps a stored line's material; the rule does not count on it.
    reopenLines();
    withLine(numero, [&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
        // Writes to the field directly, past the form's boxes, to give a stored line a material
        // other than the one it was saved with.
        field(QStringLiteral("CODIGO_MATERIAL")).setAsFloat(double(approvedAtOnce));
        ASSERT_FALSE(saveAborts(f)) << lastMessage().toStdString();
    });
    // The new material has identification 1, so the line goes from "P" to "S" and names the user
    // who saved it.
    EXPECT_EQ(stored(numero, QStringLiteral("codigo_material")).toLongLong(), approvedAtOnce);
    EXPECT_EQ(stored(numero, QStringLiteral("aprovado")).toString(), QStringLiteral("S"));
    EXPECT_EQ(stored(numero, QStringLiteral("autorizante")).toString(), QStringLiteral("TALVO"));
}

// One setting of switch, warehouse and optional SQL, with the account and cost object that the
// save must store. A null QVariant stands for a column that must end up empty.
struct StockAccountCase {
    const char* name;
    int accountGroups;   // utiliza_grupo_contas
    int almoxarifado;
    const char* setUp;
    QVariant empenho;
    QVariant objeto;
};

class StockLineDefaults : public LotLineHarness, public ::testing::WithParamInterface<StockAccountCase> {};

// Typed under the commitments regime, where the stock line shows its account box.
TEST_P(StockLineDefaults, ReplaceWhatWasTyped)
{
    const StockAccountCase& c = GetParam();
    // Both switches and the set-up statement come before the lot is opened, so the line is created
    // and saved under them.
    setSwitch(QStringLiteral("plano_contas_unificado"), 0);
    setSwitch(QStringLiteral("utiliza_grupo_contas"), c.accountGroups);
    if (*c.setUp)
        exec(QString::fromLatin1(c.setUp));
    openLot(1, kLotDay, c.almoxarifado);
    const qint64 material = addMaterial();
    // The material already has a stock row in warehouse 1, and there "or ignore" keeps it. For
    // warehouse 3 the row is added; without it the save would be refused.
    exec(QStringLiteral("insert or ignore into talvo_mat__estoque (codigo_material, codigo_almoxarifado, ativo)"
                                    " values (?1, ?2, 1)"),
                     {material, c.almoxarifado});
    // Account 3111 and cost object 2 match none of the expected values, so a typed value that
    // survived the save would fail the test.
    const qint64 numero = addLine({.material = material, .empenho = QStringLiteral("3111"), .objeto = QStringLiteral("2")});
    ASSERT_GT(numero, 0) << lastMessage().toStdString();
    EXPECT_EQ(stored(numero, QStringLiteral("codigo_empenho")), c.empenho);
    // The save writes the same cost object to both columns, or leaves both null.
    EXPECT_EQ(stored(numero, QStringLiteral("codigo_objeto_custo_orcamento")), c.objeto);
    EXPECT_EQ(stored(numero, QStringLiteral("codigo_objeto_custo")), c.objeto);
}

// Warehouse 1 gives cost object 9 in the first two rows. With the switch at 0 the account is 1101;
// with 1 it comes from the group's row for the company, first pointed at 1104 so that the two
// sources can be told apart. Warehouse 3 has no cost object, and the typed 2 is emptied instead of
// kept.
INSTANTIATE_TEST_SUITE_P(
    LotLine, StockLineDefaults,
    ::testing::Values(
        StockAccountCase{"GroupsOwnAccountAndWarehouseCostObject", 0, 1, "", QVariant(1101LL), QVariant(9LL)},
        StockAccountCase{"AccountOfTheGroupsRowForTheCompany", 1, 1,
                         "update talvo_mat__grupo_conta_contabil set conta_estoque = (select codigo_conta_contabil"
                         " from talvo_fis__conta_contabil where conta = 1104 and codigo_empresa = 1)"
                         " where codigo_familia = 1 and codigo_grupo = 3 and codigo_empresa = 1",
                         QVariant(1104LL), QVariant(9LL)},
        StockAccountCase{"WarehouseWithoutCostObjectEmptiesIt", 0, 3, "", QVariant(1101LL), QVariant()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LotLineSave, FirstLineNeedsOnlyRulesOfItsOwnAndTheComparisonGoesOneWay)
{
    // Cost object 5 gets, besides its own levels, those of cost object 1.
    exec(QStringLiteral("insert into talvo_ger__alcada_wf_custo (id_alcada_wf_custo, id_alcada_wf,"
                                    " codigo_objeto_custo, alcada_valor, nivel_1, nivel_2) select max(id_alcada_wf_custo) + 1,"
                                    " 1, 5, 0, 'SUPERVISOR', 'GERENTE' from talvo_ger__alcada_wf_custo"));
    // User 1 needs the right to cost object 5, and account 3103 must list it as well. Otherwise
    // one of those two rules would refuse the line and the comparison of levels would not be what
    // decides.
    exec(QStringLiteral("insert into talvo_ger__objeto_custo_funcionario (codigo_funcionario,"
                                    " codigo_objeto_custo) values (1, 5)"));
    exec(QStringLiteral("insert into talvo_fis__conta_contabil_objeto_custo (codigo_conta_contabil,"
                                    " codigo_objeto_custo) select codigo_conta_contabil, 5 from talvo_fis__conta_contabil"
                                    " where conta = 3103 and codigo_empresa = 1"));
    openLot(2);
    // The first line of a lot has no line to be compared with, so it needs nothing but approval
    // rules for its own cost object.
    const Typed first{.material = addMaterial(), .empenho = QStringLiteral("3103"), .objeto = QStringLiteral("5")};
    ASSERT_GT(addLine(first), 0) << lastMessage().toStdString();
    // Cost object 1's levels are all among the reference's: accepted.
    Typed second = first;
    // A copy with the same material and account, so the cost object is the only difference between
    // the two lines.
    second.objeto = QStringLiteral("1");
    ASSERT_GT(addLine(second), 0) << lastMessage().toStdString();

    // The other way round refuses: cost object 5 has levels cost object 1 lacks.
    openLot(2);
    // The new lot starts empty, which makes cost object 1 the reference this time.
    ASSERT_GT(addLine(second), 0) << lastMessage().toStdString();
    // addLine gives 0 when the save aborts. Cost object 5 also has levels of its own, which cost
    // object 1 does not have.
    EXPECT_EQ(addLine(first), 0);
    EXPECT_EQ(lastMessage(), QStringLiteral("Este item não pode ser incluído na solicitação de compras porque a Regra de "
                                            "Alçada para o Objeto de Custo 5 - LOGÍSTICA diverge da regra dos ítens já "
                                            "incluídos!"));
}

// Lines stored out of order: the later number first. The lowest number is the
// reference, whatever order the database returns the rows in.
TEST_F(LotLineSave, TheReferenceLineIsTheLotsLowestNumberedLine)
{
    openLot(2);
    const qint64 material = addMaterial();
    // Stores number 9000002 with cost object 5 first and 9000001 with cost object 1 second, so
    // insertion order and number order name different reference lines.
    for (const auto& [numero, objeto] : {std::pair{9000002, 5}, std::pair{9000001, 1}})
        exec(QStringLiteral("insert into talvo_mat__solicitacao_compra (ano_solicitacao, numero_solicitacao,"
                            " id_solicitacao_lote, codigo_empresa, data, tipo, origem, codigo_material, quantidade,"
                            " codigo_almoxarifado, codigo_objeto_custo_orcamento) values (2026, ?1, ?2, 1, ?3, 2, 'L',"
                            " ?4, 1, 1, ?5)"),
             {numero, lotId, db::toJulian(db::wallClock(kLotDay)), material, objeto});
    // The rows went in behind the open line query, which must be read again to hold them.
    reopenLines();
    EXPECT_GT(addLine({.material = addMaterial(), .empenho = QStringLiteral("3103"), .objeto = QStringLiteral("2")}), 0)
        << lastMessage().toStdString();
}

// A direct-application line takes direct-application materials as well as stock
// ones; only a stock line refuses them.
TEST_F(LotLineSave, DirectApplicationLineTakesADirectApplicationMaterial)
{
    openLot(2);
    const qint64 numero = addLine({.material = addMaterial({.aplicacaoDireta = 1}), .empenho = QStringLiteral("3103"),
                                   .objeto = QStringLiteral("2")});
    ASSERT_GT(numero, 0) << lastMessage().toStdString();
    // Account and cost object stay as typed, unlike on a stock line, where the save replaces them.
    EXPECT_EQ(stored(numero, QStringLiteral("codigo_empenho")).toLongLong(), 3103);
    EXPECT_EQ(stored(numero, QStringLiteral("codigo_objeto_custo_orcamento")).toLongLong(), 2);
    EXPECT_EQ(stored(numero, QStringLiteral("codigo_objeto_custo")).toLongLong(), 2);
    EXPECT_EQ(stored(numero, QStringLiteral("origem")).toString(), QStringLiteral("L"));
}

// The order of the rules decides the message: each save shows the earliest rule
// that still fails, and the user mends them one after the other.
TEST_F(LotLineSave, WhenSeveralRulesFailTheEarliestSpeaks)
{
    // The lot has no requester, and the line below adds an empty quantity and a delivery the day
    // before the lot, so three rules fail at once.
    openLot(1, kLotDay, 1, QVariant());
    const qint64 material = addMaterial();
    withNewLine([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
        typeLine(f, {.material = material, .quantidade = QString(), .entrega = kLotDay.addDays(-1)});
        EXPECT_TRUE(saveAborts(f));
        EXPECT_EQ(lastMessage(), QStringLiteral("A quantidade deve ser maior ZERO !"));
        typeInto(f.DBEdit3, QStringLiteral("2"));
        EXPECT_TRUE(saveAborts(f));
        EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("A data de solicitação (")));
        // Typed as bare digits, day, month and year. The lot's own day is the earliest date the
        // rule accepts.
        typeInto(f.AdrockDBDateTimeEdit2, kLotDay.toString(QStringLiteral("ddMMyyyy")));
        EXPECT_TRUE(saveAborts(f));
        EXPECT_EQ(lastMessage(), QStringLiteral("Precisa digitar Solicitante !"));
        // One dialog for each of the three saves: a refusal stops the save, so later rules add no
        // message of their own.
        EXPECT_EQ(driver.dialogs().size(), 3);
    });
    EXPECT_EQ(storedLines(), 0);
}

TEST_F(LotLineSave, ApprovalRulesOffLetKindsAndCostObjectsMix)
{
    setApprovalRules(0);
    openLot(2);
    ASSERT_GT(addLine({.material = addMaterial(), .empenho = QStringLiteral("3103"), .objeto = QStringLiteral("1")}), 0);
    // Makes the stored line a stock line inside a direct-application lot. With the approval rules
    // on, the next save would be refused for mixing kinds.
    exec(QStringLiteral("update talvo_mat__solicitacao_compra set tipo = 1 where id_solicitacao_lote = ?1"),
                     {lotId});
    // Cost object 4 also differs from the first line's 1, so neither the kinds nor the approval
    // levels are compared.
    EXPECT_GT(addLine({.material = addMaterial(), .empenho = QStringLiteral("3103"), .objeto = QStringLiteral("4")}), 0)
        << lastMessage().toStdString();
}

TEST_F(LotLineSave, DeliveryOnTheLotsDayPassesAndAnEmptyDateIsRefused)
{
    openLot(1);
    // The limit itself: delivery on the same day as the lot is accepted.
    EXPECT_GT(addLine({.material = addMaterial(), .entrega = kLotDay}), 0) << lastMessage().toStdString();
    // An invalid QDate empties the box. The refusal is the one for an early date, with nothing
    // between the brackets where the delivery date would stand.
    EXPECT_EQ(addLine({.material = addMaterial(), .entrega = QDate()}), 0);
    EXPECT_EQ(lastMessage(), QStringLiteral("A data de solicitação (%1)\rnão pode ser maior do que a\rdata prevista para "
                                            "entrega ().")
                                 .arg(kLotDay.toString(QStringLiteral("dd/MM/yyyy"))));
    EXPECT_EQ(lastKind(), ui::MsgDlgType::Warning);
}

TEST_F(LotLineSave, AccountRequiringACostObjectTakesTheUsersOwn)
{
    setApprovalRules(0);
    openLot(2);
    // QString() sets the optional, so the box is cleared and the cost object proposed for the new
    // line is gone before the save.
    const qint64 numero = addLine(
        {.material = addMaterial(), .empenho = QStringLiteral("3103"), .objeto = QString()});
    ASSERT_GT(numero, 0) << lastMessage().toStdString();
    // The save has put back cost object 1, the user's own. When the user has none, the same typing
    // is refused, as in the AccountRequiresACostObjectTheUserHasNot row.
    EXPECT_EQ(stored(numero, QStringLiteral("codigo_objeto_custo_orcamento")).toLongLong(), 1);
}

TEST_F(LotLineSave, MessagesFollowTheFormsLanguage)
{
    lang::LangDispatcher languages;
    form->siLang_F_Detalhe_Solicitacao_Compra_Usuario->setDispatcher(&languages);
    languages.setActiveLanguage(2);
    openLot(1);
    EXPECT_EQ(addLine({.material = addMaterial(), .quantidade = QString()}), 0);
    EXPECT_EQ(lastMessage(), QStringLiteral("¡La cantidad debe ser mayor que CERO!"));
    // Switched while the same form and lot are in use, so the text has to be looked up when the
    // message is shown.
    languages.setActiveLanguage(3);
    EXPECT_EQ(addLine({.material = addMaterial(), .quantidade = QString()}), 0);
    EXPECT_EQ(lastMessage(), QStringLiteral("The quantity must be greater than ZERO!"));
    // The form belongs to the fixture and outlives the local dispatcher, so it must let go of it
    // before the test returns.
    form->siLang_F_Detalhe_Solicitacao_Compra_Usuario->setDispatcher(nullptr);
}

// The request form's check on leaving the quantity box and the line rule speak
// of one condition: the same words and the same kind, in every language.
TEST_F(LotLineSave, TheQuantityReadsTheSameWhenTheBoxIsLeftAndWhenTheLineIsSaved)
{
    lang::LangDispatcher languages;
    form->siLang_F_Detalhe_Solicitacao_Compra_Usuario->setDispatcher(&languages);
    openLot(1);
    const qint64 material = addMaterial();
    for (const auto& [language, expected] : {std::pair{1, "A quantidade deve ser maior ZERO !"},
                                             std::pair{2, "¡La cantidad debe ser mayor que CERO!"},
                                             std::pair{3, "The quantity must be greater than ZERO!"}}) {
        // Names the language in a failure message, as the same lines run three times.
        SCOPED_TRACE(language);
        languages.setActiveLanguage(language);
        withNewLine([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
            typeLine(f, {.material = material, .quantidade = QString()});
            ASSERT_TRUE(saveAborts(f));
            EXPECT_EQ(lastMessage(), QString::fromUtf8(expected));
            EXPECT_EQ(lastKind(), ui::MsgDlgType::Error);
            // The save met an empty quantity; the box check is given a zero, set on the field
            // directly. Both have to be refused in the same words.
            field(QStringLiteral("QUANTIDADE")).setAsFloat(0);
            // Calls the handler as leaving the box would, with the box as sender. It shows the
            // message and then throws SilentAbort.
            EXPECT_THROW(f.DBEdit3->onExit(f.DBEdit3), db::SilentAbort);
            EXPECT_EQ(lastMessage(), QString::fromUtf8(expected));
            EXPECT_EQ(lastKind(), ui::MsgDlgType::Error);
        });
    }
    // Detached here as well, before the local dispatcher goes away.
    form->siLang_F_Detalhe_Solicitacao_Compra_Usuario->setDispatcher(nullptr);
}

// --- reliability -------------------------------------------------------------------

TEST_F(LotLineSave, EveryStatementOfASaveCanFailAndTheLineStaysInEditUntilASaveSucceeds)
{
    openLot(2);
    const Typed typed{.material = addMaterial(), .quantidade = QStringLiteral("7"), .empenho = QStringLiteral("3103"),
                      .objeto = QStringLiteral("1")};
    // Counted on a save of the same typed values, so that nth below can run through the whole
    // sequence of statements.
    const int statements = statementsOfASave(typed);
    // Guards the loop: a count near zero would let the test pass after trying almost nothing.
    ASSERT_GT(statements, 10);
    // The extra round is the commit. With 12 statements, rounds 1 to 12 fail a statement each and
    // round 13 lets them all run and fails the commit.
    for (int nth = 1; nth <= statements + 1; ++nth) {
        SCOPED_TRACE(nth);
        // Taken anew in each round, because the counting save and the earlier rounds have left
        // their lines in the lot.
        const qint64 before = storedLines();
        withNewLine([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
            typeLine(f, typed);
            const qint64 numero = field(QStringLiteral("NUMERO_SOLICITACAO")).asInteger();
            if (nth <= statements)
                db::FaultHook::failStatement(*database, nth);
            else
                db::FaultHook::failCommit(*database);
            // Grava is called directly because a database error is expected here, not a rule's
            // abort.
            EXPECT_THROW(f.Grava(), db::DbError);
            // Disarmed before the next statement, or the failure could strike the check itself or
            // the second save.
            db::FaultHook::disarm(*database);
            EXPECT_EQ(storedLines(), before);
            EXPECT_TRUE(f.estaEditando());
            // Field and box are checked apart, as the value could survive in one and be lost in
            // the other.
            EXPECT_EQ(field(QStringLiteral("QUANTIDADE")).asFloat(), 7.0);
            EXPECT_EQ(f.DBEdit3->text(), QStringLiteral("7"));
            // Saves the same line again without retyping. It must succeed and keep the number it
            // had before the failure.
            ASSERT_FALSE(saveAborts(f)) << lastMessage().toStdString();
            EXPECT_EQ(stored(numero, QStringLiteral("quantidade")).toDouble(), 7.0);
        });
        // Exactly one line more: the failed attempt left nothing behind and the second did not
        // store it twice.
        EXPECT_EQ(storedLines(), before + 1);
    }
}

// A second workstation on the same file draws its numbers and writes its lines
// while this one types: no number is given twice, none is lost, and a number
// drawn in a transaction that rolls back stays used.
class SecondWorkstation {
public:
    // Shares the database name with the fixture but has a session name of its own, which tells the
    // two connections apart.
    explicit SecondWorkstation(const SuiteFixture& suite)
        : m_database(QStringLiteral("Data_Base"), QStringLiteral("Posto2"))
    {
        suite.connect(m_database, QStringLiteral("TALVO"));
    }
    // Takes the next number from the sequence without writing a line, so a number can be used up
    // on its own.
    qint64 draw()
    {
        db::Query query(QStringLiteral("Data_Base"));
        // Must be set before the query is opened; the database name alone would not point to this
        // connection.
        query.setSessionName(QStringLiteral("Posto2"));
        query.sql().setText(QStringLiteral("SELECT talvo_mat.SQ_SOLICITACAO_COMPRA.NEXTVAL SEQUENCIAL FROM DUAL"));
        query.open();
        return query.field(0).asInteger();
    }
    // Inserts straight into the table, past the form and its rules, with a number that the caller
    // has drawn before.
    void addLine(qint64 lotId, qint64 numero, qint64 material)
    {
        db::Query query(QStringLiteral("Data_Base"));
        query.setSessionName(QStringLiteral("Posto2"));
        query.sql().setText(QStringLiteral(
            "insert into talvo_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, id_solicitacao_lote,"
            " codigo_empresa, data, tipo, origem, codigo_material, quantidade, codigo_almoxarifado)"
            " values (:ano, :numero, :lote, 1, sysdate, 1, 'L', :material, 1, 1)"));
        query.paramByName(QStringLiteral("ano")).setAsInteger(QDate::currentDate().year());
        query.paramByName(QStringLiteral("numero")).setAsInteger(numero);
        query.paramByName(QStringLiteral("lote")).setAsInteger(lotId);
        query.paramByName(QStringLiteral("material")).setAsInteger(material);
        query.execSql();
    }
    db::Database& database() { return m_database; }

private:
    db::Database m_database;
};

TEST_F(LotLineSave, TwoConnectionsAddingLinesToTheSameLotGetTheirOwnNumbers)
{
    openLot(1);
    const qint64 material = addMaterial();
    SecondWorkstation other(suite);
    // Ends with four numbers in the order drawn: the form's line, the other's stored line, the
    // abandoned one, and a last new line.
    QList<qint64> numbers;
    withNewLine([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
        numbers << field(QStringLiteral("NUMERO_SOLICITACAO")).asInteger();
        numbers << other.draw();
        // Written while the form's line is still unsaved, so the form later saves into a lot that
        // has changed since it was opened.
        other.addLine(lotId, numbers.last(), material);
        {
            // The block ends with no commit, so the transaction is rolled back with the number
            // drawn inside it.
            db::Transaction abandoned(other.database());
            numbers << other.draw();
        }
        typeLine(f, {.material = material});
        // The form's line keeps the number it got at the start, although others have been drawn
        // since.
        ASSERT_FALSE(saveAborts(f)) << lastMessage().toStdString();
    });
    withNewLine([&](TF_Detalhe_Solicitacao_Compra_Usuario&) {
        numbers << field(QStringLiteral("NUMERO_SOLICITACAO")).asInteger();
    });
    const QSet<qint64> distinct(numbers.begin(), numbers.end());
    // A set drops duplicates, so equal sizes mean that no number was given twice.
    EXPECT_EQ(distinct.size(), numbers.size()) << numbers.size();
    // The other's line and the form's; the abandoned number and the last new line were never
    // stored.
    EXPECT_EQ(storedLines(), 2);
    // Index 2 is the number from the rolled-back transaction. A later number must be higher, which
    // shows that the rollback did not hand it back.
    EXPECT_GT(numbers.last(), numbers.at(2));
}

} // namespace
