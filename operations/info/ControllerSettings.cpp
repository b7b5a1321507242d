/*
 * Publishes the controller's configurable settings from the identify, controller-parameters and
 * subsystem replies. publishControllerSettings gathers the shared inputs once into SettingFacts
 * and then runs the helpers in a fixed order. Many helpers read support flags already stored on
 * the controller, such as rapid rebuild, VOD or boot-volume support, so those must be published
 * first. Priorities, buffering and drive handling are published only when the controller is in a
 * RAID-capable mode. Three attributes are removed up front so a non-RAID read does not keep values
 * from an earlier one.
 */
#include "common/HexText.h"
#include "common/Map.h"
#include "operations/info/ControllerBuilders.h"
#include "operations/info/ControllerPublish.h"
#include "schema/ArrayController.h"
#include "schema/ControllerValueTexts.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/ControllerFeatureNames.h"
#include "schema/vocabulary/ControllerInfoNames.h"
#include "structures/ByteOrder.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::ArrayController;
using namespace ControllerPublish;

// A port mode byte meaning no mode; it is also the start value of PortModes::reference.
const std::uint8_t NO_MODE = 0xFF;
// Records held in each of the reply's internal and external port-info arrays.
const unsigned PORT_RECORDS = 8;
// dwMoreConfigFlags is read only when the structure length exceeds this.
const std::uint32_t MORE_CONFIG_FLAGS_END = 196;
// These texts follow the ATTR_VALUE_<X>_ENABLED/_DISABLED pattern that switchValue builds for this
// name.
const char* const DRIVE_WRITE_CACHE = "ATTR_NAME_DRIVE_WRITE_CACHE";
const char* const DRIVE_WRITE_CACHE_ENABLED = "ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED";
const char* const DRIVE_WRITE_CACHE_DISABLED = "ATTR_VALUE_DRIVE_WRITE_CACHE_DISABLED";

// What the walk over the ports' connection modes finds: whether every port that has a mode has
// the same one, and how many ports run in RAID (0), HBA (1) and mixed (2) mode.
struct PortModes {
    // The first port mode met that is not NO_MODE; it is shared across the internal and external
    // walks.
    std::uint8_t reference = NO_MODE;
    bool match = true;
    unsigned counts[3] = {0, 0, 0};
};

// Stops right after the first port that breaks the match. A count beyond the eight records the
// reply holds reads only those eight.
void walkPorts(PortModes& modes, const _ADDITIONAL_PHYSICAL_PORT_INFO (&ports)[PORT_RECORDS], std::uint8_t count)
{
    const unsigned held = count < PORT_RECORDS ? count : PORT_RECORDS;
    for (unsigned i = 0; i < held && modes.match; ++i) {
        const std::uint8_t mode = ports[i].bConnectionMode;
        // A leading port without a mode leaves the reference unset, so the next port with a mode
        // becomes the reference.
        if (modes.reference == NO_MODE)
            modes.reference = mode;
        // For example, modes 0xFF, 1, 0 set the reference to 1 at the second port and clear match
        // at the third; that third port is still counted, giving counts {1, 1, 0}.
        if (mode != NO_MODE && mode != modes.reference)
            modes.match = false;
        // Modes 3 to 0xFE are not counted, but they can still set the reference or break the
        // match.
        if (mode < 3)
            ++modes.counts[mode];
    }
}

void publishPortModes(Core::Device& controller, const _SUBSYSTEM_PARAMETERS& subsystem)
{
    PortModes modes;
    // External ports are compared against the reference from the internal ports and skipped after
    // a mismatch, so the counts may cover only part of the ports.
    walkPorts(modes, subsystem.additionalInternalPortInfo, subsystem.bInternalPortCount);
    if (modes.match)
        walkPorts(modes, subsystem.additionalExternalPortInfo, subsystem.bExternalPortCount);
    setFlag(controller, Names::ATTR_NAME_ALL_PORTS_MATCH, modes.match);
    const unsigned* n = modes.counts;
    const char* mode = Names::ATTR_VALUE_CONTROLLER_MODE_MIXED;
    // Counts {3, 0, 0} give VELTRA and {0, 2, 0} give HBA. {0, 0, 0}, meaning no ports or only
    // uncounted modes, and {1, 1, 0} both give MIXED.
    if (n[0] != 0 && n[1] == 0 && n[2] == 0)
        mode = Names::ATTR_VALUE_CONTROLLER_MODE_VELTRA;
    else if (n[0] == 0 && n[1] != 0 && n[2] == 0)
        mode = Names::ATTR_VALUE_CONTROLLER_MODE_HBA;
    set(controller, Names::ATTR_NAME_CONTROLLER_MODE, mode);
}

// A queue depth outside the table has no text, so nothing is stored for it.
std::string queueDepthText(std::uint16_t depth)
{
    // Depth 8 gives the 8 text and 0xFFFF the automatic text; a depth such as 12 yields empty
    // text, which setUnlessEmpty then does not store.
    Common::map<unsigned short, std::string> table;
    table[2] = Names::ATTR_VALUE_QUEUE_DEPTH_2;
    table[4] = Names::ATTR_VALUE_QUEUE_DEPTH_4;
    table[8] = Names::ATTR_VALUE_QUEUE_DEPTH_8;
    table[16] = Names::ATTR_VALUE_QUEUE_DEPTH_16;
    table[32] = Names::ATTR_VALUE_QUEUE_DEPTH_32;
    table[0xFFFF] = Names::ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC;
    return table[depth];
}

