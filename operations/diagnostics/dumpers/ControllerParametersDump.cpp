/*
 * Annotates the dumped CONTROLLER_PARAMETERS reply. dumpControllerParameters reads the configured
 * logical drive count from the identify reply before running the sense command, because the
 * elevator sort, rebuild priority and expand priority meanings depend on it. Whether rapid rebuild
 * is supported comes from the controller device's attributes, not from the reply. Each member is
 * then looked up by name and given a meaning. Bits and modes the code singles out also get
 * INFORMATIONAL or WARNING.
 */
#include "operations/diagnostics/dumpers/DumpSupport.h"

#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "core/Device.h"
#include "core/vocabulary/DiagnosticModDumps.h"
#include "schema/ControllerValueTexts.h"
#include "schema/vocabulary/ArrayControllerNames.h"

// The controller's operating parameters, with the meanings of their flags, modes and priorities.
namespace Operations {

namespace {

using namespace DiagnosticDump;
using DiagnosticTree::annotate;
using DiagnosticTree::meaning;
namespace DAC = Interface::DiagnosticMod::ArrayController;
namespace AC = Interface::StorageMod::ArrayController;

// A bConfiguredLogicalDrives of this value means the count is held in wExtendedLogicalUnitCount
// instead.
const std::uint8_t MORE_THAN_A_BYTE_COUNTS = 0xFF;

// The configured logical drives that the identify reply counts; what the buffer holds when the
// command failed (zeros, unless the controller sent part of it).
std::uint16_t configuredLogicalDrives(BMICDevice& device)
{
    SenseControllerCommand<IdentifyControllerTrait> identify;
    identify.execute(device);
    const _IDENTIFY_CONTROLLER& reply = *identify.getPayload();
    // With 200 configured drives the byte is 0xFF and the word's 200 is returned; with 5 drives
    // the byte's 5 is returned.
    return reply.bConfiguredLogicalDrives != MORE_THAN_A_BYTE_COUNTS ? reply.bConfiguredLogicalDrives
                                                                     : reply.wExtendedLogicalUnitCount;
}

// Bits 0, 2 and 3 get a node whether set or clear; bits 1, 4 and 5 get one only when set. Drive
// write cache enabled is the only WARNING here.
void annotateDriveConfiguration(const NodePtr& flags, std::uint8_t value)
{
    const char* const name = DAC::ATTR_NAME_DRIVE_CONFIGURATION_FLAG;
    addStateBit(flags, value, 0, name, DAC::ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_DRIVE_WRITE_CACHE_ENABLED, WARNING,
                DAC::ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_DRIVE_WRITE_CACHE_DISABLED, nullptr);
    static const BitMeaning QUOLA[] = {{1, DAC::ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_QUOLA_POST_PROMPT_DISABLED, nullptr}};
    addSetBits(flags, value, name, QUOLA);
    // A set bit disables the skipping.
    addStateBit(flags, value, 2, name,
                DAC::ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_SKIP_NEVER_ACCESSED_REGIONS_DURING_EXPANSION_DISABLED, nullptr,
                DAC::ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_SKIP_NEVER_ACCESSED_REGIONS_DURING_EXPANSION_ENABLED, nullptr);
    addStateBit(flags, value, 3, name,
                DAC::ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_SKIP_NEVER_ACCESSED_REGIONS_DURING_REBUILD_DISABLED, nullptr,
                DAC::ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_SKIP_NEVER_ACCESSED_REGIONS_DURING_REBUILD_ENABLED, nullptr);
    static const BitMeaning LATER[] = {
        {4, DAC::ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_SKIPPING_READ_BUT_NEVER_WRITTEN_REGIONS, nullptr},
        {5, DAC::ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_DISABLE_FIRMWARE_ENABLEMENT_OF_DRIVE_WRITE_CACHE, nullptr},
    };
    addSetBits(flags, value, name, LATER);
}

} // namespace

void ReadDeviceDiagnosticInfo::dumpControllerParameters(Core::Device& controller, BMICDevice& device, NodePtr& parent)
{
    // Read first, since the elevator, rebuild and expand meanings below depend on it.
    const std::uint16_t logicalDrives = configuredLogicalDrives(device);
    SenseControllerCommand<SenseControllerParametersTrait> command;
    const NodePtr structure = executeAndDump(command, device, "CONTROLLER_PARAMETERS", parent);
    if (!structure)
        return;
    const _CONTROLLER_PARAMETERS& reply = *command.getPayload();

    const NodePtr configuration = member(structure, "bControllerConfigurationFlags");
    // Bits 2 and 3 of the configuration flags each get a node, set or clear.
    addStateBit(configuration, reply.bControllerConfigurationFlags, 2, DAC::ATTR_NAME_CONTROLLER_CONFIGURATION_FLAG,
                DAC::ATTR_VALUE_CONTROLLER_CONFIGURATION_FLAG_INCONSISTENCY_REPAIR_POLICY_ENABLED, nullptr,
                DAC::ATTR_VALUE_CONTROLLER_CONFIGURATION_FLAG_INCONSISTENCY_REPAIR_POLICY_DISABLED, nullptr);
    addStateBit(configuration, reply.bControllerConfigurationFlags, 3, DAC::ATTR_NAME_CONTROLLER_CONFIGURATION_FLAG,
                DAC::ATTR_VALUE_CONTROLLER_CONFIGURATION_FLAG_DEGRADED_PERFORMANCE_OPTIMIZATION_ENABLED, nullptr,
                DAC::ATTR_VALUE_CONTROLLER_CONFIGURATION_FLAG_DEGRADED_PERFORMANCE_OPTIMIZATION_DISABLED, nullptr);

    // Elevator sort reads as disabled only when some logical drive is configured and the state is
    // nonzero. With no logical drives it reads as enabled whatever the byte holds.
    const bool sortDisabled = logicalDrives != 0 && reply.bElevatorState != 0;
    annotate(member(structure, "bElevatorState"),
             meaning(AC::ATTR_NAME_ELEVATOR_SORT,
                     sortDisabled ? AC::ATTR_VALUE_ELEVATOR_SORT_DISABLED : AC::ATTR_VALUE_ELEVATOR_SORT_ENABLED));
    const std::uint8_t mode = reply.bForcedTransferMode;
    annotate(member(structure, "bForcedTransferMode"),
             meaning(AC::ATTR_NAME_FORCED_TRANSFER_MODE, Schema::forcedTransferModeValue(mode)),
             mode == 0 || mode == 2 ? nullptr : INFORMATIONAL);
    const std::uint8_t width = reply.bForcedTransferWidth;
    annotate(member(structure, "bForcedTransferWidth"),
             meaning(AC::ATTR_NAME_FORCED_TRANSFER_WIDTH, Schema::forcedTransferWidthValue(width)),
             width == 0 ? nullptr : INFORMATIONAL);

    // Taken from the controller's attributes, since the rebuild priority's text depends on it as
    // well as on the drive count.
    const bool rapidRebuild =
        controller.HasAttributeValue(AC::ATTR_NAME_RAPID_REBUILD_SUPPORTED, AC::ATTR_VALUE_RAPID_REBUILD_SUPPORTED_TRUE);
    const std::uint8_t rebuild = reply.bRebuildPriority;
    const std::uint8_t expand = reply.bExpandPriority;
    annotate(member(structure, "bRebuildPriority"),
             meaning(AC::ATTR_NAME_REBUILD_PRIORITY, Schema::rebuildPriorityValue(rapidRebuild, logicalDrives, rebuild)));
    annotate(member(structure, "bExpandPriority"),
             meaning(AC::ATTR_NAME_EXPAND_PRIORITY, Schema::expandPriorityValue(logicalDrives, expand)));

    // Only bit 0 is read; enabled is a WARNING, disabled carries none.
    addStateBit(member(structure, "bAutomaticDriveSlamming"), reply.bAutomaticDriveSlamming, 0,
                DAC::ATTR_NAME_AUTOMATIC_DRIVE_SLAMMING, DAC::ATTR_VALUE_AUTOMATIC_DRIVE_SLAMMING_ENABLED, WARNING,
                DAC::ATTR_VALUE_AUTOMATIC_DRIVE_SLAMMING_DISABLED, nullptr);
    const std::uint8_t method = reply.bDevicePathSelectionMethod;
    annotate(member(structure, "bDevicePathSelectionMethod"),
             meaning(AC::ATTR_NAME_DEVICE_PATH_SELECTION_METHOD, Schema::devicePathSelectionValue(method)));
    // The drive configuration flags are annotated last, through annotateDriveConfiguration, with
    // the bit rules it keeps.
    annotateDriveConfiguration(member(structure, "bDriveConfigurationFlags"), reply.bDriveConfigurationFlags);
}

} // namespace Operations
