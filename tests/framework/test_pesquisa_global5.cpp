// The lookup dialog of the fifth generation: the wrapped statement, accepting and
// cancelling, word search with a bound value, title sorts, ROWID columns and the
// list-only style.
#include "support/ExportedGrid.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "framework/TF_PesquisaGlobal5.h"
#include "grid/Column.h"
#include "grid/GridHeader.h"
#include "grid/TableView.h"
#include "support/UiDriver.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/MenuItem.h"
#include "ui/ModalResult.h"
#include "ui/Panel.h"
#include "ui/RadioButton.h"
#include "ui/SpeedButton.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The quoted aliases serve as column names in the dialog: they fill the column box, and the
// wrapped statement filters and sorts by them. There is no ORDER BY here, so the order a test
// relies on comes from the dialog.
const QString kMaterialSql = QStringLiteral("SELECT codigo \"Código\", nome \"Nome\" FROM lookup_material");

// A test of this fixture queues a step with the driver, opens the dialog over a small in-memory
// table and lets the step play the user while Open blocks. The step copies what it sees into
// locals, and the checks follow once Open has returned, because the query is closed by then and
// its rows can no longer be read.
class PesquisaGlobal5 : public ::testing::Test {
protected:
    void SetUp() override
    {
        // No call in this fixture hands the database to the dialog, which therefore has to reach
        // it through shared state. Keep the name, and keep the database open before the dialog is
        // used.
        m_database = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
        m_database->setDriverName(QStringLiteral("SQLITE"));
        // SQLite keeps a :memory: database only as long as its connection, so every test starts
        // with a new table and leaves no file behind.
        m_database->params() << QStringLiteral("SERVER NAME=:memory:");
        m_database->open();
        m_database->execute(QStringLiteral("CREATE TABLE lookup_material (codigo NUMBER(10), nome VARCHAR2(40))"));
        // The names are not in alphabetical order, so a sort by name shows: the codes come as 3,
        // 1, 2. Row 4 has no name, which brings NULL into both the search and the sort.
        for (const char* row : {"1, 'Parafuso'", "2, 'Porca'", "3, 'Arruela'", "4, NULL"})
            m_database->execute(QStringLiteral("INSERT INTO lookup_material VALUES (%1)").arg(QLatin1String(row)));
        m_dialog = std::make_unique<TF_PesquisaGlobal5>();
    }

    void TearDown() override
    {
        // The dialog and its query go first, while the database they ran on still exists.
        m_dialog.reset();
        m_database.reset();
    }

    // Opens the dialog with column 1 as the result and column 2 preselected for the search. Both
    // positions count from one, as does the operator: 1 is Iniciado and the default 3 is Contendo.
    // The return value is the result column of the accepted row, or null after a cancel.
    QVariant openMaterials(std::function<void(TF_PesquisaGlobal5&)> step, int defaultOperator = 3,
                           pgStyle style = pgWordSearch, const QString& orderField = {})
    {
        // This has to precede Open, which does not return before the dialog is closed.
        m_driver.whenModalShown([this, step](ui::Form&) { step(*m_dialog); });
        return m_dialog->Open(kMaterialSql, 1, 2, defaultOperator, style, orderField);
    }

    static int countLines(const QStringList& lines, const QString& start)
    {
        int n = 0;
        for (const QString& line : lines)
            n += line.startsWith(start) ? 1 : 0;
        return n;
    }

    std::unique_ptr<db::Database> m_database;
    std::unique_ptr<TF_PesquisaGlobal5> m_dialog;
    test::UiDriver m_driver;
};

