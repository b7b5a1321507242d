/*
 * Checks GetPciAdapterName, which takes a vendor and device id as eight hex digits and looks them
 * up in a pci.ids database inside the rooted machine. A device line found within the vendor's own
 * section gives the device name. Otherwise a known vendor gives 'Adapter: ' plus the vendor name.
 * An unknown vendor, an empty id or a device line without a name gives an empty string.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/RootedMachine.h"
#include "sysmod/discovery/PciNames.h"

namespace {

using Interface::SysMod::Discovery::GetPciAdapterName;

const char* const DATABASE = "/usr/share/hwdata/pci.ids";
// Read only when the file at DATABASE is missing.
const char* const FALLBACK = "/usr/share/pci.ids";

// Invented vendors and devices in the database's own layout.
const std::string IDS = "# comment\n"
                        "1a2b  Plumex Storage Works\n"
                        "\t0001  Plumex Quadrant 4\n"
                        "\t\t1a2b 0100  Plumex Quadrant 4 Board\n"
                        "# a comment inside the section\n"
                        "\t00f0  Plumex Quadrant 8\n"
                        "1a2c  Torvex Systems\n"
                        "\t00ff  Torvex Lantern\n"
                        "\t0002  Torvex Short\n"
                        "\t0003\n"
                        "C 01  Mass storage controller\n";

TEST(PciNames, DeviceNamesComeFromTheVendorsOwnSection)
{
    RootedMachine machine;
    machine.tree().file(DATABASE, IDS);
    const struct {
        const char* ids;
        const char* name;
    } cases[] = {
        {"1a2b0001", "Plumex Quadrant 4"},
        {"1a2b00f0", "Plumex Quadrant 8"},
        {"1a2c00ff", "Torvex Lantern"},
        // Listed only under the next vendor: the search ends with the vendor's section.
        {"1a2b00ff", "Adapter: Plumex Storage Works"},
        {"1a2b0100", "Adapter: Plumex Storage Works"}, // a sub-entry is no device line
        {"1a2c0003", ""},                              // a line too short for a name
        {"ffff0001", ""},
        {"1a2b", "Adapter: Plumex Storage Works"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.name, GetPciAdapterName(c.ids)) << c.ids;
}

TEST(PciNames, LongLinesDoNotEndTheSection)
{
    RootedMachine machine;
    // The expected names show each line used up to its first 79 characters: '\t0001  ' takes 7,
    // leaving 72 'd's, and '1a2b  ' takes 6, leaving 73 'V's. The rest of each long line does not
    // end the vendor section, so 'Second' is still found.
    machine.tree().file(DATABASE, "1a2b  " + std::string(100, 'V') + "\n\t0001  " + std::string(90, 'd') + "\n" +
                                      "\t0002  Second\n1a2c  Next\n\t0003  Third\n");
    EXPECT_EQ(std::string(72, 'd'), GetPciAdapterName("1a2b0001")); // the first piece of the line
    EXPECT_EQ("Second", GetPciAdapterName("1a2b0002"));
    EXPECT_EQ("Adapter: " + std::string(73, 'V'), GetPciAdapterName("1a2b0003"));
}

TEST(PciNames, TheSecondDatabaseServesWhenTheFirstIsMissing)
{
    const struct {
        bool first, second;
        const char* name;
    } cases[] = {{true, true, "First"}, {false, true, "Second"}, {true, false, "First"}, {false, false, ""}};
    for (const auto& c : cases) {
        // Each case gets a fresh machine, so no files from an earlier case are present.
        RootedMachine machine;
        if (c.first)
            machine.tree().file(DATABASE, "1a2b  V\n\t0001  First\n");
        if (c.second)
            machine.tree().file(FALLBACK, "1a2b  V\n\t0001  Second\n");
        EXPECT_EQ(c.name, GetPciAdapterName("1a2b0001")) << c.first << c.second;
    }
}

} // namespace
