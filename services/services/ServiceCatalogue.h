#pragma once

#include <QString>
#include <QStringList>

namespace soap {
class InterfaceRegistry;
class TypeRegistry;
}

namespace services {

// The module's web-service definitions: sixteen interfaces of fourteen units with
// their data types, kept as a readable catalogue (catalogue/, compiled in as a
// resource) and registered in the SOAP registries when the module loads, in the
// units' order. The module removes them again, in reverse order, when it is
// unloaded, so nothing of the unloaded library stays registered.
class ServiceCatalogue {
public:
    // In registration order.
    static QStringList unitNames();

    // All units or none: a fault in the catalogue unregisters what was already
    // registered and throws CatalogueError; so does a second registration, which
    // leaves the first untouched.
    static void registerUnits(soap::InterfaceRegistry& interfaces, soap::TypeRegistry& types);
    static void registerUnits();
    static void unregisterUnits(soap::InterfaceRegistry& interfaces, soap::TypeRegistry& types);
    static void unregisterUnits();

    // The text of a catalogue file: "units", "WSCargas.catalogue", "models/Embarcador.model".
    static QString fileText(const QString& relativePath);
};

} // namespace services
