// Whether a record was changed: the record being edited (isModified) and the rows
// the cache holds changes for (updateStatus).
#include "test_case_name.h"
#include "test_dataset_fixture.h"

#include <functional>

using namespace db;

namespace {

// Puts datasets through edits and compares what they report about change at each stage. The case
// table applies one action to a query from items() and checks isModified. The later tests post,
// delete and append rows, keeping bookmarks so that a row's status can be asked after the cursor
// has moved on. The order of calls matters there: post turns the edit buffer into a pending
// change, applyUpdates leaves its status in place, and commitUpdates, a revert or a cancel clears
// it.
struct ModifiedCase {
    const char* name;
    // Leaves the query in the state to be judged, without having to finish the edit it began.
    std::function<void(Query&)> act;
    bool modified;
    friend void PrintTo(const ModifiedCase& c, std::ostream* os) { *os << c.name; }
};

// Fills the edit buffer only. The callers have called edit or insert before, and the change
// becomes pending when they post.
void setName(Query& q, const QString& name) { q.fieldByName(QStringLiteral("name")).setAsString(name); }

// What counts is whether the buffer differs from the old values, not whether a setter was called:
// alpha typed over alpha is no change. A post ends the edit, so the record is unmodified again
// even though its text is new.
const ModifiedCase modifiedCases[] = {
    {"browsing", [](Query&) {}, false},
    {"edit, nothing typed", [](Query& q) { q.edit(); }, false},
    {"edit, the same text typed back", [](Query& q) { q.edit(); setName(q, QStringLiteral("alpha")); }, false},
    {"edit, another text", [](Query& q) { q.edit(); setName(q, QStringLiteral("omega")); }, true},
    {"edit, the same number typed another way",
     [](Query& q) {
         q.edit();
         // The comparison is by number, not by text: 10,50 with a decimal comma must equal the
         // price already held.
         q.fieldByName(QStringLiteral("price")).setAsString(QStringLiteral("10,50"));
     },
     false},
    {"edit, a large object set",
     [](Query& q) {
         q.edit();
         q.fieldByName(QStringLiteral("photo")).setAsBytes(QByteArray("png"));
     },
     true},
    {"edit, posted", [](Query& q) { q.edit(); setName(q, QStringLiteral("omega")); q.post(); }, false},
    {"insert, nothing typed", [](Query& q) { q.insert(); }, false},
    {"insert, a field typed", [](Query& q) { q.insert(); setName(q, QStringLiteral("new")); }, true},
    {"insert, a field typed and cleared",
     [](Query& q) {
         q.insert();
         setName(q, QStringLiteral("new"));
         // An inserted row starts with a null name, so clearing it leaves nothing that differs
         // from the start.
         q.fieldByName(QStringLiteral("name")).clear();
     },
     false},
    {"closed", [](Query& q) { q.close(); }, false},
};

class RecordModified : public DatasetTest, public ::testing::WithParamInterface<ModifiedCase> {};

} // namespace

TEST_P(RecordModified, followsTheEditBufferAgainstTheOldValues)
{
    auto q = items();
    GetParam().act(*q);
    EXPECT_EQ(q->isModified(), GetParam().modified);
}

INSTANTIATE_TEST_SUITE_P(States, RecordModified, ::testing::ValuesIn(modifiedCases), caseName<ModifiedCase>);

TEST_F(DatasetTest, anEmptyQueryHasNoModifiedRecord)
{
    // No item has id 0, so the query is open but has no current record to ask about.
    auto q = query(QStringLiteral("select id, name from item where id = 0"));
    q->setCachedUpdates(true);
    q->open();
    EXPECT_FALSE(q->isModified());
}

using UpdateStatusTest = DatasetTest;

TEST_F(UpdateStatusTest, eachRowTellsWhatTheCacheHoldsForItUntilCommittedOrCancelled)
{
    auto q = items();
    q->locate(QStringLiteral("id"), {3});
    // Taken before the delete, because afterwards the cursor can no longer stand on this row.
    const Bookmark third = q->bookmark();
    q->deleteRecord();
    q->locate(QStringLiteral("id"), {2});
    q->edit();
    setName(*q, QStringLiteral("renamed"));
    EXPECT_EQ(q->updateStatus(), UpdateStatus::Unmodified) << "not posted yet";
    q->post();
    const Bookmark second = q->bookmark();
    q->append();
    q->fieldByName(QStringLiteral("id")).setAsInteger(10);
    q->post();
    const Bookmark added = q->bookmark();
    // Moves to a row that none of the steps touched, so the call without a bookmark has an
    // unchanged row to report on.
    q->first();

    EXPECT_EQ(q->updateStatus(), UpdateStatus::Unmodified);
    EXPECT_EQ(q->updateStatus(second), UpdateStatus::Modified);
    // The cache still knows the deleted row by its bookmark, although the bookmark is no longer
    // valid for moving to.
    EXPECT_EQ(q->updateStatus(third), UpdateStatus::Deleted);
    EXPECT_FALSE(q->bookmarkValid(third));
    EXPECT_EQ(q->updateStatus(added), UpdateStatus::Inserted);
    // A bookmark that matches no row gives Unmodified, not an error.
    EXPECT_EQ(q->updateStatus(Bookmark(12345)), UpdateStatus::Unmodified);

    q->applyUpdates();
    EXPECT_EQ(q->updateStatus(second), UpdateStatus::Modified) << "applied, not yet committed";
    q->commitUpdates();
    for (Bookmark b : {second, third, added})
        EXPECT_EQ(q->updateStatus(b), UpdateStatus::Unmodified);
}

TEST_F(UpdateStatusTest, cancellingAndRevertingForgetTheChange)
{
    auto q = items();
    q->edit();
    setName(*q, QStringLiteral("renamed"));
    q->post();
    const Bookmark first = q->bookmark();
    q->next();
    q->deleteRecord();
    // The bookmark has to be read between post and delete. As the row was never applied, its
    // deletion cancels the insert and leaves nothing pending, so the status is not Deleted.
    const Bookmark insertedThenDeleted = [&] {
        q->append();
        q->fieldByName(QStringLiteral("id")).setAsInteger(11);
        q->post();
        const Bookmark b = q->bookmark();
        q->deleteRecord();
        return b;
    }();
    EXPECT_EQ(q->updateStatus(insertedThenDeleted), UpdateStatus::Unmodified) << "never in the database";
    // revertRecord works on the current record, so the cursor must first return to the edited row.
    q->gotoBookmark(first);
    q->revertRecord();
    EXPECT_EQ(q->updateStatus(), UpdateStatus::Unmodified);
    // The deletion of the second row is still pending here; this drops it.
    q->cancelUpdates();
    EXPECT_FALSE(q->updatesPending());
}

TEST_F(UpdateStatusTest, rowsWrittenAtOnceAreNeverPending)
{
    // With false the query does not cache updates: post writes the row straight away.
    auto q = items(false);
    q->edit();
    setName(*q, QStringLiteral("renamed"));
    q->post();
    EXPECT_EQ(q->updateStatus(), UpdateStatus::Unmodified);
    EXPECT_EQ(storedIds().size(), 5);
}
