/*
 * Runs the sense-expansion-ability command and dumps its reply as a structure node, or records the
 * command's status and stops when it fails. The support flags then get one bit node per table row,
 * whichever state the bit is in. Each present logical drive among the first 32 gets an index node
 * with its transformation capability status. When the controller supports more than the regular
 * logical count and the reply announces an extended array within its length, that array is
 * appended as a member by hand and annotated for present drives the same way.
 */
#include "operations/diagnostics/dumpers/DumpSupport.h"

#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "core/vocabulary/DiagnosticModDumps.h"
#include "schema/LogicalDriveValueTexts.h"
#include "schema/vocabulary/LogicalDriveNames.h"
#include "structures/DriveMapTemplates.h"
#include "structures/HexFormat.h"

// What the controller can do to transform its arrays and logical drives.
namespace Operations {

namespace {

using namespace DiagnosticDump;
namespace DAC = Interface::DiagnosticMod::ArrayController;
namespace LD = Interface::StorageMod::LogicalDrive;

typedef Common::copy_ptr<_SENSE_EXPANSION_ABILITY> Reply;
typedef LogicalDriveByteArrayTemplate2<Reply, 8u, 32u, 40u, 2u> ExtendedStatusMap;

// One flag bit with a meaning for each state; only the not-supported state can carry a severity.
struct SupportBit {
    std::uint8_t bit;
    const char* supported;
    const char* notSupported;
    const char* notSupportedSeverity;
};

// Bits 0 to 4 of the flags' low byte; the last row has no severity in either state.
const SupportBit SUPPORT_FLAGS[] = {
    {0, DAC::ATTR_VALUE_SUPPORT_FLAG_VOLUME_EXPANSION_SUPPORTED, DAC::ATTR_VALUE_SUPPORT_FLAG_VOLUME_EXPANSION_NOT_SUPPORTED,
     INFORMATIONAL},
    {1, DAC::ATTR_VALUE_SUPPORT_FLAG_STRIPE_SIZE_MIGRATION_SUPPORTED,
     DAC::ATTR_VALUE_SUPPORT_FLAG_STRIPE_SIZE_MIGRATION_NOT_SUPPORTED, INFORMATIONAL},
    {2, DAC::ATTR_VALUE_SUPPORT_FLAG_RAID_LEVEL_MIGRATION_SUPPORTED,
     DAC::ATTR_VALUE_SUPPORT_FLAG_RAID_LEVEL_MIGRATION_NOT_SUPPORTED, INFORMATIONAL},
    {3, DAC::ATTR_VALUE_SUPPORT_FLAG_LOGICAL_DRIVE_EXTENSION_SUPPORTED,
     DAC::ATTR_VALUE_SUPPORT_FLAG_LOGICAL_DRIVE_EXTENSION_NOT_SUPPORTED, INFORMATIONAL},
    {4, DAC::ATTR_VALUE_SUPPORT_FLAG_EXPANSION_MEMORY_SIZE_FIELD_APPLICABLE,
     DAC::ATTR_VALUE_SUPPORT_FLAG_EXPANSION_MEMORY_SIZE_FIELD_NOT_APPLICABLE, nullptr},
};

// The index node of a present logical drive with its transformation capability status.
void addStatus(const NodePtr& member, std::uint16_t drive, std::uint8_t status)
{
    const Core::AttributeMap association = makeLogicalDriveAssociation(drive);
    const Core::AttributeValue metaValue = DiagnosticTree::meaning(LD::ATTR_NAME_TRANSFORMATION_CAPABILITY_STATUS,
                                                                   Schema::transformationCapabilityValue(status));
    // Statuses 0 and 1 carry no severity, and any higher status is informational: status 2 gives
    // an informational node.
    addIndex(member, drive, &association, &metaValue, status > 1 ? INFORMATIONAL : nullptr);
}

// The extended array is used only when the reply places it inside the length it announces.
bool announcesExtendedArray(const _SENSE_EXPANSION_ABILITY& reply)
{
    // The sum is widened to 64 bits so it cannot wrap before the comparison; offset 200 with 64
    // drives gives an end of 264, which must not pass the total length.
    const std::uint64_t end = static_cast<std::uint64_t>(reply.wOffsetToExtendedTransformationCapabilityStatus) +
                              reply.wMaximumLogicalDevicesSupported;
    // An offset of zero means the reply has no extended array.
    return reply.wOffsetToExtendedTransformationCapabilityStatus != 0 && end <= reply.dwTotalStructureLength;
}

} // namespace

void ReadDeviceDiagnosticInfo::dumpSenseExpansionAbility(BMICDevice& device, NodePtr& parent,
                                                         const CompoundValueList& logicalDrives)
{
    SenseControllerCommand<SenseExpansionAbilityTrait> command;
    const NodePtr structure = executeAndDump(command, device, "SENSE_EXPANSION_ABILITY", parent);
    if (!structure)
        return;
    const Reply& reply = command.getPayload();

    const NodePtr flags = member(structure, "dwSupportFlags");
    for (const SupportBit& row : SUPPORT_FLAGS)
        addStateBit(flags, reply->dwSupportFlags & 0xFF, row.bit, DAC::ATTR_NAME_SUPPORT_FLAG, row.supported, nullptr,
                    row.notSupported, row.notSupportedSeverity);

    const DriveNumbers present(logicalDrives);
    // A drive is annotated only when the list holds its decimal text. The member is looked up
    // again for each such drive.
    for (std::uint16_t drive = 0; drive < 32; ++drive)
        if (present.has(drive))
            addStatus(member(structure, "pbTransformationCapabilityStatus"), drive,
                      reply->pbTransformationCapabilityStatus[drive]);

    const std::uint32_t count = device.getMaxLogicalDevices();
    // At or below the regular count, nothing is appended, even if the reply names an offset.
    if (count <= BMICDevice::REGULAR_MAX_LOGICAL_DEVICES || !announcesExtendedArray(*reply))
        return;
    const ExtendedStatusMap extended(reply, count);
    if (extended.getLength() != count)
        return; // not held by the reply: the member is left out
    const unsigned length = extended.getLength();
    const NodePtr entries = addMember(structure, "BYTE []", Core::AttributeValue(count),
              Core::AttributeValue(static_cast<unsigned short>(reply->wOffsetToExtendedTransformationCapabilityStatus)),
              "bExtendedTransformationCapabilityStatus", formatHexArray(extended.data(), &length));
    // The walk starts again at drive 0, so present drives below 32 appear in both members.
    for (std::uint32_t drive = 0; drive < count; ++drive)
        if (present.has(drive))
            addStatus(entries, static_cast<std::uint16_t>(drive), extended.data()[drive]);
}

} // namespace Operations
