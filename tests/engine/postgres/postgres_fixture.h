#pragma once

// One PostgreSQL connection of the driver on a database of the test's own.
#include "db/DbError.h"
#include "db/postgresql/PostgresConnection.h"
#include "db/postgresql/PostgresDriver.h"
#include "db/postgresql/PostgresStatement.h"
#include "pg_scratch_database.h"
#include "pg_test_server.h"

#include <gtest/gtest.h>
#include <memory>

class PostgresTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!PgTestServer::instance().available())
            GTEST_SKIP() << PgTestServer::instance().why().toStdString();
        m_scratch.create();
        m_connection = connect();
    }

    std::shared_ptr<db::PostgresConnection> connect()
    {
        db::PostgresDriver driver;
        return std::static_pointer_cast<db::PostgresConnection>(
            driver.connect(PgTestServer::instance().connectionParams(m_scratch.name())));
    }

    void exec(const QString& sql, const QVariantMap& params = {}) { m_connection->exec(sql, params); }
    QVariant value(const QString& sql, const QVariantMap& params = {}) { return m_connection->queryValue(sql, params); }

    // The DbError the statement fails with; a test failure when it succeeds.
    db::DbError failure(const QString& sql)
    {
        try {
            exec(sql);
        } catch (const db::DbError& e) {
            return e;
        }
        ADD_FAILURE() << "no error for " << sql.toStdString();
        return db::DbError(QString());
    }

    // Runs as the cluster's owner, on this test's database, outside the driver.
    void admin(const QString& sql, const QStringList& params = {})
    {
        PgTestServer::instance().run(m_scratch.name(), sql, params);
    }

    ScratchPgDatabase m_scratch;
    std::shared_ptr<db::PostgresConnection> m_connection;
};
