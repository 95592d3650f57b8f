// The schema's steps on a version-1 database made before versions were recorded
// (fixtures/suite-v1.sql), on the embedded file and (postgresql.*) on the server,
// through a version 2 that only these tests know: a column, an index and a change of
// the data in it.
#include "ScratchTarget.h"

#include "suite/EmptySuite.h"
#include "suite/SchemaCatalog.h"
#include "suite/SchemaUpgrade.h"
#include "suite/SchemaVersion.h"

#include "db/Database.h"
#include "db/DbError.h"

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
        m_old.loadVersionOneFixture();
    }

    QString embeddedFile() const { return m_old.onServer() ? QString() : m_old.name(); }
    QString versionTable() const
    {
        return m_old.onServer() ? QStringLiteral("talvo.versao_esquema") : QStringLiteral("talvo__versao_esquema");
    }

    ScratchTarget m_old;
};

TEST_F(SchemaUpgradeTest, TheUpgradedDatabaseEqualsAFreshVersionTwoAndKeepsEveryRow)
{
    const QMap<QString, QStringList> before = rowsOf(m_old, untouchedTables());
    ASSERT_GT(before.value(QStringLiteral("talvo_mat.solicitacao_compra")).size(), 0);
    QString backup;
    {
        const auto database = m_old.open();
        suite::SchemaUpgrade upgrade(*database, versionTwo());
        const QStringList done = upgrade.run(embeddedFile());
        EXPECT_TRUE(done.last().startsWith(QStringLiteral("Versão 2: sigla da empresa"))) << done.join('\n').toStdString();
        EXPECT_EQ(suite::SchemaVersion::recorded(*database).value_or(0), 2);
        backup = upgrade.backupFile();
    }

    ScratchTarget fresh;
    suite::EmptySuite suite({.companyCode = 1, .companyName = QStringLiteral("X"), .adminUser = QStringLiteral("TALVO")});
    suite.setSchema(versionTwo());
    if (fresh.onServer())
        suite.createOnServer(fresh.target());
    else
        suite.createFile(fresh.name());

    EXPECT_EQ(m_old.schemaObjects(), fresh.schemaObjects());
    EXPECT_EQ(rowsOf(m_old, untouchedTables()), before);
    EXPECT_EQ(m_old.nativeValue(QStringLiteral("SELECT count(*) FROM %1 WHERE sigla = upper(substr(nome_fantasia, 1, 10))")
                                    .arg(m_old.onServer() ? QStringLiteral("talvo_fis.empresa") : QStringLiteral("talvo_fis__empresa")))
                  .toInt(),
              3);
    if (!m_old.onServer()) {
        // The copy made first is the old version, whole, and as private as the file.
        ASSERT_TRUE(QFileInfo::exists(backup)) << backup.toStdString();
        EXPECT_EQ(QFile::permissions(backup) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
        ScratchTarget copy;
        QFile::copy(backup, copy.name());
        EXPECT_EQ(copy.nativeValue(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'talvo__versao_esquema'")).toInt(), 0);
        EXPECT_EQ(rowsOf(copy, untouchedTables()), before);
    }
}

// A step that fails half-way (here its last statement) leaves the database at the
// version before it: neither its column nor its index nor its data change stay.
TEST_F(SchemaUpgradeTest, AStepThatFailsLeavesVersionOneWhole)
{
    {
        const auto database = m_old.open();
        suite::SchemaUpgrade(*database, suite::SchemaSteps()).run(embeddedFile());
    }
    const QStringList schema = m_old.schemaObjects();
    const QMap<QString, QStringList> rows = rowsOf(m_old, untouchedTables() << QStringLiteral("talvo_fis.empresa"));
    {
        const auto database = m_old.open();
        suite::SchemaUpgrade upgrade(*database, versionTwo(QStringLiteral("UPDATE talvo_fis.empresa SET razao_social = NULL")));
        EXPECT_THROW(upgrade.run(embeddedFile()), db::DbError);
        EXPECT_EQ(suite::SchemaVersion::recorded(*database).value_or(0), 1);
    }
    EXPECT_EQ(m_old.schemaObjects(), schema);
    EXPECT_EQ(rowsOf(m_old, untouchedTables() << QStringLiteral("talvo_fis.empresa")), rows);
}

TEST_F(SchemaUpgradeTest, RefusesAnUnrecordedDatabaseWhoseTablesAreNotVersionOnes)
{
    m_old.execNative(m_old.onServer() ? QStringLiteral("ALTER TABLE talvo_fis.empresa ADD COLUMN apelido varchar(20)")
                                      : QStringLiteral("ALTER TABLE talvo_fis__empresa ADD COLUMN apelido VARCHAR2(20)"));
    const QStringList schema = m_old.schemaObjects();
    const auto database = m_old.open();
    suite::SchemaUpgrade upgrade(*database, versionTwo());
    try {
        upgrade.run(embeddedFile());
        FAIL() << "the upgrade went on";
    } catch (const db::Exception& refusal) {
        EXPECT_TRUE(refusal.message().contains(QStringLiteral("coluna a mais talvo_fis.empresa.apelido")))
            << refusal.message().toStdString();
    }
    EXPECT_EQ(m_old.schemaObjects(), schema);
    EXPECT_TRUE(upgrade.backupFile().isEmpty()) << "refused before anything, the copy included";
}

} // namespace
