// The lot list and a lot's lines exported through their "Exporta" command and read
// back: every listed row and visible column, in the list's order and filter, each
// cell of its kind, the captions in the session's language.
#include "LotDetailFixture.h"
#include "support/ExportedGrid.h"

#include "grid/BandedTableView.h"
#include "lang/LangDispatcher.h"
#include "sheet/SheetReader.h"

#include <QTemporaryDir>

namespace {

// The texts of one column of an exported file, caption row first.
QStringList exportedColumn(grid::TableView& view, const QString& caption)
{
    // Declared before the reader, so the reader is destroyed first and the folder is not removed
    // while the file is still open.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("lista.xlsx"));
    EXPECT_TRUE(framework::GridExportCommand(view, view.window()).exportTo(path));
    auto reader = sheet::SheetReader::open(path);
    sheet::Row row;
    // Stays -1 until the first row, the caption row, has been searched. A caption that is not
    // there gives an empty list, which no caller expects, so the comparison fails.
    int column = -1;
    QStringList texts;
    while (reader->next(row)) {
        if (column < 0) {
            for (int c = 0; c < row.cells.size(); ++c)
                if (row.cell(c).text == caption)
                    column = c;
            if (column < 0)
                return {};
        }
        // The caption row gets here too, so the first text is the caption itself; callers that
        // want only the data skip it with mid(1).
        texts << row.cell(column).text;
    }
    return texts;
}

} // namespace

TEST_F(LotListFixture, theExportedListIsTheListAsShownInItsOrderAndFilter)
{
    addLot(QStringLiteral("lot awaiting"), {{Situation::Awaiting}});
    addLot(QStringLiteral("lot approved"), {{Situation::Approved}, {Situation::Approved}});
    addLot(QStringLiteral("lot purchased"), {{Situation::Purchased}});
    openScreen();
    searchDay();
    grid::TableView& view = *m_screen->cxGridPrincipalDBBandedTableView1;
    const QStringList shown = listed();
    ASSERT_FALSE(shown.contains(QStringLiteral("lot purchased"))) << "left out by the screen's filter";
    // The helper's result is compared with the number of lots on screen, so the purchased lot must
    // be missing from the file as well.
    EXPECT_EQ(test::expectExportShowsGrid(view), shown.size());
    EXPECT_EQ(exportedColumn(view, QStringLiteral("Descrição")).mid(1), shown);
}

TEST_F(LotListFixture, theExportedCaptionsAreInTheSessionsLanguage)
{
    lang::LangDispatcher dispatcher;
    // The dispatcher is a local object registered globally, so it has to be unregistered before
    // this test returns.
    lang::LangDispatcher::setMain(&dispatcher);
    addLot(QStringLiteral("lot"), {{Situation::Awaiting}});
    openScreen();
    searchDay();
    grid::TableView& view = *m_screen->cxGridPrincipalDBBandedTableView1;
    const struct {
        int language;
        const char* caption;
    } cases[] = {{lang::LangDispatcher::English, "Description"}, {lang::LangDispatcher::Spanish, "Descripción"},
                 {lang::LangDispatcher::Portuguese, "Descrição"}};
    // The screen stays open while the language changes, so each export must pick up the captions
    // of that moment. A caption left in the previous language would not be found and would give an
    // empty list.
    for (const auto& c : cases) {
        dispatcher.setActiveLanguage(c.language);
        EXPECT_EQ(exportedColumn(view, QString::fromUtf8(c.caption)), (QStringList{QString::fromUtf8(c.caption), "lot"}));
    }
    // The screen goes while its dispatcher is still registered and alive; clearing the pointer
    // keeps the fixture from holding a freed screen.
    m_screen->free();
    m_screen = nullptr;
    lang::LangDispatcher::setMain(nullptr);
}

TEST_F(LotDetailFixture, theExportedLinesAreTheLotsLinesAsShown)
{
    addLot(QStringLiteral("lot"), {{Situation::Awaiting}, {Situation::Approved}, {Situation::Refused}});
    inLot(QStringLiteral("lot"), [&](TF_SolicitacaoCompraLoteDetalhe& screen) {
        // One line per situation: all three are expected, the refused one included.
        EXPECT_EQ(test::expectExportShowsGrid(*screen.cxGridSolicitacaoDBTableView1), 3);
    });
}
