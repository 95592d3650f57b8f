/*
 * Runs test steps inside the modal lot detail screen and reads back what they stored. A step is
 * handed to the driver before the list button is clicked, runs while the screen is shown, and ends
 * by closing it, so the click can return. New lines get their values from a handler chained onto
 * the screen's insert event, and the lookups at the end query the tables directly instead of the
 * screen's datasets.
 */
#include "LotDetailFixture.h"

#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "framework/TF_PesquisaGlobal5.h"
#include "shared/Globals.h"
#include "shared/U_TALVO.h"
#include "ui/CheckBox.h"
#include "ui/ModalResult.h"

void LotDetailFixture::SetUp()
{
    LotListFixture::SetUp();
    // The lookup form is a global, so one that already exists is kept and reused by later tests.
    if (!F_PesquisaGlobal5)
        F_PesquisaGlobal5 = ui::Form::create<TF_PesquisaGlobal5>();
    openScreen();
    detail().setReportFolder(m_reportDir.path());
    // Needs the screen opened above, since the handler is attached to that screen's own line
    // query.
    fillNewLines(detail(), requestableMaterial(m_suite));
}

void LotDetailFixture::inLot(const QString& name, const DetailStep& step)
{
    // Every situation, "Incompletas" included: a lot without lines is listed only there.
    searchDay({m_screen->chkAguardaAprovacao, m_screen->chkAprovadas, m_screen->chkNaoAprovadas, m_screen->chkEmCompras,
               m_screen->chkCompradas, m_screen->chkIncompletas});
    goTo(name);
    // Queued before the click, because the step has to run while the modal screen is up. Capturing
    // by reference is enough here: the click happens before this function returns.
    m_driver->whenModalShown([&](ui::Form&) {
        step(detail());
        closeDroppingChanges();
    });
    m_screen->B_AlteraClick(m_screen);
    // Without this check, a screen that never opened would skip the step and all its expectations,
    // and the test would still pass.
    EXPECT_TRUE(m_driver->modalStepRan());
}

void LotDetailFixture::inNewLot(const DetailStep& step)
{
    m_driver->whenModalShown([&](ui::Form&) {
        step(detail());
        closeDroppingChanges();
    });
    m_screen->B_NovoClick(m_screen);
    EXPECT_TRUE(m_driver->modalStepRan());
}

// The close question is asked only when something is left unsaved: only then
// is an answer queued (a queued answer nobody takes would answer a later question).
void LotDetailFixture::closeDroppingChanges()
{
    db::Query* lot = detail().MainTable();
    if (lot && lot->isActive() && (lot->updatesPending() || IsRegistroAlterado(lot)))
        m_driver->answer(ui::mrNo);
    detail().closeForm();
}

void LotDetailFixture::whenRequestForm(const FormStep& step)
{
    // The step is copied, unlike in inLot, because the form appears only after this function has
    // returned, when a later line command shows it.
    m_driver->whenModalShown([step](ui::Form& form) {
        auto* request = qobject_cast<TF_Detalhe_Solicitacao_Compra_Usuario*>(&form);
        ASSERT_NE(request, nullptr) << "the modal form is not the request form";
        step(*request);
    });
}

void LotDetailFixture::fillNewLines(TF_SolicitacaoCompraLoteDetalhe& screen, qint64 material)
{
    // Keeps the handler already set and runs it first, so the values below override its defaults.
    // A second call chains onto the first, and its material wins.
    auto rules = screen.Q_SolicitacaoCompra().afterInsert;
    screen.Q_SolicitacaoCompra().afterInsert = [rules, material, &screen](db::Query& line) {
        if (rules)
            rules(line);
        db::Query& lot = *screen.MainTable();
        auto set = [&line](const char* name, const QVariant& value) {
            // Runs at insert time, so the lot's values are those it has then: a lot dated in March
            // 2001 gives its line the year 2001.
            line.fieldByName(QString::fromLatin1(name)).setValue(value);
        };
        set("ANO_SOLICITACAO", lot.fieldByName(QStringLiteral("DATA_SOLICITACAO")).asDateTime().date().year());
        set("NUMERO_SOLICITACAO", GetProximoSequencial(QStringLiteral("talvo_mat.SQ_SOLICITACAO_COMPRA")));
        set("ID_SOLICITACAO_LOTE", lot.fieldByName(QStringLiteral("ID_SOLICITACAO_LOTE")).value());
        set("CODIGO_EMPRESA", lot.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
        set("DATA", lot.fieldByName(QStringLiteral("DATA_SOLICITACAO")).value());
        set("TIPO", 1);
        set("FORMA", 1);
        set("ORIGEM", QStringLiteral("L"));
        set("APROVADO", QStringLiteral("P"));
        set("CODIGO_ALMOXARIFADO", 1);
        set("CODIGO_FUNCIONARIO", 1);
        set("PRIORIDADE", 0);
        set("CODIGO_MATERIAL", material);
        set("QUANTIDADE", 3);
    };
}

// A material the request form takes without a word: released, bought, with its
// default warehouse 1 and an active stock record there.
qint64 LotDetailFixture::requestableMaterial(SuiteFixture& suite)
{
    // Taking the lowest code makes the choice repeatable on the same data. Any row in the block
    // history rules a material out, whatever that row says. With no match, min yields null and the
    // result is 0.
    return suite
        .nativeValue(QStringLiteral("SELECT min(m.codigo_material) FROM talvo_mat__material m"
                                    " JOIN talvo_mat__estoque e ON e.codigo_material = m.codigo_material"
                                    " AND e.codigo_almoxarifado = m.codigo_almoxarifado AND e.ativo = 1"
                                    " WHERE m.codigo_almoxarifado = 1 AND m.situacao = 'L' AND m.tipo_material = 'M'"
                                    " AND m.data_visto IS NOT NULL AND NOT EXISTS (SELECT 1 FROM"
                                    " talvo_mat__historico_bloqueio_material h WHERE h.codigo_material = m.codigo_material)"))
        .toLongLong();
}

qint64 LotDetailFixture::lotIdOf(const QString& name)
{
    return value(QStringLiteral("SELECT id_solicitacao_lote FROM talvo_mat__solicitacao_lote WHERE descricao = ?1"), {name})
        .toLongLong();
}

int LotDetailFixture::storedLines(qint64 lot)
{
    return value(QStringLiteral("SELECT count(*) FROM talvo_mat__solicitacao_compra WHERE id_solicitacao_lote = ?1"), {lot})
        .toInt();
}

QVariant LotDetailFixture::lotValue(qint64 lot, const char* column)
{
    // A column name cannot be bound, so it is spliced in at %1 and must come from the test's own
    // code; the lot id stays bound at ?1.
    return value(QStringLiteral("SELECT %1 FROM talvo_mat__solicitacao_lote WHERE id_solicitacao_lote = ?1")
                     .arg(QString::fromLatin1(column)),
                 {lot});
}

QByteArray LotDetailFixture::storedReport(qint64 lot)
{
    return lotValue(lot, "relatorio_aprovacao").toByteArray();
}
