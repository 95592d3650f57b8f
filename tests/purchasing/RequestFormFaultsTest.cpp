// Saving a request when the database refuses one of the save's steps: each
// statement in turn, then the commit. The database keeps what it had, the form
// stays in edit with what the user typed, and the next save goes through.
#include "RequestFormFixture.h"

#include "db/Database.h"
#include "db/FaultHook.h"
#include "db/Field.h"
#include "ui/ModalResult.h"
#include "ui/SpeedButton.h"

namespace {

class RequestFormFaults : public RequestFormFixture {
protected:
    std::pair<qint64, qint64> editableRequest()
    {
        const auto key = requestWhere(QStringLiteral("s.codigo_empresa = 1 and ifnull(s.aprovado, 'P') <> 'S'"
                                                     " and ifnull(s.numero_processo, 0) = 0"));
        openRequest(key.first, key.second);
        form->vOrigem = QStringLiteral("P");
        return key;
    }

    QString storedBrand(const std::pair<qint64, qint64>& key)
    {
        return suite
            .nativeValue(QStringLiteral("select marca from talvo_mat__solicitacao_compra where ano_solicitacao = ?1"
                                        " and numero_solicitacao = ?2"),
                         {key.first, key.second})
            .toString();
    }

    // How many statements one save of a changed brand runs.
    int statementsOfASave()
    {
        const auto key = editableRequest();
        int statements = 0;
        withRequest([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
            field(QStringLiteral("MARCA")).setAsString(QStringLiteral("CONTAGEM"));
            db::FaultHook::count(*database);
            f.Grava();
            statements = db::FaultHook::statementsSince(*database);
            db::FaultHook::disarm(*database);
        });
        EXPECT_EQ(storedBrand(key), QStringLiteral("CONTAGEM"));
        return statements;
    }
};

TEST_F(RequestFormFaults, EveryStepOfASaveFailsInTurnAndTheNextSaveGoesThrough)
{
    const int statements = statementsOfASave();
    ASSERT_GT(statements, 0);
    // 1..statements: that statement fails; statements + 1: the commit fails.
    for (int failing = 1; failing <= statements + 1; ++failing) {
        SCOPED_TRACE(failing <= statements ? "statement " + std::to_string(failing) : std::string("commit"));
        const auto key = editableRequest();
        const QString before = storedBrand(key);
        withRequest([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
            field(QStringLiteral("MARCA")).setAsString(QStringLiteral("MARCA %1").arg(failing));
            if (failing <= statements)
                db::FaultHook::failStatement(*database, failing);
            else
                db::FaultHook::failCommit(*database);
            EXPECT_THROW(f.Grava(), std::exception);
            db::FaultHook::disarm(*database);
            EXPECT_EQ(storedBrand(key), before) << "written although the save failed";
            EXPECT_FALSE(database->inTransaction());
            EXPECT_EQ(query.state(), db::DataSetState::Edit);
            EXPECT_EQ(field(QStringLiteral("MARCA")).asString(), QStringLiteral("MARCA %1").arg(failing));
            f.Grava();
        });
        EXPECT_EQ(storedBrand(key), QStringLiteral("MARCA %1").arg(failing)) << "the next save did not go through";
    }
}

// Deleting a request: its statement, then its commit, refused in turn. The
// request stays stored and in the caller's query; the next delete goes through.
TEST_F(RequestFormFaults, ADeleteRefusedAtAnyStepKeepsTheRequest)
{
    const auto count = [&](const std::pair<qint64, qint64>& key) {
        return suite
            .nativeValue(QStringLiteral("select count(*) from talvo_mat__solicitacao_compra where ano_solicitacao = ?1"
                                        " and numero_solicitacao = ?2"),
                         {key.first, key.second})
            .toInt();
    };
    for (const bool failCommit : {false, true}) {
        SCOPED_TRACE(failCommit ? "commit" : "statement");
        const auto key = requestWhere(QStringLiteral("s.codigo_empresa = 1 and s.id_solicitacao_lote is null"
                                                     " and ifnull(s.aprovado, 'P') <> 'S'"));
        openRequest(key.first, key.second);
        form->vOrigem = QStringLiteral("P");
        driver.answer(ui::mrYes);
        if (failCommit)
            db::FaultHook::failCommit(*database);
        else
            db::FaultHook::failStatement(*database, 1);
        EXPECT_THROW(form->ExcluiRegistro(query), std::exception);
        db::FaultHook::disarm(*database);
        EXPECT_EQ(count(key), 1) << "deleted although the delete failed";
        EXPECT_FALSE(database->inTransaction());
        driver.answer(ui::mrYes);
        form->ExcluiRegistro(query);
        EXPECT_EQ(count(key), 0) << "the next delete did not go through";
    }
}

} // namespace
