// Pictures of the lookup dialog and of the demonstration screen, for a person to
// look at. Skipped unless TALVO_SCREENSHOT_DIR names a folder; then run on a real
// display (the test main keeps the given platform), for example
//   TALVO_SCREENSHOT_DIR=/tmp/shots QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24"
//   test_framework --gtest_filter='Screenshots*'
#include "DemoWarehouseDetail.h"
#include "DemoWarehouseList.h"

#include "support/SuiteFixture.h"
#include "support/UiDriver.h"

#include "db/Database.h"
#include "db/Query.h"
#include "framework/TF_FiltroGlobal2.h"
#include "framework/TF_PesquisaGlobal5.h"
#include "framework/TF_PesquisaGlobal5Report.h"
#include "grid/TableView.h"
#include "ui/Edit.h"
#include "ui/SpeedButton.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Brings forms to a chosen state and saves each as a PNG in the folder named by the environment.
// SetUp prepares the folder and the suite's database; each test then opens its forms and hands
// them to save. A modal dialog holds up the call that opens it, so its step is registered with
// whenModalShown beforehand, and the step itself takes the picture and closes the dialog.
class Screenshots : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = qEnvironmentVariable("TALVO_SCREENSHOT_DIR");
        // GTEST_SKIP returns from SetUp and the test body does not run, so an ordinary run opens
        // no database and the pointers below stay null.
        if (m_dir.isEmpty())
            GTEST_SKIP() << "TALVO_SCREENSHOT_DIR is not set";
        ASSERT_TRUE(QDir().mkpath(m_dir));
        m_suite = std::make_unique<SuiteFixture>();
        m_database = m_suite->open();
    }

    // Lets the window reach the screen at its final size before it is grabbed.
    void save(QWidget& window, const QString& name)
    {
        test::UiDriver::settle();
        QTest::qWait(200);
        const QString path = QDir(m_dir).filePath(name);
        // QPixmap::save picks the image format from the file ending, so each name must end in one
        // Qt can write, such as .png.
        EXPECT_TRUE(window.grab().save(path)) << path.toStdString();
    }

    QString m_dir;
    std::unique_ptr<SuiteFixture> m_suite;
    // Declared after m_suite so that it is destroyed first: the database goes before the suite
    // that opened it.
    std::unique_ptr<db::Database> m_database;
    test::UiDriver m_driver;
};

TEST_F(Screenshots, LookupDialogAfterASearch)
{
    TF_PesquisaGlobal5 lookup;
    m_driver.whenModalShown([&](ui::Form& dialog) {
        test::UiDriver::type(lookup.Word_Search, QStringLiteral("parafuso"));
        test::UiDriver::press(Qt::Key_Return);
        save(dialog, QStringLiteral("lookup.png"));
        lookup.B_Cancela->click();
    });
    lookup.Open(QStringLiteral("SELECT codigo_material \"Código\", nome \"Nome\", codigo_unidade_medida \"Unidade\" "
                               "FROM talvo_mat.material WHERE codigo_material <= 60"),
                1, 2, 3, pgWordSearch, QStringLiteral("Nome"));
}

TEST_F(Screenshots, DemonstrationListAndDetailForm)
{
    std::unique_ptr<DemoWarehouseList> list(ui::Form::create<DemoWarehouseList>());
    list->show();
    ASSERT_TRUE(test::UiDriver::activate(list.get()));
    // The Alt+Enter below names no target widget, so the grid has to hold the focus by then.
    list->cxGridPrincipalDBTableView1->setFocus();
    save(*list, QStringLiteral("demo-list.png"));
    m_driver.whenModalShown([&](ui::Form& detail) {
        save(detail, QStringLiteral("demo-detail.png"));
        test::UiDriver::press(Qt::Key_Escape);
    });
    test::UiDriver::press(Qt::Key_Return, Qt::AltModifier);
    // Without this check a list that opened no detail form would pass, with demo-detail.png simply
    // not written.
    EXPECT_TRUE(m_driver.modalStepRan());
}

TEST_F(Screenshots, FilterDialogWithTwoCriteriaAndTheMultiSelectLookup)
{
    std::unique_ptr<DemoWarehouseList> list(ui::Form::create<DemoWarehouseList>());
    list->show();
    ASSERT_TRUE(test::UiDriver::activate(list.get()));
    m_driver.whenModalShown([&](ui::Form& f) {
        auto& d = static_cast<TF_FiltroGlobal2&>(f);
        // A criterion is a connective, a field, a comparison and two values. CONTENDO needs one
        // value and leaves the last empty; ENTRE below uses both, 1 and 5.
        d.appendCriterion({QStringLiteral("E"), QStringLiteral("NOME"), QStringLiteral("CONTENDO"), QStringLiteral("CENTRAL"), {}});
        d.appendCriterion({QStringLiteral("OU"), QStringLiteral("CODIGO_ALMOXARIFADO"), QStringLiteral("ENTRE"),
                           QStringLiteral("1"), QStringLiteral("5")});
        save(d, QStringLiteral("filter-dialog.png"));
        d.B_Cancela->click();
    });
    list->B_Filtro->click();
    EXPECT_TRUE(m_driver.modalStepRan());

    TF_PesquisaGlobal5Report lookup;
    lookup.parametrosPesquisa.Sql = QStringLiteral(
        "SELECT 0 SEL, codigo_almoxarifado \"Código\", nome \"Nome\" FROM talvo_mat.almoxarifado");
    lookup.parametrosPesquisa.utilizaMultiplasSelecao = true;
    m_driver.whenModalShown([&](ui::Form& f) {
        lookup.b_InverterSelecao->click();
        save(f, QStringLiteral("multi-select-lookup.png"));
        lookup.B_Cancela->click();
    });
    lookup.Open();
}

} // namespace
