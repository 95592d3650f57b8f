// Two workstations on one embedded file: while one saves, the other waits a
// bounded time and is then told the database is busy; neither change is lost and
// the refused save succeeds once the first is done.
#include "support/SuiteFixture.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "suite/ErrorWording.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

// Two connections opened on the same file within one process play the two workstations. The first
// holds a transaction open with a change in it while the second tries to save and must fail within
// its time limit; then the first commits and the second repeats its save. Both changes are finally
// read back through the fixture.
constexpr int kLockTimeoutMs = 300;

std::unique_ptr<db::Database> workstation(const SuiteFixture& suite, const QString& name)
{
    auto database = std::make_unique<db::Database>(name);
    database->setDriverName(QStringLiteral("SQLITE"));
    database->params() << QStringLiteral("SERVER NAME=%1").arg(suite.path())
                       << QStringLiteral("USER NAME=%1").arg(QLatin1String(suite::DemoGenerator::kUserAll))
                       << QStringLiteral("LOCK TIMEOUT=%1").arg(kLockTimeoutMs);
    database->open();
    return database;
}

// Runs in whatever transaction is open on the given connection, which the query finds by name.
void renameWarehouse(db::Database& database, int code, const QString& name)
{
    db::Query query(database.connectionName());
    query.sql().setText(QStringLiteral("UPDATE talvo_mat.almoxarifado SET nome = :nome WHERE codigo_almoxarifado = :codigo"));
    query.paramByName(QStringLiteral("nome")).setAsString(name);
    query.paramByName(QStringLiteral("codigo")).setAsInteger(code);
    query.execSql();
}

} // namespace

TEST(TwoWorkstations, TheSecondSaveWaitsThenIsToldTheDatabaseIsBusyAndSucceedsLater)
{
    SuiteFixture suite;
    const int first = suite.nativeValue(QStringLiteral("SELECT MIN(codigo_almoxarifado) FROM talvo_mat__almoxarifado")).toInt();
    const int second = suite.nativeValue(QStringLiteral("SELECT MAX(codigo_almoxarifado) FROM talvo_mat__almoxarifado")).toInt();
    // Different rows, so the refusal comes from SQLite's lock on the whole file and not from both
    // changing one record.
    ASSERT_NE(first, second);
    auto saving = workstation(suite, QStringLiteral("WS_SAVING"));
    auto waiting = workstation(suite, QStringLiteral("WS_WAITING"));

    db::Transaction longSave(*saving);
    // The uncommitted update keeps the write lock until longSave commits.
    renameWarehouse(*saving, first, QStringLiteral("PRIMEIRA ESTACAO"));

    QElapsedTimer waited;
    waited.start();
    QString raw;
    try {
        // Declared inside the try block, so it is gone before the handler runs and the waiting
        // connection can start a new transaction later.
        db::Transaction refused(*waiting);
        renameWarehouse(*waiting, second, QStringLiteral("SEGUNDA ESTACAO"));
        refused.commit();
        FAIL() << "the second workstation wrote while the first was saving";
    } catch (const db::DbError& error) {
        raw = error.message();
    }
    // The 50 ms of slack allows for timer granularity: at least 250 ms and less than 3000 ms must
    // pass.
    EXPECT_GE(waited.elapsed(), kLockTimeoutMs - 50) << "it gave up without waiting";
    EXPECT_LT(waited.elapsed(), 10 * kLockTimeoutMs) << "it waited far beyond its bound";
    EXPECT_EQ(suite::ErrorWording::userMessage(raw),
              QStringLiteral("O banco de dados está ocupado por outra operação. Tente novamente."))
        << raw.toStdString();

    // Releases the lock; without this commit the retry below would be refused like the first
    // attempt.
    longSave.commit();
    db::Transaction retried(*waiting);
    renameWarehouse(*waiting, second, QStringLiteral("SEGUNDA ESTACAO"));
    retried.commit();
    EXPECT_EQ(suite.nativeValue(QStringLiteral("SELECT nome FROM talvo_mat__almoxarifado WHERE codigo_almoxarifado = ?1"),
                                {first}).toString(), QStringLiteral("PRIMEIRA ESTACAO"));
    EXPECT_EQ(suite.nativeValue(QStringLiteral("SELECT nome FROM talvo_mat__almoxarifado WHERE codigo_almoxarifado = ?1"),
                                {second}).toString(), QStringLiteral("SEGUNDA ESTACAO"));
}
