#pragma once

#include "services/OperationDefinition.h"

#include "soap/InterfaceInfo.h"

#include <QList>
#include <QString>
#include <optional>

namespace services {

// One interface as a unit file writes it.
struct InterfaceDefinition {
    QString name;
    QString nameSpace;
    std::optional<QString> encoding;
    QString action;
    soap::InvokeStyle style = soap::InvokeStyle::Rpc;
    bool qualifiedParameters = true;
    // The service registers method information: result element names (the
    // operation's name and "Result", unless resultName says otherwise) and the
    // namespace and item names of parameters.
    bool methodInfo = false;
    QString resultName;
    QList<OperationDefinition> operations;
    int line = 0;
};

} // namespace services
