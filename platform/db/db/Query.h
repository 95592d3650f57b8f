#pragma once

#include "db/DataSetState.h"
#include "db/Field.h"
#include "db/FieldType.h"
#include "db/Params.h"
#include "db/SqlLines.h"
#include "db/UpdateStatus.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace db {

class Database;
class DataSource;
class UpdateSql;
class QueryPrivate;

// Opaque position of a record, valid while the query stays open.
using Bookmark = qint64;

enum class LocateOption { None = 0, CaseInsensitive = 1, PartialKey = 2 };
inline LocateOption operator|(LocateOption a, LocateOption b) { return LocateOption(int(a) | int(b)); }
inline bool hasOption(LocateOption set, LocateOption o) { return (int(set) & int(o)) != 0; }

// A SQL query and the dataset of its rows, on a database component found by its
// connection name (without regard to case) in the query's engine session.
//
// The SQL is Oracle SQL; the connection's driver adapts it. Parameters are read
// from the SQL (":name"), bound by name and typed by how they are set.
//
// States: Inactive -> open -> Browse; edit()/insert()/append() -> Edit/Insert;
// post() / cancel() -> Browse. post() runs: finish editing (data sources' updateRecord),
// beforePost, write (cache or update object), Browse, afterPost. An exception from
// any event stops the operation and leaves the state as it was.
//
// Cached updates: post and delete change only the rows held by the query;
// applyUpdates() runs the update object's statements for every pending row (in the
// database's current transaction when one is open), commitUpdates() forgets the
// applied changes, cancelUpdates() puts every row back as it was read.
// Without cached updates but with an update object, post and delete run the
// statement at once. With neither, the query is read-only.
class Query {
public:
    Query();
    explicit Query(const QString& databaseName);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // --- connection ---
    const QString& databaseName() const;
    void setDatabaseName(const QString& name);
    const QString& sessionName() const;
    void setSessionName(const QString& name);
    Database& database() const;  // DbError (Connection) when no component has the name

    // --- SQL and parameters ---
    SqlLines& sql();
    const SqlLines& sql() const;
    Params& params();
    Param& paramByName(const QString& name);

    // Declares the type (and display format) of a column, as a persistent field
    // does; needed for computed columns, whose type the driver cannot tell.
    // Declarations survive close and reopen.
    void declareField(const QString& name, FieldType type, const QString& displayFormat = {}, int size = 0);

    // --- open, close, execute ---
    void open();
    void close();
    bool isActive() const;
    void setActive(bool active);
    void execSql();            // a statement that returns no rows, or an anonymous block
    int rowsAffected() const;

    // --- navigation ---
    void first();
    void next();
    void prior();
    void last();
    void moveBy(int distance);
    bool eof() const;
    bool bof() const;
    bool isEmpty() const;
    int recordCount() const;   // reads every row
    int recNo() const;         // 1-based; 0 when empty
    void setRecNo(int recNo);
    Bookmark bookmark() const;
    void gotoBookmark(Bookmark bookmark);
    bool bookmarkValid(Bookmark bookmark) const;
    // Finds the first record whose fields (names separated by ';') equal the values.
    bool locate(const QString& fieldNames, const QVariantList& values, LocateOption options = LocateOption::None);

    void disableControls();
    void enableControls();
    bool controlsDisabled() const;

    // --- fields ---
    int fieldCount() const;
    Field& field(int index) const;
    Field* findField(const QString& name) const;
    Field& fieldByName(const QString& name) const;  // DbError (NotFound) naming the field
    QStringList fieldNames() const;

    // Reads any row without moving the current record and without events (grid
    // views and reports draw rows this way). recNo is 1-based; rows not fetched yet
    // are fetched; DbError when out of range. The current record's pending edit is
    // what recNo() == row shows.
    QVariant valueAt(int recNo, int fieldIndex) const;
    QString displayTextAt(int recNo, int fieldIndex) const;
    int fetchedCount() const;        // rows read so far
    bool allFetched() const;
    void fetchMore(int rows);        // reads up to that many more rows

    // --- editing ---
    DataSetState state() const;
    bool canModify() const;
    bool isReadOnly() const;
    void setReadOnly(bool readOnly);
    void append();
    void insert();
    void edit();
    void post();
    void cancel();
    void deleteRecord();
    void checkBrowseMode();  // posts a pending edit or insert
    // Whether the record being edited or inserted differs from what it was: a large
    // object set since the edit began; in Edit state a field whose value and old
    // value differ as text; in Insert state a field that is not null. False in
    // Browse state and on a closed or empty query.
    bool isModified() const;

    // --- cached updates ---
    bool cachedUpdates() const;
    void setCachedUpdates(bool on);
    UpdateSql* updateObject() const;
    void setUpdateObject(UpdateSql* updateSql);
    bool updatesPending() const;
    void applyUpdates();
    void commitUpdates();
    void cancelUpdates();
    void revertRecord();     // the current row back as it was read
    UpdateStatus updateStatus() const;                   // of the current record
    // Of any row the open query holds, a deleted one too (its bookmark is no longer
    // valid for moving there); Unmodified for a bookmark the query does not know.
    UpdateStatus updateStatus(Bookmark bookmark) const;

    // --- events ---
    std::function<void(Query&)> beforeOpen, afterOpen, beforeClose, afterClose;
    std::function<void(Query&)> beforeScroll, afterScroll;
    std::function<void(Query&)> beforeInsert, afterInsert;
    std::function<void(Query&)> beforeEdit, afterEdit;
    std::function<void(Query&)> beforePost, afterPost;
    std::function<void(Query&)> beforeCancel, afterCancel;
    std::function<void(Query&)> beforeDelete, afterDelete;

    // --- data sources (called by DataSource) ---
    void attachDataSource(DataSource* source);
    void detachDataSource(DataSource* source);

    // --- engine internals (used by Field and Database) ---
    QueryPrivate& d() const { return *m_d; }

private:
    std::unique_ptr<QueryPrivate> m_d;
};

} // namespace db
