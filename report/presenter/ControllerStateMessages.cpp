/*
 * Turns an array controller's attributes into status sentences of set severities, added to a
 * MessageLists. addControllerStateMessages first reports a failing controller's state. That state
 * is matched against the controller-state table, or, when it is the cache-problem value, the cache
 * state is matched against the cache-state table. It then reports the cache status on its own. The
 * cache-status warning for an unconfigured cache also needs hasEligibleDrive, which combines the
 * controller's drive counts, its HBA mode and Core::DeviceFinder searches for logical drives below
 * it. No state is kept between calls, and every input comes from the controller and its subtree.
 */
#include "report/presenter/MessageRules.h"

#include "common/NumberParsing.h"
#include "core/DeviceFinder.h"
#include "core/vocabulary/ZOLTMod.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/LogicalDriveNames.h"

namespace YLMSDL_PRIVATE {

namespace {

namespace Controller = Interface::StorageMod::ArrayController;
namespace Volume = Interface::StorageMod::LogicalDrive;

// Pairs each controller-state value with a severity and a sentence. It is consulted only for a
// controller whose status is the not-OK value and whose state is not the cache-problem value, and
// every entry here is critical.
const ValueMessage kControllerStateMessages[] = {
    {Controller::ATTR_VALUE_CONTROLLER_STATE_UNSUPPORTED_ZMR_MODE, SEVERITY_CRITICAL,
     "The controller is disabled because the cache module is not attached. Please re-attach the cache module to "
     "re-enable the controller."},
    {Controller::ATTR_VALUE_CONTROLLER_STATE_NEED_UPDATED_STORAGEMOD_VERSION, SEVERITY_CRITICAL,
     "Controller State: A logical drive was configured with a newer version of the Array Configuration tools than is "
     "currently running. Please obtain a newer version of the Array Configuration tools to configure or diagnose this "
     "controller."},
    {Controller::ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_COMMUNICATION_ERROR, SEVERITY_CRITICAL,
     "The controller did not respond correctly to configuration commands. A hardware failure may have occurred."},
    {Controller::ATTR_VALUE_CONTROLLER_STATE_HBA_HAS_NO_ACCESS_ID, SEVERITY_CRITICAL,
     "Controller State: The HBA does not have an access ID. External SCSI array controllers that support SSP require "
     "HBAs to have an access ID."},
    {Controller::ATTR_VALUE_CONTROLLER_STATE_VOLKEN_204_FIRMWARE_NEEDS_UPGRADE, SEVERITY_CRITICAL,
     "The controller cannot be configured. FIRMWARE UPGRADE REQUIRED: The firmware running on this controller has a "
     "known potential for data loss that can occur while executing a surface analysis scan. This controller cannot be "
     "configured until the firmware is upgraded to version 2.08 or later."},
    {Controller::ATTR_VALUE_CONTROLLER_STATE_INCOMPATIBLE_CACHE_MODULE_ATTACHED, SEVERITY_CRITICAL,
     "Incompatible Cache Module attached to this controller. Access to all storage connected to this controller has "
     "been disabled. Replace the Cache Module to re-enable all storage."},
    {Controller::ATTR_VALUE_CONTROLLER_STATE_UNSUPPORTED_CONTROLLER_MODE, SEVERITY_CRITICAL,
     "The controller cannot be configured. The controller is operating in an unsupported mode."},
};

// Pairs each cache-state value with a severity and a sentence, matched by the cache state only
// when the controller state is the cache-problem value. Every entry is a warning except the one
// for ATTR_VALUE_CACHE_STATE_DISABLED_DIRTY_PRASK_CACHE, which is critical.
const ValueMessage kCacheStateMessages[] = {
    {Controller::ATTR_VALUE_CACHE_STATE_DISABLED_QDG_ENABLER_MISSING, SEVERITY_WARNING,
     "The current array controller has one or more logical drives using a fault tolerance of RAID 6 (QDG), and the "
     "RAID 6 (QDG) Enabler Module is either missing or not functioning properly. Without the RAID 6 (QDG) Enabler "
     "Module, caching will be temporarily disabled, and the controller will operate at reduced performance. If array "
     "expansion, logical drive migration, or logical drive extension was in progress when this condition occurred, "
     "they will be allowed to complete. However, future array expansions, and logical drive extensions will not be "
     "allowed until this problem is resolved. Possible solutions for this problem include: - Upgrade the controller "
     "firmware to the latest version. - Replace the RAID 6 (QDG) Enabler Module on the controller. - Migrate all RAID "
     "6 (QDG) logical drives on this controller to another RAID level. - If the controller has License Key support, "
     "install a valid License Key that enables the RAID 6 (QDG) feature."},
    {Controller::ATTR_VALUE_CACHE_STATE_DISABLED_BATTERY_WAS_HOT_REMOVED, SEVERITY_WARNING,
     "Caching: The batteries were hot-removed."},
    {Controller::ATTR_VALUE_CACHE_STATE_DISABLED_CACHE_SIZE_MISMATCH, SEVERITY_WARNING,
     "Caching: This controller has been set up to be a part of a redundant pair of controllers but the caching sizes "
     "are different on the two controllers. Make certain that both controllers are using cache modules with the same "
     "amount of cache memory installed."},
    {Controller::ATTR_VALUE_CACHE_STATE_DISABLED_EXPAND_IN_PROGRESS, SEVERITY_WARNING,
     "The cache for this controller is temporarily disabled since array expansion, logical drive migration, logical "
     "drive extension or any encryption-related transformation is currently in progress. Once this process completes, "
     "the cache will be re-enabled."},
    {Controller::ATTR_VALUE_CACHE_STATE_DISABLED_DIRTY_PRASK_CACHE, SEVERITY_CRITICAL,
     "The write cache is currently disabled. Please restart the system and follow the boot-time prompts to re-enable "
     "the write cache on this controller."},
    {Controller::ATTR_VALUE_CACHE_STATE_DISABLED_LOW_BATTERIES, SEVERITY_WARNING,
     "Caching: The cache is disabled because the batteries are low."},
    {Controller::ATTR_VALUE_CACHE_STATE_DISABLED_LOW_BATTERIES_ON_REDUNDANT_CONTROLLER, SEVERITY_WARNING,
     "Caching: The cache is disabled because the batteries are low on the redundant controller."},
    {Controller::ATTR_VALUE_CACHE_STATE_DISABLED_LOW_RESOURCES, SEVERITY_WARNING,
     "This controller does not currently have sufficient resources to perform caching operations. Caching operations "
     "are temporarily suspended."},
    {Controller::ATTR_VALUE_CACHE_STATE_DISABLED_READ_ERROR, SEVERITY_WARNING,
     "The cache for this controller is disabled. There was an error reading data from the cache. Caching operations "
     "such as Expansion, Extension, and Migration are disabled."},
    {Controller::ATTR_VALUE_CACHE_STATE_DISABLED_REQUIRES_REBOOT, SEVERITY_WARNING,
     "The cache for this controller is temporarily disabled. The controller requires a reboot to enable the cache. "
     "Until the reboot happens, caching operations such as Expansion, Extension, and Migration are disabled."},
    {Controller::ATTR_VALUE_CACHE_STATE_DISABLED_RUN_KRU, SEVERITY_WARNING,
     "The cache is disabled for an unknown reason."},
    {Controller::ATTR_VALUE_CACHE_STATE_DISABLED_SNAPSHOT_IN_PROGRESS, SEVERITY_WARNING,
     "Caching: The cache for this controller is temporarily disabled since a snapshot is in progress. The controller "
     "requires a reboot to enable the cache. Until the reboot occurs, caching operations such as Expansion, "
     "Extension, and Migration are disabled."},
    {Controller::ATTR_VALUE_CACHE_STATE_DISABLED_WRITE_ERROR, SEVERITY_WARNING,
     "The cache for this controller is disabled. There was an error writing to the cache. Caching operations such as "
     "Expansion, Extension, and Migration are disabled."},
    {Controller::ATTR_VALUE_CACHE_STATE_DISABLED_WRONG_BOARD, SEVERITY_WARNING,
     "The cache on this controller contains data that does not correspond to this controller. Use of caching on this "
     "controller will result in data loss. To preserve this information, remove the cache module from this controller "
     "and reinstall it on the correct controller. To continue with data loss, perform one of the following: - For PCI "
     "and EISA controllers, reboot the system and follow the controller initialization instructions. - For RAID Array "
     "controllers, verify the caching settings and save the configuration. At least one logical drive must exist on "
     "the controller."},
    {Controller::ATTR_VALUE_CACHE_STATE_DISABLED_LUMTRA_CAPACITOR_CHARGE_IS_LOW, SEVERITY_WARNING,
     "The cache is disabled because the charge on the battery/capacitor is too low."},
    {Controller::ATTR_VALUE_CACHE_STATE_DISABLED_LUMTRA_CAPACITOR_NOT_ATTACHED, SEVERITY_WARNING,
     "The cache is disabled because there are no batteries/capacitors attached to the cache module."},
    {Controller::ATTR_VALUE_CACHE_STATE_DISABLED_LUMTRA_BACKUP_OPERATION_FAILED, SEVERITY_WARNING,
     "The cache is disabled because the backup operation to flash memory failed."},
    {Controller::ATTR_VALUE_CACHE_STATE_DISABLED_LUMTRA_RESTORE_OPERATION_FAILED, SEVERITY_WARNING,
     "The cache is disabled because the restore operation from flash memory failed."},
    {Controller::ATTR_VALUE_CACHE_STATE_DISABLED_LUMTRA_HARDWARE_FAILURE, SEVERITY_WARNING,
     "The cache is disabled because a flash memory or capacitor hardware failure has been detected."},
    {Controller::ATTR_VALUE_CACHE_STATE_DISABLED_LUMTRA_CAPACITOR_CHARGE_FAILED, SEVERITY_WARNING,
     "The cache is disabled because the battery/capacitor has failed to charge to an acceptable level."},
    {Controller::ATTR_VALUE_CACHE_STATE_DISABLED_INCOMPATIBLE_CACHE_MODULE, SEVERITY_WARNING,
     "The cache is disabled because an incompatible cache module is being used."},
    {Controller::ATTR_VALUE_CACHE_STATE_DISABLED_CHARGER_FAILED, SEVERITY_WARNING,
     "The cache is disabled because the charger circuit on the flash-backed write cache module has failed."},
    {Controller::ATTR_VALUE_CACHE_STATE_ERROR_POSSIBLE_DATA_LOSS_FROM_LOW_BATT, SEVERITY_WARNING,
     "The cache detected a possible data loss from low batteries."},
    {Controller::ATTR_VALUE_CACHE_STATE_ERROR_DETECTED_RUN_KRU, SEVERITY_WARNING,
     "An unknown cache error was detected."},
    {Controller::ATTR_VALUE_CACHE_STATE_VALID_DATA_FOUND_IN_CACHE, SEVERITY_WARNING,
     "This controller had valid data stored in its battery backed write cache the last time it was reset or was "
     "powered up.  This indicates that the system may not have been shut down gracefully.  The array controller has "
     "automatically written, or has attempted to write, this data to the drives.  This message will continue to be "
     "displayed until the next reset or power-cycle of the array controller."},
    {Controller::ATTR_VALUE_CACHE_STATE_DISABLED_MODULE_NOT_SUPPORTED_BY_FIRMWARE, SEVERITY_WARNING,
     "This controller's firmware is not backward compatible with the cache module revision."},
    {Controller::ATTR_VALUE_CACHE_STATE_DISABLED_EXCESSIVE_ECC_ERRORS, SEVERITY_WARNING,
     "The cache has been disabled due to a large number of ECC errors detected."},
    {Controller::ATTR_VALUE_CACHE_STATE_DISABLED_EXCESSIVE_ECC_ERRORS_AT_POST, SEVERITY_WARNING,
     "The cache has been disabled due to a large number of ECC errors detected while testing the cache during POST."},
    {Controller::ATTR_VALUE_CACHE_STATE_DISABLED_ACCEL_BOARD_NOT_ATTACHED, SEVERITY_WARNING,
     "The cache is disabled because the cache module is not attached."},
    {Controller::ATTR_VALUE_CACHE_STATE_DISABLED_UNSUPPORTED_BATTERIES, SEVERITY_WARNING,
     "The cache is disabled because one or more attached batteries are not supported by the currently running "
     "firmware."},
    {Controller::ATTR_VALUE_CACHE_STATE_DISABLED_NOT_ENOUGH_BATTERIES, SEVERITY_WARNING,
     "The cache is disabled because there are not enough batteries attached to the controller to ensure write-cache "
     "will be held without power for the required time period."},
    {Controller::ATTR_VALUE_CACHE_STATE_DEGRADED_MODULE_RUNNING_AT_FAILSAFE_SPEED, SEVERITY_WARNING,
     "The cache module is degraded and operating at failsafe speed."},
    {Controller::ATTR_VALUE_CACHE_STATE_DISABLED_CABLE_ERROR, SEVERITY_WARNING,
     "The cache module is disabled due to a cable error from the Orbisk Battery."},
};

// Chooses which table the state is matched against. A controller whose status text is anything but
// the not-OK value gets nothing here, though addCacheStatusMessages still runs for it afterwards.
void addStateMessages(const Core::Device& controller, MessageLists& lists)
{
    if (controller.GetAttributeString(Controller::ATTR_NAME_STATUS) != Controller::ATTR_VALUE_STATUS_NOT_OK)
        return;
    const std::string state = controller.GetAttributeString(Controller::ATTR_NAME_CONTROLLER_STATE);
    // The cache-problem state sends the lookup to the cache-state attribute instead, so that state
    // value itself is never looked up in kControllerStateMessages.
    if (state == Controller::ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM)
        addFirstMatch(controller.GetAttributeString(Controller::ATTR_NAME_CACHE_STATE), kCacheStateMessages, lists);
    else
        addFirstMatch(state, kControllerStateMessages, lists);
}

// The controller-mode attribute decides whenever the controller has it, so a mode naming anything
// other than HBA wins even if the older-style flag reads true.
bool inHbaMode(const Core::Device& controller)
{
    if (controller.HasAttribute(Controller::ATTR_NAME_CONTROLLER_MODE))
        return controller.GetAttributeString(Controller::ATTR_NAME_CONTROLLER_MODE) ==
               Controller::ATTR_VALUE_CONTROLLER_MODE_HBA;
    // Reached only for controllers without the mode attribute; true only when the flag's text
    // equals the true value.
    return controller.GetAttributeString(Controller::ATTR_NAME_HBA_MODE_ENABLED) ==
           Controller::ATTR_VALUE_HBA_MODE_ENABLED_TRUE;
}

// Appends the logical drives of that type (and accelerator, when given) below the controller.
void findLogicalDrives(const Common::shared_ptr<Core::Device>& controller, const char* driveType,
                       const char* accelerator, Core::DeviceList& found)
{
    // The search starts at the controller, so only logical drives in its subtree are found.
    Core::DeviceFinder finder(controller);
    finder.AddCriterion(Interface::ZOLTMod::Device::ATTR_NAME_TYPE, Volume::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
    // Matches logical drives only, and only those of the requested logical-drive type, such as the
    // data drives or split-mirror primaries asked for below.
    finder.AddCriterion(Volume::ATTR_NAME_LOGICAL_DRIVE_TYPE, driveType);
    // A null accelerator adds no criterion, so drives of the type are found whatever their
    // accelerator.
    if (accelerator)
        finder.AddCriterion(Volume::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR, accelerator);
    finder.Find(found, Core::DeviceFinder::DIRECTION_DOWN);
}

// Whether some data drive could use the cache: drives are present, the controller is not
// in HBA mode, and not every eligible drive bypasses the cache.
bool hasEligibleDrive(const Common::shared_ptr<Core::Device>& controller)
{
    // A count text of exactly "0" means no physical drives. The value is computed first but
    // returned only on the paths where no logical-drive count rules the answer out.
    const bool drivesPresent = controller->GetAttributeString(Controller::ATTR_NAME_PHYSICAL_DRIVE_COUNT) != "0";
    // HBA mode decides first: such a controller is never reported as having an eligible drive,
    // whatever its drive counts.
    if (inHbaMode(*controller))
        return false;
    // Without the data-drive count there is nothing to compare the bypassed drives against, so the
    // answer falls back to whether any physical drive is present.
    if (!controller->HasAttribute(Controller::ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT))
        return drivesPresent;
    // Split-mirror primaries are found by searching the subtree and are counted as eligible on top
    // of the data-drive count.
    Core::DeviceList primaries;
    findLogicalDrives(controller, Volume::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_PRIMARY, nullptr, primaries);
    // Example: a data-drive count of "3" and one primary found below give 4 eligible drives.
    const unsigned int eligible =
        ToNumber<unsigned int>(controller->GetAttributeString(Controller::ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT)) +
        primaries.size();
    // With no eligible drive the answer is false even when physical drives are present.
    if (eligible == 0)
        return false;
    // Gathers the data drives and the split-mirror primaries whose accelerator is the I/O-bypass
    // value; both searches are passed this one list, so their drives are counted together.
    Core::DeviceList bypassed;
    findLogicalDrives(controller, Volume::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA,
                      Volume::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS, bypassed);
    findLogicalDrives(controller, Volume::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_PRIMARY,
                      Volume::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS, bypassed);
    // Eligible drives are present here, so an empty list never equals their number.
    if (bypassed.size() == eligible)
        return false;
    // Example: with 4 eligible and 4 bypassed the answer was already false above; with 4 eligible
    // and 3 bypassed it is the physical-drive check made at the start.
    return drivesPresent;
}

// Reads the cache-status attribute regardless of the controller's overall status, so a controller
// can receive both a cache-state sentence from addStateMessages and one of these.
void addCacheStatusMessages(const Common::shared_ptr<Core::Device>& controller, MessageLists& lists)
{
    // No cache-status attribute means no sentence. A status value other than the three compared
    // below also adds nothing.
    if (!controller->HasAttribute(Controller::ATTR_NAME_CACHE_STATUS))
        return;
    // Read once, so the three comparisons below test the same text.
    const std::string status = controller->GetAttributeString(Controller::ATTR_NAME_CACHE_STATUS);
    if (status == Controller::ATTR_VALUE_CACHE_STATUS_NOT_CONFIGURED) {
        // An unconfigured cache is reported only when hasEligibleDrive finds some logical drive
        // that could use it.
        if (hasEligibleDrive(controller))
            lists.add(SEVERITY_WARNING, "The cache for this controller is not enabled for any eligible logical drive.");
    } else if (status == Controller::ATTR_VALUE_CACHE_STATUS_PERMANENTLY_DISABLED) {
        // The permanent case is the only critical cache-status sentence; the temporary case below
        // is a warning.
        lists.add(SEVERITY_CRITICAL, "The cache is permanently disabled.");
    } else if (status == Controller::ATTR_VALUE_CACHE_STATUS_TEMPORARILY_DISABLED) {
        lists.add(SEVERITY_WARNING, "The cache is temporarily disabled.");
    }
}

} // namespace

// State sentences are added before cache-status sentences, both into the caller's lists.
void addControllerStateMessages(const Common::shared_ptr<Core::Device>& controller, MessageLists& lists)
{
    // The controller pointer must not be null here; getDeviceMessages checks this before any kind
    // is dispatched.
    addStateMessages(*controller, lists);
    // Takes the shared pointer itself, because hasEligibleDrive hands it to Core::DeviceFinder as
    // the search start.
    addCacheStatusMessages(controller, lists);
}

} // namespace YLMSDL_PRIVATE
