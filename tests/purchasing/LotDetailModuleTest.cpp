// The lot detail screen as the host reaches it through the module, on the demo
// database: a new lot typed, given a line in the request form, closed with its
// report stored and saved; and its screenshots in the three languages when
// TALVO_SCREENSHOT_DIR names a folder.
#include "LotDetailFixture.h"
#include "LotListHost.h"

#include "purchasing/lotlist/TF_SolicitacaoCompraLote.h"
#include "shared/Globals.h"
#include "shared/TDataModule_Library.h"
#include "ui/CheckBox.h"

#include "db/Julian.h"
#include "db/Field.h"
#include "db/Query.h"
#include "grid/Column.h"
#include "grid/TableView.h"
#include "ui/Label.h"
#include "support/UiDriver.h"
#include "ui/DBEdit.h"
#include "ui/ModalResult.h"
#include "ui/SpeedButton.h"

#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Drives the lot detail through the host and the list screen, from opening to what is stored and
// what the list then shows. Each test opens the list and registers a step with whenModalShown
// before it calls B_NovoClick or B_AlteraClick, because the step runs inside that call, while the
// detail is modal. Values needed afterwards are copied into locals, and modalStepRan() makes sure
// that the step's checks were made at all. The language belongs to DataModule_Library, which the
// tests share, so the steps that change it end on language 1.
TEST(LotDetailModule, aNewLotIsTypedGivenALineClosedWithItsReportAndSaved)
{
    LotListHost host;
    test::UiDriver driver;
    TF_SolicitacaoCompraLote& list = host.openScreen();
    TF_SolicitacaoCompraLoteDetalhe& detail = *list.F_SolicitacaoCompraLoteDetalhe;
    // The folder is deleted when this object goes out of scope, so it is declared outside the
    // modal step in which the closing writes its report there.
    QTemporaryDir reports;
    detail.setReportFolder(reports.path());
    const qint64 material = LotDetailFixture::requestableMaterial(host.suite());
    // The request form takes a line only for a material its rules accept; with none in the demo
    // database the test stops here instead of failing later inside the nested form.
    ASSERT_GT(material, 0);
    LotDetailFixture::fillNewLines(detail, material);
    qint64 id = 0;
    driver.whenModalShown([&](ui::Form&) {
        // The key is already in the new record before anything is saved; the queries after the
        // screen has closed use it to find the stored lot.
        id = detail.MainTable()->fieldByName(QStringLiteral("ID_SOLICITACAO_LOTE")).asInteger();
        test::UiDriver::type(detail.edtDescricao, QStringLiteral("reposicao de ponta a ponta"));
        // This second step is for the request form, which opens on top of the detail. It has to be
        // registered before the add button is clicked, since the click returns only after that
        // form has closed.
        driver.whenModalShown([&](ui::Form& form) {
            static_cast<TF_DetailGrid2&>(form).Grava();
            form.closeForm();
        });
        detail.btnAdicionarSolicitacao->performClick();
        EXPECT_EQ(detail.Q_SolicitacaoCompra().recordCount(), 1);
        // The reply is given ahead, because the question is asked inside the next click.
        driver.answer(ui::mrYes);
        detail.btnFecharReabrir->performClick();
        EXPECT_EQ(detail.btnFecharReabrir->text(), QStringLiteral("&Reabrir"));
        detail.B_Grava->performClick();
    });
    list.B_NovoClick(&list);
    ASSERT_TRUE(driver.modalStepRan());
    // An exact list, not a search in it: the closing's question is the one dialog of the whole
    // run, so neither the adding of the line nor the final save may ask anything.
    EXPECT_EQ(driver.dialogTexts(), QStringList{QStringLiteral("Deseja fechar a Solicitação de Compra?")});
    SuiteFixture& suite = host.suite();
    // The description was typed in small letters and is expected in capitals, so this also checks
    // the conversion made on the way to the database.
    EXPECT_EQ(suite.nativeValue(QStringLiteral("SELECT descricao FROM talvo_mat__solicitacao_lote WHERE id_solicitacao_lote = ?1"),
                                {id}).toString(),
              QStringLiteral("REPOSICAO DE PONTA A PONTA"));
    EXPECT_EQ(suite.nativeValue(QStringLiteral("SELECT usuario_fechamento FROM talvo_mat__solicitacao_lote"
                                               " WHERE id_solicitacao_lote = ?1"), {id}).toString(),
              QStringLiteral("TALVO"));
    // A PDF begins with the bytes %PDF, which tells a printed report from an empty or null column
    // without comparing its contents.
    EXPECT_TRUE(suite.nativeValue(QStringLiteral("SELECT relatorio_aprovacao FROM talvo_mat__solicitacao_lote"
                                                 " WHERE id_solicitacao_lote = ?1"), {id})
                    .toByteArray()
                    .startsWith("%PDF"));
    // The count covers both the link to the lot and the origin: a line stored with another origin,
    // or under another lot, would give 0.
    EXPECT_EQ(suite.nativeValue(QStringLiteral("SELECT count(*) FROM talvo_mat__solicitacao_compra"
                                               " WHERE id_solicitacao_lote = ?1 AND origem = 'L'"), {id}).toInt(),
              1);
    // The list shows the new lot, closed.
    ASSERT_TRUE(list.MainTable().locate(QStringLiteral("ID_SOLICITACAO_LOTE"), {double(id)}));
    EXPECT_EQ(list.MainTable().fieldByName(QStringLiteral("SITUACAO_FECHAMENTO")).asString(), QStringLiteral("FECHADA"));
}

