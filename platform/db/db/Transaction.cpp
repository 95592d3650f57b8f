#include "db/Transaction.h"

#include "db/Database.h"
#include "db/DbError.h"

namespace db {

Transaction::Transaction(Database& database, Joined joined)
    : m_database(database), m_owns(joined == Joined::TakeOver || !database.inTransaction())
{
    if (!database.inTransaction())
        database.startTransaction();
}

Transaction::~Transaction()
{
    if (m_ended || !m_owns)
        return;
    try {
        m_database.rollback();
    } catch (...) {
        // Unwinding already: the failure that brought us here is the one to report,
        // and the connection drops an unfinished transaction when it closes.
    }
}

void Transaction::requireActive() const
{
    if (m_ended)
        throw DbError(QStringLiteral("The transaction was already committed or rolled back"));
}

// A commit that fails leaves the guard active: the destructor still rolls back.
void Transaction::commit()
{
    requireActive();
    if (m_owns)
        m_database.commit();
    m_ended = true;
}

void Transaction::rollback()
{
    requireActive();
    m_ended = true;
    if (m_owns)
        m_database.rollback();
}

} // namespace db
