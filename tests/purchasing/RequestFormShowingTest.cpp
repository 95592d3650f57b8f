// What opening a stored request does on the demo database: it changes nothing in
// the row (proposals and clearings wait for the user), and the locks of the row
// (approved, taken by a purchase process) hold against every later step of the
// showing and every key, button and lookup of the form.
#include "RequestFormFixture.h"

#include "db/Field.h"
#include "framework/TF_PesquisaGlobal5.h"
#include "shared/U_TALVO.h"
#include "ui/DBEdit.h"
#include "ui/ModalResult.h"
#include "ui/PageControl.h"
#include "ui/TabSheet.h"
#include "ui/SpeedButton.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTest>

namespace {

using Form = TF_Detalhe_Solicitacao_Compra_Usuario;

// The stored columns the form shows and may edit.
const char* const kStoredColumns[] = {
    "codigo_empresa", "data", "tipo", "codigo_almoxarifado", "codigo_material", "marca", "quantidade",
    "previsao_entrega", "codigo_funcionario", "sequencial_ordem_servico", "prioridade", "observacao", "uso_interno",
    "codigo_empenho", "codigo_objeto_custo_orcamento", "aprovado"};

// A line the lot-line rules accept when it is shown: its material is requestable,
// for stock, from the line's own warehouse.
const char* const kAcceptedStockLine =
    "s.id_solicitacao_lote is not null and s.tipo = 1 and ifnull(s.aprovado, 'P') = 'P'"
    " and ifnull(s.numero_processo, 0) = 0 and exists (select 1 from talvo_mat__material m"
    " join talvo_mat__estoque e on e.codigo_material = m.codigo_material"
    " and e.codigo_almoxarifado = s.codigo_almoxarifado"
    " join talvo_mat__grupo g on g.codigo_familia = m.codigo_familia and g.codigo_grupo = m.codigo_grupo and g.ativo = 1"
    " join talvo_mat__grupo_usuario u on u.codigo_familia = m.codigo_familia and u.codigo_grupo = m.codigo_grupo"
    " and u.usuario = 'TALVO' and u.solicita_compra = 1"
    " where m.codigo_material = s.codigo_material and ifnull(m.aplicacao_direta, 0) = 0 and m.situacao <> 'B'"
    " and exists (select 1 from talvo_mat__identificacao i where i.codigo_identificacao = m.codigo_identificacao"
    " and i.compra = 1) and not exists (select 1 from talvo_mat__historico_bloqueio_material h"
    " where h.codigo_material = m.codigo_material))";

} // namespace

class RequestFormShowing : public RequestFormFixture {
protected:
    QVariantList stored(std::pair<qint64, qint64> key)
    {
        QVariantList values;
        for (const char* column : kStoredColumns)
            values << suite.nativeValue(QStringLiteral("select %1 from talvo_mat__solicitacao_compra"
                                                       " where ano_solicitacao = ?1 and numero_solicitacao = ?2")
                                            .arg(QString::fromLatin1(column)),
                                        {key.first, key.second});
        return values;
    }

};

// --- showing changes nothing ------------------------------------------------------------

struct UnchangedCase {
    const char* name;
    const char* origin;
    const char* condition;  // on talvo_mat__solicitacao_compra s
    const char* setUp;      // run on the chosen request first: ?1 its year, ?2 its number
};

class ShowingChangesNothing : public RequestFormShowing, public ::testing::WithParamInterface<UnchangedCase> {};

// A stock line used to get the first allowed account in place of its own, a stock
// request lost its service order and, under the unified chart, an account without
// cost centre lost the request's cost object, all while the form still showed the
// old values and the row was marked changed.
TEST_P(ShowingChangesNothing, TheRowIsTheStoredOneAndNotMarkedChanged)
{
    const UnchangedCase& c = GetParam();
    const auto key = requestWhere(QString::fromLatin1(c.condition));
    ASSERT_GT(key.second, 0) << "no demo request for the case";
    if (*c.setUp)
        suite.execNative(QString::fromLatin1(c.setUp), {key.first, key.second});
    const QVariantList before = stored(key);
    openRequest(key.first, key.second);
    form->vOrigem = QString::fromLatin1(c.origin);
    withRequest([&](Form&) {
        EXPECT_FALSE(IsRegistroAlterado(&query));
        for (int i = 0; i < int(std::size(kStoredColumns)); ++i) {
            const db::Field& f = field(QString::fromLatin1(kStoredColumns[i]).toUpper());
            EXPECT_EQ(f.isNull(), before[i].isNull()) << kStoredColumns[i];
            if (f.isNull() || before[i].isNull() || f.dataType() == db::FieldType::DateTime)
                continue;
            if (f.dataType() == db::FieldType::Text || f.dataType() == db::FieldType::Memo)
                EXPECT_EQ(f.asString(), before[i].toString()) << kStoredColumns[i];
            else
                EXPECT_EQ(f.asFloat(), before[i].toDouble()) << kStoredColumns[i];
        }
    });
    EXPECT_TRUE(driver.dialogs().isEmpty()) << driver.dialogTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(stored(key), before);
}

