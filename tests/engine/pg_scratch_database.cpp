#include "pg_scratch_database.h"

#include "pg_test_server.h"

#include <stdexcept>

void ScratchPgDatabase::create()
{
    m_name = PgTestServer::instance().createDatabase();
}

ScratchPgDatabase::~ScratchPgDatabase()
{
    if (m_name.isEmpty())
        return;
    try {
        PgTestServer::instance().dropDatabase(m_name);
    } catch (const std::exception&) {
        // Left for the cluster's next stop; the test's own result stands.
    }
}
