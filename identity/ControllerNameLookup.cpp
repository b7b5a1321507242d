/*
 * Builds the two identification tables once from the board rows and answers code-name questions
 * from them. getControllerName tries three sources in turn: the PCI-identified table, then the
 * board-identifier table, then the generic name when generic controller support is on.
 */
#include "identity/ControllerNameLookup.h"

#include "identity/BoardControllerRows.h"
#include "identity/CapabilityMask.h"
#include "identity/ControllerNames.h"
#include "identity/PciControllerTable.h"

namespace {

namespace Names = Interface::StorageMod::ArrayController;

struct IdentificationTables {
    IdentificationTables() : boardIdControllerName(), controllerFirmwareFamily()
    {
        // Each key is the decimal text of a board identifier, the same form as the boardId texts
        // getControllerName receives.
        for (const BoardControllerRow& row : BoardControllerRows) {
            boardIdControllerName.insert(
                IdentificationTable::value_type(std::to_string(row.boardId), row.controllerName));
            controllerFirmwareFamily[row.controllerName] = row.firmwareFamily;
        }
        // This pair is assigned after the loop, so the generic name ends with the unknown family
        // whatever the rows above assigned to it.
        controllerFirmwareFamily[Names::ATTR_VALUE_CONTROLLER_NAME_GENERIC] =
            Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_UNKNOWN;
    }

    IdentificationTable boardIdControllerName;
    IdentificationTable controllerFirmwareFamily;
};

// A function-local static: the first caller builds the tables while any other waits, so no
// thread can see them half filled.
const IdentificationTables& tables()
{
    static const IdentificationTables built;
    return built;
}

} // namespace

const IdentificationTable& boardIdControllerNameMap()
{
    return tables().boardIdControllerName;
}

const IdentificationTable& controllerFirmwareFamilyMap()
{
    return tables().controllerFirmwareFamily;
}

std::string getControllerName(const std::string& boardId, const std::string& pciId)
{
    const IdentificationTable& boards = boardIdControllerNameMap();
    std::string name;
    // A PCI match wins even when the board table also knows the identifier, since two boards may
    // share a subsystem identifier.
    if (lookupControllerNameByPciIds(boardId, pciId, name))
        return name;
    IdentificationTable::const_iterator found = boards.lookup(boardId);
    if (found != boards.end())
        return found->second;
    // Reached only on a miss in both tables; with generic support off the caller gets an empty
    // name.
    if (Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableGenericControllerSupport)
        return Names::ATTR_VALUE_CONTROLLER_NAME_GENERIC;
    return std::string();
}
