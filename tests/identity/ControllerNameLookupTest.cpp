/*
 * Checks the board and PCI controller name lookup: the shape of the board row list, the board
 * table built from it, the family table, and lookups by board and PCI id text with generic support
 * on and off. The board table keeps one entry per board, with the later row winning, and the
 * PCI-identified table is consulted before it. Scoped switches keep each case's capability setting
 * from leaking into the next.
 */
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "identity/BoardControllerRows.h"
#include "identity/CapabilityMask.h"
#include "identity/ControllerNameLookup.h"
#include "identity/ControllerNames.h"
#include "tests/identity/IdentityTestSupport.h"

using namespace IdentityTest;

namespace {

namespace Names = Interface::StorageMod::ArrayController;
using Interface::StorageMod::GlobalCapabilityMaskClass;
using Interface::StorageMod::ScopedCapabilitySwitch;

// Maps each distinct value to the number of times the multiset holds it; a repeated value just
// rewrites the same count.
std::map<std::string, unsigned int> tally(const std::multiset<std::string>& values)
{
    std::map<std::string, unsigned int> counts;
    for (const std::string& value : values)
        counts[value] = static_cast<unsigned int>(values.count(value));
    return counts;
}

} // namespace

// The row list behind the two tables keeps the shape that the board table's users rely on.
TEST(ControllerNameLookupTest, RowListShape)
{
    std::multiset<std::string> vendors, rowFamilies, entryFamilies;
    std::map<std::string, std::string> familyOfName;
    std::map<std::uint32_t, std::set<std::string>> namesOfBoard;
    std::map<std::uint32_t, unsigned int> rowsOfBoard;
    for (const BoardControllerRow& row : BoardControllerRows) {
        // The vendor is the upper 16 bits of the board id, rendered with idText like the table
        // keys.
        vendors.insert(idText(row.boardId >> 16));
        rowFamilies.insert(row.firmwareFamily);
        // emplace keeps the first family seen for a name, so a later row giving the same name
        // another family makes the two values differ.
        EXPECT_EQ(row.firmwareFamily, familyOfName.emplace(row.controllerName, row.firmwareFamily).first->second)
            << row.controllerName << " has two families";
        namesOfBoard[row.boardId].insert(row.controllerName);
        ++rowsOfBoard[row.boardId];
    }
    // Counts families over table entries rather than rows, so the eight duplicated boards drop out
    // of this tally.
    for (const auto& entry : boardIdControllerNameMap())
        entryFamilies.insert(familyOfName[entry.second]);

    const std::map<std::string, unsigned int> expectedVendors = {
        {idText(0x103C), 73}, {idText(0x9005), 33}, {idText(0x1590), 15},
        {idText(0x1000), 5},  {idText(0x1137), 2},  {idText(0x8086), 1},
    };
    EXPECT_EQ(expectedVendors, tally(vendors));
    const std::map<std::string, unsigned int> expectedRows = {
        {Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL, 56},
        {Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_BRELLIX, 12},
        {Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PRASK, 10},
        {Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_NDX_ZUBIN, 10},
        {Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ASTRIV, 9},
        {Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OMBREL, 8},
        {Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_GOVEN, 8},
        {Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_FELLOK, 7},
        {Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VOLKEN, 6},
        {Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OSKAVE, 2},
        {Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SAS, 1},
    };
    EXPECT_EQ(expectedRows, tally(rowFamilies));
    std::map<std::string, unsigned int> expectedEntries = expectedRows;
    // The 129 rows become 121 entries. Seven duplicated boards are in the Turnel family, which
    // goes from 56 to 49, and one is in Ombrel, which goes from 8 to 7.
    expectedEntries[Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL] = 49;
    expectedEntries[Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OMBREL] = 7;
    EXPECT_EQ(expectedEntries, tally(entryFamilies));

    // Eight boards are listed twice: one under the same name, seven renamed.
    unsigned int listedTwice = 0, sameName = 0;
    for (const auto& board : rowsOfBoard) {
        // EXPECT_GE(2u, n) means n is at most 2, so no board has three rows.
        EXPECT_GE(2u, board.second) << board.first;
        listedTwice += board.second == 2;
        // A board with two rows but only one distinct name is listed twice under the same name;
        // the other seven duplicated boards carry a second name.
        sameName += board.second == 2 && namesOfBoard[board.first].size() == 1;
    }
    EXPECT_EQ(8u, listedTwice);
    EXPECT_EQ(1u, sameName);
}

// The board table holds exactly the stated boards, each under the name stated for it (of a
// board listed twice, the later row's), and its keys come in ascending byte order.
TEST(ControllerNameLookupTest, BoardTableKeepsTheLaterRowOfEachBoard)
{
    const std::map<std::string, std::string> stated = statedBoardNames();
    ASSERT_EQ(121u, stated.size());
    // A lookup with empty texts runs first, so the tables are read after the lookup has had the
    // chance to fill them.
    getControllerName("", "");
    EXPECT_EQ(stated, entriesOf(boardIdControllerNameMap()));
    std::string previous;
    for (const auto& entry : boardIdControllerNameMap()) {
        // previous starts empty, so every key must be nonempty and strictly greater than the one
        // before: ascending, with no repeats.
        EXPECT_LT(previous, entry.first);
        previous = entry.first;
    }
    EXPECT_EQ(Names::ATTR_VALUE_CONTROLLER_NAME_SALDER_8, stated.at("2416248400"));
}