TEST_F(PesquisaGlobal5, WrapsTheCallersSelectAndReturnsTheColumnOfTheAcceptedRow)
{
    QStringList sql;
    QString selectedColumn;
    QString selectedOperator;
    const QVariant result = openMaterials(
        [&](TF_PesquisaGlobal5& d) {
            sql = d.Query().sql().lines();
            selectedColumn = d.ComboBox1->currentText();
            selectedOperator = d.ComboBox2->currentText();
            d.Query().setRecNo(3);  // ordered by name: Arruela, Parafuso, Porca, (null)
            test::UiDriver::activate(&d);
            // Return accepts the current row when the grid has the focus, but runs a search when
            // the search text has it, so the focus is set first.
            d.DBGrid1->setFocus();
            test::UiDriver::press(Qt::Key_Return);
        },
        1, pgWordSearch, QStringLiteral(" Nome "));

    // No search has run, so nothing stands below the WHERE marker. The order field was passed as "
    // Nome " and is trimmed before it is quoted, since spaces inside the quotes would name another
    // column.
    EXPECT_EQ(sql, (QStringList{QStringLiteral("SELECT * FROM ("), kMaterialSql, QStringLiteral(")"),
                                QStringLiteral("/* Clausula WHERE */"), QStringLiteral("/* Clausula ORDER BY */"),
                                QStringLiteral("ORDER BY \"Nome\"")}));
    EXPECT_EQ(selectedColumn, QStringLiteral("Nome"));
    EXPECT_EQ(selectedOperator, QStringLiteral("Iniciado"));
    // Record 3 in name order is Porca, whose column 1 holds 2.
    EXPECT_EQ(result.toInt(), 2);
    EXPECT_FALSE(m_dialog->Query().isActive()) << "the query is closed when Open returns";
}

// All three ways out run on the same dialog object, so the loop also shows that it can be opened
// again after each of them.
TEST_F(PesquisaGlobal5, CancelEscAndTheCloseButtonReturnNull)
{
    const std::function<void(TF_PesquisaGlobal5&)> ways[] = {
        [](TF_PesquisaGlobal5& d) { d.B_Cancela->click(); },
        [](TF_PesquisaGlobal5& d) {
            test::UiDriver::activate(&d);
            test::UiDriver::press(Qt::Key_Escape);
        },
        [](TF_PesquisaGlobal5& d) { d.close(); },
    };
    for (const auto& way : ways) {
        const QVariant result = openMaterials(way);
        EXPECT_TRUE(result.isNull());
        EXPECT_FALSE(m_dialog->Query().isActive());
    }
}

// The text rafu occurs only in Parafuso. A single hit accepts the row and closes the dialog, which
// is why the step neither accepts nor cancels by itself.
TEST_F(PesquisaGlobal5, SearchFindingOneRowReturnsItAtOnce)
{
    const QVariant result = openMaterials([](TF_PesquisaGlobal5& d) {
        test::UiDriver::type(d.Word_Search, QStringLiteral("rafu"));
        test::UiDriver::press(Qt::Key_Return);
    });
    EXPECT_EQ(result.toInt(), 1);
}

// Operator 1 is Iniciado, so p matches the names beginning with it, Parafuso and Porca, in either
// case. With two hits the user still has to choose, and the step must close the dialog itself.
TEST_F(PesquisaGlobal5, SearchFindingSeveralRowsStaysOpenOnTheFirstWithTheFocusKept)
{
    QStringList sql;
    int rows = 0;
    int recNo = 0;
    bool searchTextKeptFocus = false;
    const QVariant result = openMaterials(
        [&](TF_PesquisaGlobal5& d) {
            test::UiDriver::type(d.Word_Search, QStringLiteral("p"));
            test::UiDriver::press(Qt::Key_Return);
            sql = d.Query().sql().lines();
            rows = d.Query().recordCount();
            recNo = d.Query().recNo();
            // Read before the cancel, because closing the dialog takes the focus away from the
            // text.
            searchTextKeptFocus = test::UiDriver::focused() == d.Word_Search;
            d.B_Cancela->click();
        },
        1);
    EXPECT_TRUE(result.isNull());
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(recNo, 1);
    EXPECT_TRUE(searchTextKeptFocus) << "the step to the grid is skipped";
    EXPECT_TRUE(sql.contains(QStringLiteral("WHERE Upper(\"Nome\") LIKE :pPesquisa")));
}

// Pasted into the statement, this text would give "Nome" = 'x' OR '1'='1' and match every row. As
// a bound value it is one long string that equals no name, so the list is empty.
TEST_F(PesquisaGlobal5, SearchTextIsABoundValueNeverPartOfTheStatement)
{
    QStringList sql;
    // Starts at -1, so a step that never ran cannot pass for a search that found nothing.
    int rows = -1;
    openMaterials([&](TF_PesquisaGlobal5& d) {
        // With this choice the text is compared as typed, so the condition names the bare column
        // instead of wrapping it in Upper().
        d.RadioIdentico->setChecked(true);
        // The box index counts from zero while the operator argument of Open counts from one, so
        // index 3 is "=" although argument 3 is Contendo.
        d.ComboBox2->setCurrentIndex(3);  // "="
        test::UiDriver::type(d.Word_Search, QStringLiteral("x' OR '1'='1"));
        d.B_Localiza->click();
        sql = d.Query().sql().lines();
        rows = d.Query().recordCount();
        d.B_Cancela->click();
    });
    EXPECT_EQ(rows, 0);
    EXPECT_TRUE(sql.contains(QStringLiteral("WHERE \"Nome\" = :pPesquisa"))) << sql.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(sql.join(QLatin1Char('\n')).contains(QLatin1String("OR '1'")));
}

