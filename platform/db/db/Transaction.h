#pragma once

namespace db {

class Database;

// A transaction guard (after SOCI's transaction): made on a database component, it
// joins the transaction already open there or begins one of its own. commit()
// commits what the guard owns; the destructor rolls back what it owns unless it was
// committed, so a save that fails half-way leaves nothing written.
//
// A joined transaction stays its opener's: commit() and rollback() of the guard
// leave it open for the opener to decide. With TakeOver the guard treats a joined
// transaction as its own and ends it either way (a form's save that ends the
// transaction its caller opened).
//
// A guard ends once: a second commit() or rollback() throws DbError.
class Transaction {
public:
    enum class Joined { LeftToOpener, TakeOver };

    explicit Transaction(Database& database, Joined joined = Joined::LeftToOpener);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();

    bool ownsTransaction() const { return m_owns; }  // began it, or took it over
    bool isActive() const { return !m_ended; }       // neither committed nor rolled back yet
    Database& database() const { return m_database; }

private:
    void requireActive() const;

    Database& m_database;
    bool m_owns;
    bool m_ended = false;
};

} // namespace db
