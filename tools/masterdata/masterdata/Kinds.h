#pragma once

#include "masterdata/Kind.h"

#include <QList>
#include <QString>

namespace masterdata {

// Every kind of master data the administration loads and writes, in an order in
// which a company's files load into an empty suite (each after the kinds it names).
class Kinds {
public:
    static const QList<Kind>& all();
    static const Kind* find(const QString& name);
    static QStringList names();
};

} // namespace masterdata
