#pragma once

#include <QString>
#include <QVariant>
#include <initializer_list>

struct sqlite3;
struct sqlite3_stmt;

namespace suite {

// A statement in SQLite's own dialect on a raw handle. The suite's server functions
// run their inner SQL this way: it runs nested inside the statement that called
// them, needs no translation, and binds every value positionally (?1, ?2 ...).
// Failures throw db::DbError carrying SQLite's message.
class RawQuery {
public:
    RawQuery(sqlite3* handle, const QString& sql);
    ~RawQuery();
    RawQuery(const RawQuery&) = delete;
    RawQuery& operator=(const RawQuery&) = delete;

    RawQuery& bind(int position, const QVariant& value);  // 1-based; invalid/null QVariant binds NULL
    RawQuery& bindAll(std::initializer_list<QVariant> values);
    bool next();                    // true while a row is available
    void run();                     // steps to the end, then resets for another round
    void reset();                   // keeps the bindings
    QVariant value(int column) const;
    int columnCount() const;

    // First column of the first row, or null.
    static QVariant scalar(sqlite3* handle, const QString& sql, std::initializer_list<QVariant> values = {});
    // Runs a script of statements separated by ';' (no parameters).
    static void execScript(sqlite3* handle, const QString& script);
    static bool tableExists(sqlite3* handle, const QString& name);

private:
    void check(int rc) const;
    sqlite3* m_handle;
    sqlite3_stmt* m_statement = nullptr;
};

} // namespace suite
