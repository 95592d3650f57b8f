// The older detail form: its save finishes the focused edit itself, and its
// deletion always asks.
#include "support/SuiteFixture.h"
#include "support/UiDriver.h"

#include "db/DataSource.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/UpdateSql.h"
#include "framework/TF_DetailGrid2.h"
#include "ui/DBEdit.h"

#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class OldDetail : public TF_DetailGrid2 {
public:
    explicit OldDetail(db::DataSource& source)
    {
        dbName = new ui::DBEdit(clientArea(), QStringLiteral("DBEdit1"));
        clientLayout()->addWidget(dbName);
        dbName->bind(&source, QStringLiteral("NAME"));
        FirstTabField = dbName;
    }
    ui::DBEdit* dbName;
};

class DetailGrid2 : public ::testing::Test {
protected:
    void SetUp() override
    {
        suite.execNative(QStringLiteral("create table demo_item (id integer primary key, name text not null)"));
        suite.execNative(QStringLiteral("insert into demo_item values (1, 'alpha')"));
        database = suite.open(QLatin1String(suite::DemoGenerator::kUserAll));
        update.modifySql().setText(QStringLiteral("update demo_item set name = :name where id = :OLD_id"));
        update.deleteSql().setText(QStringLiteral("delete from demo_item where id = :OLD_id"));
        query.sql().setText(QStringLiteral("select id, name from demo_item"));
        query.setCachedUpdates(true);
        query.setUpdateObject(&update);
        query.open();
        source.setDataSet(&query);
        form.reset(ui::Form::create<OldDetail>(source));
    }

    SuiteFixture suite{SuiteFixture::Options{.demoData = false}};
    std::unique_ptr<db::Database> database;
    db::UpdateSql update;
    db::Query query{QStringLiteral("Data_Base")};
    db::DataSource source;
    std::unique_ptr<OldDetail> form;
    test::UiDriver driver;
};

TEST_F(DetailGrid2, SavingWritesTheTextStillBeingTyped)
{
    int exits = 0;
    driver.whenModalShown([&](ui::Form& f) {
        auto& d = static_cast<OldDetail&>(f);
        d.dbName->onExit = [&](QObject*) { ++exits; };
        d.dbName->setFocus();
        QTest::keyClick(d.dbName, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(d.dbName, QStringLiteral("omega"));
        test::UiDriver::press(Qt::Key_S, Qt::ControlModifier);
    });
    form->AlteraRegistro(query);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(suite.nativeValue(QStringLiteral("select name from demo_item where id = 1")).toString(),
              QStringLiteral("omega"));
}

TEST_F(DetailGrid2, DeletionAlwaysAsks)
{
    driver.answer(ui::mrNo);
    form->ExcluiRegistro(query);
    driver.answer(ui::mrYes);
    form->ExcluiRegistro(query);
    EXPECT_EQ(driver.dialogTexts(), (QStringList{"Deseja excluir registro?", "Deseja excluir registro?"}));
    EXPECT_EQ(suite.nativeValue(QStringLiteral("select count(*) from demo_item")).toInt(), 0);
}

} // namespace
