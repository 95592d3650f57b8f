/*
 * Drives the purchase request form against a test database, so that line rules can be checked
 * through real typing, saving and dialogs. The constructor wires the `line` query to the rule
 * handlers and the `lot` query; seeding helpers then write rows with native SQL. `openLot()` sets
 * the `lotId` that the line query and the row count rely on, so it comes before any line is added.
 * `addLine()` shows the modal form, types into it and saves, after which the stored rows and the
 * last dialog can be read back.
 */
#include "LotLineHarness.h"

#include "db/Database.h"
#include "db/Field.h"
#include "db/Julian.h"
#include "db/SilentAbort.h"
#include "framework/TF_PesquisaGlobal5.h"
#include "purchasing/linerules/LotLineRules.h"
#include "purchasing/lotdetail/LotLineSql.h"
#include "shared/Globals.h"
#include "ui/DBDateEdit.h"
#include "ui/DBEdit.h"

#include <QTest>

// Fixed once at program start, so dates derived from it agree even if the run passes midnight.
const QDate LotLineHarness::kLotDay = QDate::currentDate();

LotLineHarness::LotLineHarness() : database(suite.open())
{
    // The search form is a global that outlives one harness: it is created only when still null,
    // and the destructor leaves it alone.
    if (!F_PesquisaGlobal5)
        F_PesquisaGlobal5 = ui::Form::create<TF_PesquisaGlobal5>();
    LotLineSql::setLineStatements(update);
    line.sql().setText(LotLineSql::solicitacaoCompra());
    line.setCachedUpdates(true);
    line.setUpdateObject(&update);
    line.afterInsert = [this](db::Query& q) { LotLineRules::Q_SolicitacaoCompraAfterInsert(q, lot); };
    // `form` is still empty here and is dereferenced only when a post happens, so a post needs the
    // form created at the end of this constructor.
    line.beforePost = [this](db::Query& q) { LotLineRules::Q_SolicitacaoCompraBeforePost(q, lot, *form); };
    lot.sql().setText(QStringLiteral("select * from talvo_mat.solicitacao_lote where id_solicitacao_lote = :id"));
    lot.declareField(QStringLiteral("DATA_SOLICITACAO"), db::FieldType::DateTime, QStringLiteral("dd/mm/yyyy"));
    // The user types the delivery date: no forecast from the lead time.
    setSwitch(QStringLiteral("utiliza_lead_time"), 0);
    form.reset(ui::Form::create<TF_Detalhe_Solicitacao_Compra_Usuario>());
    form->vOrigem = QStringLiteral("L");
}

LotLineHarness::~LotLineHarness()
{
    // The form goes first, while the queries it was given to work on are still open.
    form.reset();
    line.close();
    lot.close();
}

qint64 LotLineHarness::addMaterial(const MaterialTraits& traits)
{
    // With a highest code of 41 the new one is 42. On an empty table `max` yields null, which
    // converts to 0.
    const qint64 code = value(QStringLiteral("select max(codigo_material) + 1 from talvo_mat__material")).toLongLong();
    exec(QStringLiteral("insert into talvo_mat__material (codigo_material, nome, codigo_familia, codigo_grupo,"
                                    " codigo_almoxarifado, codigo_identificacao, codigo_unidade_medida, aplicacao_direta,"
                                    " tipo_material, situacao, data_visto) values (?1, ?2, ?3, ?4, 1, ?5, 'UN', ?6, 'M', 'L', ?7)"),
                     {code, QStringLiteral("MATERIAL DE LINHA %1").arg(code), traits.familia, traits.grupo, traits.identificacao,
                      traits.aplicacaoDireta, traits.visto ? QVariant(db::toJulian(db::wallClock(kLotDay.addDays(-30)))) : QVariant()});
    // Warehouse 1 matches the one written on the material row above.
    if (traits.stockInWarehouse)
        exec(QStringLiteral("insert into talvo_mat__estoque (codigo_material, codigo_almoxarifado, ativo)"
                                        " values (?1, 1, 1)"),
                         {code});
    if (traits.defaultUnit)
        exec(QStringLiteral("insert into talvo_mat__conversao_unidade (codigo_material, unidade_medida_conversao,"
                                        " fator, unidade_default) values (?1, 'UN', 1, 1)"),
                         {code});
    return code;
}

qint64 LotLineHarness::addMaterial()
{
    return addMaterial(MaterialTraits{});
}

qint64 LotLineHarness::openLot(int tipo, const QDate& date, int almoxarifado, const QVariant& requester)
{
    // Kept in the member because `reopenLines()` and `storedLines()` use it too; a second call
    // moves the harness to the new lot.
    lotId = value(QStringLiteral("select max(id_solicitacao_lote) + 1 from talvo_mat__solicitacao_lote")).toLongLong();
    exec(QStringLiteral("insert into talvo_mat__solicitacao_lote (id_solicitacao_lote, codigo_empresa,"
                                    " data_solicitacao, descricao, origem, tipo, codigo_almoxarifado, codigo_funcionario,"
                                    " prioridade) values (?1, 1, ?2, 'LOTE DAS REGRAS DE LINHA', 'L', ?3, ?4, ?5, 0)"),
                     {lotId, db::toJulian(db::wallClock(date)), tipo, almoxarifado, requester});
    // The lot is reopened after the insert so that it finds the new row, and before the lines,
    // whose rules read from it.
    lot.close();
    lot.paramByName(QStringLiteral("id")).setAsInteger(lotId);
    lot.open();
    reopenLines();
    return lotId;
}

void LotLineHarness::reopenLines()
{
    line.close();
    line.paramByName(QStringLiteral("id_solicitacao_lote")).setAsInteger(lotId);
    line.open();
}

