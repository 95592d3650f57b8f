#pragma once

#include <QString>
#include <QVariantList>
#include <functional>

struct sqlite3;
struct sqlite3_stmt;

namespace masterdata {

// The keys a file has shown so far and the line of each, kept in a private
// scratch database on disk (SQLite's temporary file, gone when closed) rather than
// in memory, so that checking a file of any size takes the same memory: SQLite
// holds a few megabytes of it in its cache and leaves the rest on disk.
//
// It also keeps the references of a kind to itself (a ledger account's parent)
// that the database does not hold yet, to be settled once the whole file is read:
// a parent may come on a later line.
class KeyLedger {
public:
    KeyLedger();
    ~KeyLedger();
    KeyLedger(const KeyLedger&) = delete;
    KeyLedger& operator=(const KeyLedger&) = delete;

    // Records the key; false when an earlier line had it (that line in `firstLine`).
    bool add(const QVariantList& key, qint64 line, qint64& firstLine);
    bool contains(const QVariantList& key);
    // A reference to a key of the file's own kind, settled by unresolved().
    void expect(const QVariantList& key, qint64 line, const QString& column, const QString& subject);
    // Each expected key no line of the file had, in line order.
    void unresolved(const std::function<void(qint64 line, const QString& column, const QString& subject)>& each);

private:
    sqlite3_stmt* prepare(const char* sql);
    void bindKey(sqlite3_stmt* statement, const QVariantList& key);
    void check(int rc);

    sqlite3* m_handle = nullptr;
    sqlite3_stmt* m_insert = nullptr;
    sqlite3_stmt* m_lineOf = nullptr;
    sqlite3_stmt* m_expect = nullptr;
};

} // namespace masterdata