// A pattern made only of wildcards matches every string but not NULL, for which LIKE is never
// true. Three of the four rows remain.
TEST_F(PesquisaGlobal5, EmptySearchWithContendoListsEveryRowWithAValue)
{
    int rows = -1;
    openMaterials([&](TF_PesquisaGlobal5& d) {
        test::UiDriver::activate(&d);
        test::UiDriver::press(Qt::Key_F3);
        rows = d.Query().recordCount();
        d.B_Cancela->click();
    });
    EXPECT_EQ(rows, 3) << "the row without a name is left out";
}

// Each search must replace the WHERE line of the one before, and the sort must survive the search
// that follows it. A second WHERE or ORDER BY line would make the statement invalid.
TEST_F(PesquisaGlobal5, SearchSortSearchKeepsOneWhereAndOneOrderBy)
{
    QStringList sql;
    QStringList names;
    openMaterials([&](TF_PesquisaGlobal5& d) {
        // The letters r and a each occur in all three names, so both searches find several rows. A
        // single hit would close the dialog before the next action.
        test::UiDriver::type(d.Word_Search, QStringLiteral("r"));
        d.B_Localiza->click();
        d.DBGrid1->clickTitle(d.DBGrid1->column(1));
        d.Word_Search->setText(QStringLiteral("a"));
        d.B_Localiza->click();
        sql = d.Query().sql().lines();
        // Records count from one and columns from zero here, so column 1 is the name.
        for (int r = 1; r <= d.Query().recordCount(); ++r)
            names << d.Query().valueAt(r, 1).toString();
        d.B_Cancela->click();
    });
    EXPECT_EQ(countLines(sql, QStringLiteral("/* Clausula WHERE */")), 1);
    EXPECT_EQ(countLines(sql, QStringLiteral("WHERE ")), 1);
    EXPECT_EQ(countLines(sql, QStringLiteral("/* Clausula ORDER BY */")), 1);
    EXPECT_EQ(countLines(sql, QStringLiteral("ORDER BY ")), 1);
    EXPECT_EQ(sql.last(), QStringLiteral("ORDER BY \"Nome\""));
    EXPECT_EQ(names, (QStringList{QStringLiteral("Arruela"), QStringLiteral("Parafuso"), QStringLiteral("Porca")}));
}

// The title arrow used to toggle to descending on a second click over rows
// still sorted ascending, and to stay on the title into the next call.
TEST_F(PesquisaGlobal5, TheTitleArrowShowsTheOrderOfThisCall)
{
    using grid::SortOrder;
    // Collects the marks of all columns, so an arrow left on a title that was not clicked shows up
    // too.
    const auto marksOf = [](const TF_PesquisaGlobal5& d) {
        QList<SortOrder> marks;
        for (int i = 0; i < d.DBGrid1->columnCount(); ++i)
            marks << d.DBGrid1->column(i).sortOrder();
        return marks;
    };
    QList<SortOrder> afterTwoClicks;
    QString firstName;
    openMaterials([&](TF_PesquisaGlobal5& d) {
        // Two clicks on the same title, with the mark and the first row read together: the arrow
        // has to agree with the rows, which are still ascending.
        d.DBGrid1->clickTitle(d.DBGrid1->column(1));
        d.DBGrid1->clickTitle(d.DBGrid1->column(1));
        afterTwoClicks = marksOf(d);
        firstName = d.Query().valueAt(1, 1).toString();
        d.B_Cancela->click();
    });
    EXPECT_EQ(afterTwoClicks, (QList<SortOrder>{SortOrder::None, SortOrder::Ascending}));
    EXPECT_EQ(firstName, QStringLiteral("Arruela"));

    QList<SortOrder> nextCall;
    // The same dialog opened again without an order field, so the arrow of the previous call must
    // be gone.
    openMaterials([&](TF_PesquisaGlobal5& d) {
        nextCall = marksOf(d);
        d.B_Cancela->click();
    });
    EXPECT_EQ(nextCall, (QList<SortOrder>{SortOrder::None, SortOrder::None})) << "in the caller's order";

    QList<SortOrder> orderedCall;
    // With an order field the rows arrive sorted, and the title carries its arrow before any
    // click.
    openMaterials(
        [&](TF_PesquisaGlobal5& d) {
            orderedCall = marksOf(d);
            d.B_Cancela->click();
        },
        3, pgWordSearch, QStringLiteral("Código"));
    EXPECT_EQ(orderedCall, (QList<SortOrder>{SortOrder::Ascending, SortOrder::None}));
}

