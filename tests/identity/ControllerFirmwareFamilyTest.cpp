/*
 * Checks the firmware family lookup by code name. It must agree with the family map and with every
 * PCI row, and must give an empty answer for any text that is not an exact known name.
 */
#include <string>

#include <gtest/gtest.h>

#include "identity/ControllerFirmwareFamily.h"
#include "identity/ControllerNames.h"
#include "tests/identity/IdentityTestSupport.h"

using namespace IdentityTest;

namespace {

namespace Names = Interface::StorageMod::ArrayController;

} // namespace

// Asked first in the process, before any controller was named: the tables are built anyway.
TEST(ControllerFirmwareFamilyTest, FirstCallFindsTheFamilies)
{
    // No controller name lookup runs before this call in this test, so it passes only if the
    // family lookup fills its tables itself.
    EXPECT_EQ(Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_NDX_ZUBIN,
              getControllerFirmwareFamily(Names::ATTR_VALUE_CONTROLLER_NAME_NYLDOR_8));
}

TEST(ControllerFirmwareFamilyTest, EveryKnownNameHasItsFamily)
{
    for (const auto& entry : controllerFirmwareFamilyMap())
        EXPECT_EQ(entry.second, getControllerFirmwareFamily(entry.first)) << entry.first;
    // The PCI rows include the one name that the family map lacks, so this loop shows the lookup
    // also consults the PCI table.
    for (unsigned int index = 0; index < pciRowCount(); ++index) {
        const PciControllerEntry& row = pciControllerTable()[index];
        EXPECT_EQ(row.firmwareFamily, getControllerFirmwareFamily(row.controllerName)) << row.controllerName;
    }
}

TEST(ControllerFirmwareFamilyTest, Cases)
{
    const std::string kestrin = Names::ATTR_VALUE_CONTROLLER_NAME_KESTRIN_2;
    const struct {
        const char* what;
        std::string name;
        std::string family;
    } cases[] = {
        {"empty", "", ""},
        {"unknown", "ATTR_VALUE_CONTROLLER_NAME_UNHEARD_OF", ""},
        {"generic", Names::ATTR_VALUE_CONTROLLER_NAME_GENERIC, Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_UNKNOWN},
        {"PCI-identified only", Names::ATTR_VALUE_CONTROLLER_NAME_MORVAN_2_LITE,
         Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL},
        {"displaced from the board table", kestrin, Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL},
        {"board table only", Names::ATTR_VALUE_CONTROLLER_NAME_OSWIN_4,
         Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OSKAVE},
        {"other letter case", "attr_value_controller_name_kestrin_2", ""},
        {"trailing blank", kestrin + " ", ""},
        {"a family is no name", Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL, ""},
    };
    // Unknown, blank-padded and recased names, and family texts, all give an empty answer; only
    // the generic name maps to the unknown family rather than to empty.
    for (const auto& test : cases)
        EXPECT_EQ(test.family, getControllerFirmwareFamily(test.name)) << test.what;
}
