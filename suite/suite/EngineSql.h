#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace db {
class Database;
}

namespace suite {

// Oracle SQL through the engine on one database component, for the administration
// (the same text on both backends, translated by the driver). Values are bound by
// name; DbError as any statement.
class EngineSql {
public:
    static void exec(db::Database& database, const QString& sql, const QVariantMap& params = {});
    // The first column of the first row (null when there is none).
    static QVariant value(db::Database& database, const QString& sql, const QVariantMap& params = {});
    // Every row, each as its columns' values.
    static QList<QVariantList> rows(db::Database& database, const QString& sql, const QVariantMap& params = {});
};

} // namespace suite
