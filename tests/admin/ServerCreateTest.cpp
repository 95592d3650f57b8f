// A create on a server that fails half-way (here at a step after every script and
// the first rows) drops what it made: the database is as it was, and the same create
// then succeeds on it.
#include "ScratchTarget.h"

#include "suite/EmptySuite.h"

#include "db/Exception.h"

#include <gtest/gtest.h>

namespace {

const QString kSuiteSchemas = QStringLiteral(
    "SELECT count(*) FROM pg_namespace WHERE nspname IN ('talvo','talvo_fis','talvo_ger','talvo_rh','talvo_man','talvo_mat')");
// The rights on the database as a list, the default ones written out.
const QString kDatabaseRights = QStringLiteral(
    "SELECT string_agg(a.grantee::regrole::text || ':' || a.privilege_type, ',' ORDER BY 1) FROM pg_database d,"
    " aclexplode(coalesce(d.datacl, acldefault('d', d.datdba))) a WHERE d.datname = current_database()");

suite::EmptySuite::Options options()
{
    return {.companyCode = 1, .companyName = QStringLiteral("X"), .adminUser = QStringLiteral("TALVO"), .rolePassword = {}};
}

TEST(ServerCreate, ACreateThatFailsHalfWayLeavesTheDatabaseAsItWas)
{
    if (!ScratchTarget::forServer() || !ScratchTarget::unavailable().isEmpty())
        GTEST_SKIP() << "a create on the test server (postgresql.*)";
    ScratchTarget server;
    server.execNative(QStringLiteral("DROP EXTENSION orafce"));  // so that the create makes it, too
    const QString rights = server.nativeValue(kDatabaseRights).toString();

    suite::EmptySuite failing(options());
    failing.setSchema(suite::SchemaSteps(
        {{2, QStringLiteral("falha"), {QStringLiteral("UPDATE talvo_fis.empresa SET razao_social = NULL")}}}));
    try {
        failing.createOnServer(server.target());
        FAIL() << "the create went on";
    } catch (const db::Exception& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("Nada foi criado"))) << error.message().toStdString();
    }
    EXPECT_EQ(server.nativeValue(kSuiteSchemas).toInt(), 0);
    EXPECT_EQ(server.nativeValue(QStringLiteral("SELECT count(*) FROM pg_extension WHERE extname = 'orafce'")).toInt(), 0);
    EXPECT_EQ(server.nativeValue(kDatabaseRights).toString(), rights);

    suite::EmptySuite(options()).createOnServer(server.target());
    EXPECT_EQ(server.nativeValue(kSuiteSchemas).toInt(), 6);
}

} // namespace
