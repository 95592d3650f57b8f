// The demo copied to a PostgreSQL server in bulk holds, table for table, the very
// rows and values of the embedded file, hostile texts and every byte included, and
// a row the server refuses leaves nothing behind. Runs on the server of
// TestServer.h; skipped without one.
#include "suite/DemoGenerator.h"
#include "suite/DemoTransfer.h"
#include "suite/PostgresSuite.h"
#include "suite/SuiteInstaller.h"

#include "SuiteSql.h"
#include "support/TestServer.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/ValueConversion.h"
#include "db/postgresql/PostgresConnection.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

namespace {

using suite::DemoTransfer;
using suite::PostgresSuite;

// Each db::Database below is created under one of these names, and SuiteSql then reaches it by
// name. Server and file need different names because both are open at once during the comparison.
const QString kServer = QStringLiteral("PG_DEMO_COPY");
const QString kFile = QStringLiteral("FILE_DEMO_COPY");

// Runs SQL on the file through a plain SQLite handle, past the engine, so tables carry their
// stored names, such as talvo_mat__familia. Several statements may be given, separated by
// semicolons; execution stops at the first error. The assertion ends only this helper: a calling
// test carries on with the failure recorded.
void runRaw(const QString& file, const QString& sql)
{
    sqlite3* handle = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE, nullptr);
    char* message = nullptr;
    const int rc = sqlite3_exec(handle, sql.toUtf8().constData(), nullptr, nullptr, &message);
    // The text belongs to SQLite, so it is copied before sqlite3_free releases it.
    const QString failure = message ? QString::fromUtf8(message) : QString();
    sqlite3_free(message);
    sqlite3_close_v2(handle);
    ASSERT_EQ(rc, SQLITE_OK) << failure.toStdString();
}

// Returns the table's columns in declaration order, in lower case. The table is given by its
// stored name in the file; an unknown one yields an empty list.
QStringList columnsOf(const QString& file, const QString& table)
{
    sqlite3* handle = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(handle, "SELECT name FROM pragma_table_info(?1) ORDER BY cid", -1, &statement, nullptr);
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(statement, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    QStringList columns;
    while (sqlite3_step(statement) == SQLITE_ROW)
        columns << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))).toLower();
    sqlite3_finalize(statement);
    sqlite3_close_v2(handle);
    return columns;
}

// One value as both backends must agree on it: numbers to the 15 significant
// digits a stored number stands for, dates to the millisecond, bytes in hex.
QString canonical(const QVariant& value)
{
    if (db::isNullValue(value))
        return QStringLiteral("<null>");
    // The letter in front keeps kinds apart: the text "5" gives T:5 and the number gives N:5, so a
    // value that changed its type on the way does not compare equal.
    switch (value.typeId()) {
    case QMetaType::QDateTime: return QStringLiteral("D:") + value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    case QMetaType::QByteArray: return QStringLiteral("B:") + QString::fromLatin1(value.toByteArray().toHex());
    // Integers and doubles share one form because the two backends may return the same number
    // under different types: 3 and 3.0 both give N:3. With 15 digits, 0.30000000000000004 and 0.3
    // both give N:0.3.
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int: return QStringLiteral("N:") + QString::number(value.toDouble(), 'g', 15);
    default: return QStringLiteral("T:") + value.toString();
    }
}

