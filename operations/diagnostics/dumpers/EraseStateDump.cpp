#include "operations/diagnostics/dumpers/DumpSupport.h"

#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "schema/vocabulary/PhysicalDriveNames.h"
#include "structures/DriveMapTemplates.h"
#include "structures/HexFormat.h"

#include <algorithm>

// The erase progress of the controller's physical and logical drives: two arrays of 16-bit
// erase-state words that lie beyond the reply's fixed part, one entry per drive.
namespace Operations {

namespace {

using namespace DiagnosticDump;

typedef Common::copy_ptr<_ERASE_STATE> Reply;
typedef PhysicalDriveWordArrayTemplate1<Reply, 0u, 4u> PhysicalEraseStates;
typedef LogicalDriveWordArrayTemplate1<Reply, 4u, 4u> LogicalEraseStates;

typedef Core::AttributeMap (*AssociationMaker)(const unsigned short&);

std::uint16_t word(const unsigned char* bytes, std::uint32_t index)
{
    return static_cast<std::uint16_t>(bytes[2 * index] | bytes[2 * index + 1] << 8);
}

// One array: its member node and an index node per drive whose word is not zero. A controller
// of at most the regular count has no entries; an array the reply does not hold is left out.
void dumpArray(const NodePtr& structure, const DriveMap& words, std::uint32_t maximum, std::uint32_t regular,
               std::uint32_t offset, std::uint16_t bound, const char* name, AssociationMaker associate)
{
    const bool extended = maximum > regular;
    if (extended && words.getLength() != 2 * maximum)
        return;
    const unsigned size = extended ? words.getLength() : 0;
    const std::uint32_t entries = size / 2;
    const NodePtr array =
        addMember(structure, "WORD []", Core::AttributeValue(entries), Core::AttributeValue(offset), name,
                  formatHexArray(reinterpret_cast<const unsigned short*>(words.data()), &size));
    // The reply's own count bounds the walk, but no further than the words copied.
    const std::uint32_t walked = std::min<std::uint32_t>(bound, entries);
    for (std::uint32_t i = 0; i < walked; ++i) {
        const std::uint16_t state = word(words.data(), i);
        if (state == 0)
            continue;
        const Core::AttributeMap association = associate(static_cast<unsigned short>(i));
        const Core::AttributeValue metaValue = DiagnosticTree::meaning(
            Interface::StorageMod::PhysicalDrive::ATTR_NAME_ERASE_STATUS, formatHex(state));
        addIndex(array, static_cast<std::uint16_t>(i), &association, &metaValue);
    }
}

} // namespace

void ReadDeviceDiagnosticInfo::dumpEraseState(BMICDevice& device, NodePtr& parent)
{
    SenseControllerCommand<SenseDriveEraseProgressTrait> command;
    const NodePtr structure = executeAndDump(command, device, "ERASE_STATE", parent);
    if (!structure)
        return;
    const Reply& reply = command.getPayload();
    const std::uint32_t physical = device.getMaxPhysicalDevices();
    const std::uint32_t logical = device.getMaxLogicalDevices();
    dumpArray(structure, PhysicalEraseStates(reply, physical), physical,
              BMICDevice::REGULAR_MAX_PHYSICAL_DEVICES, reply->wOffsetToPhysicalDriveEraseState,
              reply->wMaximumPhysicalDevicesSupported, "wPhysicalDriveEraseState", makePhysicalDriveAssociation);
    dumpArray(structure, LogicalEraseStates(reply, logical), logical,
              BMICDevice::REGULAR_MAX_LOGICAL_DEVICES, reply->wOffsetToLogicalDriveEraseState,
              reply->wMaximumLogicalDevicesSupported, "wLogicalDriveEraseState", makeLogicalDriveAssociation);
}

} // namespace Operations
