// Queries as datasets: navigation, typed fields, states and events, locate,
// bookmarks, row access without moving, data sources and disabled controls.
#include "test_case_name.h"
#include "test_dataset_fixture.h"

#include "db/DataLink.h"
#include "db/DataSource.h"
#include "db/Julian.h"
#include "db/SilentAbort.h"
#include "db/UpdateSql.h"

using namespace db;

namespace {

// Records every notification a data source passes on.
class RecordingLink : public DataLink {
public:
    QStringList events;
    std::function<void()> onUpdateRecord;
    void activeChanged() override { events << QStringLiteral("active"); }
    void dataSetChanged() override { events << QStringLiteral("dataSet"); }
    void dataSetScrolled() override { events << QStringLiteral("scrolled"); }
    // A null field is logged as a bare "record:", which keeps a notice about no particular field
    // apart from one such as "record:NAME".
    void recordChanged(Field* f) override { events << QStringLiteral("record:") + (f ? f->fieldName() : QString()); }
    void stateChanged() override { events << QStringLiteral("state"); }
    void updateRecord() override
    {
        // Logged before the hook runs, so the event is in the list even when the hook throws.
        events << QStringLiteral("updateRecord");
        if (onUpdateRecord)
            onUpdateRecord();
    }
    void controlsDisabledChanged() override { events << QStringLiteral("controls"); }
};

// Records the dataset events by name, in order.
void recordEvents(Query& q, QStringList& log)
{
    // Builds one handler per event. The inner lambda copies the name pointer, because the
    // parameter is gone once on() returns, but refers to the caller's log, so all handlers append
    // to one list and their order can be compared.
    auto on = [&log](const char* name) { return [&log, name](Query&) { log << QLatin1String(name); }; };
    q.beforeOpen = on("beforeOpen");
    q.afterOpen = on("afterOpen");
    q.beforeClose = on("beforeClose");
    q.afterClose = on("afterClose");
    q.beforeScroll = on("beforeScroll");
    q.afterScroll = on("afterScroll");
    q.beforeInsert = on("beforeInsert");
    q.afterInsert = on("afterInsert");
    q.beforeEdit = on("beforeEdit");
    q.afterEdit = on("afterEdit");
    q.beforePost = on("beforePost");
    q.afterPost = on("afterPost");
    q.beforeCancel = on("beforeCancel");
    q.afterCancel = on("afterCancel");
    q.beforeDelete = on("beforeDelete");
    q.afterDelete = on("afterDelete");
}

} // namespace

TEST_F(DatasetTest, navigationFlagsAndPositions)
{
    auto q = items();
    EXPECT_TRUE(q->bof());
    EXPECT_FALSE(q->eof());
    EXPECT_EQ(q->recNo(), 1);
    q->next();
    q->next();
    EXPECT_EQ(q->fieldByName(QStringLiteral("name")).asString(), QStringLiteral("gamma"));
    q->prior();
    EXPECT_EQ(q->recNo(), 2);
    q->last();
    EXPECT_TRUE(q->eof());
    EXPECT_EQ(q->recNo(), 5);
    // Moving past the last row is no error: the cursor stays on row 5 and eof() stays true.
    q->next();
    EXPECT_TRUE(q->eof());
    EXPECT_EQ(q->recNo(), 5);
    // moveBy() stops at the edge: ten rows back from row 5 ends on row 1 with bof() set.
    // setRecNo() below does not clamp in this way and throws for row 6 of 5.
    q->moveBy(-10);
    EXPECT_TRUE(q->bof());
    EXPECT_EQ(q->recNo(), 1);
    q->setRecNo(4);
    EXPECT_EQ(q->fieldByName(QStringLiteral("id")).asInteger(), 4);
    EXPECT_THROW(q->setRecNo(6), DbError);
    EXPECT_EQ(q->recordCount(), 5);
    EXPECT_FALSE(q->isEmpty());

    // An empty result is at both ends at once and has record number 0, while real rows count from
    // 1. Its fields can still be read and give null.
    auto empty = query(QStringLiteral("select id from item where 1 = 0"));
    empty->open();
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_TRUE(empty->eof());
    EXPECT_TRUE(empty->bof());
    EXPECT_EQ(empty->recNo(), 0);
    EXPECT_TRUE(empty->field(0).isNull());
}

