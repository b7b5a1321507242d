/*
 * Sets the library's selection for a report: either every controller of a class, or the first
 * listed one whose SLOT property equals the slot number from the command line.
 */
#include "cli/SlotSelection.h"

#include <map>

#include "cli/CommandLineTables.h"
#include "cli/LibraryCalls.h"

namespace QVORDIAGCLI_PRIVATE {

namespace {

bool SelectedSlotIs(LibraryCalls& library, const std::string& slot)
{
    const std::map<std::string, std::string> properties = library.GetSelectedDeviceProperties();
    // A device with no SLOT property never matches.
    const std::map<std::string, std::string>::const_iterator found = properties.find("SLOT");
    return found != properties.end() && found->second == slot;
}

} // namespace

bool selectControllerBySlot(const std::string& deviceClass)
{
    LibraryCalls& library = LibraryCalls::current();
    if (slotNumber.empty()) {
        library.SelectAllDevices(deviceClass);
        return true;
    }
    const Common::vector<std::string> ids = library.GetDeviceList(deviceClass);
    for (Common::vector<std::string>::const_iterator id = ids.begin(); id != ids.end(); ++id) {
        // Each candidate is selected before its properties are read, because the properties come
        // from the selected device.
        library.SelectDevice(id->second);
        if (SelectedSlotIs(library, slotNumber))
            return true;
    }
    return false;
}

} // namespace QVORDIAGCLI_PRIVATE
