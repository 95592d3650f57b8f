#pragma once

#include "db/oracle/OracleCatalog.h"

#include <QSet>

// The suite's schemas and a few of its server functions, without tables: enough
// for the adapter to take every path of name mapping on text it has never seen.
class FuzzCatalog : public db::OracleCatalog {
public:
    bool isSchema(const QString& name) const override
    {
        static const QSet<QString> schemas{QStringLiteral("talvo"), QStringLiteral("talvo_mat"),
                                           QStringLiteral("talvo_ger"), QStringLiteral("talvo_fis"),
                                           QStringLiteral("talvo_rh"), QStringLiteral("talvo_man")};
        return schemas.contains(name.toLower());
    }
    bool isFunction(const QString& mappedName) const override
    {
        static const QSet<QString> functions{QStringLiteral("talvo__usuario_conectado"),
                                             QStringLiteral("talvo_mat__saidas"),
                                             QStringLiteral("talvo__pkg_talvo__get_empresa")};
        return functions.contains(mappedName);
    }
    std::optional<db::FieldType> columnType(const QString&, const QString&) const override { return std::nullopt; }
    QStringList columnNames(const QString&) const override { return {}; }
    bool writesTakeSequenceValues(const QString&) const override { return false; }
};
