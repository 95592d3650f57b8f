#pragma once

#include "soap/ParamInfo.h"

#include <QString>

namespace services {

// One parameter of an operation as a unit file writes it: "in-out OwnerData: variant".
struct ParamDefinition {
    QString name;
    soap::ParamPassing passing = soap::ParamPassing::In;
    QString type;
};

} // namespace services
