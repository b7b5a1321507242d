/*
 * Holds the fixed table of controllers identified by their four PCI identifier halves, and answers
 * two questions from it: which code name a board's subsystem and PCI identifiers belong to, and
 * which firmware family a code name has. Both lookups walk from the first row to the zero end row
 * and take the first match, so row order decides between duplicates. The table lives inside a
 * function and is built on first call.
 */
#include "identity/PciControllerTable.h"

#include "common/NumberParsing.h"
#include "identity/ControllerNames.h"

namespace {

namespace Names = Interface::StorageMod::ArrayController;

// Every row of the table carries this family.
const char* const TURNEL = Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL;

// The board value holds subsystem vendor above subsystem device, and the PCI value holds vendor
// above device. Example: board 0x90050650 ("2416248400") with PCI 0x9005028D ("2416247437")
// matches the first row, KESTRIN_2.
bool matches(const PciControllerEntry& row, unsigned int board, unsigned int pci)
{
    return row.subsystemVendorId == (board >> 16) && row.vendorId == (pci >> 16) &&
           row.deviceId == (pci & 0xFFFFu) && row.subsystemDeviceId == (board & 0xFFFFu);
}

} // namespace

// Returns a pointer to the first row. Because the rows hold std::string members, the array is
// built at run time on the first call, and concurrent first callers wait for that one
// construction.
const PciControllerEntry* pciControllerTable()
{
    // Built on first use, so that no other unit's start-up can find it empty.
    static const PciControllerEntry table[] = {
        {0x9005, 0x9005, 0x028D, 0x0650, 7, Names::ATTR_VALUE_CONTROLLER_NAME_KESTRIN_2, TURNEL},
        {0x9005, 0x9005, 0x028D, 0x0651, 7, Names::ATTR_VALUE_CONTROLLER_NAME_KESTRIN_4, TURNEL},
        {0x9005, 0x9005, 0x028D, 0x0652, 7, Names::ATTR_VALUE_CONTROLLER_NAME_KESTRIN_8, TURNEL},
        {0x9005, 0x9005, 0x028D, 0x0653, 7, Names::ATTR_VALUE_CONTROLLER_NAME_KESTRIN_16, TURNEL},
        {0x9005, 0x9005, 0x028D, 0x0654, 7, Names::ATTR_VALUE_CONTROLLER_NAME_KESTRIN_4_PLUS, TURNEL},
        {0x9005, 0x9005, 0x028D, 0x0655, 7, Names::ATTR_VALUE_CONTROLLER_NAME_KESTRIN_8_PLUS, TURNEL},
        {0x9005, 0x9005, 0x028D, 0x0670, 7, Names::ATTR_VALUE_CONTROLLER_NAME_KESTRIN_16_PLUS, TURNEL},
        {0x9005, 0x9005, 0x028D, 0x0671, 7, Names::ATTR_VALUE_CONTROLLER_NAME_KESTRIN_24, TURNEL},
        {0x9005, 0x9005, 0x0290, 0x0580, 7, Names::ATTR_VALUE_CONTROLLER_NAME_MORVAN_8, TURNEL},
        {0x9005, 0x103C, 0x028F, 0x0600, 7, Names::ATTR_VALUE_CONTROLLER_NAME_MORVAN_8, TURNEL},
        {0x9005, 0x103C, 0x028F, 0x0601, 7, Names::ATTR_VALUE_CONTROLLER_NAME_MORVAN_4, TURNEL},
        {0x9005, 0x103C, 0x028F, 0x0602, 7, Names::ATTR_VALUE_CONTROLLER_NAME_MORVAN_16, TURNEL},
        {0x9005, 0x103C, 0x028F, 0x0603, 7, Names::ATTR_VALUE_CONTROLLER_NAME_MORVAN_2, TURNEL},
        {0x9005, 0x103C, 0x028F, 0x0650, 7, Names::ATTR_VALUE_CONTROLLER_NAME_SALDER_8, TURNEL},
        {0x9005, 0x103C, 0x028F, 0x0651, 7, Names::ATTR_VALUE_CONTROLLER_NAME_SALDER_4, TURNEL},
        {0x9005, 0x103C, 0x028F, 0x0652, 7, Names::ATTR_VALUE_CONTROLLER_NAME_SALDER_16, TURNEL},
        {0x9005, 0x103C, 0x028F, 0x0653, 7, Names::ATTR_VALUE_CONTROLLER_NAME_SALDER_8, TURNEL},
        {0x9005, 0x103C, 0x028F, 0x0654, 7, Names::ATTR_VALUE_CONTROLLER_NAME_SALDER_2, TURNEL},
        {0x9005, 0x103C, 0x028F, 0x0655, 7, Names::ATTR_VALUE_CONTROLLER_NAME_SALDER_24, TURNEL},
        {0x9005, 0x103C, 0x028F, 0x0700, 7, Names::ATTR_VALUE_CONTROLLER_NAME_TAVRIN_4, TURNEL},
        {0x9005, 0x103C, 0x028F, 0x0701, 7, Names::ATTR_VALUE_CONTROLLER_NAME_TAVRIN_4, TURNEL},
        {0x9005, 0x103C, 0x0291, 0x0100, 7, Names::ATTR_VALUE_CONTROLLER_NAME_QUORREL_2, TURNEL},
        {0x9005, 0x103C, 0x0291, 0x0101, 7, Names::ATTR_VALUE_CONTROLLER_NAME_QUORREL_4, TURNEL},
        {0x9005, 0x103C, 0x0291, 0x0102, 7, Names::ATTR_VALUE_CONTROLLER_NAME_QUORREL_8, TURNEL},
        {0x9005, 0x103C, 0x0291, 0x0150, 7, Names::ATTR_VALUE_CONTROLLER_NAME_QUORREL_8_LITE, TURNEL},
        {0x9005, 0x1137, 0x028D, 0x01A0, 7, Names::ATTR_VALUE_CONTROLLER_NAME_LINDAVE_4, TURNEL},
        {0x9005, 0x1137, 0x028D, 0x01A1, 7, Names::ATTR_VALUE_CONTROLLER_NAME_LINDAVE_8, TURNEL},
        // Known to no other table: this row alone gives its family.
        {0x9005, 0x9005, 0x028D, 0x0603, 7, Names::ATTR_VALUE_CONTROLLER_NAME_MORVAN_2_LITE, TURNEL},
        {0, 0, 0, 0, 0, "", ""},
    };
    return table;
}

