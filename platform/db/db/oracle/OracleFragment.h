#pragma once

#include "db/FieldType.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace db {

// A piece of translated SQL: the blanks and comments before it (kept apart so text
// can be put around the piece without swallowing a comment), the SQLite text, and
// what the adapter knows of its value.
struct OracleFragment {
    QString lead;
    QString body;
    FieldType type = FieldType::Unknown;
    bool fromUnboundParameter = false;  // a parameter whose value type is not known yet
    bool isNullLiteral = false;
    QString columnName;                 // the name Oracle gives the result column

    QString full() const { return lead + body; }
};

// The result columns of a query as Oracle names them, with their types.
struct OracleColumns {
    QStringList names;
    std::vector<FieldType> types;
    bool known = true;  // false once a column list could not be worked out

    void add(const QString& name, FieldType type)
    {
        names << name;
        types.push_back(type);
    }
};

} // namespace db
