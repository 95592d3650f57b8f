// The base forms: Esc through B_Sair, the Enter rule, column-title sorting.
#include "support/UiDriver.h"
#include "support/UiMemoryTable.h"

#include "db/DbError.h"
#include "framework/TF_Consult_Form5.h"
#include "framework/TF_DetailGrid5.h"
#include "framework/TF_Single_Form5.h"
#include "framework/TitleSort.h"
#include "grid/Column.h"
#include "grid/TableView.h"
#include "ui/Edit.h"
#include "ui/Memo.h"
#include "ui/MenuItem.h"
#include "ui/SpeedButton.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <functional>
#include <string>

namespace {

// A derived screen extending the base's exit handler, as screens do.
class SingleScreen : public TF_Single_Form5 {
public:
    SingleScreen()
    {
        // The tests rely on this order: Enter in edit1 is expected to lead to edit2, and the memo
        // comes last.
        edit1 = new ui::Edit(clientArea(), QStringLiteral("Edit1"));
        edit2 = new ui::Edit(clientArea(), QStringLiteral("Edit2"));
        memo = new ui::Memo(clientArea(), QStringLiteral("Memo1"));
        clientLayout()->addWidget(edit1);
        clientLayout()->addWidget(edit2);
        clientLayout()->addWidget(memo);
    }
    void B_SairClick(QObject* Sender) override
    {
        // The name is noted before the base handler runs, so the entry exists whatever that
        // handler does to the form. The override replaces the base method, so the call that
        // follows is what still ends the modal run.
        exits << Sender->objectName();
        TF_Single_Form5::B_SairClick(Sender);
    }
    ui::Edit* edit1;
    ui::Edit* edit2;
    ui::Memo* memo;
    QStringList exits;
};

TEST(SingleForm, EscAnywhereClosesThroughTheExitButton)
{
    test::UiDriver driver;
    SingleScreen* form = ui::Form::create<SingleScreen>();
    // The callback acts while the form is modal. The focus is put in an edit first, so Esc is
    // pressed away from the exit button. The single entry "B_Sair" in exits then shows that the
    // key went through the button's handler instead of closing the form directly.
    const int result = driver.runModal(*form, [](ui::Form& f) {
        static_cast<SingleScreen&>(f).edit2->setFocus();
        test::UiDriver::press(Qt::Key_Escape);
    });
    EXPECT_EQ(result, ui::mrCancel);
    EXPECT_EQ(form->exits, QStringList{"B_Sair"});
    // The form outlives its modal run, because exits is read after it; it must be freed after that
    // last use.
    form->free();
}

TEST(SingleForm, EnterMovesToTheNextControlButStaysInAMemo)
{
    SingleScreen form;
    ASSERT_TRUE(test::UiDriver::activate(&form));
    // The typed text is checked again after Enter, to show that the key moved the focus without
    // changing what the edit holds.
    test::UiDriver::type(form.edit1, QStringLiteral("abc"));
    test::UiDriver::press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.edit2);
    EXPECT_EQ(form.edit1->text(), QStringLiteral("abc"));
    form.memo->setFocus();
    test::UiDriver::press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.memo);
    // The memo starts empty, so the lone line break proves that Enter reached it as text and was
    // not taken as a move to another control.
    EXPECT_EQ(form.memo->toPlainText(), QStringLiteral("\n"));
}

class ConsultScreen : public TF_Consult_Form5 {
public:
    // The source belongs to the caller. The tests declare the table before the form, so that the
    // form, destroyed first, does not outlive its data.
    explicit ConsultScreen(db::DataSource& source)
    {
        view = new grid::TableView(clientArea());
        view->setDataSource(&source);
        // The tests address these columns by index: 0 is ID, 1 is NAME and 2 is PRICE. A new
        // column put before them would shift those numbers.
        view->addColumn(QStringLiteral("ID"), QStringLiteral("Código"));
        view->addColumn(QStringLiteral("NAME"), QStringLiteral("Nome"));
        view->addColumn(QStringLiteral("PRICE"), QStringLiteral("Preço"));
        clientLayout()->addWidget(view);
    }
    grid::TableView* view;
};

TEST(ConsultForm, EnterInAGridMovesOneColumnAndWrapsFromTheLast)
{
    test::UiMemoryTable table;
    ConsultScreen form(table.source());
    ASSERT_TRUE(test::UiDriver::activate(&form));
    form.view->setFocus();
    // Starting at the middle column covers both cases with two keys: 1 goes to 2, and 2, being the
    // last, goes back to 0.
    form.view->setFocusedColumn(form.view->column(1));
    test::UiDriver::press(Qt::Key_Return);
    EXPECT_EQ(form.view->focusedColumn(), &form.view->column(2));
    test::UiDriver::press(Qt::Key_Return);
    EXPECT_EQ(form.view->focusedColumn(), &form.view->column(0));
}

