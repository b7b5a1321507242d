#include <set>
#include <string>

#include <gtest/gtest.h>

#include "identity/AllowedControllerNames.h"
#include "identity/ControllerFirmwareFamily.h"
#include "identity/ControllerNames.h"
#include "tests/identity/IdentityTestSupport.h"

using namespace IdentityTest;

namespace Names = Interface::StorageMod::ArrayController;

// Every entry is a distinct code name that a lookup can actually hand out, so that no allowed
// controller is unreachable and none is listed twice.
TEST(AllowedControllerNamesTest, DistinctReachableCodeNames)
{
    const std::vector<std::string>& names = allowedControllerNames();
    EXPECT_EQ(55u, names.size());
    const std::set<std::string> distinct(names.begin(), names.end());
    EXPECT_EQ(names.size(), distinct.size());

    const std::set<std::string> onBoards = boardTableNames();
    const std::set<std::string> onPciRows = pciTableNames();
    for (const std::string& name : names) {
        EXPECT_NE(Names::ATTR_VALUE_CONTROLLER_NAME_GENERIC, name);
        EXPECT_TRUE(onBoards.count(name) || onPciRows.count(name)) << name << " is named by no lookup";
        EXPECT_NE("", getControllerFirmwareFamily(name)) << name;
    }
    // The PCI-only name is used nowhere but in its own table.
    EXPECT_EQ(0u, distinct.count(Names::ATTR_VALUE_CONTROLLER_NAME_MORVAN_2_LITE));
}

// Discovery on a masked system still meets every family's special cases.
TEST(AllowedControllerNamesTest, EveryKnownFamilyIsAllowed)
{
    std::set<std::string> allowedFamilies, knownFamilies;
    for (const std::string& name : allowedControllerNames())
        allowedFamilies.insert(getControllerFirmwareFamily(name));
    for (const auto& entry : controllerFirmwareFamilyMap())
        if (entry.first != Names::ATTR_VALUE_CONTROLLER_NAME_GENERIC)
            knownFamilies.insert(entry.second);
    EXPECT_EQ(knownFamilies, allowedFamilies);
}
