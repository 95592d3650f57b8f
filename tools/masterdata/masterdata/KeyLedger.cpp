/*
 * Remembers keys and pending references in a scratch SQLite database, through three statements
 * prepared once and reused for each row. bindKey() gives a key one form for storing, searching and
 * expecting it, which is what lets the final query compare the two tables directly. Each use
 * binds, steps and resets its statement, since SQLite refuses new bindings on one that was stepped
 * and not reset. SQLite errors that go through check() become exceptions.
 */
#include "masterdata/KeyLedger.h"

#include <sqlite3.h>

#include <stdexcept>

namespace masterdata {

KeyLedger::KeyLedger()
{
    // An empty name is a private database in a temporary file, removed on close.
    check(sqlite3_open("", &m_handle));
    // The journal and the syncs protect data across a crash, which a scratch table does not need.
    // The negative cache size is in KiB, so 4 MB. The column k has no declared type, so the number
    // 5 and the text "5" stay different keys; esperada has no primary key because several lines
    // may expect the same one.
    check(sqlite3_exec(m_handle,
                       "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA cache_size = -4096;"
                       "CREATE TABLE chave (k PRIMARY KEY, linha INTEGER NOT NULL) WITHOUT ROWID;"
                       "CREATE TABLE esperada (k, linha INTEGER, coluna TEXT, assunto TEXT);",
                       nullptr, nullptr, nullptr));
    m_insert = prepare("INSERT INTO chave (k, linha) VALUES (?1, ?2) ON CONFLICT DO NOTHING");
    m_lineOf = prepare("SELECT linha FROM chave WHERE k = ?1");
    m_expect = prepare("INSERT INTO esperada (k, linha, coluna, assunto) VALUES (?1, ?2, ?3, ?4)");
}

KeyLedger::~KeyLedger()
{
    // Statements go before the handle: sqlite3_close() will not close a connection that still has
    // some.
    for (sqlite3_stmt* statement : {m_insert, m_lineOf, m_expect})
        sqlite3_finalize(statement);
    sqlite3_close(m_handle);
}

void KeyLedger::check(int rc)
{
    // DONE and ROW are the normal results of a step. The handle can be null when opening itself
    // failed, and the message then comes from the code alone.
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string("scratch key table: ") + (m_handle ? sqlite3_errmsg(m_handle) : sqlite3_errstr(rc)));
}

sqlite3_stmt* KeyLedger::prepare(const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    check(sqlite3_prepare_v2(m_handle, sql, -1, &statement, nullptr));
    return statement;
}

// The key is parameter 1 in each of the three statements. The separator keeps composite keys
// apart: without it (1, 23) and (12, 3) would both read "123". A key must arrive with the same
// value types from add() and expect(), or the two forms will not match.
void KeyLedger::bindKey(sqlite3_stmt* statement, const QVariantList& key)
{
    // A single code binds as the number it is; any other key as its values joined
    // by a separator no cell holds.
    if (key.size() == 1 && key.first().typeId() == QMetaType::LongLong) {
        check(sqlite3_bind_int64(statement, 1, key.first().toLongLong()));
        return;
    }
    QStringList parts;
    for (const QVariant& value : key)
        parts << value.toString();
    const QByteArray text = parts.join(QChar(0x1f)).toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because the array ends with
    // this function while the step comes later.
    check(sqlite3_bind_text(statement, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT));
}

bool KeyLedger::add(const QVariantList& key, qint64 line, qint64& firstLine)
{
    bindKey(m_insert, key);
    check(sqlite3_bind_int64(m_insert, 2, line));
    check(sqlite3_step(m_insert));
    sqlite3_reset(m_insert);
    if (sqlite3_changes(m_handle) > 0)
        return true;
    bindKey(m_lineOf, key);
    if (sqlite3_step(m_lineOf) == SQLITE_ROW)
        firstLine = sqlite3_column_int64(m_lineOf, 0);
    sqlite3_reset(m_lineOf);
    return false;
}

bool KeyLedger::contains(const QVariantList& key)
{
    bindKey(m_lineOf, key);
    const bool found = sqlite3_step(m_lineOf) == SQLITE_ROW;
    sqlite3_reset(m_lineOf);
    return found;
}

void KeyLedger::expect(const QVariantList& key, qint64 line, const QString& column, const QString& subject)
{
    bindKey(m_expect, key);
    const QByteArray columnText = column.toUtf8();
    const QByteArray subjectText = subject.toUtf8();
    check(sqlite3_bind_int64(m_expect, 2, line));
    check(sqlite3_bind_text(m_expect, 3, columnText.constData(), int(columnText.size()), SQLITE_TRANSIENT));
    check(sqlite3_bind_text(m_expect, 4, subjectText.constData(), int(subjectText.size()), SQLITE_TRANSIENT));
    check(sqlite3_step(m_expect));
    sqlite3_reset(m_expect);
}

void KeyLedger::unresolved(const std::function<void(qint64, const QString&, const QString&)>& each)
{
    sqlite3_stmt* missing = prepare("SELECT e.linha, e.coluna, e.assunto FROM esperada e"
                                    " WHERE NOT EXISTS (SELECT 1 FROM chave c WHERE c.k = e.k) ORDER BY e.linha");
    // The texts are copied into QStrings because SQLite's pointers last only until the next step.
    while (sqlite3_step(missing) == SQLITE_ROW)
        each(sqlite3_column_int64(missing, 0), QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(missing, 1))),
             QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(missing, 2))));
    sqlite3_finalize(missing);
}

} // namespace masterdata
