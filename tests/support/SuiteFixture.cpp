#include "support/SuiteFixture.h"

#include "suite/RawQuery.h"
#include "suite/SuiteInstaller.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/sqlite/SqliteConnection.h"

#include <QUuid>

SuiteFixture::SuiteFixture() : SuiteFixture(Options{}) {}

SuiteFixture::SuiteFixture(const Options& options)
{
    suite::SuiteInstaller::install();
    m_path = m_dir.filePath(QStringLiteral("suite.db"));
    suite::DemoGenerator::Options demo;
    demo.scale = options.scale;
    demo.today = options.today;
    demo.rolePassword = options.rolePassword;
    demo.withData = options.demoData;
    m_counts = suite::DemoGenerator(demo).createFile(m_path);
    m_admin = open(QLatin1String(suite::DemoGenerator::kUserAll),
                   QStringLiteral("suite_fixture_%1").arg(QUuid::createUuid().toString(QUuid::Id128)));
}

SuiteFixture::~SuiteFixture() = default;

std::unique_ptr<db::Database> SuiteFixture::open(const QString& user, const QString& connectionName) const
{
    auto database = std::make_unique<db::Database>(connectionName);
    database->setDriverName(QStringLiteral("SQLITE"));
    database->params() << QStringLiteral("SERVER NAME=%1").arg(m_path) << QStringLiteral("USER NAME=%1").arg(user);
    database->open();
    return database;
}

db::SqliteConnection& SuiteFixture::adminConnection()
{
    auto* connection = dynamic_cast<db::SqliteConnection*>(&m_admin->native());
    if (!connection)
        throw db::DbError(QStringLiteral("the suite fixture needs the SQLITE driver"));
    return *connection;
}

void SuiteFixture::execNative(const QString& sql, std::initializer_list<QVariant> values)
{
    suite::RawQuery query(adminConnection().raw(), sql);
    query.bindAll(values);
    query.run();
}

QVariant SuiteFixture::nativeValue(const QString& sql, std::initializer_list<QVariant> values)
{
    return suite::RawQuery::scalar(adminConnection().raw(), sql, values);
}
