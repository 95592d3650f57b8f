#pragma once

#include "services/ParamDefinition.h"

#include <QList>
#include <QString>

namespace services {

// One operation as a unit file writes it: "operation Name(a: int, b: p:Type) -> p:Result".
struct OperationDefinition {
    QString name;
    QList<ParamDefinition> params;
    QString result;   // empty: a procedure
    int line = 0;
};

} // namespace services
