/*
 * Names a logical drive by its number counted from 1. A cache drive that names a primary LUN also
 * shows the number of the drive it serves, as in "Logical Drive 3 (Flivo for Logical Drive 1)".
 */
#include "schema/display/DisplayNames.h"

#include "common/NumberParsing.h"
#include "schema/vocabulary/LogicalDriveNames.h"

namespace {

namespace Names = Interface::StorageMod::LogicalDrive;

// Drives are numbered from 0 inside and from 1 for the reader, within 16 bits.
std::string shownNumber(const Core::Device& drive, const char* name)
{
    const unsigned short stored = ToNumber<unsigned short>(drive.GetAttributeString(name));
    // The sum is cut back to 16 bits, so a stored 65535 is shown as 0.
    return std::to_string(static_cast<unsigned short>(stored + 1));
}

} // namespace

std::string getLogicalDriveDisplayName(const Common::shared_ptr<Core::Device>& device)
{
    const Core::Device& drive = *device;
    std::string name = "Logical Drive " + shownNumber(drive, Names::ATTR_NAME_DRIVE_NUMBER);
    if (drive.HasAttributeValue(Names::ATTR_NAME_LOGICAL_DRIVE_TYPE, Names::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE) &&
        drive.HasAttribute(Names::ATTR_NAME_PRIMARY_LUN))
        name += " (Flivo for Logical Drive " + shownNumber(drive, Names::ATTR_NAME_PRIMARY_LUN) + ")";
    return name;
}