TEST(LotDetailModule, screenshotsInTheThreeLanguages)
{
    const QString folder = qEnvironmentVariable("TALVO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "TALVO_SCREENSHOT_DIR is not set";
    LotListHost host;
    test::UiDriver driver;
    TF_SolicitacaoCompraLote& list = host.openScreen();
    // Takes the newest open lot of company 1 with five lines or more, requested in the last 30
    // days; Julian dates count days, so subtracting 30 moves the limit back by that much. If no
    // lot fits, the null value converts to 0 and the next assertion stops the test.
    const qint64 lot = host.suite()
                           .nativeValue(QStringLiteral("SELECT l.id_solicitacao_lote FROM talvo_mat__solicitacao_lote l"
                                                       " WHERE l.codigo_empresa = 1 AND l.data_fechamento IS NULL AND"
                                                       " (SELECT count(*) FROM talvo_mat__solicitacao_compra s"
                                                       "   WHERE s.id_solicitacao_lote = l.id_solicitacao_lote) >= 5"
                                                       " AND l.data_solicitacao >= ?1"
                                                       " ORDER BY l.id_solicitacao_lote DESC LIMIT 1"),
                                        {db::toJulian(QDateTime::currentDateTime()) - 30})
                           .toLongLong();
    ASSERT_GT(lot, 0);
    // The six situation boxes are ticked before the search, so that the lot is listed whatever
    // situation its lines are in and can be located.
    for (ui::CheckBox* box : {list.chkAguardaAprovacao, list.chkAprovadas, list.chkNaoAprovadas, list.chkEmCompras,
                              list.chkCompradas, list.chkIncompletas})
        box->setChecked(true);
    list.B_LocalizaClick(&list);
    ASSERT_TRUE(list.MainTable().locate(QStringLiteral("ID_SOLICITACAO_LOTE"), {double(lot)}));
    TF_SolicitacaoCompraLoteDetalhe& detail = *list.F_SolicitacaoCompraLoteDetalhe;
    driver.whenModalShown([&](ui::Form&) {
        // Languages count from 1 and this array from 0, hence the index language - 1: language 2
        // gives "spanish" and the file lot_detail_spanish.png.
        const char* const names[] = {"portuguese", "spanish", "english"};
        for (int language = 1; language <= 3; ++language) {
            DataModule_Library->siLangDispatcher_Main.setActiveLanguage(language);
            test::UiDriver::settle();
            const QPixmap picture = detail.grab();
            // Longer texts in one language must not stretch the form: its height stays the same in
            // the three pictures.
            EXPECT_EQ(picture.height(), TF_SolicitacaoCompraLoteDetalhe::kFormHeight);
            // QPixmap::save does not create folders; mkpath does, and it also succeeds when the
            // folder already exists.
            QDir().mkpath(folder);
            EXPECT_TRUE(picture.save(
                QDir(folder).filePath(QStringLiteral("lot_detail_%1.png").arg(QLatin1String(names[language - 1])))));
        }
        DataModule_Library->siLangDispatcher_Main.setActiveLanguage(1);
        detail.closeForm();
    });
    list.B_AlteraClick(&list);
    EXPECT_TRUE(driver.modalStepRan());
}

// The Spanish texts as given, and the account column named after the chart of
// accounts the suite uses, in each language.
TEST(LotDetailModule, speaksSpanishAsGivenAndNamesTheAccountColumnAfterTheChart)
{
    LotListHost host;
    test::UiDriver driver;
    // Set before the list and the detail are opened, since the caption of the account column
    // depends on it: with 1 it is the ledger account, with 0 the commitment.
    host.suite().execNative(QStringLiteral("UPDATE talvo__config_talvo SET plano_contas_unificado = 1"));
    TF_SolicitacaoCompraLote& list = host.openScreen();
    // B_AlteraClick opens the row the list stands on, so the list is first moved to a row whose
    // origin is L.
    ASSERT_TRUE(list.MainTable().locate(QStringLiteral("ORIGEM"), {QStringLiteral("L")}));
    TF_SolicitacaoCompraLoteDetalhe& detail = *list.F_SolicitacaoCompraLoteDetalhe;
    QStringList spanish;
    QString portugueseAccount;
    QString englishAccount;
    driver.whenModalShown([&](ui::Form&) {
        grid::TableView& view = *detail.cxGridSolicitacaoDBTableView1;
        DataModule_Library->siLangDispatcher_Main.setActiveLanguage(2);
        // The captions of the visible columns come first, in grid order, and the labels follow.
        // The expected list has the same layout, 11 captions and then 10 labels, so a column
        // shown, hidden or moved fails the comparison too.
        for (int i = 0; i < view.columnCount(); ++i)
            if (view.column(i).isVisible())
                spanish << view.column(i).caption();
        for (ui::Label* label : {detail.lblLote, detail.lblData, detail.lblDescricao, detail.lblEmpresa,
                                 detail.lblAguardandoAprovacao, detail.lblAprovadas, detail.lblEmCompra,
                                 detail.lblReprovadas, detail.lblCompradas, detail.lblBaixadas})
            spanish << label->text();
        DataModule_Library->siLangDispatcher_Main.setActiveLanguage(3);
        englishAccount = view.columnByFieldName(QStringLiteral("CODIGO_EMPENHO"))->caption();
        // Portuguese is read last, which also leaves the shared dispatcher on language 1 for the
        // tests that run later in the same process.
        DataModule_Library->siLangDispatcher_Main.setActiveLanguage(1);
        portugueseAccount = view.columnByFieldName(QStringLiteral("CODIGO_EMPENHO"))->caption();
        detail.closeForm();
    });
    list.B_AlteraClick(&list);
    ASSERT_TRUE(driver.modalStepRan());
    const QStringList expected{
        QStringLiteral("Llave"), QStringLiteral("Año"), QStringLiteral("N° Solicitud"), QStringLiteral("Código"),
        QStringLiteral("Material"), QStringLiteral("Cantidad"), QStringLiteral("Und"), QStringLiteral("Obj. de Coste"),
        QStringLiteral("Cuenta de Mayor"), QStringLiteral("Fecha Aprobación"), QStringLiteral("Usuario Aprobación"),
        QStringLiteral("Lote"), QStringLiteral("Fecha"), QStringLiteral("Descripción"), QStringLiteral("Empresa"),
        QStringLiteral("Esperan Aprobación"), QStringLiteral("Aprobadas"), QStringLiteral("En Compra"),
        QStringLiteral("Reprobadas"), QStringLiteral("Compradas"), QStringLiteral("Descargadas")};
    EXPECT_EQ(spanish, expected);
    EXPECT_EQ(portugueseAccount, QStringLiteral("Conta Contábil"));
    EXPECT_EQ(englishAccount, QStringLiteral("Ledger Account"));
}
