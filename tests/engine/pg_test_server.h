#pragma once

// The PostgreSQL server the tests run on: TALVO_PG_SERVER ("host:port", the host
// may be a socket folder), else the private cluster the ctest fixture started
// (scripts/pg-cluster.sh, its folder's "server" file). Each test makes its own
// database from the cluster's template (orafce installed), see ScratchPgDatabase.
#include <QByteArray>
#include <QString>
#include <QStringList>

class PgTestServer {
public:
    static bool selected();  // TALVO_TEST_BACKEND=postgresql
    static PgTestServer& instance();

    bool available() const { return !m_host.isEmpty(); }
    QString why() const { return m_problem; }

    QString createDatabase();
    void dropDatabase(const QString& name);
    // Runs SQL as the cluster's owner, outside the engine (a database's set-up the
    // adapter does not write, pg_terminate_backend); throws std::runtime_error.
    void run(const QString& database, const QString& sql, const QStringList& params = {});
    // The first column of the first row, as text ("" when there is none).
    QString value(const QString& database, const QString& sql, const QStringList& params = {});
    QStringList connectionParams(const QString& database) const;
    QString serverName(const QString& database) const;
    QString port() const { return m_port; }

private:
    PgTestServer();
    QString m_host;
    QString m_port;
    QString m_problem;
    int m_made = 0;
};
