#pragma once

#include "suite/SchemaSteps.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Database;
}

namespace suite {

// The suite database's health, read only: the storage's integrity (SQLite's
// integrity_check; on a server, indexes and constraints left invalid), foreign keys,
// the schema version, sequences that would give a key already in use, and request
// attachments and closing reports that cannot be read. Nothing is changed.
class HealthCheck {
public:
    struct Item {
        QString name;          // what was checked
        QStringList problems;  // empty: well
    };
    using Progress = std::function<void(int done, int total, const QString& name)>;

    HealthCheck(db::Database& database, const SchemaSteps& steps) : m_database(database), m_steps(steps) {}

    QList<Item> run(const Progress& progress = {});
    static bool healthy(const QList<Item>& items);

private:
    QStringList integrity();
    QStringList foreignKeys();
    QStringList schemaVersion();
    QStringList sequences();
    QStringList attachmentsAndReports();
    qint64 nextValue(const QString& sequence);
    QStringList nativeColumn(const QString& sqliteSql, const QString& serverSql);

    db::Database& m_database;
    SchemaSteps m_steps;
};

} // namespace suite
