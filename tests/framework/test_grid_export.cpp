// A grid written to XLSX and CSV as the user sees it, read back with the sheet
// reader: captions, column order, hidden columns left out, the query's filter and
// order, cell kinds (numbers, dates, texts that look like formulas); a cancelled
// export and one to a folder that cannot take the file leave nothing under its
// name and say so in the session's language.
#include "db/Database.h"
#include "db/DataSource.h"
#include "db/Julian.h"
#include "db/Param.h"
#include "db/Query.h"
#include "framework/GridExportCommand.h"
#include "framework/GridExportTexts.h"
#include "framework/SaveFileChooser.h"
#include "grid/Column.h"
#include "grid/GridSheetExport.h"
#include "grid/TableView.h"
#include "lang/LangDispatcher.h"
#include "sheet/SheetReader.h"
#include "support/UiDriver.h"
#include "ui/MenuItem.h"
#include "ui/Component.h"
#include "ui/PopupMenu.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The database is opened under this name and the queries refer to it by the same name, so both
// must use this constant.
const QString kConnection = QStringLiteral("GRID_EXPORT_TEST");

QList<sheet::Row> readBack(const QString& path)
{
    // The same call reads the XLSX and the CSV files. A false from next() ends the loop but does
    // not tell the end of the file from an error, so failed() is checked afterwards.
    auto reader = sheet::SheetReader::open(path);
    QList<sheet::Row> rows;
    sheet::Row row;
    while (reader->next(row))
        rows << row;
    EXPECT_FALSE(reader->failed()) << reader->errorText(3).toStdString();
    return rows;
}

// Drops the kind of the cells and keeps their text, so that a whole row can be compared with one
// list.
QStringList texts(const sheet::Row& row)
{
    QStringList all;
    for (const sheet::Cell& cell : row.cells)
        all << cell.text;
    return all;
}

