// The schema's steps on a version-1 database made before versions were recorded
// (fixtures/suite-v1.sql), on the embedded file and (postgresql.*) on the server,
// through a version 2 that only these tests know: a column, an index and a change of
// the data in it.
#include "ScratchTarget.h"

#include "suite/EmptySuite.h"
#include "suite/EngineSql.h"
#include "suite/SchemaCatalog.h"
#include "suite/SchemaUpgrade.h"
#include "suite/SchemaVersion.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Transaction.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

suite::SchemaSteps versionTwo(const QString& failingStatement = {})
{
    suite::SchemaStep step{2, QStringLiteral("sigla da empresa"),
                           {QStringLiteral("ALTER TABLE talvo_fis.empresa ADD sigla VARCHAR2(10)"),
                            QStringLiteral("CREATE INDEX talvo_fis.empresa_ix_sigla ON talvo_fis.empresa (sigla)"),
                            QStringLiteral("UPDATE talvo_fis.empresa SET sigla = UPPER(SUBSTR(nome_fantasia, 1, 10))")}};
    if (!failingStatement.isEmpty())
        step.statements << failingStatement;
    return suite::SchemaSteps({step});
}

// Every table of version 1 but the companies, whose rows the step changes.
QStringList untouchedTables()
{
    QStringList tables;
    for (const QString& column : suite::SchemaCatalog::baseColumns()) {
        const QString table = column.section(QLatin1Char('.'), 0, 1);
        if (!tables.contains(table) && table != QLatin1String("talvo_fis.empresa"))
            tables << table;
    }
    return tables;
}

QMap<QString, QStringList> rowsOf(const ScratchTarget& target, const QStringList& tables)
{
    QMap<QString, QStringList> rows;
    for (const QString& table : tables)
        rows.insert(table, target.rows(table));
    return rows;
}

class SchemaUpgradeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ScratchTarget::unavailable().isEmpty())
            GTEST_SKIP() << ScratchTarget::unavailable().toStdString();
        m_target = std::make_unique<ScratchTarget>();
        m_target->loadVersionOneFixture();
    }

    QString embeddedFile() const { return m_target->onServer() ? QString() : m_target->name(); }

    std::unique_ptr<ScratchTarget> m_target;
};

