// Table and banded views over engine queries: rows and columns, the focused row
// and the current record, custom drawing, footer summaries, check-box columns,
// title clicks, the Enter key and lazy reading of large queries.
#include "db/DataSource.h"
#include "db/Database.h"
#include "db/Exception.h"
#include "db/Query.h"
#include "db/SilentAbort.h"
#include "grid/Band.h"
#include "grid/BandedTableView.h"
#include "grid/Column.h"
#include "grid/FooterSummary.h"
#include "grid/GridHeader.h"
#include "grid/GridModel.h"
#include "grid/HandlerRunner.h"
#include "grid/TableView.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The queries find the suite's database by this name, so the Database, the fixture's query and the
// queries built inside tests must all use the same one.
const QString kConnection = QStringLiteral("GRID_VIEWS_TEST");
// Must equal the number of rows createBigTable inserts: five digits of ten values each give 10^5.
constexpr int kBigRows = 100000;

// Failures of handlers, recorded instead of shown in an error window.
class RecordingRunner {
public:
    // The installed function holds a pointer to this object and turns a handler's outcome into a
    // bool: true when it ran to its end, false after a SilentAbort or a db::Exception. Other
    // exception types are not caught here and pass on to the caller of the runner.
    RecordingRunner()
    {
        grid::setHandlerRunner([this](const std::function<void()>& handler) {
            try {
                handler();
                return true;
            } catch (const db::SilentAbort&) {
                ++silentAborts;
            } catch (const db::Exception& e) {
                failures << e.message();
            }
            return false;
        });
    }
    // Puts an empty function in place of the lambda, which would otherwise stay installed with a
    // dangling pointer to this object.
    ~RecordingRunner() { grid::setHandlerRunner({}); }

    QStringList failures;
    int silentAborts = 0;
};

// The database lives as long as the suite, while the runner, query, data source and view are new
// for each test. A test usually calls makeView, sets the options it needs, opens the query and
// then calls showView, because clicks and painting need a laid-out view.
class GridViews : public ::testing::Test {
protected:
    // Runs once per test suite. The rows of grid_req are therefore shared between tests, and a
    // test that writes a value turns on cached updates on its own query first.
    static void SetUpTestSuite()
    {
        s_database = new db::Database(kConnection);
        s_database->setDriverName(QStringLiteral("SQLITE"));
        s_database->params() << QStringLiteral("SERVER NAME=:memory:");
        s_database->open();
        s_database->execute(QStringLiteral(
            "CREATE TABLE grid_req (id NUMBER(10), name VARCHAR2(40), aprovado VARCHAR2(1), qtd NUMBER(12,2), sel NUMBER(1))"));
        s_database->execute(QStringLiteral("INSERT INTO grid_req VALUES (1, 'Alpha', 'P', 10.5, 0)"));
        s_database->execute(QStringLiteral("INSERT INTO grid_req VALUES (2, 'Beta', 'S', 1234.25, 1)"));
        s_database->execute(QStringLiteral("INSERT INTO grid_req VALUES (3, 'Gamma', 'N', -2, 0)"));
        // The nulls in aprovado and qtd serve the tests for empty cells, for a sum over nulls and
        // for a row that custom drawing leaves at its defaults.
        s_database->execute(QStringLiteral("INSERT INTO grid_req VALUES (4, 'Delta', NULL, NULL, 0)"));
        createBigTable();
    }

    // 100,000 rows from five copies of the ten digits.
    static void createBigTable()
    {
        s_database->execute(QStringLiteral("CREATE TABLE grid_digit (n NUMBER(1))"));
        for (int n = 0; n < 10; ++n)
            s_database->execute(QStringLiteral("INSERT INTO grid_digit VALUES (%1)").arg(n));
        // The five copies act as the decimal digits of a number from 0 to 99999, and adding 1
        // makes the ids run from 1 to 100000 without gaps. For example a=2, b=1 and the rest 0
        // give 2 + 10 + 1 = 13.
        s_database->execute(QStringLiteral("CREATE TABLE grid_big (id NUMBER(10), name VARCHAR2(20))"));
        s_database->execute(QStringLiteral(
            "INSERT INTO grid_big (id, name) "
            "SELECT a.n + b.n * 10 + c.n * 100 + d.n * 1000 + e.n * 10000 + 1, 'Row' "
            "FROM grid_digit a CROSS JOIN grid_digit b CROSS JOIN grid_digit c "
            "CROSS JOIN grid_digit d CROSS JOIN grid_digit e"));
    }

