#pragma once

namespace db {
class Query;
}

namespace framework {

// What a list form asks of its detail form: the three operations on the list's
// own query. Both detail-form generations answer them with their opening
// operations (NovoRegistro, AlteraRegistro, ExcluiRegistro asking first), so a
// list is given its detail form once and its commands need no code of the screen.
class DetailOperations {
public:
    virtual void newRecord(db::Query& query) = 0;
    virtual void changeRecord(db::Query& query) = 0;
    virtual void deleteRecord(db::Query& query) = 0;

protected:
    ~DetailOperations() = default;
};

} // namespace framework