TEST_F(SchemaUpgradeTest, TheUpgradedDatabaseEqualsAFreshVersionTwoAndKeepsEveryRow)
{
    const QMap<QString, QStringList> before = rowsOf(*m_target, untouchedTables());
    ASSERT_GT(before.value(QStringLiteral("talvo_mat.solicitacao_compra")).size(), 0);
    QString backup;
    {
        const auto database = m_target->open();
        suite::SchemaUpgrade upgrade(*database, versionTwo());
        const QStringList done = upgrade.run(embeddedFile());
        EXPECT_TRUE(done.last().startsWith(QStringLiteral("Versão 2: sigla da empresa"))) << done.join('\n').toStdString();
        EXPECT_EQ(suite::SchemaVersion::recorded(*database).value_or(0), 2);
        backup = upgrade.backupFile();
    }

    ScratchTarget fresh;
    suite::EmptySuite suite({.companyCode = 1, .companyName = QStringLiteral("X"), .adminUser = QStringLiteral("TALVO"), .rolePassword = {}});
    suite.setSchema(versionTwo());
    if (fresh.onServer())
        suite.createOnServer(fresh.target());
    else
        suite.createFile(fresh.name());

    EXPECT_EQ(m_target->schemaObjects(), fresh.schemaObjects());
    EXPECT_EQ(rowsOf(*m_target, untouchedTables()), before);
    EXPECT_EQ(m_target->nativeValue(QStringLiteral("SELECT count(*) FROM %1 WHERE sigla = upper(substr(nome_fantasia, 1, 10))")
                                    .arg(m_target->onServer() ? QStringLiteral("talvo_fis.empresa") : QStringLiteral("talvo_fis__empresa")))
                  .toInt(),
              3);
    if (!m_target->onServer()) {
        // The copy made first is the old version, whole, and as private as the file.
        ASSERT_TRUE(QFileInfo::exists(backup)) << backup.toStdString();
        EXPECT_EQ(QFile::permissions(backup) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
        ScratchTarget copy;
        QFile::copy(backup, copy.name());
        EXPECT_EQ(copy.nativeValue(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'talvo__versao_esquema'")).toInt(), 0);
        EXPECT_EQ(rowsOf(copy, untouchedTables()), before);
    }
}

// A file made before the request key came from its sequence has version 1's tables
// with the old key rule (the highest key in use plus one, which gives a deleted
// request's key again); the upgrade that records version 1 gives it the sequence.
TEST_F(SchemaUpgradeTest, AnOlderFilesRequestKeyComesFromItsSequenceOnceUpgraded)
{
    if (m_target->onServer())
        GTEST_SKIP() << "an older file is the embedded database's; a server's suite was always installed whole";
    m_target->execNative(QStringLiteral(
        "DROP TRIGGER talvo_mat__solicitacao_compra_bi;"
        "CREATE TRIGGER talvo_mat__solicitacao_compra_bi AFTER INSERT ON talvo_mat__solicitacao_compra "
        "WHEN NEW.id_solicitacao_compra IS NULL BEGIN UPDATE talvo_mat__solicitacao_compra SET id_solicitacao_compra = "
        "(SELECT ifnull(max(id_solicitacao_compra), 0) + 1 FROM talvo_mat__solicitacao_compra) WHERE rowid = NEW.rowid; END;"
        "DELETE FROM oracle_sequences WHERE name = 'talvo_mat__sq_id_solicitacao_compra'"));
    const qint64 highest =
        m_target->nativeValue(QStringLiteral("SELECT max(id_solicitacao_compra) FROM talvo_mat__solicitacao_compra")).toLongLong();

    const auto database = m_target->open();
    const QStringList done = suite::SchemaUpgrade(*database, suite::SchemaSteps()).run(embeddedFile());
    EXPECT_TRUE(done.join('\n').contains(QStringLiteral("A chave das solicitações passou a vir da sua sequência")))
        << done.join('\n').toStdString();
    EXPECT_EQ(suite::SchemaVersion::recorded(*database).value_or(0), 1);
    EXPECT_EQ(suite::EngineSql::value(*database, QStringLiteral("select talvo_mat.sq_id_solicitacao_compra.nextval from dual"))
                  .toLongLong(),
              highest + 1);
    EXPECT_EQ(m_target->nativeValue(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'talvo_mat__solicitacao_compra_bi'"
                                                   " AND instr(sql, 'oracle_nextval') > 0")).toInt(), 1);
}

// A step that fails half-way (here its last statement) leaves the database at the
// version before it: neither its column nor its index nor its data change stay.
TEST_F(SchemaUpgradeTest, AStepThatFailsLeavesVersionOneWhole)
{
    {
        const auto database = m_target->open();
        suite::SchemaUpgrade(*database, suite::SchemaSteps()).run(embeddedFile());
    }
    const QStringList schema = m_target->schemaObjects();
    const QMap<QString, QStringList> rows = rowsOf(*m_target, untouchedTables() << QStringLiteral("talvo_fis.empresa"));
    {
        const auto database = m_target->open();
        suite::SchemaUpgrade upgrade(*database, versionTwo(QStringLiteral("UPDATE talvo_fis.empresa SET razao_social = NULL")));
        EXPECT_THROW(upgrade.run(embeddedFile()), db::DbError);
        EXPECT_EQ(suite::SchemaVersion::recorded(*database).value_or(0), 1);
    }
    EXPECT_EQ(m_target->schemaObjects(), schema);
    EXPECT_EQ(rowsOf(*m_target, untouchedTables() << QStringLiteral("talvo_fis.empresa")), rows);
}

TEST_F(SchemaUpgradeTest, RefusesAnUnrecordedDatabaseWhoseTablesAreNotVersionOnes)
{
    m_target->execNative(m_target->onServer() ? QStringLiteral("ALTER TABLE talvo_fis.empresa ADD COLUMN apelido varchar(20)")
                                      : QStringLiteral("ALTER TABLE talvo_fis__empresa ADD COLUMN apelido VARCHAR2(20)"));
    const QStringList schema = m_target->schemaObjects();
    const auto database = m_target->open();
    suite::SchemaUpgrade upgrade(*database, versionTwo());
    try {
        upgrade.run(embeddedFile());
        FAIL() << "the upgrade went on";
    } catch (const db::Exception& refusal) {
        EXPECT_TRUE(refusal.message().contains(QStringLiteral("coluna a mais talvo_fis.empresa.apelido")))
            << refusal.message().toStdString();
    }
    EXPECT_EQ(m_target->schemaObjects(), schema);
    EXPECT_TRUE(upgrade.backupFile().isEmpty()) << "refused before anything, the copy included";
}

// Workstations that start while a step runs (its change made, not yet committed)
// read the version before it and are refused with the message, neither waiting for
// ever nor seeing half a schema.
TEST_F(SchemaUpgradeTest, WorkstationsStartingDuringAStepAreRefusedCleanly)
{
    {
        const auto database = m_target->open();
        suite::SchemaUpgrade(*database, suite::SchemaSteps()).run(embeddedFile());
    }
    const auto upgrader = m_target->open();
    db::Transaction step(*upgrader);
    suite::EngineSql::exec(*upgrader, QStringLiteral("ALTER TABLE talvo_fis.empresa ADD sigla VARCHAR2(10)"));
    for (int workstation = 0; workstation < 2; ++workstation) {
        const auto database = m_target->open();
        try {
            suite::SchemaVersion::require(*database, 2, m_target->name());
            ADD_FAILURE() << "workstation " << workstation << " was let in";
        } catch (const db::DbError& error) {
            ADD_FAILURE() << "workstation " << workstation << ": " << error.message().toStdString();
        } catch (const db::Exception& refusal) {
            EXPECT_TRUE(refusal.message().contains(QStringLiteral("tem a versão 1 do esquema e este programa usa a versão 2")))
                << refusal.message().toStdString();
        }
    }
    step.rollback();
}

} // namespace
