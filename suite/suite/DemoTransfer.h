#pragma once

#include "db/FieldType.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {
class Database;
}

namespace suite {

// Copies a suite database made on the embedded engine (a demo file of
// DemoGenerator) into a PostgreSQL suite installed by PostgresSuite: table by table
// in the order the tables were created (parents first), all in one transaction,
// then the sequences continue where the file's did and the server's planner
// figures are brought up to date. Each table is one COPY on a PostgreSQL target
// (every value escaped as data, as a bound parameter of its column's type would
// enter), one bound INSERT per row on any other. On PostgreSQL the foreign keys
// are checked once each over the loaded tables instead of once per row: taken off
// for the load and put back, validated, before the commit. The same seed thus
// gives the same data on both backends. The target connection must be the suite's
// owner; its tables empty.
class DemoTransfer {
public:
    struct Column {
        QString name;
        db::FieldType type;
    };
    struct Copied {
        QString table;  // schema.table
        qint64 rows = 0;
    };

    explicit DemoTransfer(db::Database& target) : m_target(target) {}

    // DbError when the file cannot be read or a row is refused; nothing is kept then.
    QList<Copied> copyFrom(const QString& sqliteFile);

    // talvo_mat__material -> talvo_mat.material; empty for a name outside the suite.
    static QString targetName(const QString& mappedName);
    // The engine's field type for a column declared with an Oracle type name.
    static db::FieldType fieldType(const QString& declaredType);
    // A stored SQLite value as the target column takes it: a Julian day number
    // becomes the date and time it stands for.
    static QVariant targetValue(const QVariant& stored, db::FieldType type);
    static QString insertStatement(const QString& table, const QList<Column>& columns);

private:
    db::Database& m_target;
};

} // namespace suite