const char* const LATENCY_SETTINGS[] = {
    Names::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_DEFAULT,
    Names::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_LOW_250,
    Names::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_MIDDLE_100,
    Names::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_MIDDLE_50,
    Names::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_AGGRESSIVE_30,
    Names::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_AGGRESSIVE_10,
};

// For example, 3 gives MIDDLE_50; 6 or more falls back to DEFAULT, the same text as 0.
const char* latencySetting(std::uint16_t setting)
{
    return setting < sizeof LATENCY_SETTINGS / sizeof LATENCY_SETTINGS[0]
               ? LATENCY_SETTINGS[setting]
               : Names::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_DEFAULT;
}

// What one call reads of the identify reply and of the controller.
struct SettingFacts {
    const _CONTROLLER_PARAMETERS& parameters;
    std::uint16_t logicalDrives;
    // Set from the configured logical drive count being non-zero; with no drives, several settings
    // are reported as off or automatic whatever the parameters hold.
    bool drivesExist;
    std::uint32_t evenMore;
    // The result of hasExpansionAbility; it gates the expand priority and the current rebuild
    // mode.
    bool expansion;
};

void publishPriorities(Schema::ArrayController& controller, const SettingFacts& facts)
{
    const _CONTROLLER_PARAMETERS& p = facts.parameters;
    if (facts.expansion)
        set(controller, Names::ATTR_NAME_EXPAND_PRIORITY, Schema::expandPriorityValue(facts.logicalDrives, p.bExpandPriority));
    const bool rapid = isFlagTrue(controller, Names::ATTR_NAME_RAPID_REBUILD_SUPPORTED);
    set(controller, Names::ATTR_NAME_REBUILD_PRIORITY, Schema::rebuildPriorityValue(rapid, facts.logicalDrives, p.bRebuildPriority));
    // The switch is enabled when there are no logical drives or when the elevator state byte is 0,
    // and disabled only when both drives exist and the byte is non-zero.
    setSwitch(controller, Names::ATTR_NAME_ELEVATOR_SORT, !(facts.drivesExist && p.bElevatorState != 0));
    // Without VOD support, queue depth and the two policies are left as they were. With VOD
    // support but no drives, depth is automatic and both switches are disabled.
    if (!isFlagTrue(controller, Names::ATTR_NAME_VOD_SUPPORTED))
        return;
    const std::string depth =
        facts.drivesExist ? queueDepthText(p.wQueueDepth) : std::string(Names::ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC);
    setUnlessEmpty(controller, Names::ATTR_NAME_QUEUE_DEPTH, depth);
    setSwitch(controller, Names::ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION,
              facts.drivesExist && isBitSet(p.bControllerConfigurationFlags, 3));
    setSwitch(controller, Names::ATTR_NAME_INCONSISTENCY_REPAIR_POLICY,
              facts.drivesExist && isBitSet(p.bControllerConfigurationFlags, 2));
}

void publishDriveWriteCache(Core::Device& controller, const IdentifyReply& identify, const SettingFacts& facts)
{
    // Skipped when dwYetMoreControllerFlags bit 14 is set or bMoreControllerFlags bit 5 is clear;
    // the attribute is not removed here, so any earlier value stays.
    if (isBitSet(identify->dwYetMoreControllerFlags, 14) || !isBitSet(identify->bMoreControllerFlags, 5))
        return;
    const bool enabled = facts.drivesExist && isBitSet(facts.parameters.bDriveConfigurationFlags, 0);
    set(controller, DRIVE_WRITE_CACHE, enabled ? DRIVE_WRITE_CACHE_ENABLED : DRIVE_WRITE_CACHE_DISABLED);
}

void publishBufferingAndCoalescing(Core::Device& controller, const SettingFacts& facts)
{
    const std::uint8_t flags = facts.parameters.bControllerConfigurationFlags;
    // The notification setting is stored only when supported; otherwise it stays absent after the
    // removal in publishControllerSettings.
    const bool notification = isBitSet(facts.evenMore, 4);
    setFlag(controller, Names::ATTR_NAME_FIRMWARE_SUPPORTS_INCONSISTENCY_EVENT_NOTIFICATION_CONTROL, notification);
    if (notification)
        setFlag(controller, Names::ATTR_NAME_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION, isBitSet(flags, 4));
    // Inverted: flags bit 7 set means coalescing is reported false.
    setFlag(controller, Names::ATTR_NAME_FIRMWARE_REQUEST_COALESCING, !isBitSet(flags, 7));
    const bool buffering = isBitSet(facts.evenMore, 5);
    setFlag(controller, Names::ATTR_NAME_FIRMWARE_SUPPORTS_RAID1_WRITE_BUFFERING, buffering);
    setFlag(controller, Names::ATTR_NAME_FIRMWARE_SUPPORTS_CONFIGURING_RAID1_WRITE_BUFFERING, isBitSet(facts.evenMore, 6));
    if (buffering)
        setFlag(controller, Names::ATTR_NAME_RAID1_WRITE_BUFFERING, isBitSet(flags, 6));
    setFlag(controller, Names::ATTR_NAME_HAS_SPLITCACHE, isBitSet(facts.evenMore, 13));
}

