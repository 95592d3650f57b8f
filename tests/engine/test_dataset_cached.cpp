// Cached updates and update objects: apply, commit, cancel, failed applies rolled
// back, transactions joined, immediate writes, and comment-only in-memory tables.
#include "test_dataset_fixture.h"

#include "db/Julian.h"

using namespace db;

using CachedUpdatesTest = DatasetTest;

namespace {

// Changes three rows of the item query: renames 2, deletes 3, inserts 10.
void changeThreeRows(Query& q)
{
    // Edits the row with id 2 in the query's cache. The locate must come first, because edit and
    // post work on the current row.
    q.locate(QStringLiteral("id"), {2});
    q.edit();
    q.fieldByName(QStringLiteral("name")).setAsString(QStringLiteral("renamed"));
    q.post();
    // The deletion leaves 1, 2, 4 and 5 visible, so the append below puts the new row last and the
    // visible order becomes 1, 2, 4, 5, 10.
    q.locate(QStringLiteral("id"), {3});
    q.deleteRecord();
    q.append();
    q.fieldByName(QStringLiteral("id")).setAsInteger(10);
    q.fieldByName(QStringLiteral("name")).setAsString(QStringLiteral("new"));
    // The date is typed as day/month/year text, and the apply test reads it back from the table as
    // midnight of 15 February 2024.
    q.fieldByName(QStringLiteral("made")).setAsString(QStringLiteral("15/02/2024"));
    q.post();
}

// Collects the ids the query itself shows, pending changes included, while storedIds() reads the
// table through a new query. Rows are numbered from 1 and columns from 0, so this relies on id
// being the first column of the select in items().
QList<qint64> visibleIds(Query& q)
{
    QList<qint64> out;
    for (int r = 1; r <= q.recordCount(); ++r)
        out << q.valueAt(r, 0).toLongLong();
    return out;
}

} // namespace

// Follows one set of changes through its three stages: in the cache the query shows them and the
// table does not; after applyUpdates the table has them too; after commitUpdates the cache has
// nothing pending.
TEST_F(CachedUpdatesTest, changesStayInTheCacheUntilAppliedAndCommitted)
{
    auto q = items();
    changeThreeRows(*q);
    EXPECT_TRUE(q->updatesPending());
    EXPECT_EQ(visibleIds(*q), (QList<qint64>{1, 2, 4, 5, 10}));
    EXPECT_EQ(storedIds(), (QList<qint64>{1, 2, 3, 4, 5}));

    q->applyUpdates();
    EXPECT_EQ(storedIds(), (QList<qint64>{1, 2, 4, 5, 10}));
    EXPECT_EQ(scalar(QStringLiteral("select name from item where id = 2")).toString(), QStringLiteral("renamed"));
    EXPECT_EQ(scalar(QStringLiteral("select made from item where id = 10")),
              QVariant(wallClock(QDate(2024, 2, 15), QTime(0, 0))));
    // Applying writes the rows but does not settle the cache, so a caller whose transaction fails
    // later still has the changes at hand.
    EXPECT_TRUE(q->updatesPending());

    q->commitUpdates();
    EXPECT_FALSE(q->updatesPending());
    // After commitUpdates the applied value is the new baseline: oldValue gives "renamed", not the
    // "Beta" first read, and a later :OLD_ parameter would start from it.
    q->locate(QStringLiteral("id"), {2});
    EXPECT_EQ(q->fieldByName(QStringLiteral("name")).oldValue(), QVariant(QStringLiteral("renamed")));
}

// Adds the deletion of the first row to the three changes, so cancelling must restore a row before
// all the others as well as one in the middle, drop the inserted one and undo the rename. Row 2,
// column 1 is the name of id 2.
TEST_F(CachedUpdatesTest, cancelPutsEveryRowBackAsItWasRead)
{
    auto q = items();
    changeThreeRows(*q);
    q->first();
    q->deleteRecord();
    q->cancelUpdates();
    EXPECT_FALSE(q->updatesPending());
    EXPECT_EQ(visibleIds(*q), (QList<qint64>{1, 2, 3, 4, 5}));
    EXPECT_EQ(q->valueAt(2, 1), QVariant(QStringLiteral("Beta")));
    EXPECT_EQ(storedIds(), (QList<qint64>{1, 2, 3, 4, 5}));
}

