#pragma once

#include <QString>
#include <QStringList>

namespace suite {

// The suite's PostgreSQL scripts (schema, session state, server functions,
// views, rights), kept as resources with the list that orders them.
class PostgresScripts {
public:
    // The scripts' file names in the order they must run.
    static QStringList loadOrder();
    // A script's text; DbError (NotFound) when there is none by that name.
    static QString script(const QString& fileName);
    // Reads a load-order list: one file name a line; blank lines and '#' comments skipped.
    static QStringList parseLoadOrder(const QString& text);
};

} // namespace suite