TEST(ConsultForm, TitleSortsKeepOneOrderByAtTheEnd)
{
    test::UiMemoryTable table;
    ConsultScreen form(table.source());
    db::Query& query = table.query();
    query.sql().setText(QStringLiteral("select id, name, price from item"));
    query.open();
    // Both expectations build on the text as it was before the first sort. After the second click
    // it must be these lines plus three, not plus six, so the old order was replaced and not added
    // to.
    const QStringList original = query.sql().lines();
    form.CliqueTitulo(form.view->column(1));
    const QStringList byName{"/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"NAME\""};
    EXPECT_EQ(query.sql().lines(), original + byName);
    // A sort changes the text of an open query, and the query must be open again afterwards for
    // the grid to show rows.
    EXPECT_TRUE(query.isActive());
    form.CliqueTitulo(form.view->column(2));
    const QStringList byPrice{"/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"PRICE\""};
    EXPECT_EQ(query.sql().lines(), original + byPrice);
}

// Always ascending, so the arrow too: the view's own toggle used to show
// descending after the second click.
TEST(ConsultForm, TheTitleArrowShowsTheAscendingOrderOfEveryClick)
{
    test::UiMemoryTable table;
    ConsultScreen form(table.source());
    table.query().sql().setText(QStringLiteral("select id, name, price from item"));
    table.query().open();
    // Clicking through the view, instead of calling the handler alone, lets the view's own title
    // handling take part, which is where the arrow could go wrong.
    form.view->onTitleClick = [&form](grid::Column& c) { form.CliqueTitulo(c); };
    // The second pass is the one that matters: a toggle would also show ascending on the first
    // click and differ just on the second.
    for (int click = 1; click <= 2; ++click) {
        form.view->clickTitle(form.view->column(1));
        EXPECT_EQ(form.view->column(1).sortOrder(), grid::SortOrder::Ascending) << "click " << click;
    }
    form.view->clickTitle(form.view->column(2));
    EXPECT_EQ(form.view->column(1).sortOrder(), grid::SortOrder::None);
    EXPECT_EQ(form.view->column(2).sortOrder(), grid::SortOrder::Ascending);
}

TEST(ConsultForm, ASortTheDatabaseRefusesPropagatesAndRestoresTheCursor)
{
    test::UiMemoryTable table;
    ConsultScreen form(table.source());
    grid::Column& bogus = form.view->addColumn(QStringLiteral("NOT_A_COLUMN"));
    EXPECT_THROW(form.CliqueTitulo(bogus), db::DbError);
    // Qt keeps override cursors on a stack for the whole application, so one left behind by the
    // exception would stay on screen after the failed sort.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The refused clause stays in the SQL: a failed sort does not put the earlier text back.
    EXPECT_EQ(table.query().sql().lines().last(), QStringLiteral("ORDER BY \"NOT_A_COLUMN\""));
}

TEST(ConsultForm, QuotesInsideAFieldNameAreDoubled)
{
    // Inside a quoted SQL identifier a quote is written twice; a single one would end the name
    // early. Here Co"d becomes "Co""d".
    EXPECT_EQ(framework::quotedIdentifier(QStringLiteral("Co\"d")), QStringLiteral("\"Co\"\"d\""));
}

TEST(ConsultForm, TheChartButtonIsHiddenAndTheCommandsKeepTheirOrder)
{
    test::UiMemoryTable table;
    ConsultScreen form(table.source());
    // A child of a window that is not shown is never visible, so without this call the check on
    // b_grafico would pass for the wrong reason.
    form.show();
    EXPECT_FALSE(form.b_grafico->isVisible());
    QStringList buttons;
    // The hidden chart button still counts as a component, so it is expected at the end of the
    // list.
    for (QObject* c : form.components())
        if (qobject_cast<ui::SpeedButton*>(c))
            buttons << c->objectName();
    EXPECT_EQ(buttons, (QStringList{"B_Sair", "B_Localiza", "b_detalhe", "b_imprime", "b_grafico"}));
}

// A screen may put its grid on the form before binding it to a query; a title
// click meanwhile used to reach through the missing query and end the program.
struct UnboundViewCase {
    // Also used as the suffix of the test's name, so it must be unique among the cases and hold
    // just letters, digits and underscores.
    const char* form;
    std::function<void(grid::Column&)> clickTitle;
};

class TitleClickOnAnUnboundView : public ::testing::TestWithParam<UnboundViewCase> {};

TEST_P(TitleClickOnAnUnboundView, DoesNothing)
{
    // With no data source the view has no query, which the ASSERT confirms before the click is
    // tried.
    grid::TableView view;
    view.addColumn(QStringLiteral("NAME"));
    ASSERT_EQ(view.query(), nullptr);
    GetParam().clickTitle(view.column(0));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    BaseForms, TitleClickOnAnUnboundView,
    ::testing::Values(UnboundViewCase{"TF_Consult_Form5",
                                      [](grid::Column& c) {
                                          // The form's own view is bound to this table, but the
                                          // column clicked belongs to the test's unbound view.
                                          test::UiMemoryTable table;
                                          ConsultScreen form(table.source());
                                          form.CliqueTitulo(c);
                                      }},
                      UnboundViewCase{"TF_DetailGrid5",
                                      [](grid::Column& c) {
                                          TF_DetailGrid5 form;
                                          form.CliqueTitulo(c);
                                      }}),
    [](const ::testing::TestParamInfo<UnboundViewCase>& info) { return std::string(info.param.form); });

} // namespace
