/*
 * Checks the PCI controller table, and the name and family lookups built on it, against a list of
 * identifiers kept in this file. The table is walked up to its end row, which pciRowCount finds as
 * the first row whose subsystem vendor is 0. The name lookup is queried with board and PCI
 * identifiers written as decimal "%u" text, and the family lookup by name. Each output string
 * starts as UNTOUCHED, so a test can tell a miss, which must leave the output as it was, from a
 * hit.
 */
#include <map>
#include <set>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "identity/ControllerNames.h"
#include "identity/PciControllerTable.h"
#include "tests/identity/IdentityTestSupport.h"

using namespace IdentityTest;

namespace {

namespace Names = Interface::StorageMod::ArrayController;

// Written into each output string before a lookup. A lookup that returns false must leave it in
// place, and the cases check that it does.
const char* const UNTOUCHED = "untouched";

// The identifiers of the rows in table order: vendor, device, subsystem device.
const struct {
    // Only these three columns differ from row to row. The subsystem vendor is the same in every
    // row and is checked on its own.
    std::uint16_t vendor;
    std::uint16_t device;
    std::uint16_t subsystemDevice;
} TABLE_IDENTIFIERS[] = {
    {0x9005, 0x028D, 0x0650}, {0x9005, 0x028D, 0x0651}, {0x9005, 0x028D, 0x0652},
    {0x9005, 0x028D, 0x0653}, {0x9005, 0x028D, 0x0654}, {0x9005, 0x028D, 0x0655},
    {0x9005, 0x028D, 0x0670}, {0x9005, 0x028D, 0x0671}, {0x9005, 0x0290, 0x0580},
    {0x103C, 0x028F, 0x0600}, {0x103C, 0x028F, 0x0601}, {0x103C, 0x028F, 0x0602},
    {0x103C, 0x028F, 0x0603}, {0x103C, 0x028F, 0x0650}, {0x103C, 0x028F, 0x0651},
    {0x103C, 0x028F, 0x0652}, {0x103C, 0x028F, 0x0653}, {0x103C, 0x028F, 0x0654},
    {0x103C, 0x028F, 0x0655}, {0x103C, 0x028F, 0x0700}, {0x103C, 0x028F, 0x0701},
    {0x103C, 0x0291, 0x0100}, {0x103C, 0x0291, 0x0101}, {0x103C, 0x0291, 0x0102},
    {0x103C, 0x0291, 0x0150}, {0x1137, 0x028D, 0x01A0}, {0x1137, 0x028D, 0x01A1},
    {0x9005, 0x028D, 0x0603},
};

} // namespace

TEST(PciControllerTableTest, RowsCarryTheirIdentifiersCodeAndFamily)
{
    // The count is asserted first so that the indexed reads of TABLE_IDENTIFIERS below stay in
    // bounds; if it differs, the test stops here.
    ASSERT_EQ(sizeof TABLE_IDENTIFIERS / sizeof TABLE_IDENTIFIERS[0], pciRowCount());
    for (unsigned int index = 0; index < pciRowCount(); ++index) {
        const PciControllerEntry& row = pciControllerTable()[index];
        // Every data row has a nonzero subsystem vendor, which is what lets pciRowCount tell the
        // data rows from the end row.
        EXPECT_EQ(0x9005, row.subsystemVendorId) << index;
        EXPECT_EQ(TABLE_IDENTIFIERS[index].vendor, row.vendorId) << index;
        EXPECT_EQ(TABLE_IDENTIFIERS[index].device, row.deviceId) << index;
        EXPECT_EQ(TABLE_IDENTIFIERS[index].subsystemDevice, row.subsystemDeviceId) << index;
        EXPECT_EQ(7, row.code) << index;
        EXPECT_EQ(Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL, row.firmwareFamily) << index;
        // rfind with start position 0 can only match at index 0, so this checks that the name
        // begins with the prefix.
        EXPECT_EQ(0u, row.controllerName.rfind("ATTR_VALUE_CONTROLLER_NAME_", 0)) << index;
    }
    // The row at index pciRowCount() is the end row: all of its numeric columns are zero and both
    // of its strings are empty, so their concatenation is empty too.
    const PciControllerEntry& end = pciControllerTable()[pciRowCount()];
    EXPECT_EQ(std::make_tuple(0, 0, 0, 0, 0), std::make_tuple(end.subsystemVendorId, end.vendorId,
                                                                end.deviceId, end.subsystemDeviceId, end.code));
    EXPECT_EQ("", end.controllerName + end.firmwareFamily);
}

// Names are shared by exactly the pairs 9/10, 14/17 and 20/21 (rows counted from 1).
TEST(PciControllerTableTest, OnlyTheThreeRowPairsShareAName)
{
    // Rows are counted from 1 here so that the expected sets match the numbering in the comment
    // above the test.
    std::map<std::string, std::set<unsigned int>> rowsByName;
    for (unsigned int index = 0; index < pciRowCount(); ++index)
        rowsByName[pciControllerTable()[index].controllerName].insert(index + 1);
    std::set<std::set<unsigned int>> shared;
    for (const auto& entry : rowsByName)
        if (entry.second.size() > 1)
            shared.insert(entry.second);
    EXPECT_EQ((std::set<std::set<unsigned int>>{{9, 10}, {14, 17}, {20, 21}}), shared);
    // 28 rows, of which three pairs share a name, give 28 - 3 = 25 distinct names.
    EXPECT_EQ(25u, rowsByName.size());
}

