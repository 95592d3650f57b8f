#pragma once

#include "suite/DemoGenerator.h"

#include <QTemporaryDir>
#include <QVariant>
#include <initializer_list>
#include <memory>

namespace db {
class Database;
class SqliteConnection;
}

// A fresh suite database in a temporary folder, for the tests of every area.
//
//   SuiteFixture suite;                         // demo data, scale 1
//   SuiteFixture bare({.demoData = false});     // reference data only: users, rights,
//                                               // companies, ledger, groups, warehouses
//   auto db = suite.open("TALVO");              // a db::Database named "Data_Base"
//   suite.execNative("INSERT INTO talvo_mat__material ... VALUES (?1, ?2)", {1, "X"});
//
// execNative and nativeValue run SQLite's dialect (mapped names schema__object) on
// the fixture's own connection, logged in as TALVO with the suite's functions.
class SuiteFixture {
public:
    struct Options {
        bool demoData = true;
        int scale = 1;
        QString rolePassword;
        QDate today = QDate::currentDate();
    };

    SuiteFixture();
    explicit SuiteFixture(const Options& options);
    ~SuiteFixture();

    QString path() const { return m_path; }
    const suite::DemoGenerator::Counts& counts() const { return m_counts; }

    // Opens the file through the engine as the user, under the connection name.
    std::unique_ptr<db::Database> open(const QString& user = QLatin1String(suite::DemoGenerator::kUserAll),
                                       const QString& connectionName = QStringLiteral("Data_Base")) const;

    void execNative(const QString& sql, std::initializer_list<QVariant> values = {});
    QVariant nativeValue(const QString& sql, std::initializer_list<QVariant> values = {});
    db::SqliteConnection& adminConnection();

private:
    QTemporaryDir m_dir;
    QString m_path;
    suite::DemoGenerator::Counts m_counts;
    std::unique_ptr<db::Database> m_admin;
};
