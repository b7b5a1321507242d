/*
 * Sends the sense-maintenance command to the controller, dumps its reply as a
 * MAINTENANCE_OPERATION structure, and then annotates the per-drive flag bytes. markDrives walks a
 * byte array, one byte per drive, and adds a drive index node with a bit node per set flag only
 * for nonzero bytes. dumpMaintenanceOperation marks the regular pbMaintenanceFlags array first.
 * Only on a controller whose maximum physical device count exceeds the regular maximum does it
 * also add an extended flags member built from the reply, marked in the same way.
 */
#include "operations/diagnostics/dumpers/DumpSupport.h"

#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "structures/DriveMapTemplates.h"
#include "structures/HexFormat.h"

// The drives in maintenance: identify-LED blinking, power-supply load tests.
namespace Operations {

namespace {

using namespace DiagnosticDump;

typedef Common::copy_ptr<_MAINTENANCE_OPERATION> Reply;
typedef PhysicalDriveByteArrayTemplate2<Reply, 8u, 256u, 264u, 2u> ExtendedFlags;

const char* const MAINTENANCE_FLAGS = "ATTR_NAME_MAINTENANCE_FLAGS";
const BitMeaning FLAGS[] = {
    {0, "ATTR_VALUE_MAINTENANCE_FLAGS_BLINKING", nullptr},
    {1, "ATTR_VALUE_MAINTENANCE_FLAGS_POWER_SUPPLY_LOAD_TEST_A_RUNNING", nullptr},
    {2, "ATTR_VALUE_MAINTENANCE_FLAGS_POWER_SUPPLY_LOAD_TEST_B_RUNNING", nullptr},
};

// An index node for each drive whose flags are not zero, with a bit node per known flag.
void markDrives(const NodePtr& array, const unsigned char* flags, std::uint32_t count)
{
    // Built once outside the loop and used for every drive, so all drives are decoded against the
    // same FLAGS table.
    const SetBits bits(MAINTENANCE_FLAGS, FLAGS);
    for (std::uint32_t drive = 0; drive < count; ++drive) {
        // A zero byte means no maintenance activity. For example, flags {0x00, 0x05} give a node
        // only for drive 1, with bits 0 and 2 (blinking, load test B).
        if (flags[drive] == 0)
            continue;
        const std::uint16_t number = static_cast<std::uint16_t>(drive);
        // The loop counter serves as both the array index and the drive number.
        bits.add(addDriveIndex(array, number, number), flags[drive]);
    }
}

} // namespace

void ReadDeviceDiagnosticInfo::dumpMaintenanceOperation(BMICDevice& device, NodePtr& parent)
{
    SenseControllerCommand<SenseMaintenanceTrait> command;
    const NodePtr structure = executeAndDump(command, device, "MAINTENANCE_OPERATION", parent);
    if (!structure)
        return;
    const Reply& reply = command.getPayload();
    // count is sizeof the array, which equals its entry count because each entry is one byte.
    markDrives(member(structure, "pbMaintenanceFlags"), reply->pbMaintenanceFlags, sizeof reply->pbMaintenanceFlags);

    const std::uint32_t count = device.getMaxPhysicalDevices();
    // A controller within the regular maximum has no extended array, so the dump ends with the
    // regular flags.
    if (count <= BMICDevice::REGULAR_MAX_PHYSICAL_DEVICES)
        return;
    const ExtendedFlags extended(reply, count);
    if (extended.getLength() != count)
        return; // not held by the reply: the member is left out
    const unsigned length = extended.getLength();
    // The member is reported with count entries, at the offset the reply gives in
    // wOffsetToExtendedMaintenanceFlags, with its bytes shown as hex text.
    const NodePtr array =
        addMember(structure, "BYTE []", Core::AttributeValue(count),
                  Core::AttributeValue(static_cast<unsigned short>(reply->wOffsetToExtendedMaintenanceFlags)),
                  "bExtendedMaintenanceFlags", formatHexArray(extended.data(), &length));
    markDrives(array, extended.data(), count);
}

} // namespace Operations
