// The older lookup generations: TF_PesquisaGlobal2 (no single-row acceptance,
// ROWID offered, "Contendo" first) and TF_PesquisaGlobal (the caller's own
// statement with a WordSearch parameter, all columns of the chosen row, toggling
// title sort).
#include "db/Database.h"
#include "db/Query.h"
#include "framework/TF_PesquisaGlobal.h"
#include "framework/TF_PesquisaGlobal2.h"
#include "grid/Column.h"
#include "grid/TableView.h"
#include "support/UiDriver.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/SpeedButton.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Runs the two older lookup dialogs against a new in-memory table and checks where they behave
// differently. One gets its select and column positions as arguments of Open; for the other the
// caller first fills the query text and public fields, then calls Open without arguments. Either
// way the step for the open dialog is queued before Open, which blocks until the dialog closes.
// The dialogs are locals of the tests, so they are destroyed before the fixture's database.
class OlderLookups : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_database = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
        m_database->setDriverName(QStringLiteral("SQLITE"));
        m_database->params() << QStringLiteral("SERVER NAME=:memory:");
        m_database->open();
        m_database->execute(QStringLiteral("CREATE TABLE old_material (codigo NUMBER(10), nome VARCHAR2(40))"));
        // The names are out of alphabetical order, so a sort by name can be told from the order of
        // insertion.
        for (const char* row : {"1, 'Parafuso'", "2, 'Porca'", "3, 'Arruela'"})
            m_database->execute(QStringLiteral("INSERT INTO old_material VALUES (%1)").arg(QLatin1String(row)));
    }

    std::unique_ptr<db::Database> m_database;
    test::UiDriver m_driver;
};

// Takes the kind of select whose ROWID column the fifth generation hides, and expects the column
// in the box here. A search with one hit must leave the dialog open, so the step has to cancel and
// the result is null.
TEST_F(OlderLookups, SecondGenerationListsContendoFirstOffersRowIdAndNeverAcceptsBySearch)
{
    TF_PesquisaGlobal2 dialog;
    QString op;
    QStringList columns;
    int rows = -1;
    bool stillOpen = false;
    m_driver.whenModalShown([&](ui::Form&) {
        op = dialog.ComboBox2->currentText();
        for (int i = 0; i < dialog.ComboBox1->count(); ++i)
            columns << dialog.ComboBox1->itemText(i);
        EXPECT_TRUE(dialog.B_Pesquisa->isEnabled()) << "enabled with an empty text";
        dialog.Word_Search->setText(QStringLiteral("rafu"));
        dialog.B_Pesquisa->click();
        rows = dialog.Query().recordCount();
        stillOpen = dialog.isVisible();
        dialog.B_Cancela->click();
    });
    // The positions count ROWID, so 2 is Código and 3 is Nome. Operator 1 is Contendo because this
    // dialog lists it first, whereas the same number means Iniciado in the fifth generation.
    const QVariant result = dialog.Open(
        QStringLiteral("SELECT rowid \"ROWID\", codigo \"Código\", nome \"Nome\" FROM old_material"), 2, 3, 1, pgWordSearch);
    EXPECT_EQ(op, QStringLiteral("Contendo"));
    EXPECT_EQ(columns, (QStringList{QStringLiteral("ROWID"), QStringLiteral("Código"), QStringLiteral("Nome")}));
    EXPECT_EQ(rows, 1);
    EXPECT_TRUE(stillOpen) << "one row found is not accepted by itself";
    EXPECT_TRUE(result.isNull());
}

// The statement stays the caller's own, and the dialog only supplies the value for :WordSearch. An
// empty text lists all three rows, and por leaves Porca alone.
TEST_F(OlderLookups, FirstGenerationReturnsTheResultColumnAndKeepsEveryColumnOfTheRow)
{
    TF_PesquisaGlobal dialog;
    dialog.Query().sql().setText(
        QStringLiteral("SELECT codigo, nome FROM old_material WHERE UPPER(nome) LIKE :WordSearch ORDER BY codigo"));
    // Counts from one, so 2 is nome and Open returns a text. GetResults numbers the columns in the
    // same way.
    dialog.ResultField = 2;
    dialog.WordSearch = true;
    int rowsAtShow = -1;
    m_driver.whenModalShown([&](ui::Form&) {
        rowsAtShow = dialog.Query().recordCount();
        test::UiDriver::type(dialog.Word_Search, QStringLiteral("por"));
        test::UiDriver::press(Qt::Key_Return);  // searches and moves to the grid
        test::UiDriver::press(Qt::Key_Return);  // accepts the row
    });
    const QVariant result = dialog.Open();
    EXPECT_EQ(rowsAtShow, 3) << "an empty text lists every row";
    EXPECT_EQ(result.toString(), QStringLiteral("Porca"));
    // Open hands back a single column, but the whole accepted row can still be read after the
    // dialog has closed. A position beyond the last column gives null rather than an error.
    EXPECT_EQ(dialog.GetResults(1).toInt(), 2);
    EXPECT_EQ(dialog.GetResults(2).toString(), QStringLiteral("Porca"));
    EXPECT_TRUE(dialog.GetResults(3).isNull());
}

