#pragma once

// A database component on a fresh database for each test, with helpers to run
// statements and read single values through the engine. The backend is SQLite (a
// file of the test's own), or PostgreSQL with TALVO_TEST_BACKEND=postgresql (a
// database of the test's own on the server of pg_test_server.h).
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "pg_scratch_database.h"
#include "pg_test_server.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        if (onPostgres()) {
            ASSERT_TRUE(PgTestServer::instance().available()) << PgTestServer::instance().why().toStdString();
            m_scratch.create();
        }
        m_name = QStringLiteral("EngineTestDb%1").arg(++counter());
        m_db = makeDatabase(m_name);
    }

    std::unique_ptr<db::Database> makeDatabase(const QString& name, const QString& session = QStringLiteral("Default"))
    {
        auto database = std::make_unique<db::Database>(name, session);
        if (onPostgres()) {
            database->setDriverName(QStringLiteral("POSTGRESQL"));
            database->params() << PgTestServer::instance().connectionParams(m_scratch.name());
            return database;
        }
        database->setDriverName(QStringLiteral("SQLITE"));
        database->params() << QStringLiteral("SERVER NAME=%1").arg(m_dir.filePath(QStringLiteral("test.db")));
        return database;
    }

    static bool onPostgres() { return PgTestServer::selected(); }

    // The component's database becomes one no other component of the test opens.
    void makePrivate(db::Database& database)
    {
        if (!onPostgres()) {
            database.params() = QStringList{QStringLiteral("SERVER NAME=:memory:")};
            return;
        }
        m_privateScratch.create();
        database.params() = PgTestServer::instance().connectionParams(m_privateScratch.name());
    }

    void exec(const QString& sql) { m_db->execute(sql); }

    std::unique_ptr<db::Query> query(const QString& sql, const QString& databaseName = {})
    {
        auto q = std::make_unique<db::Query>(databaseName.isEmpty() ? m_name : databaseName);
        q->sql().setText(sql);
        return q;
    }

    QVariant scalar(const QString& sql, const QString& databaseName = {})
    {
        auto q = query(sql, databaseName);
        q->open();
        return q->isEmpty() ? QVariant() : q->field(0).value();
    }

    qint64 count(const QString& table, const QString& databaseName = {})
    {
        return scalar(QStringLiteral("select count(*) N from %1").arg(table), databaseName).toLongLong();
    }

    static int& counter()
    {
        static int n = 0;
        return n;
    }

    QTemporaryDir m_dir;
    ScratchPgDatabase m_scratch;  // dropped after the components below are gone
    ScratchPgDatabase m_privateScratch;
    QString m_name;
    std::unique_ptr<db::Database> m_db;
};
