#pragma once

// A database of its own for one test on the server of pg_test_server.h, made from
// the cluster's template and dropped when the test ends.
#include <QString>

class ScratchPgDatabase {
public:
    ScratchPgDatabase() = default;
    ~ScratchPgDatabase();
    ScratchPgDatabase(const ScratchPgDatabase&) = delete;
    ScratchPgDatabase& operator=(const ScratchPgDatabase&) = delete;

    void create();
    const QString& name() const { return m_name; }

private:
    QString m_name;
};
