#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

// The PostgreSQL server a benchmark runs on: TALVO_PG_SERVER ("host:port", the host
// may be a socket folder, the role talvo), else a private cluster started with
// scripts/pg-cluster.sh in a temporary folder and stopped by stop(). A benchmark
// has nothing to measure without it, so a failing server ends the program.
class BenchServer {
public:
    QString host;
    QString port;

    static BenchServer& instance()
    {
        static BenchServer server;
        return server;
    }

    bool start()
    {
        QString where = qEnvironmentVariable("TALVO_PG_SERVER");
        if (where.isEmpty()) {
            m_clusterDir = std::make_unique<QTemporaryDir>();
            if (!m_clusterDir->isValid() || !runCluster("start"))
                return false;
            QFile file(m_clusterDir->filePath(QStringLiteral("server")));
            if (!file.open(QIODevice::ReadOnly))
                return false;
            where = QString::fromUtf8(file.readAll()).trimmed();
        }
        const int colon = where.lastIndexOf(QLatin1Char(':'));
        host = colon > 0 ? where.left(colon) : where;
        port = colon > 0 ? where.mid(colon + 1) : QString();
        return true;
    }

    void stop()
    {
        if (m_clusterDir)
            runCluster("stop");
        m_clusterDir.reset();
    }

    // The engine's SERVER NAME of one of its databases.
    QString serverName(const QString& database) const
    {
        return (port.isEmpty() ? host : host + QLatin1Char(':') + port) + QLatin1Char('/') + database;
    }

    PGconn* connect(const QString& database) const
    {
        const QByteArray h = host.toUtf8();
        const QByteArray p = port.toUtf8();
        const QByteArray name = database.toUtf8();
        const char* keys[] = {"host", "port", "dbname", "user", nullptr};
        const char* values[] = {h.constData(), p.isEmpty() ? nullptr : p.constData(), name.constData(), "talvo", nullptr};
        PGconn* conn = PQconnectdbParams(keys, values, 0);
        if (PQstatus(conn) != CONNECTION_OK) {
            std::fprintf(stderr, "libpq: %s\n", PQerrorMessage(conn));
            std::exit(1);
        }
        return conn;
    }

    static void run(PGconn* conn, const char* sql)
    {
        PGresult* result = PQexec(conn, sql);
        const ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            std::fprintf(stderr, "libpq: %s\n", PQresultErrorMessage(result));
            std::exit(1);
        }
        PQclear(result);
    }

    // A fresh database with orafce, in place of any of the same name.
    void recreate(const QString& database) const
    {
        PGconn* admin = connect(QStringLiteral("postgres"));
        run(admin, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database).toUtf8().constData());
        run(admin, QStringLiteral("CREATE DATABASE %1 TEMPLATE talvo_template").arg(database).toUtf8().constData());
        PQfinish(admin);
    }

private:
    bool runCluster(const char* action)
    {
        return QProcess::execute(QStringLiteral(TALVO_SOURCE_DIR "/scripts/pg-cluster.sh"),
                                 {QString::fromLatin1(action), m_clusterDir->path()}) == 0;
    }

    std::unique_ptr<QTemporaryDir> m_clusterDir;
};
