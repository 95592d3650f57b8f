#pragma once

#include <QStringList>

class ScratchTarget;

// Everything of a database's catalog that its schema scripts decide, one line each in
// a fixed order, to compare with a dump kept in fixtures/. On the embedded file: each
// object's SQL as SQLite keeps it (comments and line breaks left out) and the
// sequences; on the server: columns with their full types and defaults, indexes,
// constraints, views with their options, sequences, triggers, row policies and the
// suite group's rights on tables and views.
class CatalogDump {
public:
    static QStringList of(const ScratchTarget& target);

private:
    static QStringList ofFile(const ScratchTarget& file);
    static QStringList ofServer(const ScratchTarget& server);
};
