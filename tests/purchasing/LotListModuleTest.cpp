// The lot list as the host opens it through the module, on the demo database:
// the last 30 days of the current company, in colour, in each language; and its
// screenshots when TALVO_SCREENSHOT_DIR names a folder.
#include "LotListHost.h"

#include "purchasing/lotlist/TF_SolicitacaoCompraLote.h"
#include "shared/TDataModule_Library.h"
#include "shared/Globals.h"
#include "ui/SpeedButton.h"
#include "shared/U_TALVO.h"

#include "db/Query.h"
#include "grid/BandedTableView.h"
#include "grid/Column.h"
#include "support/UiDriver.h"
#include "ui/ComboBox.h"
#include "ui/DateEdit.h"

#include <QDir>
#include <QPixmap>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The colours of the rows the screen shows first (the current row is left out: it is white).
QSet<QRgb> coloursOfFirstRows(TF_SolicitacaoCompraLote& screen, int rows)
{
    grid::BandedTableView& view = *screen.cxGridPrincipalDBBandedTableView1;
    const grid::Column& column = *view.columnByFieldName(QStringLiteral("DESCRICAO"));
    QSet<QRgb> colours;
    for (int row = 2; row <= rows && row <= screen.MainTable().recordCount(); ++row)
        colours.insert(view.cellAppearance(row, column).textColor.rgb());
    return colours;
}

} // namespace

TEST(LotListModule, opensOnTheLast30DaysOfTheCurrentCompanyInColour)
{
    LotListHost host;
    test::UiDriver driver;
    TF_SolicitacaoCompraLote& screen = host.openScreen();
    EXPECT_TRUE(screen.isVisible());
    EXPECT_TRUE(driver.dialogs().isEmpty()) << driver.dialogTexts().join(QLatin1Char('\n')).toStdString();
    const QDate today = GetDataHoraServidor().date();
    EXPECT_EQ(screen.edtDataFinal->date(), today);
    EXPECT_EQ(screen.edtDataInicial->date(), today.addDays(-30));
    EXPECT_EQ(screen.selectedCompany(), GetEmpresaAtual().toDouble());
    db::Query& list = screen.MainTable();
    ASSERT_GT(list.recordCount(), 20);
    QSet<QString> origins;
    for (int row = 1; row <= list.recordCount(); ++row) {
        origins.insert(list.valueAt(row, list.fieldByName(QStringLiteral("DESC_ORIGEM")).index()).toString());
        EXPECT_EQ(list.valueAt(row, list.fieldByName(QStringLiteral("CODIGO_EMPRESA")).index()).toDouble(),
                  screen.selectedCompany());
    }
    EXPECT_TRUE(origins.contains(QStringLiteral("Lote")));
    EXPECT_TRUE(origins.contains(QStringLiteral("Padrão")));
    EXPECT_GE(coloursOfFirstRows(screen, 40).size(), 3);
    EXPECT_TRUE(screen.B_Altera->isEnabled());
    EXPECT_FALSE(screen.B_Filtro->isVisible());
    EXPECT_FALSE(screen.B_Print->isVisible());
}

// Saves the screen at 1280x800 in each language (when asked to) and checks each
// grab is a whole picture of the screen.
TEST(LotListModule, screenshotsInTheThreeLanguages)
{
    const QString folder = qEnvironmentVariable("TALVO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "TALVO_SCREENSHOT_DIR is not set";
    LotListHost host;
    test::UiDriver driver;
    TF_SolicitacaoCompraLote& screen = host.openScreen();
    screen.resize(1280, 800);
    test::UiDriver::activate(&screen);
    const char* const names[] = {"portuguese", "spanish", "english"};
    for (int language = 1; language <= 3; ++language) {
        DataModule_Library->siLangDispatcher_Main.setActiveLanguage(language);
        test::UiDriver::settle();
        const QPixmap picture = screen.grab();
        EXPECT_EQ(picture.size(), QSize(1280, 800));
        QDir().mkpath(folder);
        EXPECT_TRUE(picture.save(QDir(folder).filePath(QStringLiteral("lot_list_%1.png").arg(QLatin1String(names[language - 1])))));
    }
}