// The revert gives id 2 its name back, while the deletion of 3 and the insertion of 10 stay
// pending; that is why updatesPending is still true and the visible ids do not change.
TEST_F(CachedUpdatesTest, revertRecordUndoesOnlyTheCurrentRow)
{
    auto q = items();
    changeThreeRows(*q);
    q->locate(QStringLiteral("id"), {2});
    q->revertRecord();
    EXPECT_EQ(q->fieldByName(QStringLiteral("name")).asString(), QStringLiteral("Beta"));
    EXPECT_TRUE(q->updatesPending());
    EXPECT_EQ(visibleIds(*q), (QList<qint64>{1, 2, 4, 5, 10}));
}

// The row read as id 1 is changed to 100. The modify statement sets id = :id, which gets 100,
// where id = :OLD_id, which gets 1. If the prefix gave the current value, the where clause would
// look for 100 and the stored row would keep its id.
TEST_F(CachedUpdatesTest, theUpdateObjectGetsOldValuesUnderTheOldPrefix)
{
    auto q = items();
    q->edit();
    q->fieldByName(QStringLiteral("id")).setAsInteger(100);
    q->post();
    q->applyUpdates();
    q->commitUpdates();
    EXPECT_EQ(storedIds(), (QList<qint64>{2, 3, 4, 5, 100}));
}

// A second inserted row breaks the primary key: nothing of the apply may remain,
// and the cache stays pending so the caller can correct it and try again.
TEST_F(CachedUpdatesTest, aFailedApplyLeavesNothingWrittenAndTheCachePending)
{
    // Runs the same failure twice, first with applyUpdates opening its own transaction, then
    // inside one the caller has started.
    for (bool callerTransaction : {false, true}) {
        SCOPED_TRACE(callerTransaction ? "in the caller's transaction" : "in the apply's own transaction");
        auto q = items();
        // Id 20 is valid and is queued first, so the later failure on id 1, which the table
        // already holds, shows that a row already written is taken back.
        q->append();
        q->fieldByName(QStringLiteral("id")).setAsInteger(20);
        q->post();
        q->append();
        q->fieldByName(QStringLiteral("id")).setAsInteger(1);
        q->post();
        if (callerTransaction)
            m_db->startTransaction();
        try {
            q->applyUpdates();
            FAIL() << "a duplicate key was applied";
        } catch (const DbError& e) {
            EXPECT_EQ(e.category(), ErrorCategory::Constraint);
        }
        // A failed apply must not end a transaction it did not start: it is still open here and
        // the caller is the one to roll it back.
        if (callerTransaction) {
            EXPECT_TRUE(m_db->inTransaction());
            m_db->rollback();
        }
        EXPECT_FALSE(m_db->inTransaction());
        EXPECT_EQ(storedIds(), (QList<qint64>{1, 2, 3, 4, 5}));
        EXPECT_TRUE(q->updatesPending());

        // The rejected row was appended last, so last() returns to it. Giving it id 21 corrects
        // the cached insert, and the second apply writes both 20 and 21.
        q->last();
        q->edit();
        q->fieldByName(QStringLiteral("id")).setAsInteger(21);
        q->post();
        q->applyUpdates();
        q->commitUpdates();
        EXPECT_EQ(storedIds(), (QList<qint64>{1, 2, 3, 4, 5, 20, 21}));
        // Puts the table back to its five rows, so that ids 20 and 21 are free again for the
        // second pass.
        exec(QStringLiteral("delete from item where id > 5"));
    }
}

TEST_F(CachedUpdatesTest, anApplyJoinsTheCallersTransactionWhichDecidesForAll)
{
    // A second connection to the same data. It sees just what has been committed, which makes it
    // the witness for whether the transaction is still undecided.
    auto other = makeDatabase(m_name + QStringLiteral("_other"));
    // The rollback pass goes first because it leaves the table at five rows; after a commit, ids
    // 30 and 31 would already exist for the next pass.
    for (bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "commit" : "rollback");
        auto q = items();
        m_db->startTransaction();
        exec(QStringLiteral("insert into item (id, name) values (30, 'direct')"));
        q->append();
        q->fieldByName(QStringLiteral("id")).setAsInteger(31);
        q->post();
        q->applyUpdates();
        // The apply leaves the caller's transaction open, and the other connection still counts 5
        // rows, so neither the direct insert nor the cached one has been committed.
        EXPECT_TRUE(m_db->inTransaction());
        EXPECT_EQ(storedIds(other->connectionName()).size(), 5);
        if (commit)
            m_db->commit();
        else
            m_db->rollback();
        // Settles the cache without touching the outcome in the table: 5 + 2 = 7 rows after the
        // commit, 5 after the rollback.
        q->commitUpdates();
        EXPECT_EQ(storedIds(other->connectionName()).size(), commit ? 7 : 5);
    }
}