TEST_F(DatasetTest, rowsAreFetchedAsTheCursorMovesAndReadWithoutMovingIt)
{
    auto q = items();
    // Opening must not read the whole table, or the valueAt() call below would not show that rows
    // are fetched on demand.
    EXPECT_LT(q->fetchedCount(), 5);
    EXPECT_FALSE(q->allFetched());
    // Rows count from 1 and columns from 0, so (4, 1) is the name in the fourth row. Reading it
    // fetches at least up to that row but leaves the cursor on row 1.
    EXPECT_EQ(q->valueAt(4, 1), QVariant(QStringLiteral("delta")));
    EXPECT_EQ(q->recNo(), 1);
    EXPECT_GE(q->fetchedCount(), 4);
    EXPECT_EQ(q->displayTextAt(2, 2), QStringLiteral("21"));
    // The point in the pattern marks the decimal place; the output uses a decimal comma, so 21
    // becomes "21,00". The format changes the display text, not the value.
    q->field(2).setDisplayFormat(QStringLiteral("#,##0.00"));
    EXPECT_EQ(q->displayTextAt(2, 2), QStringLiteral("21,00"));
    EXPECT_THROW(q->valueAt(6, 0), DbError);
    EXPECT_THROW(q->valueAt(1, 9), DbError);
    // valueAt() must show the edit buffer for the current row, so a grid painting through it
    // displays typed text before it is posted.
    q->edit();
    q->fieldByName(QStringLiteral("name")).setAsString(QStringLiteral("pending"));
    EXPECT_EQ(q->valueAt(1, 1), QVariant(QStringLiteral("pending")));
}

// Stored dates carry no time zone. Where summer time began at midnight (Brazil,
// 2018-11-04) that midnight is no local time at all; it must still be written and
// read back as it was given, through a parameter or as text written by SQL. The
// engine's tests also run under America/Sao_Paulo, where local-time values fail this.
TEST_F(DatasetTest, datesAreReadingsWithoutTimeZone)
{
    const QDateTime midnight = wallClock(QDate(2018, 11, 4));
    // Row 10 takes the date through a parameter and row 11 as text inside the SQL; both must read
    // back the same.
    auto insert = query(QStringLiteral("insert into item (id, name, made) values (10, 'gap', :made)"));
    insert->paramByName(QStringLiteral("made")).setAsDateTime(midnight);
    insert->execSql();
    exec(QStringLiteral("insert into item (id, name, made) values (11, 'text', '2018-11-04 00:00:00')"));

    auto q = query(QStringLiteral("select made from item where id >= 10 order by id"));
    q->open();
    for (; !q->eof(); q->next()) {
        const QDateTime read = q->field(0).asDateTime();
        EXPECT_TRUE(read.isValid());
        EXPECT_EQ(read.date(), QDate(2018, 11, 4));
        EXPECT_EQ(read.time(), QTime(0, 0));
        // A midnight time is left out of the text, so only the day-first date appears.
        EXPECT_EQ(q->field(0).asString(), QStringLiteral("04/11/2018"));
    }
    // Without this count an empty result would pass, since the loop would run no checks at all.
    EXPECT_EQ(q->recordCount(), 2);
}

