#pragma once

#include "suite/SchemaSteps.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Database;
}

namespace suite {

// Brings a suite database to the latest version of a schema history, step by step,
// each step in one transaction with the change of the version record: a step that
// fails (a full disk, a killed process, a refused statement) leaves the database at
// the version before it, whole. An embedded file is first copied beside itself.
//
// A database without a version record (made before versions were recorded) is taken
// as version 1 when its tables and columns are version 1's, and gets the record;
// otherwise it is refused with the differences named. A newer database is refused.
// The connection must be the owner's (the server's DDL) and the only writer.
class SchemaUpgrade {
public:
    // step index (from 1), steps in all, what the step changes
    using Progress = std::function<void(int step, int steps, const QString& description)>;

    SchemaUpgrade(db::Database& database, const SchemaSteps& steps) : m_database(database), m_steps(steps) {}

    // The database's version as the upgrade sees it (refuses as described above).
    int currentVersion();
    // Runs the missing steps; returns what it did, one line per change, for the
    // administrator. embeddedFile: the file to copy first (empty on a server).
    QStringList run(const QString& embeddedFile, const Progress& progress = {});
    // The copy the upgrade made (empty when it made none).
    QString backupFile() const { return m_backup; }

    // Only the steps after fromVersion up to toVersion, on a database just made (no
    // copy, no checks).
    static void applySteps(db::Database& database, const SchemaSteps& steps, int fromVersion,
                           int toVersion = std::numeric_limits<int>::max());

private:
    bool recordVersionOne();  // true when it also moved an old file's request key to its sequence
    void backUp(const QString& file, int version);
    static void runStep(db::Database& database, const SchemaStep& step);

    db::Database& m_database;
    SchemaSteps m_steps;
    bool m_unrecorded = false;
    QString m_backup;
};

} // namespace suite
