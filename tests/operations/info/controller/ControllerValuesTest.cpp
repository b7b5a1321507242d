/*
 * Checks the value attributes that publishControllerFeatures writes from an identify reply: stripe
 * maxima, counts, PCIe link, identity strings, revisions and the physical-drive count. publish()
 * builds a controller of a chosen family with the limits 32 and maxPhysical, patches a named
 * fixture and returns all attributes as texts. The tests compare those texts row by row, with
 * ABSENT meaning the attribute was not published.
 */
#include "ControllerInfoSupport.h"

#include "operations/info/ControllerBuilders.h"

// The value rows of the feature builder, from hand-written identify replies.

using namespace ControllerInfoTest;

namespace {

Texts publish(const std::string& fixture, const std::vector<Patch>& patches = {},
              const std::string& family = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL", unsigned short maxPhysical = 128)
{
    // When the reply is all zeros, the 32 and maxPhysical given here come out as
    // MAX_LOGICAL_VOLUMES and MAX_DRIVES_PER_ARRAY.
    TestController controller("ATTR_VALUE_CONTROLLER_NAME_KESTRIN_2", family, 32, maxPhysical);
    Operations::publishControllerFeatures(*controller, reply<_IDENTIFY_CONTROLLER>("identify-controller", fixture, patches));
    return textsOf(*controller);
}

} // namespace

TEST(ControllerValuesTest, ValuesOfAFilledReply)
{
    // Byte 145 set to 0x20 turns on extended information for this fixture.
    const Texts texts = publish("values", {{145, 0x20, 1}});
    const std::map<std::string, std::string> expected = {
        {"ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE", "4096"},
        {"ATTR_NAME_RAID_01_STRIPE_SIZE", "256"},
        {"ATTR_NAME_RAID_45_STRIPE_SIZE", "256"},
        {"ATTR_NAME_RAID_6_STRIPE_SIZE", "128"},
        {"ATTR_NAME_CONTROLLER_MEMORY_SIZE", "2097152"},
        {"ATTR_NAME_LOGICAL_DRIVE_COUNT", "300"},
        {"ATTR_NAME_PHYSICAL_DRIVE_COUNT", "4"},
        {"ATTR_NAME_PCIE_GEN", "ATTR_VALUE_PCIE_GEN_GEN3"},
        {"ATTR_NAME_PCIE_WIDTH", "8"},
        {"ATTR_NAME_PORTS", ABSENT}, // extended information: the subsystem reply gives the ports
        {"ATTR_NAME_MAX_DRIVES_PER_ARRAY", "128"},
        {"ATTR_NAME_MAX_LOGICAL_VOLUMES", "64"},
        {"ATTR_NAME_DRIVES_PER_PORT", "256"},
        {"ATTR_NAME_CONTROLLER_VENDOR_ID", "QVRAID"},
        {"ATTR_NAME_CONTROLLER_PRODUCT_ID", "QVRA-8"},
        {"ATTR_NAME_FIRMWARE_BUILD", "123"},
        {"ATTR_NAME_HARDWARE_REVISION", "B"},
        {"ATTR_NAME_INACTIVE_FIRMWARE_REVISION", "1.20"},
        {"ATTR_NAME_FIRMWARE_COMPILE_STAMP", "2024-03-01"},
        {"ATTR_NAME_CPLD_REVISION", "12"},
        {"ATTR_NAME_CPU_REVISION", "7"},
        {"ATTR_NAME_DDFF_VERSION", "ATTR_VALUE_DDFF_VERSION_SAS_ONLY"},
        {"ATTR_NAME_PRASK_OPTION_ROM_FW_REVISION", ABSENT},
    };
    for (const auto& row : expected)
        EXPECT_EQ(row.second, valueOf(texts, row.first)) << row.first;
}

// A failed identify leaves zeros: limits from the transport, unknown revision, no texts.
TEST(ControllerValuesTest, ValuesOfAZeroReply)
{
    const Texts texts = publish("");
    const std::map<std::string, std::string> expected = {
        {"ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE", ABSENT},
        {"ATTR_NAME_RAID_01_STRIPE_SIZE", "0"},
        {"ATTR_NAME_CONTROLLER_MEMORY_SIZE", "0"},
        {"ATTR_NAME_LOGICAL_DRIVE_COUNT", "0"},
        {"ATTR_NAME_PHYSICAL_DRIVE_COUNT", "0"},
        {"ATTR_NAME_PCIE_GEN", ABSENT},
        {"ATTR_NAME_PORTS", "0"},
        {"ATTR_NAME_MAX_DRIVES_PER_ARRAY", "128"},
        {"ATTR_NAME_MAX_LOGICAL_VOLUMES", "32"},
        {"ATTR_NAME_DRIVES_PER_PORT", "0"},
        {"ATTR_NAME_CONTROLLER_VENDOR_ID", ABSENT},
        {"ATTR_NAME_FIRMWARE_BUILD", ABSENT},
        {"ATTR_NAME_HARDWARE_REVISION", "ATTR_VALUE_HARDWARE_REVISION_UNKNOWN"},
        {"ATTR_NAME_INACTIVE_FIRMWARE_REVISION", ABSENT},
        {"ATTR_NAME_FIRMWARE_COMPILE_STAMP", ABSENT},
        {"ATTR_NAME_CPLD_REVISION", "0"},
        {"ATTR_NAME_DDFF_VERSION", ABSENT},
    };
    for (const auto& row : expected)
        EXPECT_EQ(row.second, valueOf(texts, row.first)) << row.first;
}

TEST(ControllerValuesTest, EdgesOfSingleRows)
{
    // Patches are little-endian. 0x32303230 at 148 writes "0202", giving SAS and SATA, while
    // "0103" matches no version. 0x0804 at 290 is generation 4 with width 8, and 0x0003 is
    // generation 3 with width 0; neither is published. The 8-byte vendor 0x4142434445464748 reads
    // back "HGFEDCBA".
    const struct {
        const char* what;
        std::vector<Patch> patches;
        std::string family;
        const char* name;
        std::string expected;
    } cases[] = {
        {"254 logical drives", {{0, 254, 1}}, "", "ATTR_NAME_LOGICAL_DRIVE_COUNT", "254"},
        {"lower-case revision", {{40, 'b', 1}}, "", "ATTR_NAME_HARDWARE_REVISION", "ATTR_VALUE_HARDWARE_REVISION_UNKNOWN"},
        {"revision [", {{40, '[', 1}}, "", "ATTR_NAME_HARDWARE_REVISION", "ATTR_VALUE_HARDWARE_REVISION_UNKNOWN"},
        {"DDFF 0202", {{148, 0x32303230, 4}}, "", "ATTR_NAME_DDFF_VERSION", "ATTR_VALUE_DDFF_VERSION_SAS_AND_SATA"},
        {"DDFF 0103", {{148, 0x33303130, 4}}, "", "ATTR_NAME_DDFF_VERSION", ABSENT},
        {"generation 4", {{290, 0x0804, 2}}, "", "ATTR_NAME_PCIE_GEN", ABSENT},
        {"generation 3 width 0", {{290, 0x0003, 2}}, "", "ATTR_NAME_PCIE_WIDTH", ABSENT},
        {"generation on GOVEN", {{290, 0x0802, 2}}, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_GOVEN", "ATTR_NAME_PCIE_GEN", ABSENT},
        {"structure length 208", {{196, 208, 4}, {200, 0x41, 1}}, "", "ATTR_NAME_CONTROLLER_VENDOR_ID", ABSENT},
        {"stamp from byte 0x80", {{244, 0x80, 1}, {162, 300, 2}}, "", "ATTR_NAME_FIRMWARE_COMPILE_STAMP", ABSENT},
        {"stamp before its offset", {{244, 0x41, 1}, {162, 244, 2}}, "", "ATTR_NAME_FIRMWARE_COMPILE_STAMP", ABSENT},
        {"drives per port without extended information", {{53, 0, 1}}, "", "ATTR_NAME_DRIVES_PER_PORT", "0"},
        {"vendor of 8 characters", {{200, 0x4142434445464748ull, 8}}, "", "ATTR_NAME_CONTROLLER_VENDOR_ID", "HGFEDCBA"},
    };
    for (const auto& c : cases) {
        std::vector<Patch> patches = c.patches;
        // Every case except the structure-length one sets the length at 196 to 512, so that its
        // field lies within the reply; with a length of 208 the vendor text at 200 is not
        // published.
        if (std::string(c.what).find("structure length") == std::string::npos)
            patches.push_back({196, 512, 4});
        const Texts texts = publish("newer-firmware", patches,
                                    c.family.empty() ? "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL" : c.family);
        EXPECT_EQ(c.expected, valueOf(texts, c.name)) << c.what;
    }
}

// Above 128 devices the extended maps count; a map the reply does not hold counts nothing.
TEST(ControllerValuesTest, PhysicalDriveCountReadsTheExtendedMaps)
{
    // The offsets at 162 and 164 place the two maps at 400 and 432, and a maxPhysical of 256 takes
    // the count from them.
    std::vector<Patch> extended = {{162, 400, 2}, {164, 432, 2}, {400, 0x0101, 2}, {431, 0x80, 1}, {432, 0x0300, 2}};
    EXPECT_EQ("4", valueOf(publish("newer-firmware", extended, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL", 256),
                           "ATTR_NAME_PHYSICAL_DRIVE_COUNT"));
    // The first map's offset of 0xFFF0 lies past the reply, and the count is 0 although byte 500,
    // where the second map starts, has three bits set.
    std::vector<Patch> beyond = {{162, 0xFFF0, 2}, {164, 500, 2}, {500, 0x07, 1}};
    EXPECT_EQ("0", valueOf(publish("newer-firmware", beyond, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL", 256),
                           "ATTR_NAME_PHYSICAL_DRIVE_COUNT"));
}