void LotLineHarness::setSwitch(const QString& column, const QVariant& value)
{
    // A bound value cannot name a column, so the name is spliced into the text. There is no
    // `where`, so each row of the table changes.
    exec(QStringLiteral("update talvo__config_talvo set %1 = ?1").arg(column), {value});
}

void LotLineHarness::setApprovalRules(int on)
{
    exec(QStringLiteral("update talvo_mat__parametro_materiais set ativar_alcadas_compras = ?1"
                                    " where codigo_empresa = 1"),
                     {on});
}

void LotLineHarness::withNewLine(const Step& step)
{
    // The step is registered before the form is opened, because a modal form holds this call until
    // it closes.
    driver.whenModalShown([&](ui::Form& shown) { runAndLeave(shown, step); });
    form->NovoRegistro(line);
    // Catches a form that never appeared, whose checks inside the step would otherwise be skipped
    // silently. A failed assertion leaves only this function, not the calling test.
    ASSERT_TRUE(driver.modalStepRan());
}

void LotLineHarness::withLine(qint64 numero, const Step& step)
{
    // Moves the query to the wanted row; if it is not found, the return keeps another line from
    // being edited.
    ASSERT_TRUE(line.locate(QStringLiteral("NUMERO_SOLICITACAO"), {numero}));
    driver.whenModalShown([&](ui::Form& shown) { runAndLeave(shown, step); });
    form->AlteraRegistro(line);
    ASSERT_TRUE(driver.modalStepRan());
}

void LotLineHarness::runAndLeave(ui::Form& shown, const Step& step)
{
    // The cast is unchecked, so the modal form shown must be the request form.
    auto& requestForm = static_cast<TF_Detalhe_Solicitacao_Compra_Usuario&>(shown);
    step(requestForm);
    // A step may close the form itself, by saving for instance. If it is still visible, the edit
    // is cancelled and the form closed, so that the modal call can return.
    if (requestForm.isVisible()) {
        requestForm.Cancela();
        requestForm.closeForm();
    }
}

void LotLineHarness::typeInto(QWidget* box, const QString& text)
{
    test::UiDriver::type(box, QString());
    // Selecting and deleting everything first makes the text replace the old content; an empty
    // text just leaves the box cleared. The final Tab moves focus away, as a user would on
    // finishing a field.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
    test::UiDriver::press(Qt::Key_Tab);
}

// A material of 0 leaves that box untouched, while quantity and delivery date are typed every
// time. The two optional texts are skipped when unset, but an empty string that is set clears its
// box.
void LotLineHarness::typeLine(TF_Detalhe_Solicitacao_Compra_Usuario& f, const Typed& typed)
{
    test::UiDriver::activate(&f);
    if (typed.material)
        typeInto(f.DBEdit2, QString::number(typed.material));
    typeInto(f.DBEdit3, typed.quantidade);
    // Only digits are typed: 5 March 2024 becomes "05032024". An invalid date clears the box.
    typeInto(f.AdrockDBDateTimeEdit2, typed.entrega.isValid() ? typed.entrega.toString(QStringLiteral("ddMMyyyy")) : QString());
    if (typed.empenho)
        typeInto(f.DBEdit14, *typed.empenho);
    if (typed.objeto)
        typeInto(f.DBEdit12, *typed.objeto);
}

bool LotLineHarness::saveAborts(TF_Detalhe_Solicitacao_Compra_Usuario& f)
{
    try {
        // Only the silent abort counts as a refusal; other exceptions pass through to the caller.
        f.Grava();
    } catch (const db::SilentAbort&) {
        return true;
    }
    return false;
}

qint64 LotLineHarness::addLine(const Typed& typed)
{
    // Stays 0 when the save is refused or the form never opens, so 0 means no line. The number is
    // read inside the step, before the form is left.
    qint64 numero = 0;
    withNewLine([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
        typeLine(f, typed);
        if (!saveAborts(f))
            numero = field(QStringLiteral("NUMERO_SOLICITACAO")).asInteger();
    });
    return numero;
}

void LotLineHarness::exec(const QString& sql, std::initializer_list<QVariant> values)
{
    // Reads pending on the database are finished before the native statement runs beside them.
    database->finishPendingReads();
    suite.execNative(sql, values);
}

QVariant LotLineHarness::value(const QString& sql, std::initializer_list<QVariant> values) const
{
    database->finishPendingReads();
    return const_cast<SuiteFixture&>(suite).nativeValue(sql, values);
}

qint64 LotLineHarness::storedLines() const
{
    // Counts rows in the table rather than in `line`, so edits still held as cached updates are
    // not included.
    return const_cast<SuiteFixture&>(suite)
        .nativeValue(QStringLiteral("select count(*) from talvo_mat__solicitacao_compra where id_solicitacao_lote = ?1"),
                     {lotId})
        .toLongLong();
}

QVariant LotLineHarness::stored(qint64 numero, const QString& column) const
{
    return const_cast<SuiteFixture&>(suite).nativeValue(
        QStringLiteral("select %1 from talvo_mat__solicitacao_compra where numero_solicitacao = ?1").arg(column), {numero});
}

QString LotLineHarness::lastMessage() const
{
    // Gives the text of the latest dialog only; an empty string can mean that none has been shown.
    return driver.dialogs().isEmpty() ? QString() : driver.dialogs().last().text;
}

ui::MsgDlgType LotLineHarness::lastKind() const
{
    // `Custom` doubles as the answer when no dialog has been shown.
    return driver.dialogs().isEmpty() ? ui::MsgDlgType::Custom : driver.dialogs().last().type;
}