// The folder holds only these names (no temporary file left behind either).
QStringList namesIn(const QString& folder)
{
    // Hidden files are listed too, since a temporary file may have a hidden name. Sorting by name
    // keeps the result stable for comparison.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Takes the place of the save dialog: it keeps the request for the test to look at and returns the
// answer set beforehand. An answer left at its default counts as a cancelled dialog.
class ScriptedSaveChooser final : public framework::SaveFileChooser {
public:
    Answer answer;
    Request asked;
    Answer chooseSaveFile(QWidget*, const Request& request) override
    {
        asked = request;
        return answer;
    }
};

class GridExport : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // One database serves the whole suite. An in-memory SQLite database lives as long as its
        // connection, so it stays open until TearDownTestSuite; the tests just read its tables.
        s_database = new db::Database(kConnection);
        s_database->setDriverName(QStringLiteral("SQLITE"));
        s_database->params() << QStringLiteral("SERVER NAME=:memory:");
        s_database->open();
        s_database->execute(QStringLiteral(
            "CREATE TABLE exp_item (id NUMBER(10), name VARCHAR2(40), qtd NUMBER(12,2), dia DATE, obs VARCHAR2(40))"));
        // Each row brings a case of its own: Alpha a text like a formula, Beta a date with a time
        // and a text starting with a plus, Gamma a negative quantity for the filter to drop, and
        // Delta a zero, no date and a code with leading zeros.
        insert(1, QStringLiteral("Alpha"), 10.5, QDateTime(QDate(2026, 3, 15), QTime(0, 0)), QStringLiteral("=SUM(A1)"));
        insert(2, QStringLiteral("Beta"), 1234.25, QDateTime(QDate(2026, 12, 31), QTime(10, 30)),
               QStringLiteral("+55 11 5555"));
        insert(3, QStringLiteral("Gamma"), -2, QDateTime(QDate(2025, 1, 2), QTime(0, 0)), QStringLiteral("fora"));
        insert(4, QStringLiteral("Delta"), 0, QDateTime(), QStringLiteral("0001"));
        s_database->execute(QStringLiteral("CREATE TABLE exp_digit (n NUMBER(1))"));
        // The digits 0 to 9, from which openBigList builds its rows by joining the table with
        // itself.
        for (int n = 0; n < 10; ++n)
            s_database->execute(QStringLiteral("INSERT INTO exp_digit VALUES (%1)").arg(n));
    }

    static void TearDownTestSuite()
    {
        delete s_database;
        s_database = nullptr;
    }

    static void insert(int id, const QString& name, double qtd, const QDateTime& day, const QString& obs)
    {
        db::Query q(kConnection);
        q.sql().setText(QStringLiteral("INSERT INTO exp_item VALUES (:id, :name, :qtd, :dia, :obs)"));
        q.paramByName(QStringLiteral("id")).setAsInteger(id);
        q.paramByName(QStringLiteral("name")).setAsString(name);
        q.paramByName(QStringLiteral("qtd")).setAsFloat(qtd);
        // An invalid day means no date. The parameter then gets a type but no value, so the row
        // holds a null; Delta uses this, and its date cell is expected to be empty.
        if (day.isValid())
            q.paramByName(QStringLiteral("dia")).setAsDateTime(day);
        else
            q.paramByName(QStringLiteral("dia")).setDataType(db::FieldType::DateTime);
        q.paramByName(QStringLiteral("obs")).setAsString(obs);
        q.execSql();
    }

    // The filter (qtd >= 0) and the order (name descending) are the query's, as
    // the list forms put them; the id column is hidden and "Dia" moved first.
    void SetUp() override
    {
        m_query = std::make_unique<db::Query>(kConnection);
        m_query->sql().setText(QStringLiteral(
            "SELECT id, name, qtd, dia, obs FROM exp_item WHERE qtd >= 0 ORDER BY name DESC"));
        // SQLite has no date type of its own, so the kinds the export should see are declared
        // here, before the query is opened. The quantity also gets a display format.
        m_query->declareField(QStringLiteral("QTD"), db::FieldType::Float, QStringLiteral("#,##0.00"));
        m_query->declareField(QStringLiteral("DIA"), db::FieldType::DateTime);
        m_source = std::make_unique<db::DataSource>(m_query.get());
        m_window = std::make_unique<QWidget>();
        m_window->setWindowTitle(QStringLiteral("Itens: lista"));
        m_view = new grid::TableView(m_window.get(), QStringLiteral("ExpGrid"));
        m_view->setDataSource(m_source.get());
        m_view->addColumn(QStringLiteral("ID"), QStringLiteral("Chave")).setVisible(false);
        m_view->addColumn(QStringLiteral("NAME"), QStringLiteral("Nome"));
        m_view->addColumn(QStringLiteral("QTD"), QStringLiteral("Qtde"));
        m_view->addColumn(QStringLiteral("DIA"), QStringLiteral("Dia"));
        m_view->addColumn(QStringLiteral("OBS"), QStringLiteral("Observação"));
        m_query->open();
        // moveSection works on visual positions: the order ID, NAME, QTD, DIA, OBS becomes DIA,
        // ID, NAME, QTD, OBS. With ID hidden, the user sees Dia, Nome, Qtde, Observação, the order
        // the export tests expect.
        m_view->horizontalHeader()->moveSection(3, 0);
    }

    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the window with its view goes first, then the
        // source the view uses, then the query the source uses.
        m_window.reset();
        m_source.reset();
        m_query.reset();
    }

    void openBigList()
    {
        // Swaps the text of the query the view is already bound to. The new one returns the same
        // column names, so the grid's columns still find their fields. Four joined digits give 10
        // x 10 x 10 x 10 = 10000 rows; for example a=3, b=2, c=1, d=0 gives the id 123. That is
        // long enough for the export to report progress more than once.
        m_query->close();
        m_query->sql().setText(QStringLiteral(
            "SELECT a.n + b.n * 10 + c.n * 100 + d.n * 1000 id, 'Row' name, a.n qtd, NULL dia, 'x' obs "
            "FROM exp_digit a CROSS JOIN exp_digit b CROSS JOIN exp_digit c CROSS JOIN exp_digit d"));
        m_query->open();
    }

    static inline db::Database* s_database = nullptr;
    std::unique_ptr<db::Query> m_query;
    std::unique_ptr<db::DataSource> m_source;
    std::unique_ptr<QWidget> m_window;
    // Owned by m_window as its parent, so it must not be deleted here nor used after the window is
    // reset.
    grid::TableView* m_view = nullptr;
    // A fresh folder for each test, removed with the fixture, so files of one test cannot disturb
    // the listings of another.
    QTemporaryDir m_folder;
    test::UiDriver m_driver;
};

