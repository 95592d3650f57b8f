/*
 * SetUp creates and fills the table, then loads the insert, modify and delete statements into
 * m_update. items() opens a query tied to that object by pointer, so a test may change a statement
 * later, and the query must not be used after the fixture is gone. storedIds() reads the table
 * through a separate query, which lets a test compare what the cache shows with what the database
 * holds.
 */
#pragma once

// A table of five items and a query over it with an update object, for the
// dataset tests.
#include "test_database_fixture.h"

#include "db/Julian.h"
#include "db/UpdateSql.h"

class DatasetTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        exec(QStringLiteral("create table item (id integer primary key, name varchar2(20), price number(10,2), "
                            "made date, photo blob)"));
        const char* names[] = {"alpha", "Beta", "gamma", "delta", "Epsilon"};
        // The row for i = 2 is id 3, "gamma", price 31.5, made 2024-01-03; the last arg pads the
        // day to two digits to suit the date picture.
        for (int i = 0; i < 5; ++i) {
            exec(QStringLiteral("insert into item (id, name, price, made) values (%1, '%2', %3, "
                                "to_date('2024-01-%4', 'YYYY-MM-DD'))")
                     .arg(i + 1)
                     .arg(QLatin1String(names[i]))
                     .arg(10.5 * (i + 1))
                     .arg(i + 1, 2, 10, QLatin1Char('0')));
        }
        m_update.insertSql().setText(
            QStringLiteral("insert into item (id, name, price, made) values (:id, :name, :price, :made)"));
        // The new id goes in the set list and the id as read in the where clause, so an edit may
        // change the key itself.
        m_update.modifySql().setText(
            QStringLiteral("update item set id = :id, name = :name, price = :price where id = :OLD_id"));
        // OLD_ID in capitals and OLD_id above both refer to the field id: parameter names are
        // matched to fields without regard to case.
        m_update.deleteSql().setText(QStringLiteral("delete from item where id = :OLD_ID"));
    }

    std::unique_ptr<db::Query> items(bool cached = true)
    {
        // Tests address columns by position, id as 0 and name as 1, and expect rows in id order,
        // so keep both the column order and the sort.
        auto q = query(QStringLiteral("select id, name, price, made, photo from item order by id"));
        q->setCachedUpdates(cached);
        q->setUpdateObject(&m_update);
        q->open();
        return q;
    }

    // The ids as the database holds them (through another component when named).
    QList<qint64> storedIds(const QString& databaseName = {})
    {
        // An empty databaseName reads through the fixture's own connection, which also sees
        // changes not yet committed; another connection's name shows the committed rows.
        auto q = query(QStringLiteral("select id from item order by id"), databaseName);
        q->open();
        QList<qint64> out;
        for (; !q->eof(); q->next())
            out << q->field(0).asInteger();
        return out;
    }

    db::UpdateSql m_update;
};