// The arrow of a title sort used to stay on the title into the next call,
// whose rows come in the caller's order.
TEST_F(OlderLookups, SecondGenerationTitleArrowShowsAscendingAndEndsWithTheCall)
{
    TF_PesquisaGlobal2 dialog;
    const QString sql = QStringLiteral("SELECT codigo \"Código\", nome \"Nome\" FROM old_material");
    grid::SortOrder afterTwoClicks = grid::SortOrder::None;
    m_driver.whenModalShown([&](ui::Form&) {
        dialog.DBGrid1->clickTitle(dialog.DBGrid1->column(1));
        dialog.DBGrid1->clickTitle(dialog.DBGrid1->column(1));
        afterTwoClicks = dialog.DBGrid1->column(1).sortOrder();
        dialog.B_Cancela->click();
    });
    dialog.Open(sql, 1, 2, 1, pgWordSearch);
    EXPECT_EQ(afterTwoClicks, grid::SortOrder::Ascending) << "the sort is always ascending";
    // Starts at the opposite of the expected value, so the check fails if the second step never
    // runs.
    grid::SortOrder nextCall = grid::SortOrder::Ascending;
    m_driver.whenModalShown([&](ui::Form&) {
        nextCall = dialog.DBGrid1->column(1).sortOrder();
        dialog.B_Cancela->click();
    });
    dialog.Open(sql, 1, 2, 1, pgWordSearch);
    EXPECT_EQ(nextCall, grid::SortOrder::None);
}

// In this generation a second click on the title reverses the order. The arrow must follow each
// click, yet be gone when the same object is opened again.
TEST_F(OlderLookups, FirstGenerationTitleArrowFollowsTheToggleAndEndsWithTheCall)
{
    TF_PesquisaGlobal dialog;
    dialog.Query().sql().setText(QStringLiteral("SELECT codigo, nome FROM old_material"));
    dialog.ResultField = 1;
    QList<grid::SortOrder> marks;
    m_driver.whenModalShown([&](ui::Form&) {
        for (int click = 0; click < 2; ++click) {
            dialog.DBGrid1->clickTitle(dialog.DBGrid1->column(1));
            // Recorded after every click, since reading only the final mark would miss a wrong
            // first one.
            marks << dialog.DBGrid1->column(1).sortOrder();
        }
        dialog.B_Cancela->click();
    });
    dialog.Open();
    EXPECT_EQ(marks, (QList<grid::SortOrder>{grid::SortOrder::Ascending, grid::SortOrder::Descending}));
    // A title sort works on the text of the statement, so the text is set anew; an ORDER BY from
    // the last click could otherwise come along into the second call.
    dialog.Query().sql().setText(QStringLiteral("SELECT codigo, nome FROM old_material"));
    grid::SortOrder nextCall = grid::SortOrder::Descending;
    m_driver.whenModalShown([&](ui::Form&) {
        nextCall = dialog.DBGrid1->column(1).sortOrder();
        dialog.B_Cancela->click();
    });
    dialog.Open();
    EXPECT_EQ(nextCall, grid::SortOrder::None);
}

// The function is static and gets only the statement and the column, so the previous direction has
// to be found in the text itself. A statement ending in ASC with its comment comes back with DESC,
// and the old clause is replaced, not followed by a second one.
TEST(FirstGenerationSort, TitleClickAddsAscendingThenDescending)
{
    struct Case {
        const char* sql;
        const char* expected;
    };
    // The comparison is literal, so the doubled spaces around where and before a replaced order by
    // are part of the expected text. The column is passed as B and comes out quoted.
    const Case cases[] = {
        {"select a, b from t", "select a, b from t order by \"B\" ASC /* ORDER ASC */"},
        {"select a, b from t where a like :WordSearch",
         "select a, b from t  where  a like :WordSearch order by \"B\" ASC /* ORDER ASC */"},
        {"select a, b from t where a > 0 order by \"B\" ASC /* ORDER ASC */",
         "select a, b from t  where  a > 0  order by \"B\" DESC /* ORDER DESC */"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TF_PesquisaGlobal::sortedSql(QString::fromUtf8(c.sql), QStringLiteral("B")), QString::fromUtf8(c.expected))
            << c.sql;
}

} // namespace
