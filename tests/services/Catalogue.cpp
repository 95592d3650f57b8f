/*
 * Fills one pair of registries on first use and hands out read-only views, operation lookups and
 * new objects from it.
 */
#include "Catalogue.h"

#include "services/ServiceCatalogue.h"

#include <gtest/gtest.h>

namespace {

struct Registries {
    Registries() { services::ServiceCatalogue::registerUnits(interfaces, types); }
    soap::InterfaceRegistry interfaces;
    soap::TypeRegistry types;
};

Registries& registries()
{
    static Registries instance;
    return instance;
}

} // namespace

const soap::InterfaceRegistry& Catalogue::interfaces()
{
    return registries().interfaces;
}

const soap::TypeRegistry& Catalogue::types()
{
    return registries().types;
}

soap::InterfaceRegistry::OperationRef Catalogue::operation(const QString& qualifiedName)
{
    auto found = interfaces().findOperation(qualifiedName);
    // A failed expectation does not end the test: the empty reference is still returned, so
    // callers assert on it before using its pointers.
    EXPECT_TRUE(found) << qualifiedName.toStdString();
    return found;
}

std::unique_ptr<soap::RemotableObject> Catalogue::create(const QString& unit, const QString& className)
{
    return types().create(unit, className);
}