TEST_F(GridExport, XlsxKeepsWhatTheGridShowsAndTheKindOfEachCell)
{
    const QString path = m_folder.filePath(QStringLiteral("itens.xlsx"));
    // The format follows the suffix of the path, as the CSV test shows with the same call.
    ASSERT_TRUE(framework::GridExportCommand(*m_view, m_window.get()).exportTo(path));
    const QList<sheet::Row> rows = readBack(path);
    ASSERT_EQ(rows.size(), 4);  // captions, then Delta, Beta, Alpha: Gamma is filtered out
    EXPECT_EQ(texts(rows[0]), (QStringList{"Dia", "Nome", "Qtde", "Observação"}));
    // Cell indexes follow the visible order: 0 is Dia, 1 Nome, 2 Qtde and 3 Observação. The rows
    // come by name descending.
    EXPECT_EQ(rows[1].cell(1).text, "Delta");
    EXPECT_EQ(rows[2].cell(1).text, "Beta");
    EXPECT_EQ(rows[3].cell(1).text, "Alpha");

    const sheet::Row& alpha = rows[3];
    EXPECT_EQ(alpha.cell(0).kind, sheet::CellKind::Date);
    EXPECT_EQ(alpha.cell(0).date, QDate(2026, 3, 15));
    EXPECT_EQ(alpha.cell(2).kind, sheet::CellKind::Number);
    EXPECT_DOUBLE_EQ(alpha.cell(2).number, 10.5);
    EXPECT_EQ(alpha.cell(3).kind, sheet::CellKind::Text);
    EXPECT_EQ(alpha.cell(3).text, "=SUM(A1)");
    // Text typed by a user must stay text; written as a formula, the spreadsheet would calculate
    // it and show something else.
    EXPECT_FALSE(alpha.cell(3).formula);

    const sheet::Row& beta = rows[2];
    EXPECT_EQ(beta.cell(0).kind, sheet::CellKind::Date) << "a date with its time is still a date";
    EXPECT_EQ(beta.cell(0).date, QDate(2026, 12, 31));
    EXPECT_DOUBLE_EQ(beta.cell(2).number, 1234.25);
    EXPECT_EQ(beta.cell(3).text, "+55 11 5555");

    const sheet::Row& delta = rows[1];
    // A null and a zero stay apart: the missing date gives an empty cell, while the quantity 0 is
    // still a number.
    EXPECT_EQ(delta.cell(0).kind, sheet::CellKind::Empty);
    EXPECT_EQ(delta.cell(2).kind, sheet::CellKind::Number);
    EXPECT_EQ(delta.cell(3).kind, sheet::CellKind::Text) << "a code's leading zeros are kept";
    EXPECT_EQ(delta.cell(3).text, "0001");
}

TEST_F(GridExport, CsvKeepsWhatTheGridShows)
{
    const QString path = m_folder.filePath(QStringLiteral("itens.csv"));
    ASSERT_TRUE(framework::GridExportCommand(*m_view, m_window.get()).exportTo(path));
    const QList<sheet::Row> rows = readBack(path);
    ASSERT_EQ(rows.size(), 4);
    // CSV has no cell kinds, so the texts are compared. Numbers have a decimal comma but no
    // thousands separator or padding, despite the display format: 1234.25 gives 1234,25 and 10.5
    // gives 10,5. The time is written for Beta at 10:30 and left out for Alpha at midnight.
    const QList<QStringList> expected{
        {"Dia", "Nome", "Qtde", "Observação"},
        {"", "Delta", "0", "0001"},
        {"31/12/2026 10:30:00", "Beta", "1234,25", "+55 11 5555"},
        {"15/03/2026", "Alpha", "10,5", "=SUM(A1)"},
    };
    // The size check above keeps this index within expected; mid compares the four visible
    // columns.
    for (int r = 0; r < rows.size(); ++r)
        EXPECT_EQ(texts(rows[r]).mid(0, 4), expected[r]) << "row " << r;
}

