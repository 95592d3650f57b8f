// The multi-select lookup for report parameters: single and multiple choice,
// the active/inactive restriction, cancel and the parameters' reset.
#include "db/Database.h"
#include "db/Query.h"
#include "framework/TF_PesquisaGlobal5Report.h"
#include "grid/TableView.h"
#include "support/UiDriver.h"
#include "ui/Application.h"
#include "ui/CheckBox.h"
#include "ui/Edit.h"
#include "ui/SpeedButton.h"

#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// Exercises a lookup that takes its input from parametrosPesquisa and returns an optional list of
// strings. A test fills the parameters, queues a step with the driver and calls Open, which blocks
// until the dialog closes. Multiple choice gives the keys of the ticked rows, single choice the
// columns of the chosen row, and a cancel or a failing statement gives nothing. The parameters are
// reset by the call, so each Open needs its own setup. When a step leaves the dialog open, it is
// ended from outside and Open returns nothing.
class PesquisaReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_database = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
        m_database->setDriverName(QStringLiteral("SQLITE"));
        m_database->params() << QStringLiteral("SERVER NAME=:memory:");
        m_database->open();
        m_database->execute(QStringLiteral("CREATE TABLE rel_empresa (codigo NUMBER(4), nome VARCHAR2(40), ativo NUMBER(1))"));
        // Three active companies and one inactive make the flag visible in the counts, 3 against
        // 4. Three names begin with Filial and only one contains Norte, so a search can stop on
        // several rows or settle on one.
        m_database->execute(QStringLiteral("INSERT INTO rel_empresa VALUES (1, 'Matriz', 1)"));
        m_database->execute(QStringLiteral("INSERT INTO rel_empresa VALUES (2, 'Filial Norte', 1)"));
        m_database->execute(QStringLiteral("INSERT INTO rel_empresa VALUES (3, 'Filial Sul', 1)"));
        m_database->execute(QStringLiteral("INSERT INTO rel_empresa VALUES (4, 'Filial Antiga', 0)"));
        dialog = std::make_unique<TF_PesquisaGlobal5Report>();
    }

    int rows() { return dialog->Query().recordCount(); }

    std::unique_ptr<db::Database> m_database;
    std::unique_ptr<TF_PesquisaGlobal5Report> dialog;
    test::UiDriver driver;
};

