#pragma once

#include "soap/InterfaceRegistry.h"
#include "soap/RemotableObject.h"
#include "soap/TypeRegistry.h"

#include <QString>
#include <memory>

// The service catalogue registered in registries of its own, once per test
// process, for the tests of messages and objects (the module's own registration
// is tested through the module).
class Catalogue {
public:
    static const soap::InterfaceRegistry& interfaces();
    static const soap::TypeRegistry& types();
    // "ICargas.AdicionarCarga"; fails the test when unknown.
    static soap::InterfaceRegistry::OperationRef operation(const QString& qualifiedName);
    static std::unique_ptr<soap::RemotableObject> create(const QString& unit, const QString& className);
};
