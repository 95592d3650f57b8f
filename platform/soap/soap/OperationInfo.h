#pragma once

#include "soap/ParamInfo.h"
#include "soap/TypeRef.h"

#include <QList>
#include <QString>
#include <optional>

namespace soap {

// One operation of an interface: its parameters in order and its result (none
// for a procedure). resultName is the element that carries the result in the
// response ("AdicionarCargaResult"; the runtime's "return" when the service
// registers no method information); resultNamespace is the namespace of its content.
struct OperationInfo {
    QString name;
    QList<ParamInfo> params;
    std::optional<TypeRef> result;
    QString resultName = QStringLiteral("return");
    QString resultNamespace;

    const ParamInfo* param(const QString& paramName) const
    {
        for (const ParamInfo& candidate : params)
            if (candidate.name == paramName)
                return &candidate;
        return nullptr;
    }
};

} // namespace soap