TEST_F(PesquisaReport, MultipleChoiceReturnsTheKeysOfTheTickedRows)
{
    // A reference into the dialog, not a copy: writing to it sets the dialog's own parameters, and
    // the reset done by Open shows through it.
    TParametrosPesquisa& p = dialog->parametrosPesquisa;
    // SEL holds the tick of each row, starting at 0, and the column after it supplies the keys
    // that are returned.
    p.Sql = QStringLiteral("SELECT 0 SEL, codigo \"Código\", nome \"Nome\" FROM rel_empresa ORDER BY codigo");
    p.utilizaMultiplasSelecao = true;
    int shown = 0;
    driver.whenModalShown([&](ui::Form&) {
        shown = rows();
        dialog->b_SelecionarTodos->performClick();
        // All four rows are ticked at this point. Going to the first one and clearing its SEL
        // leaves the keys 2, 3 and 4. The row must be in edit state before the field is set, and
        // posted before the choice is confirmed.
        dialog->Query().first();
        dialog->Query().edit();
        dialog->Query().fieldByName(QStringLiteral("SEL")).setAsInteger(0);
        dialog->Query().post();
        dialog->B_OK->performClick();
    });
    const auto keys = dialog->Open();
    EXPECT_EQ(shown, 4) << "no active flag in this select: every row";
    ASSERT_TRUE(keys.has_value());
    EXPECT_EQ(*keys, (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
    EXPECT_FALSE(dialog->parametrosPesquisa.utilizaMultiplasSelecao) << "reset after the call";
    EXPECT_TRUE(dialog->parametrosPesquisa.Sql.isEmpty());
}

// The select contains ativo, so the list opens with the three active rows only. The same dialog is
// then opened again, with the boxes changed in different ways.
TEST_F(PesquisaReport, TheActiveFlagRestrictsTheListAndBothBoxesShowAll)
{
    TParametrosPesquisa& p = dialog->parametrosPesquisa;
    p.Sql = QStringLiteral("SELECT codigo \"Código\", nome \"Nome\", ativo FROM rel_empresa");
    QList<int> counts;
    driver.whenModalShown([&](ui::Form&) {
        counts << rows();
        dialog->chkInativos->setChecked(true);
        ui::guarded([&] { dialog->chkInativosClick(dialog->chkInativos); });
    });
    EXPECT_FALSE(dialog->Open().has_value()) << "cancel gives nothing";
    EXPECT_EQ(counts, QList<int>{3}) << "active rows first";

    // The first Open has cleared the parameters, so the statement is needed again; p still refers
    // to the same object.
    p.Sql = QStringLiteral("SELECT codigo \"Código\", nome \"Nome\", ativo FROM rel_empresa");
    driver.whenModalShown([&](ui::Form&) {
        dialog->chkInativos->setChecked(true);
        ui::guarded([&] { dialog->chkInativosClick(dialog->chkInativos); });
        // With both boxes ticked the inactive row joins the three active ones, which makes 4.
        counts << rows();
        // With neither box ticked no situation is left to list, so the dialog asks for one of the
        // two in a message.
        dialog->chkAtivos->setChecked(false);
        dialog->chkInativos->setChecked(false);
        ui::guarded([&] { dialog->chkAtivosClick(dialog->chkAtivos); });
        dialog->B_Cancela->performClick();
    });
    EXPECT_FALSE(dialog->Open().has_value());
    EXPECT_EQ(counts.last(), 4);
    EXPECT_TRUE(driver.dialogTexts().contains(QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !")));
}

// The word norte fits one name only, so the search closes the dialog without B_OK. The result
// holds all columns of that row as text, in the order of the select.
TEST_F(PesquisaReport, ASearchFindingOneRowReturnsItsColumnsAtOnce)
{
    TParametrosPesquisa& p = dialog->parametrosPesquisa;
    p.Sql = QStringLiteral("SELECT codigo \"Código\", nome \"Nome\" FROM rel_empresa");
    driver.whenModalShown([&](ui::Form&) {
        dialog->Word_Search->setText(QStringLiteral("norte"));
        dialog->B_Localiza->performClick();
    });
    const auto row = dialog->Open();
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(*row, (QStringList{QStringLiteral("2"), QStringLiteral("Filial Norte")}));
}

// The keys of the word-search lookup, each pressed where a clerk would press it.
TEST_F(PesquisaReport, KeysSearchAcceptAndCancelAsInTheLookup)
{
    struct KeyCase {
        const char* what;
        std::function<void(TF_PesquisaGlobal5Report&)> press;
        std::optional<QStringList> expected;
        // Tells a dialog closed by the key from one ended afterwards: a cancel with Esc and a
        // search without hits both return nothing, and only this flag separates them.
        bool closedByTheKey;
    };
    const auto inGrid = [](int row, int key) {
        // The step runs after this function has returned, so row and key are captured by value;
        // references to the parameters would dangle.
        return [row, key](TF_PesquisaGlobal5Report& d) {
            test::UiDriver::activate(&d);
            d.cxGrid1DBTableView1->setFocus();
            d.Query().setRecNo(row);
            test::UiDriver::press(key);
        };
    };
    const auto inSearch = [](const char* text, int key) {
        return [text, key](TF_PesquisaGlobal5Report& d) {
            test::UiDriver::type(d.Word_Search, QString::fromUtf8(text));
            test::UiDriver::press(key);
        };
    };
    const QStringList sul{QStringLiteral("3"), QStringLiteral("Filial Sul")};
    const QStringList norte{QStringLiteral("2"), QStringLiteral("Filial Norte")};
    // The select is ordered by codigo, so record 3 is Filial Sul. The word norte has one hit and
    // is accepted at once, while nada has none and leaves the dialog open.
    const KeyCase cases[] = {
        {"Esc in the grid cancels", inGrid(2, Qt::Key_Escape), std::nullopt, true},
        {"Esc in the search text cancels", inSearch("fil", Qt::Key_Escape), std::nullopt, true},
        {"Enter in the grid accepts its row", inGrid(3, Qt::Key_Return), sul, true},
        {"F3 searches, and one row found is the choice", inSearch("norte", Qt::Key_F3), norte, true},
        {"Enter in the search text searches", inSearch("norte", Qt::Key_Return), norte, true},
        {"a search finding nothing stays up", inSearch("nada", Qt::Key_Return), std::nullopt, false},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        dialog->parametrosPesquisa.Sql = QStringLiteral("SELECT codigo \"Código\", nome \"Nome\" FROM rel_empresa ORDER BY codigo");
        bool closed = false;
        driver.whenModalShown([&](ui::Form&) {
            c.press(*dialog);
            // Pending events are processed before the visibility is read, so a close that is still
            // under way is counted.
            test::UiDriver::settle();
            closed = !dialog->isVisible();
        });
        EXPECT_EQ(dialog->Open(), c.expected);
        EXPECT_EQ(closed, c.closedByTheKey);
    }
}

// Enter in the search text moves on to the grid once the search has run; a
// search that stops on several rows keeps the focus in the text.
TEST_F(PesquisaReport, EnterInTheSearchTextMovesToTheGridUnlessSeveralRowsStopIt)
{
    // A word with a single hit is absent here, because it would close the dialog and leave no
    // focus to check.
    const struct {
        const char* text;
        bool inGrid;
    } cases[] = {{"nada", true}, {"filial", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        dialog->parametrosPesquisa.Sql = QStringLiteral("SELECT codigo \"Código\", nome \"Nome\" FROM rel_empresa");
        bool focusInGrid = false;
        driver.whenModalShown([&](ui::Form&) {
            test::UiDriver::type(dialog->Word_Search, QString::fromLatin1(c.text));
            test::UiDriver::press(Qt::Key_Return);
            // The focus may sit on the view itself or on a widget inside it, and isAncestorOf does
            // not count the view as its own ancestor, so both are tested.
            focusInGrid = dialog->cxGrid1DBTableView1->isAncestorOf(test::UiDriver::focused())
                          || test::UiDriver::focused() == dialog->cxGrid1DBTableView1;
        });
        dialog->Open();
        EXPECT_EQ(focusInGrid, c.inGrid);
    }
}

// A select of one row is settled by the first search, which runs while the
// dialog is being shown: it returns that row without waiting for the user (who
// is stood in for here by a cancel a few turns of the event loop later).
TEST_F(PesquisaReport, AFirstSearchOfOneRowReturnsItWithoutWaiting)
{
    // The rule must hold in both modes, so the same one-row select is run once without and once
    // with the SEL column.
    const struct {
        const char* sql;
        bool multiple;
    } cases[] = {{"SELECT codigo \"Código\", nome \"Nome\" FROM rel_empresa WHERE codigo = 2", false},
                 {"SELECT 0 SEL, codigo \"Código\", nome \"Nome\" FROM rel_empresa WHERE codigo = 2", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        dialog->parametrosPesquisa.Sql = QString::fromLatin1(c.sql);
        dialog->parametrosPesquisa.utilizaMultiplasSelecao = c.multiple;
        // Context object of the timers: a shot still pending when the round ends is dropped with
        // it and never calls into locals that are gone.
        QObject context;
        // Queues itself again with one turn less and cancels at zero, so a start at 20 takes 21
        // timer shots. A dialog that waits for input is thus cancelled, the result is empty and
        // the test fails instead of hanging. The count is captured by value because the parameter
        // is gone when the timer fires.
        std::function<void(int)> cancelLater = [&](int turns) {
            QTimer::singleShot(0, &context, [&, turns] {
                if (!dialog->isShowingModal())
                    return;
                if (turns > 0)
                    cancelLater(turns - 1);
                else
                    dialog->B_Cancela->performClick();
            });
        };
        cancelLater(20);
        const auto row = dialog->Open();
        ASSERT_TRUE(row.has_value());
        // For a string list endsWith looks at the last element, here the name, so one check serves
        // both selects although their leading columns differ.
        EXPECT_TRUE(row->endsWith(QStringLiteral("Filial Norte")));
    }
}

// The dialog is one instance for every call: the word of an earlier search
// does not carry over to settle the next list before the user sees it.
TEST_F(PesquisaReport, EachCallStartsWithAnEmptySearch)
{
    dialog->parametrosPesquisa.Sql = QStringLiteral("SELECT codigo \"Código\", nome \"Nome\" FROM rel_empresa");
    driver.whenModalShown([&](ui::Form&) {
        test::UiDriver::type(dialog->Word_Search, QStringLiteral("norte"));
        test::UiDriver::press(Qt::Key_Return);
    });
    ASSERT_TRUE(dialog->Open().has_value());
    dialog->parametrosPesquisa.Sql = QStringLiteral("SELECT codigo \"Código\", nome \"Nome\" FROM rel_empresa");
    QString text;
    int shown = 0;
    // This step only reads. Had norte survived from the first call, the first search would have
    // found one row and closed the dialog before the user saw the four.
    driver.whenModalShown([&](ui::Form&) {
        text = dialog->Word_Search->text();
        shown = rows();
    });
    EXPECT_FALSE(dialog->Open().has_value()) << "the dialog waited for the user, who cancelled";
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(shown, 4);
}

// The fifth-generation dialog lets the database error reach its caller, while this one turns it
// into an empty result. A caller therefore cannot tell a failed statement from a cancel.
TEST_F(PesquisaReport, AFaultySelectOrAMissingSqlReturnsNothingWithoutAMessage)
{
    dialog->parametrosPesquisa.Sql = QStringLiteral("SELECT nada FROM tabela_que_nao_existe");
    EXPECT_FALSE(dialog->Open().has_value());
    EXPECT_FALSE(dialog->Open().has_value()) << "the parameters were reset: an empty statement";
    EXPECT_TRUE(driver.dialogs().isEmpty());
}

} // namespace

// More than three columns are sized to their content; fewer share the grid's
// width, also when the dialog showed a wide list before.
TEST_F(PesquisaReport, NarrowListsShareTheGridWidthAndWideOnesFitTheirContent)
{
    // Returns the setting as it was while the dialog was up, read before the cancel.
    const auto openWith = [&](const char* sql) {
        dialog->parametrosPesquisa.Sql = QString::fromLatin1(sql);
        bool autoWidth = false;
        driver.whenModalShown([&](ui::Form&) {
            autoWidth = dialog->cxGrid1DBTableView1->columnAutoWidth();
            dialog->B_Cancela->performClick();
        });
        dialog->Open();
        return autoWidth;
    };
    // The order of the two calls matters: the wide list of four columns switches the shared width
    // off, and the list of two must switch it on again in the same dialog.
    EXPECT_FALSE(openWith("SELECT codigo \"Código\", nome \"Nome\", nome \"Apelido\", codigo \"Número\" FROM rel_empresa"));
    EXPECT_TRUE(openWith("SELECT codigo \"Código\", nome \"Nome\" FROM rel_empresa"));
}
