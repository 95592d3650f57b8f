// The registrations live as long as the module: the web-service units register
// when the library is loaded and go when it is unloaded, so nothing of the
// unloaded library stays registered, and a second load registers them again.

#include "LoadedModule.h"

#include "soap/InterfaceRegistry.h"
#include "soap/TypeRegistry.h"

#include <gtest/gtest.h>

namespace {

bool registriesEmpty()
{
    return soap::InterfaceRegistry::instance().isEmpty() && soap::TypeRegistry::instance().isEmpty();
}

TEST(ModuleUnload, RegistriesAreEmptyAgainAfterUnloadAndFilledAgainByAReload)
{
    ASSERT_TRUE(registriesEmpty());
    for (int load = 1; load <= 2; ++load) {
        LoadedModule::load();
        EXPECT_EQ(soap::InterfaceRegistry::instance().count(), 16) << "load " << load;
        EXPECT_EQ(soap::TypeRegistry::instance().count(soap::TypeInfo::Kind::Class), 1189) << "load " << load;
        LoadedModule::unload();
        EXPECT_TRUE(LoadedModule::isUnloaded()) << "load " << load;
        EXPECT_TRUE(registriesEmpty()) << "load " << load;
    }
}

} // namespace
