/*
 * Finds the PostgreSQL server for the tests once per process and runs set-up SQL on it straight
 * through libpq. The constructor splits the address into host and port, or stores a problem text
 * and leaves the host empty; available() and why() report that, so callers ask before they use the
 * server. SQL goes through value(), which opens and closes a connection per call, and run() and
 * the creating and dropping of databases build on it.
 */
#include "pg_test_server.h"

#include <QCoreApplication>
#include <QFile>
#include <libpq-fe.h>
#include <stdexcept>
#include <vector>

#ifndef TALVO_TEST_PG_CLUSTER
#define TALVO_TEST_PG_CLUSTER ""
#endif

bool PgTestServer::selected()
{
    return qEnvironmentVariable("TALVO_TEST_BACKEND").compare(QLatin1String("postgresql"), Qt::CaseInsensitive) == 0;
}

PgTestServer& PgTestServer::instance()
{
    static PgTestServer server;
    return server;
}

PgTestServer::PgTestServer()
{
    QString where = qEnvironmentVariable("TALVO_PG_SERVER");
    if (where.isEmpty()) {
        QFile file(QStringLiteral(TALVO_TEST_PG_CLUSTER "/server"));
        if (!file.open(QIODevice::ReadOnly)) {
            m_problem = QStringLiteral("no server: TALVO_PG_SERVER is unset and %1 is missing (ctest -L server starts one)")
                            .arg(file.fileName());
            return;
        }
        where = QString::fromUtf8(file.readAll()).trimmed();
    }
    // The last colon splits the address: "localhost:5433" gives host "localhost" and port "5433".
    // Without a colon, as for a socket folder, the whole text is the host and the port stays
    // empty.
    const int colon = where.lastIndexOf(QLatin1Char(':'));
    m_host = colon > 0 ? where.left(colon) : where;
    m_port = colon > 0 ? where.mid(colon + 1) : QString();
}

QString PgTestServer::serverName(const QString& database) const
{
    return m_port.isEmpty() ? m_host + QLatin1Char('/') + database
                            : m_host + QLatin1Char(':') + m_port + QLatin1Char('/') + database;
}

QStringList PgTestServer::connectionParams(const QString& database) const
{
    return {QStringLiteral("SERVER NAME=") + serverName(database), QStringLiteral("USER NAME=talvo")};
}

void PgTestServer::run(const QString& database, const QString& sql, const QStringList& params)
{
    value(database, sql, params);
}

QString PgTestServer::value(const QString& database, const QString& sql, const QStringList& params)
{
    const QByteArray host = m_host.toUtf8();
    const QByteArray port = m_port.toUtf8();
    const QByteArray name = database.toUtf8();
    const char* keys[] = {"host", "port", "dbname", "user", nullptr};
    // A null port counts as unset for libpq, which then takes its own default.
    const char* values[] = {host.constData(), port.isEmpty() ? nullptr : port.constData(), name.constData(), "talvo", nullptr};
    PGconn* conn = PQconnectdbParams(keys, values, 0);
    if (PQstatus(conn) != CONNECTION_OK) {
        const std::string message = PQerrorMessage(conn);
        PQfinish(conn);
        throw std::runtime_error(message);
    }
    std::vector<QByteArray> texts;
    std::vector<const char*> pointers;
    for (const QString& param : params)
        texts.push_back(param.toUtf8());
    // The pointers borrow the buffers in texts, which must therefore live until PQexecParams
    // returns.
    for (const QByteArray& text : texts)
        pointers.push_back(text.constData());
    PGresult* result = PQexecParams(conn, sql.toUtf8().constData(), int(pointers.size()), nullptr, pointers.data(),
                                    nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(result);
    // The message and the first value are copied before PQclear frees the memory they point to.
    // The throw waits until result and connection are released.
    const std::string message = PQresultErrorMessage(result);
    const QString first = status == PGRES_TUPLES_OK && PQntuples(result) > 0 ? QString::fromUtf8(PQgetvalue(result, 0, 0))
                                                                             : QString();
    PQclear(result);
    PQfinish(conn);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw std::runtime_error(message);
    return first;
}

QString PgTestServer::createDatabase()
{
    // The process id keeps test programs running side by side apart, the counter the databases of
    // one program: the second of process 4711 is "t4711_2".
    const QString name = QStringLiteral("t%1_%2").arg(QCoreApplication::applicationPid()).arg(++m_made);
    run(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1 TEMPLATE talvo_template").arg(name));
    return name;
}

void PgTestServer::dropDatabase(const QString& name)
{
    // The session is on "postgres" because PostgreSQL refuses to drop the database a session is
    // connected to. FORCE ends connections a test still holds.
    run(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
}