TEST_F(DatasetTest, fieldsAreTypedAndConvert)
{
    auto q = items();
    const Field& id = q->fieldByName(QStringLiteral("ID"));
    const Field& name = q->field(1);
    const Field& price = q->fieldByName(QStringLiteral("price"));
    const Field& made = q->fieldByName(QStringLiteral("MADE"));
    EXPECT_EQ(id.dataType(), FieldType::Integer);
    EXPECT_EQ(name.dataType(), FieldType::Text);
    EXPECT_EQ(price.dataType(), FieldType::Float);
    EXPECT_EQ(made.dataType(), FieldType::DateTime);
    EXPECT_EQ(q->fieldByName(QStringLiteral("photo")).dataType(), FieldType::Blob);

    // Integer columns hold a qint64 in the variant, whatever the width of the integer that was
    // written.
    EXPECT_EQ(id.value(), QVariant(qint64(1)));
    EXPECT_EQ(price.value(), QVariant(10.5));
    EXPECT_EQ(price.asString(), QStringLiteral("10,5"));
    // Conversion to integer rounds: 10.5 gives 11, where cutting off or rounding half to even
    // would give 10.
    EXPECT_EQ(price.asInteger(), 11);
    EXPECT_EQ(made.value(), QVariant(wallClock(QDate(2024, 1, 1), QTime(0, 0))));
    EXPECT_EQ(made.asString(), QStringLiteral("01/01/2024"));
    // "alpha" is not a number, and the conversion throws instead of answering 0.
    EXPECT_THROW(name.asFloat(), DbError);
    EXPECT_TRUE(q->fieldByName(QStringLiteral("photo")).isNull());
    // Names come back in upper case and in column order, though the lookups above mix cases. With
    // five columns the valid indexes are 0 to 4, so field(7) below throws.
    EXPECT_EQ(q->fieldNames(), (QStringList{"ID", "NAME", "PRICE", "MADE", "PHOTO"}));
    try {
        q->fieldByName(QStringLiteral("nope"));
        FAIL() << "a missing field was found";
    } catch (const DbError& e) {
        EXPECT_EQ(e.category(), ErrorCategory::NotFound);
        EXPECT_TRUE(e.message().contains(QStringLiteral("nope")));
    }
    EXPECT_THROW(q->field(7), DbError);
}

TEST_F(DatasetTest, computedColumnsKeepTheirStorageUnlessTheQueryDeclaresATypeAndTheDeclarationWins)
{
    if (onPostgres())
        GTEST_SKIP() << "a column of no declared type is SQLite's; computed columns on PostgreSQL are PostgresDriver's";
    // A column without a declared type, as SQLite reports computed columns.
    exec(QStringLiteral("create table stamp (id integer, v)"));
    // Copying made into the untyped column v keeps the stored number but loses the date type,
    // which is why the first open reports Unknown and a Double.
    exec(QStringLiteral("insert into stamp (id, v) select id, made from item"));
    auto q = query(QStringLiteral("select v WHEN_MADE, id NUM from stamp order by id"));
    q->open();
    EXPECT_EQ(q->field(0).dataType(), FieldType::Unknown);
    EXPECT_EQ(q->field(0).value().typeId(), QMetaType::Double);
    q->close();
    // The declarations are made while the query is closed and shape the fields at the next open.
    // The name is matched without regard to case: when_made applies to WHEN_MADE.
    q->declareField(QStringLiteral("when_made"), FieldType::DateTime, QStringLiteral("dd/mm/yyyy"));
    q->declareField(QStringLiteral("NUM"), FieldType::Text);
    q->open();
    EXPECT_EQ(q->field(0).dataType(), FieldType::DateTime);
    EXPECT_EQ(q->field(0).asDateTime(), wallClock(QDate(2024, 1, 1), QTime(0, 0)));
    EXPECT_EQ(q->field(0).displayText(), QStringLiteral("01/01/2024"));
    // The column is declared integer in the table, yet the query's Text declaration prevails and
    // the value 1 arrives as the string "1".
    EXPECT_EQ(q->field(1).value(), QVariant(QStringLiteral("1")));
}

