#pragma once

#include "suite/SchemaSteps.h"

#include <QString>
#include <QStringList>

namespace db {
class Database;
}

namespace suite {

class SuiteTarget;

// A company's own suite, empty: the schema, the server objects, the sequences from
// 1 and the configuration row with the tables' own defaults, one company and one
// administrator who may work for it with every right in the module's program.
// Everything is checked before anything is written; the embedded file is built
// under a temporary name beside it and appears only when whole.
class EmptySuite {
public:
    struct Options {
        qint64 companyCode = 0;
        QString companyName;
        QString adminUser;
        QString rolePassword;  // the role TALVO_USER's; empty: the role has none
    };

    explicit EmptySuite(const Options& options) : m_options(options) {}
    // The schema history the suite is made to the end of (the program's by default).
    void setSchema(const SchemaSteps& steps) { m_steps = steps; }

    // What is wrong with the options, every fault at once (empty when none).
    QStringList problems() const;
    // Refuses a file that exists; the result is readable by its owner only.
    void createFile(const QString& path) const;
    // Refuses a database that already holds the suite (or anything of it).
    void createOnServer(const SuiteTarget& target) const;

private:
    void insertRows(db::Database& database) const;
    void requireValid() const;

    Options m_options;
    SchemaSteps m_steps = SchemaSteps::program();
};

} // namespace suite