void publishBootVolumes(Core::Device& controller, const _CONTROLLER_PARAMETERS& p)
{
    // Each boot LUN field is published in full as hex text with no separator.
    if (!isFlagTrue(controller, Names::ATTR_NAME_BOOT_VOLUME_SUPPORTED))
        return;
    set(controller, Names::ATTR_NAME_BOOT_VOLUME_PRIMARY, Common::toHexString(p.sPrimaryBootLUN, sizeof p.sPrimaryBootLUN, ""));
    set(controller, Names::ATTR_NAME_BOOT_VOLUME_SECONDARY,
        Common::toHexString(p.sSecondaryBootLUN, sizeof p.sSecondaryBootLUN, ""));
}

void publishDriveHandling(Schema::ArrayController& controller, const SettingFacts& facts)
{
    const _CONTROLLER_PARAMETERS& p = facts.parameters;
    // Predictive spare rebuild support comes from evenMore bit 15, and its switch is stored only
    // when that bit is set.
    const bool predictive = isBitSet(facts.evenMore, 15);
    setFlag(controller, Names::ATTR_NAME_PREDICTIVE_SPARE_REBUILD_SUPPORTED, predictive);
    setSwitch(controller, Names::ATTR_NAME_FAIL_DRIVES_WITH_SMART_ERRORS, isBitSet(p.bDriveConfigurationFlags, 6));
    if (predictive)
        setSwitch(controller, Names::ATTR_NAME_PREDICTIVE_SPARE_REBUILD, isBitSet(p.bDriveConfigurationFlags, 7));
    if (isFlagTrue(controller, Names::ATTR_NAME_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED))
        setFlag(controller, Names::ATTR_NAME_RIGHT_PHYS_ENABLED, isBitSet(p.dwMoreNVRAMFlags, 5));
    if (isFlagTrue(controller, Names::ATTR_NAME_LOOK_FOR_SPARES_DURING_LOAD_SWITCH_SUPPORTED))
        setFlag(controller, Names::ATTR_NAME_LOOK_FOR_MISSING_SPARES_AT_BOOT, !isBitSet(p.dwMoreNVRAMFlags, 9));
    if (isFlagTrue(controller, Names::ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED))
        set(controller, Names::ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SETTING, latencySetting(p.wElevatorLatencySetting));
    if (facts.expansion) {
        // With a structure length of 196 or less, the mode is automatic whatever dwMoreConfigFlags
        // holds.
        const bool manual = p.dwTotalStructureLength > MORE_CONFIG_FLAGS_END && isBitSet(p.dwMoreConfigFlags, 2);
        set(controller, Names::ATTR_NAME_CURRENT_REBUILD_MODE,
            manual ? Names::ATTR_VALUE_CURRENT_REBUILD_MODE_MANUAL : Names::ATTR_VALUE_CURRENT_REBUILD_MODE_AUTOMATIC);
    }
}

} // namespace

void publishControllerSettings(Schema::ArrayController& controller, const IdentifyReply& identify,
                               const ParametersReply& parameters, const SubsystemReply& subsystem)
{
    // Drives both drivesExist and the priority values computed in publishPriorities.
    const std::uint16_t logicalDrives = configuredLogicalDriveCount(identify);
    const SettingFacts facts{*parameters, logicalDrives, logicalDrives != 0, evenMoreControllerFlags(identify),
                             hasExpansionAbility(controller)};
    const bool raidCapable = isRaidCapableMode(identify);
    // Without mixed-mode support, the all-ports-match and controller mode attributes are left
    // untouched.
    if (isFlagTrue(controller, Names::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED))
        publishPortModes(controller, *subsystem);
    set(controller, Names::ATTR_NAME_POST_PROMPT_TIMEOUT, decimal(parameters->bPOSTPromptTimeout));
    if (raidCapable)
        publishPriorities(controller, facts);
    publishDriveWriteCache(controller, identify, facts);
    // The removal must precede publishBufferingAndCoalescing, which sets two of these only
    // conditionally and is skipped entirely in non-RAID modes.
    for (const char* name : {Names::ATTR_NAME_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION,
                             Names::ATTR_NAME_RAID1_WRITE_BUFFERING, Names::ATTR_NAME_FIRMWARE_REQUEST_COALESCING})
        controller.RemoveAttribute(name);
    if (raidCapable)
        publishBufferingAndCoalescing(controller, facts);
    // Published in every mode, from evenMore bit 14.
    setFlag(controller, Names::ATTR_NAME_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT, isBitSet(facts.evenMore, 14));
    publishBootVolumes(controller, *parameters);
    if (raidCapable)
        publishDriveHandling(controller, facts);
}

} // namespace Operations