// Every stated name has its stated family, the displaced names and the generic name included;
// the PCI-only name has none here.
TEST(ControllerNameLookupTest, FamilyTableHoldsEveryRowNameAndTheGenericName)
{
    const std::map<std::string, std::string> stated = statedFamilies();
    getControllerName("", "");
    // Equal maps mean the family table holds no entry beyond the stated ones, and that the
    // displaced names are included.
    EXPECT_EQ(stated, entriesOf(controllerFirmwareFamilyMap()));
    EXPECT_EQ(Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_UNKNOWN, stated.at(Names::ATTR_VALUE_CONTROLLER_NAME_GENERIC));
    EXPECT_EQ(Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL, stated.at(Names::ATTR_VALUE_CONTROLLER_NAME_KESTRIN_2));

    const IdentificationTable& families = controllerFirmwareFamilyMap();
    for (unsigned int index = 0; index < pciRowCount(); ++index) {
        const PciControllerEntry& row = pciControllerTable()[index];
        IdentificationTable::const_iterator found = families.lookup(row.controllerName);
        // The PCI-only name must be absent; every other PCI row's name must be present with that
        // row's family.
        if (row.controllerName == Names::ATTR_VALUE_CONTROLLER_NAME_MORVAN_2_LITE) {
            EXPECT_EQ(families.end(), found);
            continue;
        }
        ASSERT_NE(families.end(), found) << row.controllerName;
        EXPECT_EQ(row.firmwareFamily, found->second) << row.controllerName;
    }
}

TEST(ControllerNameLookupTest, EveryBoardEntryNamesItsController)
{
    for (const auto& board : statedBoardNames()) {
        // With a PCI id of "0" or an empty one, the expected result is the board table's name.
        EXPECT_EQ(board.second, getControllerName(board.first, "0")) << board.first;
        EXPECT_EQ(board.second, getControllerName(board.first, "")) << board.first;
    }
}

TEST(ControllerNameLookupTest, LookupCasesWithAndWithoutGenericSupport)
{
    const std::string generic = Names::ATTR_VALUE_CONTROLLER_NAME_GENERIC;
    const struct {
        const char* what;
        std::string boardId;
        std::string pciId;
        std::string withoutGeneric;
        std::string withGeneric;
    } cases[] = {
        {"PCI-identified table wins over the board table", "2416248400", "2416247437",
         Names::ATTR_VALUE_CONTROLLER_NAME_KESTRIN_2, Names::ATTR_VALUE_CONTROLLER_NAME_KESTRIN_2},
        {"no PCI row: board table", "2416248400", idText(0x9005028F), Names::ATTR_VALUE_CONTROLLER_NAME_SALDER_8,
         Names::ATTR_VALUE_CONTROLLER_NAME_SALDER_8},
        {"PCI-only row", idText(0x90050603), idText(0x9005028D), Names::ATTR_VALUE_CONTROLLER_NAME_MORVAN_2_LITE,
         Names::ATTR_VALUE_CONTROLLER_NAME_MORVAN_2_LITE},
        {"renamed board", idText(0x103C1A24), "0", Names::ATTR_VALUE_CONTROLLER_NAME_NORDIVE_8,
         Names::ATTR_VALUE_CONTROLLER_NAME_NORDIVE_8},
        {"two empty texts", "", "", "", generic},
        {"unknown board", idText(0x103C0001), idText(0x9005028F), "", generic},
        {"leading zero", "0" + idText(0x103C1A10), "", "", generic},
        {"hexadecimal digits", "103C1A10", "", "", generic},
        {"leading blank", " " + idText(0x103C1A10), "", "", generic},
        {"sign", "+" + idText(0x103C1A10), "", "", generic},
    };
    // Each case runs first with generic support off and then on. Unmatched ids give an empty name
    // when it is off and the generic name when it is on. Ids written with a leading zero, a
    // leading blank, a sign or hex digits never match a key.
    for (const auto& test : cases) {
        {
            // This switch has its own block, so it restores the earlier value before the on switch
            // saves it. The on switch restores that value at the end of each pass.
            ScopedCapabilitySwitch off(GlobalCapabilityMaskClass::m_EnableGenericControllerSupport, false);
            EXPECT_EQ(test.withoutGeneric, getControllerName(test.boardId, test.pciId)) << test.what;
        }
        ScopedCapabilitySwitch on(GlobalCapabilityMaskClass::m_EnableGenericControllerSupport, true);
        EXPECT_EQ(test.withGeneric, getControllerName(test.boardId, test.pciId)) << test.what;
    }
    // Both switches restore after each pass, so the setting is back at its default of false.
    EXPECT_FALSE(GlobalCapabilityMaskClass::m_EnableGenericControllerSupport);
}
