#pragma once

#include "soap/InterfaceInfo.h"
#include "soap/ParamInfo.h"

#include <QList>
#include <QString>
#include <optional>

namespace services {

struct ParamDefinition {
    QString name;
    soap::ParamPassing passing = soap::ParamPassing::In;
    QString type;
};

struct OperationDefinition {
    QString name;
    QList<ParamDefinition> params;
    QString result;   // empty: a procedure
    int line = 0;
};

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
