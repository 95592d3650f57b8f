#pragma once

#include "db/FieldType.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

namespace db {
class Database;
class NativeStatement;
}

namespace masterdata {

// Whether a table holds a row with given values in given columns: one statement
// through the engine, prepared once, the values bound. The answers are kept for
// the values asked again (a file's materials name the same few groups thousands
// of times), up to a bound, so memory stays the same however long the file.
class RowLookup {
public:
    // `remember`: keep the answers (for references; a file names each of its own
    // keys once, so remembering them would only fill memory).
    RowLookup(db::Database& database, const QString& table, const QStringList& columns, const QList<db::FieldType>& types,
              bool remember = true);
    ~RowLookup();

    bool exists(const QVariantList& values);
    // Whether the table holds any row at all.
    static bool tableHasRows(db::Database& database, const QString& table);

private:
    static constexpr int kRemembered = 100000;

    std::unique_ptr<db::NativeStatement> m_statement;
    QStringList m_parameters;
    QList<db::FieldType> m_types;
    bool m_remember;
    QHash<QString, bool> m_known;
};

} // namespace masterdata
