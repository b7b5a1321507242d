/*
 * Resolves a controller code name to its firmware family. The PCI-identified table answers first,
 * then the family table built from the board rows, and an unknown name gives an empty string.
 */
#include "identity/ControllerFirmwareFamily.h"

#include "identity/ControllerNameLookup.h"
#include "identity/PciControllerTable.h"

std::string getControllerFirmwareFamily(const std::string& controllerName)
{
    std::string family;
    if (lookupPciControllerFamily(controllerName, family))
        return family;
    const IdentificationTable& families = controllerFirmwareFamilyMap();
    IdentificationTable::const_iterator found = families.lookup(controllerName);
    if (found != families.end())
        family = found->second;
    return family;
}
