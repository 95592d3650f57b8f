// Faults in the catalogue's data are refused when it loads, naming the file and
// line: a unit cannot register a type that names a type it does not register,
// nor use a prefix nobody declared, nor register a name twice. And the naming
// rule of classes, on a small unit of its own.

#include "services/CatalogueError.h"
#include "services/CatalogueParser.h"
#include "services/ServiceCatalogue.h"
#include "services/UnitLoader.h"

#include "soap/InterfaceRegistry.h"
#include "soap/TypeRegistry.h"

#include <gtest/gtest.h>

namespace {

using services::CatalogueFile;
using services::CatalogueParser;

const char* const kModel = R"(# a small model
model Small
namespace s urn:small
namespace t urn:other

complex s:Item
  Name: string?

complex s:Box
  Items: s:ArrayOfItem?
  Label: string

array s:ArrayOfItem of s:Item items Item
enum s:Kind = A B
)";

struct Loaded {
    soap::InterfaceRegistry interfaces;
    soap::TypeRegistry types;
};

void load(const QString& unitText, Loaded& loaded)
{
    const CatalogueFile model = CatalogueParser::parse(QStringLiteral("models/Small.model"), QString::fromUtf8(kModel));
    const CatalogueFile unit = CatalogueParser::parse(QStringLiteral("Unit.catalogue"), unitText);
    services::UnitLoader(unit, [&model](const QString&) -> const CatalogueFile& { return model; }, loaded.interfaces, loaded.types)
        .load();
}

struct Fault {
    const char* name;
    const char* unit;
    const char* error;   // a part of the error's text, with file and line
};

std::ostream& operator<<(std::ostream& out, const Fault& row)
{
    return out << row.name;
}

class CatalogueFaults : public ::testing::TestWithParam<Fault> {};

TEST_P(CatalogueFaults, RefusedNamingFileAndLine)
{
    Loaded loaded;
    try {
        load(QString::fromUtf8(GetParam().unit), loaded);
        FAIL() << "loaded";
    } catch (const services::CatalogueError& error) {
        EXPECT_TRUE(error.text().contains(QString::fromUtf8(GetParam().error))) << error.text().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Units, CatalogueFaults,
    ::testing::Values(
        Fault{"a member's type the unit does not register", "unit U\nuses Small\nregister\n  s:Box\n",
              "models/Small.model:10: s:ArrayOfItem is not registered by unit U"},
        Fault{"an operation's type the unit does not register",
              "unit U\nuses Small\ninterface I\n  namespace urn:i\n  operation Get() -> s:Kind\nregister\n  s:Item\n",
              "Unit.catalogue:5: s:Kind is not registered by unit U"},
        Fault{"an unknown prefix", "unit U\nuses Small\nregister\n  x:Item\n", "Unit.catalogue:4: unknown namespace prefix in x:Item"},
        Fault{"a type nobody defines", "unit U\nuses Small\nregister\n  t:Item\n", "Unit.catalogue:4: t:Item is not defined"},
        Fault{"a name registered twice", "unit U\nuses Small\nregister\n  s:Kind\n  s:Kind\n", "Unit.catalogue:5: Kind is registered twice"},
        Fault{"a name that is neither built in nor registered",
              "unit U\nuses Small\ninterface I\n  namespace urn:i\n  operation Get(a: strin)\n", "Unit.catalogue:5: strin is neither"},
        Fault{"a member that cannot be read", "unit U\nnamespace s urn:s\ncomplex s:A\n  B string\nregister\n  s:A\n",
              "Unit.catalogue:4: expected a member"},
        Fault{"an interface without namespace", "unit U\ninterface I\n  style rpc\n", "interface I has no namespace"},
        Fault{"a base class the unit does not register",
              "unit U\nnamespace u urn:u\ncomplex u:A extends u:B\ncomplex u:B\nregister\n  u:A\n", "Unit.catalogue:3: u:B is not registered"}));

// Names given by the list first (here the enumeration X2), then the classes in
// the list's order, wrapper first: X and X3 in the first namespace, X4 and X5 in
// the second.
TEST(CatalogueNaming, ClassesTakeTheFreeNamesInTheListsOrder)
{
    Loaded loaded;
    load(QStringLiteral("unit U\nnamespace u urn:u\nnamespace v urn:v\n"
                        "complex u:X\n  A: string?\ncomplex v:X\n  B: v:X?\nenum u:E = P Q\n"
                        "register\n  u:X element\n  v:X element\n  X2 = u:E\n"),
         loaded);
    const auto name = [&loaded](const char* className) { return loaded.types.find("U", className); };
    ASSERT_TRUE(name("X") && name("X2") && name("X3") && name("X4") && name("X5"));
    EXPECT_EQ(name("X2")->kind, soap::TypeInfo::Kind::Enumeration);
    EXPECT_EQ(name("X")->base, name("X3"));
    EXPECT_EQ(name("X3")->nameSpace, QStringLiteral("urn:u"));
    EXPECT_EQ(name("X4")->base, name("X5"));
    EXPECT_EQ(name("X5")->nameSpace, QStringLiteral("urn:v"));
    // A member naming v:X is of the class holding its members.
    EXPECT_EQ(name("X5")->members[0].type.name, QStringLiteral("X5"));
    EXPECT_EQ(loaded.types.findByXmlName("urn:v", "X", "U"), name("X5"));
}

TEST(CatalogueNaming, CommentsStartAtTheLineOrAfterABlank)
{
    const CatalogueFile file = CatalogueParser::parse(
        QStringLiteral("U.catalogue"),
        QStringLiteral("unit U # the unit\ninterface I\n  namespace urn:i\n  action urn:i#%operationName% # kept\n"));
    ASSERT_EQ(file.interfaces.size(), 1);
    EXPECT_EQ(file.interfaces[0].action, QStringLiteral("urn:i#%operationName%"));
}

// Registering twice is refused, and the first registration stays whole.
TEST(CatalogueRegistration, ASecondRegistrationLeavesTheFirstWhole)
{
    Loaded loaded;
    services::ServiceCatalogue::registerUnits(loaded.interfaces, loaded.types);
    const int types = loaded.types.count();
    EXPECT_THROW(services::ServiceCatalogue::registerUnits(loaded.interfaces, loaded.types), services::CatalogueError);
    EXPECT_EQ(loaded.interfaces.count(), 16);
    EXPECT_EQ(loaded.types.count(), types);
    services::ServiceCatalogue::unregisterUnits(loaded.interfaces, loaded.types);
    EXPECT_TRUE(loaded.interfaces.isEmpty() && loaded.types.isEmpty());
}

} // namespace