// The positions given to Open count ROWID as well: 2 is Código for the result and 3 is Nome for
// the search, although Nome is only the second entry of the box.
TEST_F(PesquisaGlobal5, RowIdColumnIsNeitherShownNorOfferedAndCountsForThePreselection)
{
    QStringList columns;
    QString selected;
    bool rowIdHidden = false;
    m_driver.whenModalShown([&](ui::Form&) {
        for (int i = 0; i < m_dialog->ComboBox1->count(); ++i)
            columns << m_dialog->ComboBox1->itemText(i);
        selected = m_dialog->ComboBox1->currentText();
        grid::Column* rowId = m_dialog->DBGrid1->columnByFieldName(QStringLiteral("ROWID"));
        // The column stays in the grid and is merely hidden, both by its own flag and in the view.
        // The null test comes first, so a missing column fails the check instead of crashing the
        // test.
        rowIdHidden = rowId && !rowId->isVisible() && m_dialog->DBGrid1->isColumnHidden(rowId->index());
        m_dialog->B_Cancela->click();
    });
    m_dialog->Open(QStringLiteral("SELECT rowid \"ROWID\", codigo \"Código\", nome \"Nome\" FROM lookup_material"), 2, 3,
                   1, pgWordSearch, {});
    EXPECT_EQ(columns, (QStringList{QStringLiteral("Código"), QStringLiteral("Nome")}));
    EXPECT_EQ(selected, QStringLiteral("Nome"));
    EXPECT_TRUE(rowIdHidden);
}

TEST_F(PesquisaGlobal5, ListOnlyStyleHidesTheSearchAndIgnoresF3)
{
    // Both flags start as true, the opposite of what is expected, so the checks fail if the step
    // never runs.
    bool panelShown = true;
    bool searchShown = true;
    QStringList before;
    QStringList after;
    const QVariant result = openMaterials(
        [&](TF_PesquisaGlobal5& d) {
            panelShown = d.Panel1->isVisible();
            searchShown = d.B_Localiza->isVisible();
            before = d.Query().sql().lines();
            test::UiDriver::activate(&d);
            test::UiDriver::press(Qt::Key_F3);
            after = d.Query().sql().lines();
            // The cursor has not been moved, so the current row is the first one, with code 1.
            d.DBGrid1->onDblClick();
        },
        3, pgSingle);
    EXPECT_FALSE(panelShown);
    EXPECT_FALSE(searchShown);
    EXPECT_EQ(before, after);
    EXPECT_EQ(m_dialog->Tag, 0);
    EXPECT_EQ(result.toInt(), 1) << "a double click accepts the current row";
}

TEST_F(PesquisaGlobal5, SelectTheDatabaseRefusesReachesTheCallerWithoutADialog)
{
    // Closes the dialog should it show; the timer dies with the dialog otherwise.
    bool shown = false;
    // A zero timer fires only from a running event loop. When Open throws before showing the
    // dialog there is no such loop and shown stays false; otherwise the timer ends the dialog, and
    // the test fails instead of waiting.
    QTimer::singleShot(0, m_dialog.get(), [this, &shown] {
        shown = true;
        m_dialog->setModalResult(ui::mrCancel);
    });
    EXPECT_THROW(m_dialog->Open(QStringLiteral("SELECT nada FROM tabela_inexistente"), 1, 1, 1, pgWordSearch, {}),
                 db::DbError);
    EXPECT_FALSE(shown);
    EXPECT_FALSE(m_dialog->isVisible());
}

