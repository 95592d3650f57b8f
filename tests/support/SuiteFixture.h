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
class ServerSuiteDatabase;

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
//
// With TALVO_TEST_BACKEND=postgresql the same fixture is a database of its own on
// the test server (ServerSuiteDatabase) holding the same demo: open() logs in there,
// and execNative/nativeValue run the same statements there as the server's owner
// (names and parameters rewritten, dates still Julian day numbers).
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

    // True when the tests of this process run on the server.
    static bool onServer();

    // The embedded database file (on the server: the demo file its copy was made from).
    QString path() const { return m_path; }
    // What the log-in settings' SERVER NAME holds for this database.
    QString serverName() const;
    // The driver of the log-in settings: SQLITE or POSTGRESQL.
    static QString driverName();
    const suite::DemoGenerator::Counts& counts() const { return m_counts; }

    // Opens the file through the engine as the user, under the connection name.
    std::unique_ptr<db::Database> open(const QString& user = QLatin1String(suite::DemoGenerator::kUserAll),
                                       const QString& connectionName = QStringLiteral("Data_Base")) const;

    // Logs a database component of the caller's in as the user.
    void connect(db::Database& database, const QString& user) const;

    void execNative(const QString& sql, std::initializer_list<QVariant> values = {});
    QVariant nativeValue(const QString& sql, std::initializer_list<QVariant> values = {});
    // The first column of every row.
    QVariantList nativeColumn(const QString& sql, std::initializer_list<QVariant> values = {});
    db::SqliteConnection& adminConnection();

private:
    QString serverTemplateKey(const Options& options) const;
    void fillServerDatabase(const QString& serverName) const;
    static QString loginRolesStatement();

    QTemporaryDir m_dir;
    QString m_path;
    QString m_rolePassword;
    suite::DemoGenerator::Counts m_counts;
    std::unique_ptr<db::Database> m_admin;
    std::unique_ptr<ServerSuiteDatabase> m_server;
};