    // Clearing the pointer matters because the parameterized suite below inherits these functions
    // and creates the database again.
    static void TearDownTestSuite()
    {
        delete s_database;
        s_database = nullptr;
    }

    // Leaves the query closed, so that a test can still change the SQL or the cached updates
    // before it opens it.
    void SetUp() override
    {
        m_query.setDatabaseName(kConnection);
        m_query.sql().setText(QStringLiteral("SELECT id, name, aprovado, qtd, sel FROM grid_req ORDER BY id"));
        m_source.setDataSet(&m_query);
    }

    // Destroys the view while the query, the data source and the handler runner still exist.
    void TearDown() override { m_view.reset(); }

    // Tests rely on the column indexes made here: ID 0, NAME 1, APROVADO 2 and hidden, QTD 3. A
    // column added afterwards gets index 4. The view is returned unshown, and a second call would
    // destroy the first view.
    grid::TableView& makeView()
    {
        m_view = std::make_unique<grid::TableView>();
        m_view->setDataSource(&m_source);
        m_view->addColumn(QStringLiteral("ID"), QStringLiteral("Código"), 50);
        m_view->addColumn(QStringLiteral("NAME"), QStringLiteral("Nome"), 120);
        m_view->addColumn(QStringLiteral("APROVADO"), QStringLiteral("Situação"), 40).setVisible(false);
        m_view->addColumn(QStringLiteral("QTD"), QStringLiteral("Qtde"), 80);
        m_view->resize(500, 300);
        return *m_view;
    }

    // Needed before clickCell or any check of pixels, since cell rectangles come from the layout.
    void showView()
    {
        m_view->show();
        settle();
    }

    // Lets the view lay itself out and ask for rows (each step posts the next).
    static void settle()
    {
        // A fixed number of passes ends even when the view keeps posting work, as it can with a
        // large query.
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents();
    }

    // Asks the model and not the screen, so it also works on a view that was never shown. The row
    // counts from 0, whereas record numbers count from 1: row 1 is record 2.
    QString cellText(int row, int col) const
    {
        return m_view->model()->index(row, col).data(Qt::DisplayRole).toString();
    }

    // visualRect answers in viewport coordinates, which is why the click goes to the viewport and
    // not to the view. The cell must be visible, and the row counts from 0.
    void clickCell(int row, int col)
    {
        const QRect r = m_view->visualRect(m_view->model()->index(row, col));
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, r.center());
        QApplication::processEvents();
    }

    static db::Database* s_database;
    // Members are destroyed in reverse order, so the runner, declared first, outlasts the query,
    // the source and the view whose handlers it may have to run.
    RecordingRunner m_runner;
    db::Query m_query;
    db::DataSource m_source;
    std::unique_ptr<grid::TableView> m_view;
};

db::Database* GridViews::s_database = nullptr;