TEST_F(DatasetTest, fieldObjectsAndTheirHandlersSurviveAReopen)
{
    auto q = items();
    // The address is kept on purpose: a reopen must reuse the same Field object, or pointers and
    // handlers held by callers would be lost.
    Field* name = &q->fieldByName(QStringLiteral("name"));
    // The handler sees the new value already in the field. When it throws, the field must go back
    // to the old one, here from "bad" to "alpha".
    name->onValidate = [](Field& f) {
        if (f.asString() == QLatin1String("bad"))
            throw Exception(QStringLiteral("refused"));
    };
    q->close();
    q->open();
    EXPECT_EQ(&q->fieldByName(QStringLiteral("name")), name);
    q->edit();
    EXPECT_THROW(name->setAsString(QStringLiteral("bad")), Exception);
    EXPECT_EQ(name->asString(), QStringLiteral("alpha"));
}

// One operation and the complete list of events it must cause. GoogleTest finds PrintTo by
// argument-dependent lookup and prints the name instead of the raw bytes of the struct.
struct EventCase {
    const char* name;
    std::function<void(Query&)> operation;
    QStringList expected;
    friend void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }
};

// The lists are compared whole, so an extra event fails a case as surely as a missing one. The
// "open" case closes first because the query arrives open; its afterScroll comes after afterOpen,
// with no beforeScroll.
const EventCase eventCases[] = {
    {"open", [](Query& q) { q.close(); q.open(); },
     {"beforeClose", "afterClose", "beforeOpen", "afterOpen", "afterScroll"}},
    {"next", [](Query& q) { q.next(); }, {"beforeScroll", "afterScroll"}},
    {"edit and post",
     [](Query& q) {
         q.edit();
         q.field(1).setAsString(QStringLiteral("x"));
         q.post();
     },
     {"beforeEdit", "afterEdit", "beforePost", "afterPost"}},
    {"insert and post",
     [](Query& q) {
         // An insert moves the cursor to a new row, so the scroll pair is interleaved with the
         // insert pair: both before events run first, then both after events.
         q.insert();
         q.field(0).setAsInteger(99);
         q.post();
     },
     {"beforeInsert", "beforeScroll", "afterInsert", "afterScroll", "beforePost", "afterPost"}},
    {"edit and cancel", [](Query& q) { q.edit(); q.cancel(); },
     {"beforeEdit", "afterEdit", "beforeCancel", "afterCancel"}},
    {"delete", [](Query& q) { q.deleteRecord(); },
     {"beforeDelete", "beforeScroll", "afterDelete", "afterScroll"}},
    {"moving away posts a changed row",
     [](Query& q) {
         // next() posts the changed row before it starts to move, so both post events precede
         // beforeScroll and a beforeScroll handler finds the row already posted.
         q.edit();
         q.field(1).setAsString(QStringLiteral("y"));
         q.next();
     },
     {"beforeEdit", "afterEdit", "beforePost", "afterPost", "beforeScroll", "afterScroll"}},
};

class DatasetEvents : public DatasetTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(DatasetEvents, operationsRunTheirEventsInOrder)
{
    auto q = items();
    QStringList log;
    // Handlers are attached after items() has opened the query, so that first opening leaves
    // nothing in the log.
    recordEvents(*q, log);
    GetParam().operation(*q);
    EXPECT_EQ(log, GetParam().expected);
    EXPECT_EQ(q->state(), DataSetState::Browse);
}

INSTANTIATE_TEST_SUITE_P(Operations, DatasetEvents, ::testing::ValuesIn(eventCases), caseName<EventCase>);