// Every row of the table through the engine, each as one line, in a fixed order.
QStringList rowsOf(const QString& connection, const QString& table, const QStringList& columns)
{
    auto query = SuiteSql::open(connection, QStringLiteral("select %1 from %2").arg(columns.join(QStringLiteral(", ")), table));
    QStringList rows;
    for (; !query->eof(); query->next()) {
        QStringList values;
        for (int f = 0; f < query->fieldCount(); ++f)
            values << canonical(query->field(f).value());
        // The unit separator marks field borders because the planted texts contain tabs and line
        // feeds. Byte columns cannot introduce it, as they are already in hex.
        rows << values.join(QLatin1Char('\x1f'));
    }
    // Sorted here rather than by ORDER BY, so that the servers' own collations play no part.
    // Duplicate rows stay in the list and are compared as well.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The foreign keys of the server's database, each as its catalog writes it.
QList<QStringList> foreignKeys(db::Database& database)
{
    // The cast to a reference throws if the connection is not a PostgreSQL one. The definition
    // text also shows NOT VALID for a key put back without checking its rows, and the fixed order
    // lets two results be compared directly.
    return dynamic_cast<db::PostgresConnection&>(database.native())
        .selectText("SELECT conrelid::regclass::text, conname, pg_get_constraintdef(oid) FROM pg_constraint"
                    " WHERE contype = 'f' ORDER BY 1, 2",
                    {});
}

// Gives each test its own server database and its own generated file, so damage done to either
// stays within that test. SetUp prepares both but opens no connection through the engine; the
// tests do that with target() and openSource() when they need them.
class PostgresDemoCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (TestServer::address().isEmpty())
            GTEST_SKIP() << "no PostgreSQL server to install the suite on (TALVO_PG_SERVER or TALVO_PG_CLUSTER)";
        m_server = TestServer::fromEnvironment();
        // The process id keeps test processes running at the same time on one machine from
        // choosing the same database.
        m_server.database = QStringLiteral("talvo_demo_copy_%1").arg(QCoreApplication::applicationPid());
        TestServer::run(m_server, QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1").arg(m_server.database));
        // Set as soon as the database exists and before the suite is installed, so that TearDown
        // also drops it when a later step fails. GoogleTest runs TearDown after a skip too, and
        // then there is nothing to drop.
        m_created = true;
        PostgresSuite::install(m_server);
        suite::SuiteInstaller::install();
        m_file = m_dir.filePath(QStringLiteral("demo.db"));
        suite::DemoGenerator::Options options;
        options.seed = 11;
        options.today = QDate(2025, 6, 15);
        suite::DemoGenerator(options).createFile(m_file);
    }

    void TearDown() override
    {
        // The connections go first: PostgreSQL refuses to drop a database while sessions are
        // connected to it.
        m_target.reset();
        m_source.reset();
        if (m_created)
            TestServer::run(m_server, QStringLiteral("postgres"), QStringLiteral("DROP DATABASE %1").arg(m_server.database));
    }

    // Opens the connection to the server and keeps it in m_target. Call it once in a test and use
    // *m_target afterwards; a second call would construct another Database of the same name before
    // the first is released.
    db::Database& target()
    {
        m_target = std::make_unique<db::Database>(kServer);
        m_target->setDriverName(QStringLiteral("POSTGRESQL"));
        m_target->params() << QStringLiteral("SERVER NAME=") + TestServer::serverName(m_server)
                           << QStringLiteral("USER NAME=") + m_server.user;
        if (!m_server.password.isEmpty())
            m_target->params() << QStringLiteral("PASSWORD=") + m_server.password;
        m_target->open();
        return *m_target;
    }

    void openSource()
    {
        m_source = std::make_unique<db::Database>(kFile);
        m_source->setDriverName(QStringLiteral("SQLITE"));
        m_source->params() << QStringLiteral("SERVER NAME=") + m_file
                           << QStringLiteral("USER NAME=") + QLatin1String(suite::DemoGenerator::kUserAll);
        m_source->open();
    }

    // Texts and bytes that would break a carelessly escaped copy, written into the
    // file through the engine, as a user's save would store them.
    void plantHostileValues()
    {
        openSource();
        QByteArray everyByte(256, '\0');
        // Covers the values 0 to 255, among them the zero byte, tab, line feed and backslash.
        for (int i = 0; i < 256; ++i)
            everyByte[i] = char(i);
        // In PostgreSQL's COPY text format a tab separates fields, \N stands for null and \. ends
        // the data, so these must arrive as ordinary characters. The other entries look like
        // escapes already, hold quotes, or need several bytes in UTF-8.
        const QStringList names{QStringLiteral("tab\there"), QStringLiteral("line\nfeed\r\n"), QStringLiteral("\\N"),
                                QStringLiteral("\\."), QStringLiteral("back\\slash\\"), QStringLiteral("quote ' \" ;--"),
                                QStringLiteral("Ação 日本 😀"), QStringLiteral("\\x41\t\\t")};
        // Entry i goes to material i + 1, so the text \N at index 2 lands on material 3, which the
        // first test reads back.
        for (int i = 0; i < names.size(); ++i)
            SuiteSql::exec(kFile, QStringLiteral("update talvo_mat.material set nome = :nome where codigo_material = :codigo"),
                           {{QStringLiteral("nome"), names.at(i)}, {QStringLiteral("codigo"), i + 1}});
        SuiteSql::exec(kFile, QStringLiteral("update talvo_mat.solicitacao_compra_anexos set anexo = :anexo, "
                                             "observacao = :observacao where id_solicitacao_compra_anexos = "
                                             "(select min(id_solicitacao_compra_anexos) from talvo_mat.solicitacao_compra_anexos)"),
                       {{QStringLiteral("anexo"), everyByte}, {QStringLiteral("observacao"), QStringLiteral("\\\\\t\n")}});
        SuiteSql::exec(kFile, QStringLiteral("update talvo_mat.solicitacao_lote set descricao = :descricao where "
                                             "id_solicitacao_lote = (select min(id_solicitacao_lote) from talvo_mat.solicitacao_lote)"),
                       {{QStringLiteral("descricao"), QStringLiteral("lote\t\\N\n\\")}});
        // Closes the engine's connection before the copy reads the file; the test opens it again
        // for the comparison.
        m_source.reset();
    }

    QTemporaryDir m_dir;
    QString m_file;
    PostgresSuite::Server m_server;
    bool m_created = false;
    std::unique_ptr<db::Database> m_target;
    std::unique_ptr<db::Database> m_source;
};