// Every row answers its own four identifiers with its own name, whatever rows share a board.
TEST(PciControllerTableTest, EveryRowIsFoundByItsIdentifiers)
{
    // Rows 1 to 6 and rows 14 to 19 have the same subsystem devices, and rows 13 and 28 share one
    // too, so boards alone do not separate rows. Each lookup must also match the vendor and device
    // that pciOf packs.
    for (unsigned int index = 0; index < pciRowCount(); ++index) {
        const PciControllerEntry& row = pciControllerTable()[index];
        std::string name = UNTOUCHED;
        EXPECT_TRUE(lookupControllerNameByPciIds(idText(boardOf(row)), idText(pciOf(row)), name)) << index;
        EXPECT_EQ(row.controllerName, name) << index;
    }
}

// Row 1's board is (0x9005 << 16) | 0x0650 = 2416248400, and its PCI identifier is (0x9005 << 16)
// | 0x028D = 2416247437. The cases spell these in decimal and then vary them.
TEST(PciControllerTableTest, NameLookupCases)
{
    // Row 1's board with row 14's vendor and device finds row 14, because both rows have subsystem
    // device 0x0650. As the text cases expect: leading blanks and trailing junk are ignored, and
    // "-1878718896" reads as 2^32 - 1878718896 = 2416248400. "6711215696" is 2416248400 + 2^32,
    // and "0x..." reads as 0.
    const struct {
        const char* what;
        std::string boardId;
        std::string pciId;
        const char* name; // null: no match
    } cases[] = {
        {"row 1", "2416248400", "2416247437", Names::ATTR_VALUE_CONTROLLER_NAME_KESTRIN_2},
        {"row 1's board, row 14's vendor and device", "2416248400", idText(0x103C028F),
         Names::ATTR_VALUE_CONTROLLER_NAME_SALDER_8},
        {"row 1's board, vendor of row 1, device of row 14", "2416248400", idText(0x9005028F), nullptr},
        {"the vendor column holds 0x103C, not the subsystem vendor column", idText(0x103C0600),
         idText(0x9005028F), nullptr},
        {"row 26", idText(0x900501A0), idText(0x1137028D), Names::ATTR_VALUE_CONTROLLER_NAME_LINDAVE_4},
        {"row 13", idText(0x90050603), idText(0x103C028F), Names::ATTR_VALUE_CONTROLLER_NAME_MORVAN_2},
        {"row 28", idText(0x90050603), idText(0x9005028D), Names::ATTR_VALUE_CONTROLLER_NAME_MORVAN_2_LITE},
        {"empty board identifier", "", "2416247437", nullptr},
        {"empty PCI identifier reads as 0", "2416248400", "", nullptr},
        {"leading blanks", "  2416248400", " \t2416247437", Names::ATTR_VALUE_CONTROLLER_NAME_KESTRIN_2},
        {"trailing non-digits", "2416248400xyz", "2416247437 ", Names::ATTR_VALUE_CONTROLLER_NAME_KESTRIN_2},
        {"plus sign", "+2416248400", "2416247437", Names::ATTR_VALUE_CONTROLLER_NAME_KESTRIN_2},
        {"minus sign negates modulo 2^32", "-1878718896", "2416247437", Names::ATTR_VALUE_CONTROLLER_NAME_KESTRIN_2},
        {"wraps above 32 bits", "6711215696", "2416247437", Names::ATTR_VALUE_CONTROLLER_NAME_KESTRIN_2},
        {"hexadecimal reads as 0", "0x90050650", "2416247437", nullptr},
        {"no digits", "board", "2416247437", nullptr},
        {"unknown board", idText(0x90059999), "2416247437", nullptr},
    };
    for (const auto& test : cases) {
        std::string name = UNTOUCHED;
        // The return value and the output are checked together: a miss must return false and keep
        // UNTOUCHED, and a hit must return true and write the row's name.
        EXPECT_EQ(test.name != nullptr, lookupControllerNameByPciIds(test.boardId, test.pciId, name))
            << test.what;
        EXPECT_EQ(test.name ? test.name : UNTOUCHED, name) << test.what;
    }
}

// A family is found only for the exact text of a name in this table. Other letter case, a trailing
// blank, a prefix, and names of other families or the generic name all miss.
TEST(PciControllerTableTest, FamilyLookupCases)
{
    const struct {
        const char* what;
        std::string name;
        bool found;
    } cases[] = {
        {"row 28, in no other table", Names::ATTR_VALUE_CONTROLLER_NAME_MORVAN_2_LITE, true},
        {"shared name", Names::ATTR_VALUE_CONTROLLER_NAME_SALDER_8, true},
        {"empty", "", false},
        {"other letter case", "attr_value_controller_name_morvan_2_lite", false},
        {"trailing blank", std::string(Names::ATTR_VALUE_CONTROLLER_NAME_MORVAN_2_LITE) + " ", false},
        {"prefix of a name", "ATTR_VALUE_CONTROLLER_NAME_MORVAN", false},
        {"name of another family", Names::ATTR_VALUE_CONTROLLER_NAME_ASKELD_4, false},
        {"generic", Names::ATTR_VALUE_CONTROLLER_NAME_GENERIC, false},
    };
    for (const auto& test : cases) {
        std::string family = UNTOUCHED;
        EXPECT_EQ(test.found, lookupPciControllerFamily(test.name, family)) << test.what;
        EXPECT_EQ(test.found ? Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL : UNTOUCHED, family)
            << test.what;
    }
    // Every row's own name must resolve to a family, including the names that two rows share.
    for (unsigned int index = 0; index < pciRowCount(); ++index) {
        std::string family;
        EXPECT_TRUE(lookupPciControllerFamily(pciControllerTable()[index].controllerName, family)) << index;
    }
}
