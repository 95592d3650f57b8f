/*
 * Builds a small in-memory SQLite table and opens an editable query over it. The constructor works
 * in order of dependency: database, table and rows, update statement, query, data source.
 */
#include "UiMemoryTable.h"

#include "db/Julian.h"

#include <QDateTime>

namespace test {

namespace {
QString uniqueName()
{
    // Each instance gets its own connection name (UiMemory1, UiMemory2), because the query finds
    // its database by that name.
    static int s_count = 0;
    return QStringLiteral("UiMemory%1").arg(++s_count);
}
}

UiMemoryTable::UiMemoryTable() : m_database(std::make_unique<db::Database>(uniqueName()))
{
    m_database->setDriverName(QStringLiteral("SQLITE"));
    m_database->params() << QStringLiteral("SERVER NAME=:memory:");
    m_database->execute(QStringLiteral(
        "create table item (id integer primary key, name varchar2(20), price number(10,2), made date, "
        "active varchar2(1), kind varchar2(1))"));
    // Julian days start at noon, so midnight ends in .5 and one decimal keeps it exactly.
    const double made = db::toJulian(QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
    m_database->execute(QStringLiteral("insert into item values (1, 'alpha', 10.5, %1, 'S', 'P')").arg(made, 0, 'f', 1));
    m_database->execute(QStringLiteral("insert into item values (2, 'beta', 20, null, 'N', 'L')"));
    m_update.modifySql().setText(QStringLiteral(
        "update item set name = :name, price = :price, made = :made, active = :active, kind = :kind where id = :OLD_id"));
    m_query = std::make_unique<db::Query>(m_database->connectionName());
    m_query->sql().setText(QStringLiteral("select id, name, price, made, active, kind from item order by id"));
    m_query->setCachedUpdates(true);
    m_query->setUpdateObject(&m_update);
    m_query->open();
    m_source.setDataSet(m_query.get());
}

// Members are destroyed in reverse order, so the source and query go before the update object and
// the database they use.
UiMemoryTable::~UiMemoryTable() = default;

} // namespace test