// Regression: titles measured in the view's font were cut in the header's bold
// one, long names were cut at widths taken from the declared size, and the three
// case buttons overlapped in the search panel's fixed height.
TEST_F(PesquisaGlobal5, NoTitleNameOrCaseButtonIsCut)
{
    // This name fills the declared 40 characters exactly, and mostly with wide capitals, so a
    // width estimated from the length alone can be too small for it.
    m_database->execute(QStringLiteral("INSERT INTO lookup_material VALUES (5, 'ARRUELA LISA AÇO INOXIDÁVEL M10 X 2,5 MM')"));
    m_driver.whenModalShown([](ui::Form& f) {
        auto& d = static_cast<TF_PesquisaGlobal5&>(f);
        test::UiDriver::settle();
        for (int c = 0; c < d.DBGrid1->columnCount(); ++c) {
            const int width = d.DBGrid1->columnWidth(c);
            const grid::Column& column = d.DBGrid1->column(c);
            // The header measures the caption itself, because its font differs from that of the
            // cells.
            EXPECT_GE(width, d.DBGrid1->gridHeader().titleWidth(column.caption())) << column.caption().toStdString();
            for (int recNo = 1; recNo <= d.Query().recordCount(); ++recNo) {
                const QString text = d.Query().displayTextAt(recNo, c);
                EXPECT_GT(width, d.DBGrid1->fontMetrics().horizontalAdvance(text)) << text.toStdString();
            }
        }
        const QWidget* cases[] = {d.RadioMaiuscula, d.RadioMinuscula, d.RadioIdentico};
        for (int i = 0; i < 3; ++i) {
            // Below the height of its minimum size hint a button has no room for its label.
            EXPECT_GE(cases[i]->height(), cases[i]->minimumSizeHint().height()) << i;
            if (i > 0) {
                EXPECT_FALSE(cases[i]->geometry().intersects(cases[i - 1]->geometry())) << i;
            }
        }
        d.B_Cancela->click();
    });
    // The third column repeats the short codes under a long title, so there the title decides the
    // width, while in the name column the data does.
    m_dialog->Open(QStringLiteral("SELECT codigo \"Código\", nome \"Nome\", codigo \"Código no fornecedor\" "
                                  "FROM lookup_material"),
                   1, 2, 3, pgWordSearch, {});
    // The expectations sit inside the step, so without this check the test would pass even if the
    // step had never run.
    EXPECT_TRUE(m_driver.modalStepRan());
}

// The two functions work as a pair: Predicado gives the comparison with its placeholder,
// ValorPredicado the value to bind. The wildcards belong to the value, so for Iniciado " abc "
// becomes LIKE :pPesquisa with abc%, the outer spaces trimmed.
TEST(PesquisaGlobal5Predicate, ComparisonAndBoundValuePerOperator)
{
    struct Case {
        const char* op;
        const char* comparison;
        const char* bound;
    };
    const Case cases[] = {
        {"Contendo", "LIKE :pPesquisa", "%abc%"}, {"Iniciado", "LIKE :pPesquisa", "abc%"},
        {"Finalizado", "LIKE :pPesquisa", "%abc"}, {"=", "= :pPesquisa", "abc"},
        {"<>", "<> :pPesquisa", "abc"},           {">=", ">= :pPesquisa", "abc"},
    };
    // This test has no fixture and so no database; the functions must work on a dialog that was
    // never opened.
    TF_PesquisaGlobal5 dialog;
    for (const Case& c : cases) {
        const QString op = QString::fromUtf8(c.op);
        EXPECT_EQ(dialog.Predicado(op, QStringLiteral(" abc ")), QString::fromUtf8(c.comparison)) << c.op;
        EXPECT_EQ(TF_PesquisaGlobal5::ValorPredicado(op, QStringLiteral(" abc ")), QString::fromUtf8(c.bound)) << c.op;
    }
    // An operator that is not in the list raises an exception instead of ending up in the
    // statement.
    EXPECT_THROW(dialog.Predicado(QStringLiteral("; DROP"), {}), db::Exception);
}

} // namespace

// F3 with an empty text leaves the three named rows of the four, so the export has to follow the
// filtered grid and not the table.
TEST_F(PesquisaGlobal5, TheResultExportsAsShown)
{
    int exported = -1;
    openMaterials([&](TF_PesquisaGlobal5& d) {
        test::UiDriver::activate(&d);
        test::UiDriver::press(Qt::Key_F3);
        exported = test::expectExportShowsGrid(*d.DBGrid1);
        d.B_Cancela->click();
    });
    EXPECT_EQ(exported, 3);
}