bool lookupControllerNameByPciIds(const std::string& boardId, const std::string& pciId,
                                  std::string& controllerName)
{
    // An empty board text returns false before any parsing. An empty pciId is not checked here and
    // goes to ToNumber as it is.
    if (boardId.empty())
        return false;
    const unsigned int board = ToNumber<unsigned int>(boardId);
    const unsigned int pci = ToNumber<unsigned int>(pciId);
    // Order matters where rows share a subsystem identifier. Board 0x90050603 belongs to both the
    // MORVAN_2 and MORVAN_2_LITE rows, which only the vendor and device halves of pciId tell
    // apart.
    for (const PciControllerEntry* row = pciControllerTable(); row->subsystemVendorId != 0; ++row) {
        if (matches(*row, board, pci)) {
            controllerName = row->controllerName;
            return true;
        }
    }
    return false;
}

bool lookupPciControllerFamily(const std::string& controllerName, std::string& firmwareFamily)
{
    // No row before the end row has an empty name, so an empty name returns false without a walk.
    if (controllerName.empty())
        return false;
    // MORVAN_8 and SALDER_8 each appear in two rows; the first row found gives the family, which
    // is TURNEL for both.
    for (const PciControllerEntry* row = pciControllerTable(); row->subsystemVendorId != 0; ++row) {
        if (row->controllerName == controllerName) {
            firmwareFamily = row->firmwareFamily;
            return true;
        }
    }
    return false;
}