TEST_F(PostgresDemoCopyTest, EveryTableHoldsTheFilesRowsAndValuesHostileOnesIncluded)
{
    plantHostileValues();
    const QList<QStringList> keysBefore = foreignKeys(target());
    // Two empty lists would compare equal after the load and prove nothing.
    ASSERT_FALSE(keysBefore.isEmpty());
    const QList<DemoTransfer::Copied> copied = DemoTransfer(*m_target).copyFrom(m_file);
    // The load may check the keys its own way; they are all there afterwards.
    EXPECT_EQ(foreignKeys(*m_target), keysBefore);
    openSource();
    ASSERT_FALSE(copied.isEmpty());
    for (const DemoTransfer::Copied& table : copied) {
        // Turns the engine's name into the stored one: talvo_mat.material becomes
        // talvo_mat__material. Only columnsOf needs it, since the queries of rowsOf go through the
        // engine.
        const QString mapped = table.table.section(QLatin1Char('.'), 0, 0) + QStringLiteral("__")
                               + table.table.section(QLatin1Char('.'), 1);
        // The file's column list is used for both sides, so the fields line up even if the server
        // declares them in another order.
        const QStringList columns = columnsOf(m_file, mapped);
        const QStringList onServer = rowsOf(kServer, table.table, columns);
        const QStringList inFile = rowsOf(kFile, table.table, columns);
        EXPECT_EQ(onServer.size(), table.rows) << table.table.toStdString();
        EXPECT_EQ(onServer, inFile) << table.table.toStdString();
    }
    EXPECT_EQ(SuiteSql::value(kServer, QStringLiteral("select nome from talvo_mat.material where codigo_material = 3")).toString(),
              QStringLiteral("\\N"));
}

TEST_F(PostgresDemoCopyTest, ARowTheServerRefusesLeavesNothingAndTheCopyCanBeMadeAgain)
{
    // A family deleted behind the engine's back: its groups refer to nothing, which
    // the server refuses when it takes them.
    const QString whole = m_dir.filePath(QStringLiteral("whole.db"));
    // Taken before the damage, to serve as the intact source of the second copy.
    ASSERT_TRUE(QFile::copy(m_file, whole));
    runRaw(m_file, QStringLiteral("PRAGMA foreign_keys = OFF; DELETE FROM talvo_mat__familia WHERE codigo_familia = "
                                  "(SELECT MIN(codigo_familia) FROM talvo_mat__familia)"));
    try {
        DemoTransfer(target()).copyFrom(m_file);
        // Reached only if the copy did not throw.
        FAIL() << "a group of no family was taken";
    } catch (const db::DbError& e) {
        // 2291 is Oracle's number for a missing parent key; the engine reports it although the
        // server is PostgreSQL.
        EXPECT_EQ(e.nativeCode(), 2291) << e.message().toStdString();
        EXPECT_TRUE(e.hasStatement());
    }
    // The remaining families break no key, so a count of 0 there shows that the whole load was
    // undone and not just the refused table.
    for (const char* table : {"talvo.usuario", "talvo_mat.familia", "talvo_mat.grupo", "talvo_mat.material",
                              "talvo_mat.solicitacao_compra"})
        EXPECT_EQ(SuiteSql::value(kServer, QStringLiteral("select count(*) n from %1").arg(QLatin1String(table))).toLongLong(), 0)
            << table;
    // Uses the same connection on purpose: the failed load must not leave it in an aborted
    // transaction.
    const QList<DemoTransfer::Copied> copied = DemoTransfer(*m_target).copyFrom(whole);
    ASSERT_FALSE(copied.isEmpty());
    EXPECT_GT(SuiteSql::value(kServer, QStringLiteral("select count(*) n from talvo_mat.solicitacao_compra")).toLongLong(), 0);
}

} // namespace