TEST_F(GridExport, DisplayFormatsBecomeSpreadsheetFormats)
{
    // In a display format mm is the month and nn the minutes, while a spreadsheet writes mm for
    // both and tells them apart by their place. So hh:nn becomes hh:mm, and an empty format stays
    // empty.
    const struct {
        const char* display;
        const char* sheet;
    } cases[] = {{"#,##0.00", "#,##0.00"}, {"dd/mm/yyyy hh:nn", "dd/mm/yyyy hh:mm"}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(grid::GridSheetExport::spreadsheetFormat(QString::fromLatin1(c.display)), QString::fromLatin1(c.sheet));
}

TEST_F(GridExport, TheSaveDialogProposesTheWindowsNameAndRemembersTheFolder)
{
    ScriptedSaveChooser chooser;
    // The chooser is a local object, so the previous one must be put back before the test ends.
    // The checks in between are EXPECTs, which do not leave the function, so the last line is
    // reached.
    framework::SaveFileChooser* previous = framework::SaveFileChooser::replace(&chooser);
    chooser.answer = {m_folder.filePath(QStringLiteral("lista")), 1};  // no suffix, CSV chosen
    EXPECT_TRUE(framework::GridExportCommand(*m_view, m_window.get()).run());
    // The window's title is "Itens: lista"; the colon is dropped because Windows does not allow it
    // in a file name.
    EXPECT_EQ(chooser.asked.suggestedName, "Itens lista");
    EXPECT_TRUE(QFile::exists(m_folder.filePath(QStringLiteral("lista.csv"))));
    EXPECT_EQ(framework::GridExportCommand::lastFolder(), QFileInfo(m_folder.path()).absoluteFilePath());

    chooser.answer = {};  // the user cancelled the dialog: nothing is written, nothing said
    EXPECT_FALSE(framework::GridExportCommand(*m_view, m_window.get()).run());
    // The folder of the first export is proposed to the second run, even though that run is then
    // cancelled.
    EXPECT_EQ(chooser.asked.folder, QFileInfo(m_folder.path()).absoluteFilePath());
    EXPECT_TRUE(m_driver.dialogs().isEmpty());
    framework::SaveFileChooser::replace(previous);
}

// Cancelled on the progress dialog: the older file of that name stays as it was and
// no temporary file is left; the message is in the session's language.
TEST_F(GridExport, ACancelledExportLeavesNothingAndSaysSo)
{
    openBigList();
    lang::LangDispatcher dispatcher;
    lang::LangDispatcher* mainBefore = lang::LangDispatcher::main();
    // The dispatcher is local, so the former main one is put back at the end, before this one is
    // destroyed.
    lang::LangDispatcher::setMain(&dispatcher);
    dispatcher.setActiveLanguage(lang::LangDispatcher::English);
    for (const char* name : {"big.xlsx", "big.csv"}) {
        SCOPED_TRACE(name);
        const QString path = m_folder.filePath(QString::fromLatin1(name));
        {
            // The inner scope closes the file, so its content is on disk before the export starts.
            QFile older(path);
            ASSERT_TRUE(older.open(QIODevice::WriteOnly));
            older.write("older");
        }
        int calls = 0;
        // Cancelling at the second call makes sure the export is already under way. The count is
        // checked again later: still 2 means that no progress was reported after the cancel.
        auto before = framework::GridExportCommand::setProgressObserver([&calls](QProgressDialog& dialog) {
            if (++calls == 2)
                dialog.cancel();
        });
        // Emptied on each pass, so that the single dialog expected below belongs to this export.
        m_driver.clearDialogs();
        EXPECT_FALSE(framework::GridExportCommand(*m_view, m_window.get()).exportTo(path));
        framework::GridExportCommand::setProgressObserver(before);
        EXPECT_EQ(calls, 2);
        QFile older(path);
        ASSERT_TRUE(older.open(QIODevice::ReadOnly));
        EXPECT_EQ(older.readAll(), "older");
        // The filter matches part of a name, so a leftover that contains the target's name would
        // show up as a second entry. It is needed because big.xlsx is still in the folder during
        // the CSV pass.
        EXPECT_EQ(namesIn(m_folder.path()).filter(QString::fromLatin1(name)), QStringList{QString::fromLatin1(name)});
        ASSERT_EQ(m_driver.dialogs().size(), 1);
        EXPECT_EQ(m_driver.dialogs()[0].type, ui::MsgDlgType::Information);
        EXPECT_TRUE(m_driver.dialogs()[0].text.startsWith("Export cancelled")) << m_driver.dialogs()[0].text.toStdString();
    }
    lang::LangDispatcher::setMain(mainBefore);
}

TEST_F(GridExport, AFolderThatCannotTakeTheFileGivesAClearMessageAndNoFile)
{
    // A plain file used as a folder fails whatever rights the account has, which a write-protected
    // folder would not guarantee.
    QFile notAFolder(m_folder.filePath(QStringLiteral("plain-file")));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    const QString targets[] = {
        m_folder.filePath(QStringLiteral("missing/out.xlsx")),
        m_folder.filePath(QStringLiteral("plain-file/out.xlsx")),
        m_folder.filePath(QStringLiteral("plain-file/out.csv")),
    };
    for (const QString& path : targets) {
        SCOPED_TRACE(path.toStdString());
        m_driver.clearDialogs();
        EXPECT_FALSE(framework::GridExportCommand(*m_view, m_window.get()).exportTo(path));
        EXPECT_FALSE(QFileInfo::exists(path));
        ASSERT_EQ(m_driver.dialogs().size(), 1);
        EXPECT_EQ(m_driver.dialogs()[0].type, ui::MsgDlgType::Error);
        EXPECT_TRUE(m_driver.dialogs()[0].text.startsWith("Não foi possível exportar para o arquivo"))
            << m_driver.dialogs()[0].text.toStdString();
        // The user is told which file failed, with the separators of the platform.
        EXPECT_TRUE(m_driver.dialogs()[0].text.contains(QDir::toNativeSeparators(path)));
    }
    EXPECT_EQ(namesIn(m_folder.path()), QStringList{"plain-file"});
}

// A grid without a menu of its own gets one that still offers the form's items.
TEST_F(GridExport, TheGridsContextMenuOffersTheCommandBesideTheFormsItems)
{
    auto* formMenu = new ui::PopupMenu(m_window.get(), QStringLiteral("FormMenu"));
    ui::MenuItem* close = formMenu->addItem(QStringLiteral("Fecha1"), QStringLiteral("&Fecha"));
    ui::setPopupMenu(m_window.get(), formMenu);
    // The grid has no menu yet, so it gets a new one; the form's menu must not be changed, hence
    // the check that the two differ.
    framework::GridExportCommand::addToContextMenu(*m_view);
    ui::PopupMenu* menu = ui::popupMenu(m_view);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu, formMenu);
    // Emitted by hand, because the menu is filled when it is about to show; this way no popup has
    // to be opened.
    emit menu->aboutToShow();
    const QList<ui::MenuItem*> items = menu->items();
    ASSERT_EQ(items.size(), 2);
    // The same object and not a copy, so the form's item keeps its own handler and state.
    EXPECT_EQ(items[0], close);
    EXPECT_EQ(items[1]->objectName(), "Exporta1");
    EXPECT_EQ(items[1]->text(), "E&xporta");
    EXPECT_TRUE(items[1]->isEnabled());
    emit menu->aboutToShow();
    EXPECT_EQ(menu->items().size(), 2) << "shown twice, still once each";
}

} // namespace
