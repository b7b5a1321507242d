/*
 * Composes an array's display name from its drives' interface, whether it is a cache array, and
 * its label. For example, a SAS array labelled A gives "SAS Array A".
 */
#include "schema/display/DisplayNames.h"

#include "schema/display/DisplayValueTexts.h"
#include "schema/vocabulary/ArrayNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

namespace {

namespace Names = Interface::StorageMod::Array;
namespace Drive = Interface::StorageMod::PhysicalDrive;

// The interface of the array's drives.
std::string interfaceText(const std::string& interface)
{
    static const DisplayValueText texts[] = {
        {Drive::ATTR_VALUE_INTERFACE_PARALLEL, "Parallel SCSI"},
        {Drive::ATTR_VALUE_INTERFACE_SAS, "SAS"},
        {Drive::ATTR_VALUE_INTERFACE_SAS_LOGICAL, "SAS Logical"},
        {Drive::ATTR_VALUE_INTERFACE_SAS_SSD, "SAS SSD"},
        {Drive::ATTR_VALUE_INTERFACE_SATA, "SATA"},
        {Drive::ATTR_VALUE_INTERFACE_SATA_LOGICAL, "SATA Logical"},
        {Drive::ATTR_VALUE_INTERFACE_SATA_SSD, "SATA SSD"},
    };
    const char* text = findDisplayValueText(texts, interface);
    // Any interface value not in the table gives "Unknown".
    return text ? text : "Unknown";
}

} // namespace

std::string getArrayDisplayName(const Common::shared_ptr<Core::Device>& device)
{
    // The device is dereferenced without a check, so it must not be null.
    const Core::Device& array = *device;
    const bool cache = array.HasAttributeValue(Names::ATTR_NAME_ARRAY_TYPE, Names::ATTR_VALUE_ARRAY_TYPE_CACHE);
    // A cache-type array reads, for example, "SATA SSD Flivo Array B" instead of "SATA SSD Array
    // B".
    return interfaceText(array.GetAttributeString(Drive::ATTR_NAME_INTERFACE)) +
           (cache ? " Flivo Array " : " Array ") + array.GetAttributeString(Names::ATTR_NAME_ARRAY_LABEL);
}
