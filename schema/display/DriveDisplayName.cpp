/*
 * Builds a drive's one-line name from its published attributes: a kind prefix, with size and
 * interface in brackets for physical and 4Kn drives, then the location. Each part becomes an empty
 * string when its attributes are missing, so the parts join without stray blanks or separators. A
 * device type matching none of the three kinds leaves only the location.
 */
#include "schema/display/DisplayNames.h"

#include <cstdint>
#include <limits>

#include "common/NumberParsing.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "schema/display/CapacityText.h"
#include "schema/display/DisplayValueTexts.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

namespace {

namespace Names = Interface::StorageMod::PhysicalDrive;

// The drive's interface as the name shows it; a null text for an interface the name leaves out.
const char* interfaceText(const std::string& interface)
{
    // A value matches only when it is exactly equal; any other interface value leaves the
    // interface text out of the brackets.
    static const DisplayValueText texts[] = {
        {Names::ATTR_VALUE_INTERFACE_SAS_SSD, "SAS SSD"},
        {Names::ATTR_VALUE_INTERFACE_SATA_SSD, "SATA SSD"},
        {Names::ATTR_VALUE_INTERFACE_SAS, "SAS HDD"},
        {Names::ATTR_VALUE_INTERFACE_SATA, "SATA HDD"},
        {Names::ATTR_VALUE_INTERFACE_SAS_LOGICAL, "SAS Logical"},
        {Names::ATTR_VALUE_INTERFACE_SATA_LOGICAL, "SATA Logical"},
        {Names::ATTR_VALUE_INTERFACE_PARALLEL, "Parallel SCSI"},
        {Names::ATTR_VALUE_INTERFACE_UNKNOWN, "Unknown"},
    };
    return findDisplayValueText(texts, interface);
}

// A byte count that does not fit 64 bits is no capacity at all: the name then shows none
// rather than a wrapped one.
std::string capacityText(const Core::Device& drive)
{
    if (!drive.HasAttribute(Names::ATTR_NAME_TOTAL_BLOCKS))
        return "";
    const std::uint64_t blocks = ToNumber<std::uint64_t>(drive.GetAttributeString(Names::ATTR_NAME_TOTAL_BLOCKS));
    const std::uint64_t blockSize = ToNumber<std::uint64_t>(drive.GetAttributeString(Names::ATTR_NAME_BLOCK_SIZE));
    // Worked limit: 2^40 blocks of 2^30 bytes exceed max / blockSize (about 2^34), so the name
    // shows no capacity. A block size of 0 skips this test and gives a product of 0.
    if (blockSize != 0 && blocks > std::numeric_limits<std::uint64_t>::max() / blockSize)
        return "";
    return YLMSDL_PRIVATE::formatCapacity(blocks * blockSize);
}

// Size and interface in brackets, followed by the blank that separates them from the place.
std::string detailText(const Core::Device& drive)
{
    const std::string capacity = capacityText(drive);
    const char* interface = interfaceText(drive.GetAttributeString(Names::ATTR_NAME_INTERFACE));
    // Cases: capacity C with a SAS interface gives "(C SAS HDD) "; no capacity gives "(SAS HDD) ";
    // an unlisted interface gives "(C) "; with neither, the result is empty.
    if (!interface)
        return capacity.empty() ? "" : "(" + capacity + ") ";
    return "(" + (capacity.empty() ? std::string() : capacity + " ") + interface + ") ";
}

std::string shownPart(const Core::Device& drive, const char* name, const char* unknownValue)
{
    const std::string text = drive.GetAttributeString(name);
    // The attribute's own unknown sentinel is shown as the word "Unknown"; any other text passes
    // through unchanged.
    return text == unknownValue ? "Unknown" : text;
}

// Port, box and bay joined by ":"; box 0 is left out.
std::string locationText(const Core::Device& drive)
{
    // Without a box attribute no location is shown, even when a port and a bay exist.
    if (!drive.HasAttribute(Names::ATTR_NAME_BOX))
        return "";
    std::string text;
    // The separator stays empty until a part precedes it, so the text never starts with a colon:
    // port "1I", box "0", bay "3" give "1I:3"; no port, box "2", bay "5" give "2:5".
    std::string separator;
    if (drive.HasAttribute(Names::ATTR_NAME_PORT)) {
        text += shownPart(drive, Names::ATTR_NAME_PORT, Names::ATTR_VALUE_PORT_UNKNOWN);
        separator = ":";
    }
    const std::string box = shownPart(drive, Names::ATTR_NAME_BOX, Names::ATTR_VALUE_BOX_UNKNOWN);
    if (box != "0") {
        text += separator + box;
        separator = ":";
    }
    if (drive.HasAttribute(Names::ATTR_NAME_BAY))
        text += separator + shownPart(drive, Names::ATTR_NAME_BAY, Names::ATTR_VALUE_BAY_UNKNOWN);
    return text;
}

std::string kindText(const Core::Device& drive)
{
    const std::string type = drive.GetAttributeString(Interface::ZOLTMod::Device::ATTR_NAME_TYPE);
    // Tape drives get no size or interface part.
    if (type == Interface::StorageMod::TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE)
        return "Tape Drive ";
    if (type == Names::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)
        return "Physical Drive " + detailText(drive);
    if (type == Interface::StorageMod::PhysicalDrive4KN::ATTR_VALUE_TYPE_PHYSICAL_DRIVE4KN)
        return "Physical Drive 4Kn " + detailText(drive);
    return "";
}

} // namespace

std::string getDriveDisplayName(const Common::shared_ptr<Core::Device>& device)
{
    const Core::Device& drive = *device;
    return kindText(drive) + locationText(drive);
}