// Goes through a full cycle of closed, open, closed and open again, to show that the rows follow
// the query while the column settings belong to the view.
TEST_F(GridViews, ShowsOneRowPerRecordAndTheColumnsWithTheirCaptions)
{
    grid::TableView& view = makeView();
    EXPECT_EQ(view.model()->rowCount(), 0) << "a closed query shows no rows";
    m_query.open();
    showView();

    EXPECT_EQ(view.model()->rowCount(), 4);
    // The hidden column counts in the model; hiding it affects the view alone.
    EXPECT_EQ(view.model()->columnCount(), 4);
    EXPECT_EQ(view.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));
    EXPECT_EQ(view.model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Qtde"));
    EXPECT_EQ(cellText(0, 0), QStringLiteral("1"));
    EXPECT_EQ(cellText(1, 1), QStringLiteral("Beta"));
    EXPECT_EQ(cellText(3, 3), QString()) << "a null shows empty";
    EXPECT_TRUE(view.isColumnHidden(2));
    EXPECT_EQ(view.columnWidth(1), 120);

    // The role carries vertical flags as well, so the mask keeps the horizontal part for the
    // comparison.
    const auto alignment = [&](int col) {
        return Qt::Alignment(view.model()->index(0, col).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(alignment(0), Qt::AlignRight) << "numbers align right unless told";
    EXPECT_EQ(alignment(1), Qt::AlignLeft);
    // An alignment set on the column takes the place of the one derived from the field's type.
    view.column(1).setAlignment(Qt::AlignHCenter);
    EXPECT_EQ(alignment(1), Qt::AlignHCenter);

    m_query.close();
    EXPECT_EQ(view.model()->rowCount(), 0);
    m_query.open();
    EXPECT_EQ(view.model()->rowCount(), 4);
    EXPECT_EQ(view.columnWidth(1), 120) << "reopening keeps the column widths";
    EXPECT_TRUE(view.isColumnHidden(2)) << "reopening keeps hidden columns hidden";
}

// A column without a matching field is no error: its field is null and its cells are empty.
// Setting another field name while the query is open binds it at once.
TEST_F(GridViews, ColumnBoundToAMissingFieldShowsEmptyAndCanBeReboundLater)
{
    grid::TableView& view = makeView();
    grid::Column& extra = view.addColumn(QStringLiteral("NOT_THERE"), QStringLiteral("X"));
    m_query.open();
    EXPECT_EQ(extra.field(), nullptr);
    EXPECT_EQ(cellText(0, extra.index()), QString());
    // The lower-case name finds the field that the other columns call NAME, so the lookup must
    // ignore case.
    extra.setFieldName(QStringLiteral("name"));
    ASSERT_NE(extra.field(), nullptr);
    EXPECT_EQ(cellText(0, extra.index()), QStringLiteral("Alpha"));
}

// Covers both orders of destruction: first the data source goes while its query lives on, then the
// query goes while its data source lives on.
TEST_F(GridViews, ViewThatOutlivesItsDataSourceOrQueryEmptiesInsteadOfTouchingThem)
{
    grid::TableView& view = makeView();
    {
        db::Query query(kConnection);
        query.sql().setText(QStringLiteral("SELECT id FROM grid_req"));
        auto source = std::make_unique<db::DataSource>(&query);
        view.setDataSource(source.get());
        query.open();
        EXPECT_EQ(view.model()->rowCount(), 4);
        source.reset();  // forms destroy their data sources before their child widgets
        EXPECT_EQ(view.dataSource(), nullptr);
        EXPECT_EQ(view.model()->rowCount(), 0);
    }
    {
        auto query = std::make_unique<db::Query>(kConnection);
        query->sql().setText(QStringLiteral("SELECT id FROM grid_req"));
        db::DataSource source(query.get());
        view.setDataSource(&source);
        query->open();
        // The data source is still attached to the view here, so the view has to learn of the loss
        // through it and report a null query.
        query.reset();
        EXPECT_EQ(view.query(), nullptr);
        EXPECT_EQ(view.model()->rowCount(), 0);
        view.setDataSource(nullptr);
    }
    // Lays out and paints the view with no source attached, which would fail if it had kept a
    // pointer to either destroyed object.
    showView();
}

// Checks the link in both directions: moves made on the query must reach the view, and moves made
// by mouse or keyboard must reach the query. No handler may fail along the way.
TEST_F(GridViews, FocusedRowFollowsTheCurrentRecordBothWays)
{
    grid::TableView& view = makeView();
    m_query.open();
    showView();
    EXPECT_EQ(view.focusedRecNo(), 1);

    m_query.setRecNo(3);
    EXPECT_EQ(view.focusedRecNo(), 3) << "query -> view";
    m_query.first();
    EXPECT_EQ(view.focusedRecNo(), 1);

    // Row 1 is the second row, hence record 2; column 1 is NAME.
    clickCell(1, 1);
    EXPECT_EQ(m_query.recNo(), 2) << "a click moves the record";
    EXPECT_EQ(view.focusedColumn()->fieldName(), QStringLiteral("NAME"));

    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(m_query.recNo(), 3) << "the arrow key moves the record";

    m_query.last();
    EXPECT_EQ(view.focusedRecNo(), 4);
    EXPECT_TRUE(m_runner.failures.isEmpty()) << m_runner.failures.join(QLatin1Char('\n')).toStdString();
}

// When beforeScroll throws, the query stays where it was, and the view, whose focus the click had
// sent to another row, must return to the query's record.
TEST_F(GridViews, RecordThatRefusesToMoveKeepsTheFocusOnItsRow)
{
    grid::TableView& view = makeView();
    m_query.open();
    showView();
    // SilentAbort refuses the move without a message, so the runner counts it apart from the
    // failures.
    m_query.beforeScroll = [](db::Query&) { throw db::SilentAbort(); };

    clickCell(2, 0);
    QApplication::processEvents();

    EXPECT_EQ(m_query.recNo(), 1);
    EXPECT_EQ(view.focusedRecNo(), 1) << "the view went back to the record the query stayed on";
    // Exactly one abort shows that putting the focus back does not itself try to move the record
    // and run the hook again.
    EXPECT_EQ(m_runner.silentAborts, 1);
    m_query.beforeScroll = nullptr;
}

// The colours must come from the record being drawn and not from the current one, and reading them
// must not scroll the query. The test first asks for the computed look of each row, then checks a
// painted pixel.
TEST_F(GridViews, CustomDrawColoursEachRowByItsOwnSituationWithoutMovingTheRecord)
{
    grid::TableView& view = makeView();
    int scrolls = 0;
    m_query.afterScroll = [&](db::Query&) { ++scrolls; };
    m_query.open();
    // Drops whatever scrolls the opening raised, so that the count at the end covers showing and
    // painting alone.
    scrolls = 0;
    view.onCustomDrawCell = [](grid::CustomDrawCellEvent& e) {
        if (e.isSelected())
            return;
        // Reads the drawn row's value although APROVADO is a hidden column; a field needs no
        // visible column to be used here.
        const QString situation = e.value(QStringLiteral("APROVADO")).toString();
        if (situation == QLatin1String("P"))
            e.textColor = QColor(128, 0, 128);
        else if (situation == QLatin1String("S"))
            e.textColor = Qt::darkGreen;
        else if (situation == QLatin1String("N")) {
            e.textColor = Qt::red;
            e.background = Qt::yellow;
            e.bold = true;
        }
    };
    showView();

    struct Case {
        int recNo;
        QColor text;
        QColor background;
        bool bold;
    };
    const grid::StyleSheet& sheet = view.gridStyleSheet();
    // Rows 2 and 4 have even record numbers and so start from the contentEven background. Row 2
    // changes its text colour but not its background, while row 3 changes text, background and
    // weight.
    const Case cases[] = {
        {1, sheet.selectionText, sheet.selection, false},  // the current record: the handler leaves it alone
        {2, Qt::darkGreen, sheet.contentEven, false},
        {3, Qt::red, Qt::yellow, true},
        {4, sheet.contentText, sheet.contentEven, false},  // no situation: default painting
    };
    for (const Case& c : cases) {
        // Takes a record number counted from 1, unlike the model's rows.
        const grid::CustomDrawCellEvent look = view.cellAppearance(c.recNo, view.column(1));
        EXPECT_EQ(look.textColor, c.text) << "row " << c.recNo;
        EXPECT_EQ(look.background, c.background) << "row " << c.recNo;
        EXPECT_EQ(look.bold, c.bold) << "row " << c.recNo;
    }

    // What the handler chose is what is painted.
    const QImage image = view.viewport()->grab().toImage();
    // One pixel inside the corner of a right-aligned number cell, away from its digits, so the
    // background shows. Model row 2 is record 3, the one the handler paints yellow.
    const QPoint inRow3 = view.visualRect(view.model()->index(2, 0)).topLeft() + QPoint(1, 1);
    EXPECT_EQ(image.pixelColor(inRow3), QColor(Qt::yellow));

    EXPECT_EQ(m_query.recNo(), 1);
    EXPECT_EQ(scrolls, 0) << "painting raised no dataset events";
}

// A thousand prices of 0.10 used to add up to 99.9999999999986 in binary.
TEST_F(GridViews, FooterSumAddsDecimalsExactly)
{
    db::Query query(kConnection);
    query.sql().setText(QStringLiteral("SELECT 0.1 price FROM DUAL CONNECT BY LEVEL <= 1000"));
    query.open();
    // EXPECT_EQ compares doubles exactly, so a sum that gathered binary rounding errors over the
    // 1000 rows would not pass. The second argument is the field's index in the query.
    EXPECT_EQ(grid::FooterSummary::compute(query, 0, grid::SummaryKind::Sum), 100.0);
}

// The handler fails for the cells of every row, and the view is painted more than once, yet the
// user should get one message and not a flood of them.
TEST_F(GridViews, FailingCustomDrawIsReportedOnceAfterThePaint)
{
    grid::TableView& view = makeView();
    m_query.open();
    view.onCustomDrawCell = [](grid::CustomDrawCellEvent& e) { e.value(QStringLiteral("NO_SUCH_FIELD")); };
    showView();
    // Forces a second paint at once; the event pass that follows lets a report that was put off
    // until after painting arrive before the count is checked.
    view.viewport()->repaint();
    QApplication::processEvents();
    ASSERT_EQ(m_runner.failures.size(), 1);
    EXPECT_TRUE(m_runner.failures[0].contains(QLatin1String("NO_SUCH_FIELD"), Qt::CaseInsensitive));
}

// A closed query gives an empty footer, an open one gives the summaries in each column's format,
// and a posted edit changes the sum without reopening the query.
TEST_F(GridViews, FooterShowsCountAndSumWithTheirFormatsAndFollowsChanges)
{
    grid::TableView& view = makeView();
    view.column(0).setFooterSummary(grid::SummaryKind::Count, QStringLiteral("Total:,0"));
    // The part before the semicolon formats positive sums and the part after it negative ones. The
    // second part writes its own minus sign, so the number itself is shown without one.
    view.column(3).setFooterSummary(grid::SummaryKind::Sum, QStringLiteral(" ,0.00;- ,0.00"));
    view.setFooterVisible(true);
    EXPECT_EQ(view.footerText(view.column(0)), QString()) << "closed query: no summary";
    // Needed for the edit below: as the read-only query case further down shows, a query without
    // cached updates does not let its rows be changed.
    m_query.setCachedUpdates(true);
    m_query.open();
    showView();

    EXPECT_EQ(view.footerText(view.column(0)), QStringLiteral("Total:4"));
    // 10.5 + 1234.25 - 2 = 1242.75, with Delta's null left out. The output has a dot between
    // thousands and a comma before the decimals.
    EXPECT_EQ(view.footerText(view.column(3)), QStringLiteral(" 1.242,75")) << "nulls add nothing";
    EXPECT_EQ(view.footerText(view.column(1)), QString()) << "a column without summary";

    m_query.setRecNo(2);
    m_query.edit();
    m_query.fieldByName(QStringLiteral("QTD")).setAsFloat(-2000);
    m_query.post();
    // Beta's 1234.25 became -2000, so the sum is 10.5 - 2000 - 2 = -1991.5 and the negative part
    // of the format applies.
    EXPECT_EQ(view.footerText(view.column(3)), QStringLiteral("- 1.991,50"));

    const QRect footer = view.viewport()->geometry();
    // The viewport's geometry is given in the view's coordinates, so the difference is the height
    // left below the rows.
    EXPECT_GT(view.height() - footer.bottom(), 10) << "the footer takes room under the rows";
}

// One click both moves to the row and toggles its box. Without immediate post the change waits in
// edit state until the record moves; with it, the click posts the change itself.
TEST_F(GridViews, CheckBoxColumnShowsAndWritesItsCheckedAndUncheckedValues)
{
    grid::TableView& view = makeView();
    grid::Column& sel = view.addColumn(QStringLiteral("SEL"), QStringLiteral("Sel"), 41);
    // Given as strings although the field is numeric, so matching has to compare across types.
    sel.setCheckBox(QStringLiteral("1"), QStringLiteral("0"));
    m_query.setCachedUpdates(true);
    m_query.open();
    showView();

    const auto state = [&](int row) { return view.model()->index(row, sel.index()).data(Qt::CheckStateRole).toInt(); };
    EXPECT_EQ(state(0), Qt::Unchecked);
    EXPECT_EQ(state(1), Qt::Checked) << "the number 1 matches the checked value \"1\"";
    EXPECT_EQ(cellText(1, sel.index()), QString()) << "a check box shows no text";

    // Gamma starts at 0. The click makes record 3 current and then ticks it, leaving the query in
    // edit.
    clickCell(2, sel.index());
    EXPECT_EQ(m_query.recNo(), 3);
    EXPECT_EQ(m_query.state(), db::DataSetState::Edit) << "without immediate post the row stays in edit";
    EXPECT_EQ(m_query.fieldByName(QStringLiteral("SEL")).asInteger(), 1);
    EXPECT_EQ(state(2), Qt::Checked);

    sel.setImmediatePost(true);
    clickCell(1, sel.index());  // moving posts row 3, then the click unticks row 2 and posts it
    EXPECT_EQ(m_query.recNo(), 2);
    EXPECT_EQ(m_query.state(), db::DataSetState::Browse);
    // valueAt reads a record by its number without moving to it, so both rows can be checked while
    // record 2 stays current. Beta went from 1 to 0, and Gamma kept the 1 that was posted by
    // moving away.
    EXPECT_EQ(m_query.valueAt(2, m_query.fieldByName(QStringLiteral("SEL")).index()).toInt(), 0);
    EXPECT_EQ(m_query.valueAt(3, m_query.fieldByName(QStringLiteral("SEL")).index()).toInt(), 1);
    EXPECT_TRUE(m_runner.failures.isEmpty()) << m_runner.failures.join(QLatin1Char('\n')).toStdString();
}

// One way of making the check box refuse a click. Each case sets a single obstacle, so a failure
// names the check that did not hold.
struct ReadOnlyCase {
    const char* what;
    bool columnReadOnly;
    bool viewReadOnly;
    // The obstacle here is false, not true: a query without cached updates is read-only.
    bool cachedUpdates;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReadOnlyCase. It makes failures print the description instead of raw bytes.
void PrintTo(const ReadOnlyCase& c, std::ostream* os)
{
    *os << c.what;
}

// Adds the parameter through WithParamInterface because GridViews is already a Test; TestWithParam
// would bring in a second Test base. As a suite of its own it runs SetUpTestSuite again and gets a
// fresh database.
class GridViewReadOnlyCheckBox : public GridViews, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(GridViewReadOnlyCheckBox, DoesNotToggle)
{
    const ReadOnlyCase& c = GetParam();
    grid::TableView& view = makeView();
    grid::Column& sel = view.addColumn(QStringLiteral("SEL"), QStringLiteral("Sel"), 41);
    sel.setCheckBox(1, 0);
    sel.setReadOnly(c.columnReadOnly);
    view.setReadOnly(c.viewReadOnly);
    m_query.setCachedUpdates(c.cachedUpdates);
    m_query.open();
    showView();
    // Row 0 is already the current record, so the click causes no move, and a change of state
    // could come only from the toggle.
    clickCell(0, sel.index());
    EXPECT_EQ(m_query.state(), db::DataSetState::Browse);
    EXPECT_EQ(m_query.fieldByName(QStringLiteral("SEL")).asInteger(), 0);
}

INSTANTIATE_TEST_SUITE_P(GridViews, GridViewReadOnlyCheckBox,
                         ::testing::Values(ReadOnlyCase{"read-only column", true, false, true},
                                           ReadOnlyCase{"read-only view", false, true, true},
                                           ReadOnlyCase{"read-only query", false, false, false}));

// Starts on NAME (1): the first Enter skips hidden APROVADO and lands on QTD (3), the second wraps
// to ID (0). The main key and the keypad key must behave alike.
TEST_F(GridViews, EnterMovesToTheNextVisibleColumnAndWrapsToTheFirst)
{
    grid::TableView& view = makeView();
    m_query.open();
    showView();
    view.setFocusedColumn(view.column(1));
    view.setFocus();

    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(view.focusedColumn()->index(), 3) << "the hidden column is skipped";
    QTest::keyClick(&view, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(view.focusedColumn()->index(), 0) << "from the last column back to the first";
    EXPECT_EQ(m_query.recNo(), 1) << "Enter does not change the row";
}

// The order of steps is a contract with the handler: the column has the focus when it runs, but
// the sort mark still shows the old order. The handler derives the new order from that mark, and
// the view toggles it afterwards.
TEST_F(GridViews, TitleClickFocusesTheColumnRunsTheHandlerThenTogglesTheSortOrder)
{
    grid::TableView& view = makeView();
    m_query.open();
    showView();
    QStringList seen;
    view.onTitleClick = [&](grid::Column& c) {
        // With no mark or a descending one the handler chooses ASC; with an ascending mark it
        // chooses DESC. Hence NAME gives ASC and then DESC, and QTD starts with ASC.
        const bool ascending = c.sortOrder() == grid::SortOrder::Ascending;
        seen << c.fieldName() + (ascending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
        EXPECT_EQ(view.focusedColumn(), &c);
    };
    const auto clickTitle = [&](int col) {
        const QHeaderView* header = view.horizontalHeader();
        // The middle of the section in the header viewport's coordinates, away from its edges,
        // where a press could start a resize instead of a click.
        const QPoint at(header->sectionViewportPosition(col) + header->sectionSize(col) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    };

    clickTitle(1);
    clickTitle(1);
    clickTitle(3);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("NAME ASC"), QStringLiteral("NAME DESC"), QStringLiteral("QTD ASC")}));
    EXPECT_EQ(view.column(1).sortOrder(), grid::SortOrder::None) << "one sorted column at a time";
    EXPECT_EQ(view.column(3).sortOrder(), grid::SortOrder::Ascending);
}

// A handler that sorts always ascending used to get the toggled mark, so the
// second click showed descending over ascending rows.
TEST_F(GridViews, TitleMarksShowTheOrderTheHandlerSaysItApplied)
{
    grid::TableView& view = makeView();
    m_query.open();
    showView();
    // The handler sets the mark itself through showSortOrder, and the view must then leave out its
    // own toggle, even on the second click.
    view.onTitleClick = [&view](grid::Column& c) { view.showSortOrder(c.fieldName(), grid::SortOrder::Ascending); };
    view.clickTitle(view.column(1));
    view.clickTitle(view.column(1));
    EXPECT_EQ(view.column(1).sortOrder(), grid::SortOrder::Ascending);

    view.onTitleClick = [](grid::Column&) { throw db::Exception(QStringLiteral("ORA-00904: invalid identifier")); };
    // The handler throws before any sort is applied, so the mark must neither move to column 3 nor
    // leave column 1.
    view.clickTitle(view.column(3));
    EXPECT_EQ(view.column(1).sortOrder(), grid::SortOrder::Ascending) << "a failed sort leaves the marks";
    EXPECT_EQ(view.column(3).sortOrder(), grid::SortOrder::None);
    EXPECT_EQ(m_runner.failures.size(), 1);
}

// An exception from the title handler ends in the runner with its message unchanged and does not
// travel out of clickTitle.
TEST_F(GridViews, FailingTitleHandlerIsReportedAndTheViewGoesOn)
{
    grid::TableView& view = makeView();
    m_query.open();
    showView();
    view.onTitleClick = [](grid::Column&) { throw db::Exception(QStringLiteral("ORA-00904: invalid identifier")); };
    view.clickTitle(view.column(0));
    ASSERT_EQ(m_runner.failures.size(), 1);
    EXPECT_EQ(m_runner.failures[0], QStringLiteral("ORA-00904: invalid identifier"));
}

// The cell handler receives the column, the view handler takes no argument, and the clicked row
// becomes the current record as with a single click.
TEST_F(GridViews, DoubleClickOnACellRunsBothHandlers)
{
    grid::TableView& view = makeView();
    m_query.open();
    showView();
    QString cellColumn;
    int viewClicks = 0;
    view.onCellDblClick = [&](grid::Column& c) { cellColumn = c.fieldName(); };
    view.onDblClick = [&] { ++viewClicks; };
    const QRect r = view.visualRect(view.model()->index(1, 1));
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(cellColumn, QStringLiteral("NAME"));
    EXPECT_EQ(viewClicks, 1);
    EXPECT_EQ(m_query.recNo(), 2);
}

// The header has two rows here: bands on top and column titles below. Its height, its clicks and
// its painting are each checked against that split.
TEST_F(GridViews, BandedViewDrawsBandsAboveTheTitlesAndTheirRowIsNoTitleClick)
{
    auto banded = std::make_unique<grid::BandedTableView>();
    banded->setDataSource(&m_source);
    banded->addBand(QStringLiteral("Solicitação Compra"));
    banded->addBand(QStringLiteral("Aprovação"));
    // The first argument is the index of the band, in the order in which addBand was called.
    banded->addBandColumn(0, QStringLiteral("ID"), QStringLiteral("Chave"), 60);
    banded->addBandColumn(0, QStringLiteral("NAME"), QStringLiteral("Descrição"), 100);
    banded->addBandColumn(1, QStringLiteral("APROVADO"), QStringLiteral("Situação"), 60);
    banded->resize(400, 200);
    m_query.open();
    banded->show();
    QApplication::processEvents();

    EXPECT_EQ(banded->gridStyleSheet().name, QStringLiteral("Default2"));
    EXPECT_EQ(banded->bandCount(), 2);
    EXPECT_EQ(banded->band(1).caption(), QStringLiteral("Aprovação"));
    grid::TableView plain;
    plain.addColumn(QStringLiteral("ID"));
    // The plain view is never shown, so its sizeHint stands in for the height it would have.
    EXPECT_GT(banded->horizontalHeader()->height(), plain.horizontalHeader()->sizeHint().height())
        << "a band row sits above the titles";

    int clicks = 0;
    banded->onTitleClick = [&](grid::Column&) { ++clicks; };
    QHeaderView* header = banded->horizontalHeader();
    const int bandRow = banded->gridHeader().bandRowHeight();
    // x = 20 lies inside the first column, which is 60 wide, so the two clicks differ only in
    // their row: the middle of the band row, then four pixels below its end.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(20, bandRow / 2));
    EXPECT_EQ(clicks, 0) << "the band caption is not a column title";
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(20, bandRow + 4));
    EXPECT_EQ(clicks, 1);

    const QImage image = header->viewport()->grab().toImage();
    // The first band spans 60 + 100 = 160 pixels, so x = 30 is inside it, and y = 2 keeps close to
    // the top edge, clear of the caption.
    EXPECT_EQ(image.pixelColor(QPoint(30, 2)), banded->gridStyleSheet().bandHeader);
}

// Rows are read as the view asks for them: first a screenful, then more on scrolling, and the
// whole result when the last record is requested.
TEST_F(GridViews, LargeQueryShowsItsFirstScreenWithoutReadingEveryRow)
{
    m_query.sql().setText(QStringLiteral("SELECT id, name FROM grid_big ORDER BY id"));
    // Built by hand because grid_big lacks the APROVADO and QTD fields that makeView binds.
    m_view = std::make_unique<grid::TableView>();
    m_view->setDataSource(&m_source);
    m_view->addColumn(QStringLiteral("ID"), QStringLiteral("Código"), 80);
    m_view->addColumn(QStringLiteral("NAME"), QStringLiteral("Nome"), 80);
    m_view->resize(300, 300);
    m_query.open();
    showView();

    const int firstScreen = m_query.fetchedCount();
    EXPECT_LT(firstScreen, 1000);
    EXPECT_GT(m_view->model()->rowCount(), m_view->height() / m_view->rowHeight(0)) << "the screen is full";
    // The model offers just the rows fetched so far, not the size of the result, so the scroll
    // range grows as more is read.
    EXPECT_EQ(m_view->model()->rowCount(), firstScreen);
    EXPECT_EQ(cellText(0, 0), QStringLiteral("1"));

    // Goes to the end of the rows loaded so far and not to row 100000, so one further portion is
    // enough.
    m_view->scrollToBottom();
    settle();
    EXPECT_GT(m_query.fetchedCount(), firstScreen) << "scrolling to the end reads more";
    EXPECT_LT(m_query.fetchedCount(), kBigRows);

    // Reaching the last record takes the query far beyond what the view has shown, and the model
    // must grow to match before the focus can land there.
    m_query.last();
    EXPECT_EQ(m_view->focusedRecNo(), kBigRows) << "the view follows the record past the rows it had";
    EXPECT_EQ(cellText(kBigRows - 1, 0), QString::number(kBigRows));
}

} // namespace