// With caching off, post and deleteRecord run the update object's statements immediately, so
// storedIds() changes after each step with no applyUpdates.
TEST_F(CachedUpdatesTest, withoutCachedUpdatesTheUpdateObjectWritesAtOnce)
{
    auto q = items(false);
    q->append();
    q->fieldByName(QStringLiteral("id")).setAsInteger(40);
    q->post();
    EXPECT_FALSE(q->updatesPending());
    EXPECT_EQ(storedIds(), (QList<qint64>{1, 2, 3, 4, 5, 40}));

    q->first();
    q->deleteRecord();
    EXPECT_EQ(storedIds(), (QList<qint64>{2, 3, 4, 5, 40}));

    // The deletion left the cursor on id 2. Changing it to 3 collides with an existing key, so
    // post throws; the row stays in Edit with the typed 3, and cancel brings back 2.
    q->edit();
    q->fieldByName(QStringLiteral("id")).setAsInteger(3);
    EXPECT_THROW(q->post(), DbError);
    EXPECT_EQ(q->state(), DataSetState::Edit);
    EXPECT_EQ(q->fieldByName(QStringLiteral("id")).asInteger(), 3);
    q->cancel();
    EXPECT_EQ(q->fieldByName(QStringLiteral("id")).asInteger(), 2);
}

TEST_F(CachedUpdatesTest, missingStatementsAndUnknownParametersFailLoudly)
{
    auto q = items();
    q->edit();
    q->fieldByName(QStringLiteral("name")).setAsString(QStringLiteral("x"));
    q->post();
    // The query holds a pointer to m_update, so a statement changed after the query was opened is
    // the one the next apply uses. The first text names a parameter that is no field; the second
    // case has no statement at all for a modified row.
    m_update.modifySql().setText(QStringLiteral("update item set name = :nosuchfield where id = :OLD_ID"));
    EXPECT_THROW(q->applyUpdates(), DbError);
    m_update.modifySql().clear();
    EXPECT_THROW(q->applyUpdates(), DbError);
    EXPECT_TRUE(q->updatesPending());
    EXPECT_EQ(storedIds(), (QList<qint64>{1, 2, 3, 4, 5}));
}

// The filter dialog's criteria table: a query over dual that opens empty, whose
// update object holds comments only, so rows live in the cache and never reach the server.
TEST_F(CachedUpdatesTest, commentOnlyUpdateObjectsMakeAnInMemoryTable)
{
    // Declared before the query that points to it, so it is destroyed after it.
    UpdateSql comments;
    comments.modifySql().setText(QStringLiteral("/* inserido para permitir alterar */"));
    comments.insertSql().setText(QStringLiteral("/* inserido para permitir inserir */"));
    comments.deleteSql().setText(QStringLiteral("/* inserido para permitir excluir */"));
    // The condition 1 = 0 gives the query its two columns without a row, so everything the table
    // later holds comes from append.
    auto criteria = query(QStringLiteral("select rpad(' ',2) CONECTOR, rpad(' ',30) CAMPO from dual where 1 = 0"));
    criteria->setCachedUpdates(true);
    criteria->setUpdateObject(&comments);
    criteria->open();
    ASSERT_TRUE(criteria->isEmpty());

    const char* connectors[] = {"E", "OU", "E"};
    for (const char* c : connectors) {
        criteria->append();
        criteria->fieldByName(QStringLiteral("CONECTOR")).setAsString(QString::fromLatin1(c));
        criteria->fieldByName(QStringLiteral("CAMPO")).setAsString(QStringLiteral("NOME"));
        criteria->post();
    }
    // The rows are E, OU, E; deleting the second leaves E, E.
    criteria->setRecNo(2);
    criteria->deleteRecord();
    m_db->startTransaction();
    criteria->applyUpdates();
    m_db->commit();
    // From here the two remaining rows count as read. The cancelUpdates below therefore undoes
    // just the later edit to OU; without this call it would also drop the appended rows.
    criteria->commitUpdates();
    EXPECT_EQ(criteria->recordCount(), 2);
    EXPECT_EQ(criteria->valueAt(2, 0), QVariant(QStringLiteral("E")));
    criteria->first();
    criteria->edit();
    criteria->fieldByName(QStringLiteral("CONECTOR")).setAsString(QStringLiteral("OU"));
    criteria->post();
    criteria->cancelUpdates();
    EXPECT_EQ(criteria->fieldByName(QStringLiteral("CONECTOR")).asString(), QStringLiteral("E"));
}