// Describes how a before event refuses an operation: prepare brings the query into its starting
// state, handler picks the event that will throw, operation triggers it, and stateAfter is the
// state that must remain.
struct RefusalCase {
    const char* name;
    std::function<void(Query&)> prepare;
    // Returns a reference to the event member itself, so the test can assign a throwing handler
    // through it. The captureless lambdas in the table convert to this plain function pointer.
    std::function<void(Query&)>& (*handler)(Query&);
    std::function<void(Query&)> operation;
    DataSetState stateAfter;
    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

const RefusalCase refusalCases[] = {
    {"beforePost",
     [](Query& q) {
         // Typed text makes the case stronger: after the refused post the field must still read
         // "typed", not the stored name.
         q.edit();
         q.field(1).setAsString(QStringLiteral("typed"));
     },
     [](Query& q) -> std::function<void(Query&)>& { return q.beforePost; }, [](Query& q) { q.post(); },
     DataSetState::Edit},
    {"beforeEdit", [](Query&) {}, [](Query& q) -> std::function<void(Query&)>& { return q.beforeEdit; },
     [](Query& q) { q.edit(); }, DataSetState::Browse},
    {"beforeInsert", [](Query&) {}, [](Query& q) -> std::function<void(Query&)>& { return q.beforeInsert; },
     [](Query& q) { q.insert(); }, DataSetState::Browse},
    {"beforeDelete", [](Query&) {}, [](Query& q) -> std::function<void(Query&)>& { return q.beforeDelete; },
     [](Query& q) { q.deleteRecord(); }, DataSetState::Browse},
    {"beforeCancel", [](Query& q) { q.edit(); },
     [](Query& q) -> std::function<void(Query&)>& { return q.beforeCancel; }, [](Query& q) { q.cancel(); },
     DataSetState::Edit},
};

class DatasetRefusals : public DatasetTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(DatasetRefusals, aFailingBeforeEventStopsTheOperationAndLeavesTheStateAsItWas)
{
    const RefusalCase& c = GetParam();
    auto q = items();
    c.prepare(*q);
    // Read after prepare, so for beforePost this is the unposted text "typed" and the later
    // comparison proves that the edit buffer survived.
    const QString nameBefore = q->field(1).asString();
    c.handler(*q) = [](Query&) { throw SilentAbort(); };
    EXPECT_THROW(c.operation(*q), SilentAbort);
    EXPECT_EQ(q->state(), c.stateAfter);
    EXPECT_EQ(q->field(1).asString(), nameBefore);
    EXPECT_EQ(q->recordCount(), 5);
    // This holds for the refused post as well: text in the edit buffer is not a pending update
    // until post() succeeds.
    EXPECT_FALSE(q->updatesPending());
}

INSTANTIATE_TEST_SUITE_P(Events, DatasetRefusals, ::testing::ValuesIn(refusalCases), caseName<RefusalCase>);

TEST_F(DatasetTest, wrongStateAndReadOnlyAreClearErrors)
{
    auto q = items();
    EXPECT_THROW(q->post(), DbError);
    // Writing to a field does not start an edit by itself; edit() or insert() must come first.
    EXPECT_THROW(q->field(1).setAsString(QStringLiteral("x")), DbError);
    try {
        q->post();
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Dataset not in edit or insert mode"));
    }
    auto readOnly = query(QStringLiteral("select id from item"));
    readOnly->open();
    EXPECT_FALSE(readOnly->canModify());
    EXPECT_THROW(readOnly->edit(), DbError);
    EXPECT_THROW(readOnly->deleteRecord(), DbError);
    // On a query that was not opened, moving is an error but eof() answers true, so a loop that
    // runs until eof() ends at once.
    Query closed(m_name);
    EXPECT_THROW(closed.next(), DbError);
    EXPECT_TRUE(closed.eof());
}

TEST_F(DatasetTest, anInsertedRowNobodyTypedIntoIsDroppedWhenMovingAway)
{
    auto q = items();
    // Unlike a changed row, which next() posts, an insert without any field set is discarded: the
    // count stays 5 and nothing is left to write.
    q->insert();
    q->next();
    EXPECT_EQ(q->recordCount(), 5);
    EXPECT_FALSE(q->updatesPending());
}

TEST_F(DatasetTest, oldValuesAndBlobModifiedFlag)
{
    auto q = items();
    Field& name = q->fieldByName(QStringLiteral("name"));
    Field& photo = q->fieldByName(QStringLiteral("photo"));
    q->edit();
    EXPECT_FALSE(photo.isModified());
    name.setAsString(QStringLiteral("changed"));
    photo.setAsBytes(QByteArray("png"));
    EXPECT_EQ(name.oldValue(), QVariant(QStringLiteral("alpha")));
    EXPECT_TRUE(photo.isModified());
    // The flag follows the blob field alone: name has been changed as well but does not report it.
    EXPECT_FALSE(name.isModified());
    q->post();
    EXPECT_FALSE(photo.isModified());
    EXPECT_EQ(name.value(), QVariant(QStringLiteral("changed")));
    // Posting clears the blob's flag but not the old value, which still reads "alpha" beside the
    // new value "changed".
    EXPECT_EQ(name.oldValue(), QVariant(QStringLiteral("alpha")));
    q->insert();
    EXPECT_TRUE(name.oldValue().isNull());
    EXPECT_TRUE(name.isNull());
}

// The field names are separated by semicolons and matched to values by position: "id;name" with 4
// and "delta" must hold both in the same row.
struct LocateCase {
    const char* name;
    const char* fields;
    QVariantList values;
    LocateOption options;
    int expectedRecNo;  // 0: not found, the cursor stays
    friend void PrintTo(const LocateCase& c, std::ostream* os) { *os << c.name; }
};

// Values are compared by the field's type, so the text "21" finds the price 21. A null key matches
// a null field, and its hit on row 1 shows that rows before the starting row 2 are searched too.
const LocateCase locateCases[] = {
    {"one field", "name", {QStringLiteral("gamma")}, LocateOption::None, 3},
    {"case counts", "name", {QStringLiteral("BETA")}, LocateOption::None, 0},
    {"case ignored", "name", {QStringLiteral("BETA")}, LocateOption::CaseInsensitive, 2},
    {"partial key", "name", {QStringLiteral("Eps")}, LocateOption::PartialKey, 5},
    {"partial key, case ignored", "name", {QStringLiteral("eps")},
     LocateOption::PartialKey | LocateOption::CaseInsensitive, 5},
    {"two fields", "id;name", {4, QStringLiteral("delta")}, LocateOption::None, 4},
    {"two fields, one differs", "id;name", {4, QStringLiteral("gamma")}, LocateOption::None, 0},
    {"number given as text", "price", {QStringLiteral("21")}, LocateOption::None, 2},
    {"date", "made", {wallClock(QDate(2024, 1, 3), QTime(0, 0))}, LocateOption::None, 3},
    {"null", "photo", {QVariant()}, LocateOption::None, 1},
};

class DatasetLocate : public DatasetTest, public ::testing::WithParamInterface<LocateCase> {};

TEST_P(DatasetLocate, findsRowsByOneOrSeveralFields)
{
    const LocateCase& c = GetParam();
    auto q = items();
    // Starting on row 2 separates a miss, which stays there, from most hits. Where the hit is row
    // 2 itself, as in "case ignored", the result of locate() tells them apart.
    q->setRecNo(2);
    const bool found = q->locate(QString::fromUtf8(c.fields), c.values, c.options);
    EXPECT_EQ(found, c.expectedRecNo != 0);
    EXPECT_EQ(q->recNo(), c.expectedRecNo != 0 ? c.expectedRecNo : 2);
}

// caseName folds each run of other characters into one underscore: "partial key, case ignored"
// becomes partial_key_case_ignored. Test names must be unique within the suite, so cases may not
// differ in punctuation alone.
INSTANTIATE_TEST_SUITE_P(Fields, DatasetLocate, ::testing::ValuesIn(locateCases), caseName<LocateCase>);

TEST_F(DatasetTest, bookmarksReturnToTheirRecord)
{
    auto q = items();
    q->setRecNo(3);
    const Bookmark mark = q->bookmark();
    q->last();
    EXPECT_TRUE(q->bookmarkValid(mark));
    q->gotoBookmark(mark);
    EXPECT_EQ(q->fieldByName(QStringLiteral("name")).asString(), QStringLiteral("gamma"));
    // Deleting the marked row invalidates the bookmark: bookmarkValid() reports false, also for a
    // made-up value, while gotoBookmark() throws. Code holding a bookmark across deletions has to
    // ask first.
    q->deleteRecord();
    EXPECT_FALSE(q->bookmarkValid(mark));
    EXPECT_THROW(q->gotoBookmark(mark), DbError);
    EXPECT_FALSE(q->bookmarkValid(123456));
}

TEST_F(DatasetTest, dataSourcesTellTheirLinksAndFinishEditingBeforeBeforePost)
{
    auto q = items();
    RecordingLink link;  // outlives the source, which tells it so when it goes
    DataSource source(q.get());
    source.addLink(&link);
    // The link and the dataset write to the same list, which is what makes their relative order
    // visible.
    QStringList order;
    link.onUpdateRecord = [&] { order << QStringLiteral("updateRecord"); };
    q->beforePost = [&](Query&) { order << QStringLiteral("beforePost"); };

    q->next();
    q->edit();
    q->fieldByName(QStringLiteral("name")).setAsString(QStringLiteral("n"));
    q->post();
    // next() gives "scrolled", edit() "state", the assignment "record:NAME"; post() then gives
    // "updateRecord", "state" and a last "record:" without a field.
    EXPECT_EQ(link.events, (QStringList{"scrolled", "state", "record:NAME", "updateRecord", "state", "record:"}));
    EXPECT_EQ(order, (QStringList{"updateRecord", "beforePost"}));
    EXPECT_EQ(source.state(), DataSetState::Browse);

    link.events.clear();
    // A control that cannot deliver its text stops the post: the exception reaches the caller and
    // the dataset stays in Edit, so the user can correct the entry.
    link.onUpdateRecord = [] { throw Exception(QStringLiteral("bad text in the control")); };
    q->edit();
    EXPECT_THROW(q->post(), Exception);
    EXPECT_EQ(q->state(), DataSetState::Edit);

    q->cancel();
    // Cleared after cancel(), whose own notices do not belong to the check. Disabling the source
    // then sends one "active", and the following move reaches no link.
    link.events.clear();
    source.setEnabled(false);
    q->next();
    EXPECT_EQ(link.events, QStringList{"active"});
}

TEST_F(DatasetTest, disabledControlsHearNothingUntilTheCatchUpOnEnable)
{
    auto q = items();
    RecordingLink link;  // outlives the source, which tells it so when it goes
    DataSource source(q.get());
    source.addLink(&link);
    q->disableControls();
    // Calls nest: two disables need two enables, so an inner routine cannot switch the controls
    // back on for its caller.
    q->disableControls();
    EXPECT_TRUE(q->controlsDisabled());
    for (q->first(); !q->eof(); q->next()) {
        q->edit();
        q->fieldByName(QStringLiteral("price")).setAsFloat(1.0);
        q->post();
    }
    q->enableControls();
    EXPECT_TRUE(q->controlsDisabled());
    // The lone entry comes from the first disable. The second disable, the edits of the loop and
    // the first enable add nothing, because the nesting has not yet changed back to enabled.
    EXPECT_EQ(link.events, QStringList{"controls"});
    q->enableControls();
    EXPECT_FALSE(q->controlsDisabled());
    // The last enable reports the switch and then sends a single "dataSet", which stands for all
    // the moves and edits that went unannounced.
    EXPECT_EQ(link.events, (QStringList{"controls", "controls", "dataSet"}));
}

TEST_F(DatasetTest, aDestroyedQueryLeavesItsDataSourceEmpty)
{
    auto q = items();
    DataSource source(q.get());
    // The source does not own the query, so destroying the query must clear the source's pointer.
    // Otherwise dataSet() and state() would work on freed memory.
    q.reset();
    EXPECT_EQ(source.dataSet(), nullptr);
    EXPECT_EQ(source.state(), DataSetState::Inactive);
}