INSTANTIATE_TEST_SUITE_P(
    RequestForm, ShowingChangesNothing,
    ::testing::Values(
        // The line's commitment is its own (here none), not the first account allowed.
        UnchangedCase{"StockLotLineKeepsItsCommitment", "L", kAcceptedStockLine,
                      "update talvo_mat__solicitacao_compra set codigo_empenho = null"
                      " where ano_solicitacao = ?1 and numero_solicitacao = ?2"},
        // A stock request that carries a service order all the same (stored before
        // the type was changed elsewhere, say).
        UnchangedCase{"StockRequestKeepsItsServiceOrder", "P",
                      "s.id_solicitacao_lote is null and s.tipo = 1 and ifnull(s.aprovado, 'P') <> 'S'"
                      " and ifnull(s.numero_processo, 0) = 0",
                      "update talvo_mat__solicitacao_compra set sequencial_ordem_servico = (select"
                      " min(os.sequencial_ordem_servico) from talvo_man__ordem_servico os where os.data_encerramento"
                      " is null and os.data_pre_encerramento is null)"
                      " where ano_solicitacao = ?1 and numero_solicitacao = ?2"},
        // Under the unified chart (the demo's): an account without cost centre.
        UnchangedCase{"AccountWithoutCostCentreKeepsTheCostObject", "P",
                      "s.id_solicitacao_lote is null and ifnull(s.aprovado, 'P') <> 'S'"
                      " and ifnull(s.numero_processo, 0) = 0 and s.codigo_objeto_custo_orcamento is not null"
                      " and exists (select 1 from talvo_fis__conta_contabil cc where cc.conta = s.codigo_empenho"
                      " and cc.codigo_empresa = s.codigo_empresa and cc.possui_centro_custo = 0)",
                      ""}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the locks win ------------------------------------------------------------------------

// The lot-line step of the showing used to open the quantity of a line that a
// purchase process had taken (the single request's case is in RequestFormTest).
TEST_F(RequestFormShowing, ALotLineInAPurchaseProcessKeepsMaterialAndQuantityFixed)
{
    const auto key = requestWhere(QString::fromLatin1(kAcceptedStockLine));
    ASSERT_GT(key.second, 0);
    suite.execNative(QStringLiteral("update talvo_mat__solicitacao_compra set ano_processo = ?1, numero_processo = 9001"
                                    " where ano_solicitacao = ?1 and numero_solicitacao = ?2"),
                     {key.first, key.second});
    openRequest(key.first, key.second);
    form->vOrigem = QStringLiteral("L");
    withRequest([&](Form& f) {
        EXPECT_FALSE(f.DBEdit3->isEnabled());
        EXPECT_FALSE(f.DBEdit2->isEnabled());
        EXPECT_FALSE(f.SpeedButton6->isEnabled());
        EXPECT_TRUE(f.DBEdit5->isEnabled());
    });
}

// The demo's approved direct-application request without service order: the
// service-order step of the showing opened its lookup again, "Novo" saved, and
// the close question wrote what a lookup had put in the row.
TEST_F(RequestFormShowing, AnApprovedRequestCannotBeChangedByAnyKeyButtonOrLookup)
{
    const auto key = requestWhere(QStringLiteral("s.aprovado = 'S' and s.tipo = 2 and s.id_solicitacao_lote is null"
                                                 " and s.sequencial_ordem_servico is null"
                                                 " and ifnull(s.numero_processo, 0) = 0"));
    ASSERT_GT(key.second, 0);
    const QVariantList before = stored(key);
    openRequest(key.first, key.second);
    form->vOrigem = QStringLiteral("P");
    int modalsOpened = 0;
    bool armed = false;
    // A lookup that opens takes its first row, as a user who picks one would.
    auto armLookup = [&] {
        if (armed)
            return;
        armed = true;
        driver.whenModalShown([&](ui::Form& shown) {
            armed = false;
            ++modalsOpened;
            if (auto* lookup = qobject_cast<TF_PesquisaGlobal5*>(&shown); lookup && !lookup->Query().isEmpty())
                lookup->B_OKClick(lookup);
        });
    };
    withRequest([&](Form& f) {
        ASSERT_TRUE(test::UiDriver::activate(&f));
        for (ui::TabSheet* page : {f.TabGeral, f.TabAnexos}) {
            f.PageControl1->setActivePage(page);
            test::UiDriver::settle();
            // A click may make items anew (the type's, at a showing): only live ones.
            QList<QPointer<QAbstractButton>> buttons;
            for (QAbstractButton* button : f.findChildren<QAbstractButton*>())
                buttons << button;
            for (const QPointer<QAbstractButton>& button : buttons) {
                if (!button || button == f.B_Sair || !button->isVisible())
                    continue;
                armLookup();
                QTest::mouseClick(button, Qt::LeftButton);
                test::UiDriver::settle();
            }
        }
        // Each box as a user reaches it: clicked into, F3, a digit, Tab.
        for (QWidget* box : f.tabOrder()) {
            box->setFocus();
            test::UiDriver::settle();
            armLookup();
            for (const Qt::Key key : {Qt::Key_F3, Qt::Key_1, Qt::Key_Tab}) {
                test::UiDriver::press(key);
                test::UiDriver::settle();
            }
        }
        for (const QKeyCombination keys : {QKeyCombination(Qt::Key_Insert), QKeyCombination(Qt::CTRL | Qt::Key_S),
                                           QKeyCombination(Qt::CTRL | Qt::Key_Delete)}) {
            test::UiDriver::press(keys.key(), keys.keyboardModifiers());
            test::UiDriver::settle();
        }
        EXPECT_FALSE(IsRegistroAlterado(&query));
        EXPECT_FALSE(query.updatesPending());
        // Were the close to ask, this answer would save.
        driver.answer(ui::mrYes);
        f.closeForm();
    });
    EXPECT_EQ(modalsOpened, 0);
    EXPECT_FALSE(driver.dialogTexts().contains(QStringLiteral("Dados alterados. Deseja gravar o registro?")));
    EXPECT_EQ(stored(key), before);
}
