#pragma once

#include "soap/Value.h"

#include <QString>
#include <utility>
#include <vector>

namespace soap {

// A read response: the operation's result (nil for a procedure) and the values of
// its in-out and out parameters, by name, in the operation's order.
struct SoapResponse {
    Value result;
    std::vector<std::pair<QString, Value>> returned;

    const Value* returnedValue(const QString& name) const
    {
        for (const auto& [paramName, value] : returned)
            if (paramName == name)
                return &value;
        return nullptr;
    }
};

} // namespace soap
