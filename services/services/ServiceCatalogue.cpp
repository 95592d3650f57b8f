/*
 * Moves the catalogue's text from the compiled-in resources into the two SOAP registries, one unit
 * at a time. Registration reads the unit list, parses each unit's file and hands the result to a
 * UnitLoader, which asks back for models through a lambda that parses each on first use. Parsed
 * models last for one registration call and are shared by its units.
 */
#include "services/ServiceCatalogue.h"

#include "services/CatalogueError.h"
#include "services/CatalogueParser.h"
#include "services/UnitLoader.h"

#include "soap/InterfaceRegistry.h"
#include "soap/TypeRegistry.h"

#include <QFile>
#include <QHash>
#include <map>

namespace services {

namespace {

const QString kRoot = QStringLiteral(":/services/catalogue/");

} // namespace

QString ServiceCatalogue::fileText(const QString& relativePath)
{
    QFile file(kRoot + relativePath);
    if (!file.open(QIODevice::ReadOnly))
        throw CatalogueError(relativePath, 0, QStringLiteral("the catalogue has no such file"));
    return QString::fromUtf8(file.readAll());
}

QStringList ServiceCatalogue::unitNames()
{
    QStringList names;
    for (const QString& line : fileText(QStringLiteral("units")).split(QLatin1Char('\n'))) {
        // Text from the first # on is dropped, so "WSCargas # x" gives WSCargas and a line with
        // just a comment gives no name.
        const QString name = line.section(QLatin1Char('#'), 0, 0).trimmed();
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

void ServiceCatalogue::registerUnits(soap::InterfaceRegistry& interfaces, soap::TypeRegistry& types)
{
    std::map<QString, CatalogueFile> models;
    // The loader keeps pointers into a model's types, so the returned reference must survive later
    // additions; std::map does not move its elements on insertion.
    const auto model = [&models](const QString& name) -> const CatalogueFile& {
        auto found = models.find(name);
        if (found == models.end()) {
            const QString path = QStringLiteral("models/%1.model").arg(name);
            found = models.emplace(name, CatalogueParser::parse(path, fileText(path))).first;
            if (found->second.model != name)
                throw CatalogueError(path, 0, QStringLiteral("the file describes model %1").arg(found->second.model));
        }
        return found->second;
    };
    // The whole list is checked before the try block: a unit found here belongs to an earlier
    // registration, which the rollback below must not remove.
    const QStringList units = unitNames();
    for (const QString& unit : units)
        if (!types.types(unit).isEmpty() || !interfaces.interfacesOf(unit).isEmpty())
            throw CatalogueError(unit, 0, QStringLiteral("the unit is already registered"));
    QStringList registered;
    try {
        for (const QString& unit : units) {
            const QString path = unit + QStringLiteral(".catalogue");
            const CatalogueFile file = CatalogueParser::parse(path, fileText(path));
            if (file.unit != unit)
                throw CatalogueError(path, 0, QStringLiteral("the file describes unit %1").arg(file.unit));
            // Listed before loading, so a unit that fails half registered is rolled back too.
            // Prepending keeps the newest first: after A and B the list reads B, A.
            registered.prepend(unit);
            UnitLoader(file, model, interfaces, types).load();
        }
    } catch (...) {
        for (const QString& unit : registered) {
            interfaces.unregisterUnit(unit);
            types.unregisterUnit(unit);
        }
        throw;
    }
}

void ServiceCatalogue::registerUnits()
{
    registerUnits(soap::InterfaceRegistry::instance(), soap::TypeRegistry::instance());
}

void ServiceCatalogue::unregisterUnits(soap::InterfaceRegistry& interfaces, soap::TypeRegistry& types)
{
    QStringList units = unitNames();
    for (auto unit = units.crbegin(); unit != units.crend(); ++unit) {
        types.unregisterUnit(*unit);
        interfaces.unregisterUnit(*unit);
    }
}

void ServiceCatalogue::unregisterUnits()
{
    unregisterUnits(soap::InterfaceRegistry::instance(), soap::TypeRegistry::instance());
}

} // namespace services
