#pragma once

#include "db/Param.h"

#include <QHash>
#include <QStringList>
#include <memory>
#include <vector>

namespace db {

// The parameters of a statement, in order of first appearance. Names are matched
// without regard to case; a name used several times in the statement is one
// parameter taking one value.
class Params {
public:
    int count() const { return int(m_items.size()); }
    Param& operator[](int index) { return *m_items.at(index); }
    const Param& operator[](int index) const { return *m_items.at(index); }

    Param* findParam(const QString& name) const;
    // Throws DbError (NotFound) naming the parameter when the statement has none of that name.
    Param& paramByName(const QString& name) const;

    // Rebuilds the list from the names a statement uses; values of parameters
    // whose names survive are kept.
    void rebuild(const QStringList& names);
    QStringList names() const;

private:
    std::vector<std::unique_ptr<Param>> m_items;
    QHash<QString, Param*> m_byName;  // lower-case name: a lookup per parameter stays cheap with thousands
};

} // namespace db
