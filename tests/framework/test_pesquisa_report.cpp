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

#include <gtest/gtest.h>
#include <memory>

namespace {

class PesquisaReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_database = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
        m_database->setDriverName(QStringLiteral("SQLITE"));
        m_database->params() << QStringLiteral("SERVER NAME=:memory:");
        m_database->open();
        m_database->execute(QStringLiteral("CREATE TABLE rel_empresa (codigo NUMBER(4), nome VARCHAR2(40), ativo NUMBER(1))"));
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
    TParametrosPesquisa& p = dialog->parametrosPesquisa;
    p.Sql = QStringLiteral("SELECT 0 SEL, codigo \"Código\", nome \"Nome\" FROM rel_empresa ORDER BY codigo");
    p.utilizaMultiplasSelecao = true;
    int shown = 0;
    driver.whenModalShown([&](ui::Form&) {
        shown = rows();
        dialog->b_SelecionarTodos->performClick();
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

    p.Sql = QStringLiteral("SELECT codigo \"Código\", nome \"Nome\", ativo FROM rel_empresa");
    driver.whenModalShown([&](ui::Form&) {
        dialog->chkInativos->setChecked(true);
        ui::guarded([&] { dialog->chkInativosClick(dialog->chkInativos); });
        counts << rows();
        dialog->chkAtivos->setChecked(false);
        dialog->chkInativos->setChecked(false);
        ui::guarded([&] { dialog->chkAtivosClick(dialog->chkAtivos); });
        dialog->B_Cancela->performClick();
    });
    EXPECT_FALSE(dialog->Open().has_value());
    EXPECT_EQ(counts.last(), 4);
    EXPECT_TRUE(driver.dialogTexts().contains(QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !")));
}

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
    EXPECT_FALSE(openWith("SELECT codigo \"Código\", nome \"Nome\", nome \"Apelido\", codigo \"Número\" FROM rel_empresa"));
    EXPECT_TRUE(openWith("SELECT codigo \"Código\", nome \"Nome\" FROM rel_empresa"));
}
