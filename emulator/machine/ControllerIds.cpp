/*
 * Fills in a controller's four PCI identifiers from the name in its pci.model. It looks that name
 * up first in the PCI-identified product table and then in the board table. Both lookups write
 * straight into the controller's Pci record, and any controller that neither table names is
 * reported through the reader.
 */
#include "emulator/machine/Validator.h"

#include "identity/BoardControllerRows.h"
#include "identity/PciControllerTable.h"

namespace Emu {

namespace {

const char* const NAME_PREFIX = "ATTR_VALUE_CONTROLLER_NAME_";

// Device id given to a controller that only the board table knows: its PCI identifiers then
// match no row of the PCI-identified table, so the board identifier alone names it.
const uint16_t BOARD_ONLY_DEVICE = 0x0FFF;

bool fromPciTable(const std::string& name, Model::Pci& pci)
{
    // The table ends at the first row whose subsystem vendor is 0. The first row carrying the name
    // wins.
    for (const PciControllerEntry* row = pciControllerTable(); row->subsystemVendorId != 0; ++row) {
        if (row->controllerName != name)
            continue;
        pci.vendor = row->vendorId;
        pci.device = row->deviceId;
        pci.subsystemVendor = row->subsystemVendorId;
        pci.subsystemDevice = row->subsystemDeviceId;
        return true;
    }
    return false;
}

bool fromBoardTable(const std::string& name, Model::Pci& pci)
{
    for (unsigned i = 0; i < BOARD_CONTROLLER_ROW_COUNT; ++i) {
        if (name != BoardControllerRows[i].controllerName)
            continue;
        // The board id packs both subsystem values: for 0x1234ABCD the subsystem vendor is 0x1234
        // and the subsystem device is 0xABCD. The vendor is then copied from the subsystem vendor.
        pci.subsystemVendor = static_cast<uint16_t>(BoardControllerRows[i].boardId >> 16);
        pci.subsystemDevice = static_cast<uint16_t>(BoardControllerRows[i].boardId);
        pci.vendor = pci.subsystemVendor;
        pci.device = BOARD_ONLY_DEVICE;
        return true;
    }
    return false;
}

} // namespace

void resolveControllerIds(Model::Machine& machine, JsonReader& reader)
{
    for (size_t c = 0; c < machine.controllers.size(); ++c) {
        if (!machine.controllers[c].pci || machine.controllers[c].pci->model.empty())
            continue;
        Model::Pci& pci = *machine.controllers[c].pci;
        // A model written with or without the prefix gives the same lookup name.
        const std::string name =
            pci.model.compare(0, std::string(NAME_PREFIX).size(), NAME_PREFIX) == 0 ? pci.model : NAME_PREFIX + pci.model;
        // The board table is consulted only when the PCI table has no row, and a controller
        // without a pci block or model is skipped.
        if (!fromPciTable(name, pci) && !fromBoardTable(name, pci))
            reader.fail("controllers[" + std::to_string(c) + "].pci.model",
                        "no product table knows the controller \"" + pci.model + "\"");
    }
}

} // namespace Emu
