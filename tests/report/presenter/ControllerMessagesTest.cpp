/*
 * Checks the status messages the presenter derives from a controller's attributes and, for the
 * cache rule, from the logical drives below it. Each case has a name, the attributes of one device
 * and the messages it must yield; a case listing no messages expects none. Each message pairs a
 * text with a severity. Messages expected by more than one case are kept as shared constants, so a
 * change of wording is made once. The groups are: controller state and cache, settings and
 * encryption, the failed-controller type, and cache-not-enabled.
 */
#include "PresenterTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace PresenterTest;

namespace {

// Both case tables are judged on this device type. The failed-controller test below swaps in
// another type, and these rules then no longer give their messages.
const char* const kController = "ATTR_VALUE_TYPE_ARRAY_CONTROLLER";

// Expected for the unsupported-mode controller state. It is expected again when a cache state sits
// beside that state, because with any state other than the cache problem the cache state adds
// nothing.
const Message kStateUnsupportedZmrMode = {
    "The controller is disabled because the cache module is not attached. Please re-attach the cache "
    "module to re-enable the controller.",
    "Critical"};
// Expected for the dirty-cache state under a not-ok status and the cache-problem state. The
// every-group case expects it as well.
const Message kCacheDisabledDirtyPraskCache = {
    "The write cache is currently disabled. Please restart the system and follow the boot-time prompts "
    "to re-enable the write cache on this controller.",
    "Critical"};
// Given only with a not-ok status and the cache-problem state. The same cache state without the
// status gives nothing; beside a permanently disabled cache status, both messages appear.
const Message kCacheDisabledLowBatteries = {"Caching: The cache is disabled because the batteries are low.", "Warning"};
// Comes from the cache status attribute, which is a rule separate from the cache state. It is
// Critical, while the temporary case is a Warning.
const Message kCachePermanentlyDisabled = {"The cache is permanently disabled.", "Critical"};
// The cache status rule applies whatever the controller status and state. It appears beside a
// communication-error state that has no not-ok status, and in the every-group case.
const Message kCacheTemporarilyDisabled = {"The cache is temporarily disabled.", "Warning"};
// Each of the three power-mode warning flags gives its own message only when set to its TRUE
// value. The FALSE values give nothing, and all three set give all three messages.
const Message kPowerModeWarningTemperature = {
    "The controller has crossed a critical temperature threshold and performance has been reduced to "
    "prevent damaging components.",
    "Warning"};
// An Info message, like the changed-drive and reboot messages; it is also part of the every-group
// case.
const Message kPowerModeWarningChangedMode = {"A new power mode was configured.", "Info"};
// Info as well; it appears alone or together with the other two power-mode warnings.
const Message kPowerModeWarningChangedDrive = {
    "Drive configuration has changed while using configuration based power settings.", "Info"};
// HBA mode with the HBA-enabled flag FALSE. A missing flag, a TRUE flag, or mixed mode gives
// nothing. RAID mode with the flag TRUE gives the opposite message.
const Message kHBAModeRAIDModeAsked = {"The controller is in HBA Mode. Rebooting will enable RAID Mode.", "Warning"};
// Critical, while the board-id and backup NVRAM messages are Warnings. The OK and unlisted
// checksum states give nothing.
const Message kNVRAMFailed = {
    "NVRAM Error: Bootstrap NVRAM image failed checksum test and could not be restored. This error may "
    "or may not be recoverable. A firmware update might be able to correct the error.",
    "Critical"};
// One of the listed disabled-configuration values; also expected in the every-group case.
const Message kDisabledConfigurationMaxVolumesReached = {
    "The array controller contains more logical drives than are supported in the current configuration. "
    "Any configuration command (e.g. logical drive creation, array expansion, etc.) or modification to "
    "the controller will result in the loss of all existing data on the disabled volume(s).",
    "Warning"};
// The fallback for any disabled-configuration status outside the listed values, including the
// empty string. Only the OK value gives nothing, and when the attribute is absent, as in every
// other case, this message does not appear.
const Message kDisabledConfigurationNotListed = {
    "The array controller has an unknown disabled configuration status message. Any configuration "
    "command (e.g. logical drive creation, array expansion, etc.) or modification to the controller will "
    "result in the loss of all existing data on the disabled volume(s).",
    "Warning"};
// Comes from the controller's RAID-5-without-cache flag alone; no logical drives are needed.
const Message kRAID5WithoutCache = {
    "RAID 5 Logical Volume detected without a cache module. Performance will be degraded.", "Warning"};
// Each of the three encryption hardware checks gives its own Critical message, and the messages
// add up when all three fail.
const Message kSelfTestFailed = {"The array controller failed ASIC encryption self tests.", "Critical"};
// Given for the CSP NVRAM status value FAILED, alone or beside the other two failures.
const Message kCSPNVRAMNotFound = {"The array controller failed to detect CSP NVRAM", "Critical"};
// Given for the RTC SRAM status value FAILED, alone or beside the other two failures.
const Message kRTCSRAMNotFound = {"The array controller failed to detect RTC SRAM.", "Critical"};
// A Warning, unlike the Critical bad-password and key-mismatch messages; also expected in the
// every-group case.
const Message kControllerLocked = {"The controller is locked because a valid password has not been entered.",
                                   "Warning"};

// A controller-state message needs the status NOT_OK and a state value that matches exactly. The
// same state in lower case, with a trailing blank, without the status, or with status OK gives
// nothing, and so does a not-ok status alone or the not-recognised state. The cache-problem state
// defers to the cache state, which needs both that state and the status; a missing or unlisted
// cache state gives nothing. The cache status attribute is judged on its own, beside whatever the
// state rules give.
const MessageCase kStateCases[] = {
    {"state unsupported zmr mode",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_UNSUPPORTED_ZMR_MODE"}},
     {kStateUnsupportedZmrMode}},
    {"state need updated storagemod version",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_NEED_UPDATED_STORAGEMOD_VERSION"}},
     {{"Controller State: A logical drive was configured with a newer version of the Array Configuration "
       "tools than is currently running. Please obtain a newer version of the Array Configuration tools to "
       "configure or diagnose this controller.",
       "Critical"}}},
    {"state controller communication error",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_COMMUNICATION_ERROR"}},
     {{"The controller did not respond correctly to configuration commands. A hardware failure may have "
       "occurred.",
       "Critical"}}},
    {"state hba has no access id",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_HBA_HAS_NO_ACCESS_ID"}},
     {{"Controller State: The HBA does not have an access ID. External SCSI array controllers that support "
       "SSP require HBAs to have an access ID.",
       "Critical"}}},
    {"state volken 204 firmware needs upgrade",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_VOLKEN_204_FIRMWARE_NEEDS_UPGRADE"}},
     {{"The controller cannot be configured. FIRMWARE UPGRADE REQUIRED: The firmware running on this "
       "controller has a known potential for data loss that can occur while executing a surface analysis "
       "scan. This controller cannot be configured until the firmware is upgraded to version 2.08 or later.",
       "Critical"}}},
    {"state incompatible cache module attached",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_INCOMPATIBLE_CACHE_MODULE_ATTACHED"}},
     {{"Incompatible Cache Module attached to this controller. Access to all storage connected to this "
       "controller has been disabled. Replace the Cache Module to re-enable all storage.",
       "Critical"}}},
    {"state unsupported controller mode",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_UNSUPPORTED_CONTROLLER_MODE"}},
     {{"The controller cannot be configured. The controller is operating in an unsupported mode.", "Critical"}}},
    {"state not recognised",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_NOT_RECOGNIZED"}},
     {}},
    {"status not-ok without state", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"}}, {}},
    {"state without not-ok status",
     {{"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_COMMUNICATION_ERROR"}},
     {}},
    {"state with ok status",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_COMMUNICATION_ERROR"}},
     {}},
    {"state in other letter case",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "attr_value_controller_state_controller_communication_error"}},
     {}},
    {"state with a trailing blank",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_COMMUNICATION_ERROR "}},
     {}},
    {"cache state without not-ok status",
     {{"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
      {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_LOW_BATTERIES"}},
     {}},
    {"cache disabled qdg enabler missing",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
      {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_QDG_ENABLER_MISSING"}},
     {{"The current array controller has one or more logical drives using a fault tolerance of RAID 6 "
       "(QDG), and the RAID 6 (QDG) Enabler Module is either missing or not functioning properly. Without "
       "the RAID 6 (QDG) Enabler Module, caching will be temporarily disabled, and the controller will "
       "operate at reduced performance. If array expansion, logical drive migration, or logical drive "
       "extension was in progress when this condition occurred, they will be allowed to complete. However, "
       "future array expansions, and logical drive extensions will not be allowed until this problem is "
       "resolved. Possible solutions for this problem include: - Upgrade the controller firmware to the "
       "latest version. - Replace the RAID 6 (QDG) Enabler Module on the controller. - Migrate all RAID 6 "
       "(QDG) logical drives on this controller to another RAID level. - If the controller has License Key "
       "support, install a valid License Key that enables the RAID 6 (QDG) feature.",
       "Warning"}}},
    {"cache disabled battery was hot removed",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
      {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_BATTERY_WAS_HOT_REMOVED"}},
     {{"Caching: The batteries were hot-removed.", "Warning"}}},
    {"cache disabled cache size mismatch",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
      {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_CACHE_SIZE_MISMATCH"}},
     {{"Caching: This controller has been set up to be a part of a redundant pair of controllers but the "
       "caching sizes are different on the two controllers. Make certain that both controllers are using "
       "cache modules with the same amount of cache memory installed.",
       "Warning"}}},
    {"cache disabled expand in progress",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
      {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_EXPAND_IN_PROGRESS"}},
     {{"The cache for this controller is temporarily disabled since array expansion, logical drive "
       "migration, logical drive extension or any encryption-related transformation is currently in "
       "progress. Once this process completes, the cache will be re-enabled.",
       "Warning"}}},
    {"cache disabled dirty prask cache",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
      {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_DIRTY_PRASK_CACHE"}},
     {kCacheDisabledDirtyPraskCache}},
    {"cache disabled low batteries",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
      {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_LOW_BATTERIES"}},
     {kCacheDisabledLowBatteries}},
    {"cache disabled low batteries on redundant controller",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
      {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_LOW_BATTERIES_ON_REDUNDANT_CONTROLLER"}},
     {{"Caching: The cache is disabled because the batteries are low on the redundant controller.", "Warning"}}},
    {"cache disabled low resources",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
      {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_LOW_RESOURCES"}},
     {{"This controller does not currently have sufficient resources to perform caching operations. Caching "
       "operations are temporarily suspended.",
       "Warning"}}},
    {"cache disabled read error",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
      {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_READ_ERROR"}},
     {{"The cache for this controller is disabled. There was an error reading data from the cache. Caching "
       "operations such as Expansion, Extension, and Migration are disabled.",
       "Warning"}}},
    {"cache disabled requires reboot",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
      {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_REQUIRES_REBOOT"}},
     {{"The cache for this controller is temporarily disabled. The controller requires a reboot to enable "
       "the cache. Until the reboot happens, caching operations such as Expansion, Extension, and Migration "
       "are disabled.",
       "Warning"}}},
    {"cache disabled run kru",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
      {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_RUN_KRU"}},
     {{"The cache is disabled for an unknown reason.", "Warning"}}},
    {"cache disabled snapshot in progress",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
      {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_SNAPSHOT_IN_PROGRESS"}},
     {{"Caching: The cache for this controller is temporarily disabled since a snapshot is in progress. The "
       "controller requires a reboot to enable the cache. Until the reboot occurs, caching operations such "
       "as Expansion, Extension, and Migration are disabled.",
       "Warning"}}},
    {"cache disabled write error",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
      {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_WRITE_ERROR"}},
     {{"The cache for this controller is disabled. There was an error writing to the cache. Caching "
       "operations such as Expansion, Extension, and Migration are disabled.",
       "Warning"}}},
    {"cache disabled wrong board",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
      {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_WRONG_BOARD"}},
     {{"The cache on this controller contains data that does not correspond to this controller. Use of "
       "caching on this controller will result in data loss. To preserve this information, remove the cache "
       "module from this controller and reinstall it on the correct controller. To continue with data loss, "
       "perform one of the following: - For PCI and EISA controllers, reboot the system and follow the "
       "controller initialization instructions. - For RAID Array controllers, verify the caching settings "
       "and save the configuration. At least one logical drive must exist on the controller.",
       "Warning"}}},
    {"cache disabled lumtra capacitor charge is low",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
      {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_LUMTRA_CAPACITOR_CHARGE_IS_LOW"}},
     {{"The cache is disabled because the charge on the battery/capacitor is too low.", "Warning"}}},
    {"cache disabled lumtra capacitor not attached",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
      {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_LUMTRA_CAPACITOR_NOT_ATTACHED"}},
     {{"The cache is disabled because there are no batteries/capacitors attached to the cache module.", "Warning"}}},
    {"cache disabled lumtra backup operation failed",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
      {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_LUMTRA_BACKUP_OPERATION_FAILED"}},
     {{"The cache is disabled because the backup operation to flash memory failed.", "Warning"}}},
    {"cache disabled lumtra restore operation failed",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
      {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_LUMTRA_RESTORE_OPERATION_FAILED"}},
     {{"The cache is disabled because the restore operation from flash memory failed.", "Warning"}}},
    {"cache disabled lumtra hardware failure",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
      {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_LUMTRA_HARDWARE_FAILURE"}},
     {{"The cache is disabled because a flash memory or capacitor hardware failure has been detected.", "Warning"}}},
    {"cache disabled lumtra capacitor charge failed",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
      {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_LUMTRA_CAPACITOR_CHARGE_FAILED"}},
     {{"The cache is disabled because the battery/capacitor has failed to charge to an acceptable level.", "Warning"}}},
    {"cache disabled incompatible cache module",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
      {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_INCOMPATIBLE_CACHE_MODULE"}},
     {{"The cache is disabled because an incompatible cache module is being used.", "Warning"}}},
    {"cache disabled charger failed",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
      {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_CHARGER_FAILED"}},
     {{"The cache is disabled because the charger circuit on the flash-backed write cache module has failed.",
       "Warning"}}},
    {"cache error possible data loss from low batt",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
      {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_ERROR_POSSIBLE_DATA_LOSS_FROM_LOW_BATT"}},
     {{"The cache detected a possible data loss from low batteries.", "Warning"}}},
    {"cache error detected run kru",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
      {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_ERROR_DETECTED_RUN_KRU"}},
     {{"An unknown cache error was detected.", "Warning"}}},
    {"cache valid data found in cache",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
      {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_VALID_DATA_FOUND_IN_CACHE"}},
     {{"This controller had valid data stored in its battery backed write cache the last time it was reset "
       "or was powered up.  This indicates that the system may not have been shut down gracefully.  The "
       "array controller has automatically written, or has attempted to write, this data to the drives.  "
       "This message will continue to be displayed until the next reset or power-cycle of the array "
       "controller.",
       "Warning"}}},
    {"cache disabled module not supported by firmware",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
      {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_MODULE_NOT_SUPPORTED_BY_FIRMWARE"}},
     {{"This controller's firmware is not backward compatible with the cache module revision.", "Warning"}}},
    {"cache disabled excessive ecc errors",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
      {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_EXCESSIVE_ECC_ERRORS"}},
     {{"The cache has been disabled due to a large number of ECC errors detected.", "Warning"}}},
    {"cache disabled excessive ecc errors at post",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
      {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_EXCESSIVE_ECC_ERRORS_AT_POST"}},
     {{"The cache has been disabled due to a large number of ECC errors detected while testing the cache "
       "during POST.",
       "Warning"}}},
    {"cache disabled accel board not attached",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
      {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_ACCEL_BOARD_NOT_ATTACHED"}},
     {{"The cache is disabled because the cache module is not attached.", "Warning"}}},
    {"cache disabled unsupported batteries",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
      {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_UNSUPPORTED_BATTERIES"}},
     {{"The cache is disabled because one or more attached batteries are not supported by the currently "
       "running firmware.",
       "Warning"}}},
    {"cache disabled not enough batteries",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
      {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_NOT_ENOUGH_BATTERIES"}},
     {{"The cache is disabled because there are not enough batteries attached to the controller to ensure "
       "write-cache will be held without power for the required time period.",
       "Warning"}}},
    {"cache degraded module running at failsafe speed",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
      {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DEGRADED_MODULE_RUNNING_AT_FAILSAFE_SPEED"}},
     {{"The cache module is degraded and operating at failsafe speed.", "Warning"}}},
    {"cache disabled cable error",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
      {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_CABLE_ERROR"}},
     {{"The cache module is disabled due to a cable error from the Orbisk Battery.", "Warning"}}},
    {"cache problem without cache state",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"}},
     {}},
    {"cache state not listed",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
      {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_LUMTRA_FLASH_MEMORY_ERASING"}},
     {}},
    {"cache state with another controller state",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_UNSUPPORTED_ZMR_MODE"},
      {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_LOW_BATTERIES"}},
     {kStateUnsupportedZmrMode}},
    {"cache permanently disabled",
     {{"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_PERMANENTLY_DISABLED"}},
     {kCachePermanentlyDisabled}},
    {"cache temporarily disabled",
     {{"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_TEMPORARILY_DISABLED"}},
     {kCacheTemporarilyDisabled}},
    {"cache ok", {{"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_OK"}}, {}},
    {"cache status not listed", {{"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_UNKNOWN"}}, {}},
    {"cache status checked whatever the controller status",
     {{"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_COMMUNICATION_ERROR"},
      {"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_TEMPORARILY_DISABLED"}},
     {kCacheTemporarilyDisabled}},
    {"low batteries and a permanently disabled cache",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
      {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_LOW_BATTERIES"},
      {"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_PERMANENTLY_DISABLED"}},
     {kCacheDisabledLowBatteries, kCachePermanentlyDisabled}},
};

// Each settings rule reads its own attributes. Power-mode flags and reboot reasons give Info
// messages. The controller mode is compared with the HBA-enabled request. The flash memory, NVRAM
// checksum and disabled-configuration statuses have their own messages. The optional write cache
// needs both supported TRUE and installed FALSE. Disabled encryption warns only if the crypto
// officer password is set. The initial key status warns or reports Critical depending on its
// value, while obtained and requested give nothing. The last case sets one condition from each
// group and expects eight messages; the not-ok status and cache-problem state add none themselves.
const MessageCase kSettingCases[] = {
    {"power mode warning temperature",
     {{"ATTR_NAME_POWER_MODE_WARNING_TEMPERATURE", "ATTR_VALUE_POWER_MODE_WARNING_TEMPERATURE_TRUE"}},
     {kPowerModeWarningTemperature}},
    {"power mode warning changed mode",
     {{"ATTR_NAME_POWER_MODE_WARNING_CHANGED_MODE", "ATTR_VALUE_POWER_MODE_WARNING_CHANGED_MODE_TRUE"}},
     {kPowerModeWarningChangedMode}},
    {"power mode warning changed drive",
     {{"ATTR_NAME_POWER_MODE_WARNING_CHANGED_DRIVE", "ATTR_VALUE_POWER_MODE_WARNING_CHANGED_DRIVE_TRUE"}},
     {kPowerModeWarningChangedDrive}},
    {"three power-mode warnings",
     {{"ATTR_NAME_POWER_MODE_WARNING_TEMPERATURE", "ATTR_VALUE_POWER_MODE_WARNING_TEMPERATURE_TRUE"},
      {"ATTR_NAME_POWER_MODE_WARNING_CHANGED_MODE", "ATTR_VALUE_POWER_MODE_WARNING_CHANGED_MODE_TRUE"},
      {"ATTR_NAME_POWER_MODE_WARNING_CHANGED_DRIVE", "ATTR_VALUE_POWER_MODE_WARNING_CHANGED_DRIVE_TRUE"}},
     {kPowerModeWarningTemperature, kPowerModeWarningChangedMode, kPowerModeWarningChangedDrive}},
    {"power-mode warnings false",
     {{"ATTR_NAME_POWER_MODE_WARNING_TEMPERATURE", "ATTR_VALUE_POWER_MODE_WARNING_TEMPERATURE_FALSE"},
      {"ATTR_NAME_POWER_MODE_WARNING_CHANGED_MODE", "ATTR_VALUE_POWER_MODE_WARNING_CHANGED_MODE_FALSE"},
      {"ATTR_NAME_POWER_MODE_WARNING_CHANGED_DRIVE", "ATTR_VALUE_POWER_MODE_WARNING_CHANGED_DRIVE_FALSE"}},
     {}},
    {"reboot for no reason",
     {{"ATTR_NAME_POWER_MODE_WARNING_REBOOT", "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_NO_REASON"}},
     {{"The controller's configured power mode requires a reboot.", "Info"}}},
    {"reboot for power savings",
     {{"ATTR_NAME_POWER_MODE_WARNING_REBOOT", "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_POWER_SAVINGS"}},
     {{"A reboot will enable additional power savings.", "Info"}}},
    {"reboot for performance",
     {{"ATTR_NAME_POWER_MODE_WARNING_REBOOT", "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_PERFORMANCE"}},
     {{"A reboot will enhance the controller's performance.", "Info"}}},
    {"no reboot needed",
     {{"ATTR_NAME_POWER_MODE_WARNING_REBOOT", "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_NOT_REQUIRED"}},
     {}},
    {"HBA mode, RAID mode asked",
     {{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"},
      {"ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_FALSE"}},
     {kHBAModeRAIDModeAsked}},
    {"HBA mode, nothing asked", {{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"}}, {}},
    {"HBA mode, HBA mode asked",
     {{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"},
      {"ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_TRUE"}},
     {}},
    {"RAID mode, HBA mode asked",
     {{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_VELTRA"},
      {"ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_TRUE"}},
     {{"The controller is in RAID Mode. Rebooting will enable HBA Mode.", "Warning"}}},
    {"RAID mode, RAID mode asked",
     {{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_VELTRA"},
      {"ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_FALSE"}},
     {}},
    {"mixed mode, HBA mode asked",
     {{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_MIXED"},
      {"ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_TRUE"}},
     {}},
    {"mixed mode, RAID mode asked",
     {{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_MIXED"},
      {"ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_FALSE"}},
     {}},
    {"no mode, HBA mode asked", {{"ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_TRUE"}}, {}},
    {"flash memory detached",
     {{"ATTR_NAME_FLASH_MEMORY_DETACHED", "ATTR_VALUE_FLASH_MEMORY_DETACHED_TRUE"}},
     {{"Cache Module flash memory is not installed. Unsupported Configuration: Cache Module functionality "
       "is limited. Action: Install the flash memory to remove these limitations.",
       "Warning"}}},
    {"flash memory attached", {{"ATTR_NAME_FLASH_MEMORY_DETACHED", "ATTR_VALUE_FLASH_MEMORY_DETACHED_FALSE"}}, {}},
    {"no board id",
     {{"ATTR_NAME_NVRAM_CHECKSUM_STATUS", "ATTR_VALUE_NVRAM_CHECKSUM_STATUS_NO_BOARD_ID"}},
     {{"NVRAM Error: Board ID could not be read (Read-Only Table failed checksum test). Unrecoverable error.",
       "Warning"}}},
    {"NVRAM backup used",
     {{"ATTR_NAME_NVRAM_CHECKSUM_STATUS", "ATTR_VALUE_NVRAM_CHECKSUM_STATUS_USING_BACKUP"}},
     {{"NVRAM Error: Bootstrap NVRAM image failed checksum test, but a backup image was found and "
       "successfully restored. A system restart is needed.",
       "Warning"}}},
    {"NVRAM failed", {{"ATTR_NAME_NVRAM_CHECKSUM_STATUS", "ATTR_VALUE_NVRAM_CHECKSUM_STATUS_FAILED"}}, {kNVRAMFailed}},
    {"NVRAM ok", {{"ATTR_NAME_NVRAM_CHECKSUM_STATUS", "ATTR_VALUE_NVRAM_CHECKSUM_STATUS_OK"}}, {}},
    {"NVRAM state not listed", {{"ATTR_NAME_NVRAM_CHECKSUM_STATUS", "ATTR_VALUE_NVRAM_CHECKSUM_STATUS_UNKNOWN"}}, {}},
    {"disabled configuration: has unsupported config",
     {{"ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS",
       "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_CONFIG"}},
     {{"The array controller has an unsupported configuration. You may reconfigure the controller, but the "
       "existing configuration and data will be overwritten and potentially lost.",
       "Warning"}}},
    {"disabled configuration: max volumes reached",
     {{"ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS",
       "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_MAX_VOLUMES_REACHED"}},
     {kDisabledConfigurationMaxVolumesReached}},
    {"disabled configuration: max pdrives reached",
     {{"ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS",
       "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_MAX_PDRIVES_REACHED"}},
     {{"The array controller has a configuration that requires more physical drives than are currently "
       "supported. You may reconfigure the controller, but the existing configuration and data will be "
       "overwritten and potentially lost.",
       "Warning"}}},
    {"disabled configuration: not backwards compatible",
     {{"ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS",
       "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_NOT_BACKWARDS_COMPATIBLE"}},
     {{"The array controller contains a volume that was created with a different version of controller "
       "firmware and is not backward-compatible with the current version of firmware. You may reconfigure "
       "the controller, but the existing configuration and data will be overwritten and potentially lost.",
       "Warning"}}},
    {"disabled configuration: has unsupported parity raid",
     {{"ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS",
       "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_PARITY_RAID"}},
     {{"The array controller contains one or more logical drives with a RAID level that is not supported in "
       "the current configuration. Any configuration command (e.g. logical drive creation, array expansion, "
       "etc.) or modification to the controller will result in the loss of all existing data on the "
       "disabled volume(s).",
       "Warning"}}},
    {"disabled configuration: expander found on zmr",
     {{"ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS",
       "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_EXPANDER_FOUND_ON_ZMR"}},
     {{"The array controller is connected to a SAS expander which is not supported due to a missing cache "
       "module, out of date firmware, or unsupported configuration. Access to the storage may be disabled. "
       "If access to the storage is available, making any configuration change will lead to potential data "
       "loss on those logical drives.",
       "Warning"}}},
    {"disabled configuration: has exceeded zmr max volumes",
     {{"ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS",
       "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_EXCEEDED_ZMR_MAX_VOLUMES"}},
     {{"The array controller is operating without a cache module and contains more logical drives than are "
       "supported in the current configuration. Any configuration command (e.g. logical drive creation, "
       "array expansion, etc.) or modification to the controller will result in the loss of all existing "
       "data on the disabled volume(s).",
       "Warning"}}},
    {"disabled configuration: bad volume pos on zmr",
     {{"ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS",
       "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_BAD_VOLUME_POS_ON_ZMR"}},
     {{"The array controller is operating without a cache module and has a bad volume position. Any "
       "configuration command (e.g. logical drive creation, array expansion, etc.) or modification to the "
       "controller will result in the loss of all existing data on the disabled volume(s).",
       "Warning"}}},
    {"disabled configuration: has unsupported zmr raid",
     {{"ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS",
       "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_ZMR_RAID"}},
     {{"The array controller is operating without a cache module and contains one or more logical drives "
       "with a RAID level that is not supported in the current configuration. Any configuration command "
       "(e.g. logical drive creation, array expansion, etc.) or modification to the controller will result "
       "in the loss of all existing data on the disabled volume(s).",
       "Warning"}}},
    {"disabled configuration: bad drive index on zmr",
     {{"ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS",
       "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_BAD_DRIVE_INDEX_ON_ZMR"}},
     {{"The array controller is operating without a cache module and has an invalid physical drive "
       "connection. Any configuration command (e.g. logical drive creation, array expansion, etc.) or "
       "modification to the controller will result in the loss of all existing data on the disabled "
       "volume(s).",
       "Warning"}}},
    {"disabled configuration: redundant paths not supported",
     {{"ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS",
       "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_REDUNDANT_PATHS_NOT_SUPPORTED"}},
     {{"The array controller contains redundant connections to one or more physical drives that are not "
       "supported in the current configuration. Please remove the redundant connection(s) or, if your "
       "controller supports it, install the appropriate license key to enable the dual domain feature.",
       "Warning"}}},
    {"disabled configuration not listed",
     {{"ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS", "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_SOMETHING_NEW"}},
     {kDisabledConfigurationNotListed}},
    {"disabled configuration empty",
     {{"ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS", ""}},
     {kDisabledConfigurationNotListed}},
    {"configuration ok",
     {{"ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS", "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_OK"}},
     {}},
    {"optional write cache missing",
     {{"ATTR_NAME_PRASK_CACHE_SUPPORTED", "ATTR_VALUE_PRASK_CACHE_SUPPORTED_TRUE"},
      {"ATTR_NAME_PRASK_CACHE_INSTALLED", "ATTR_VALUE_PRASK_CACHE_INSTALLED_FALSE"}},
     {{"This controller supports optional write cache but none was detected. Adding write cache will "
       "improve performance and enable the creation of RAID 5 volumes.",
       "Warning"}}},
    {"optional write cache, installation unknown",
     {{"ATTR_NAME_PRASK_CACHE_SUPPORTED", "ATTR_VALUE_PRASK_CACHE_SUPPORTED_TRUE"}},
     {}},
    {"optional write cache installed",
     {{"ATTR_NAME_PRASK_CACHE_SUPPORTED", "ATTR_VALUE_PRASK_CACHE_SUPPORTED_TRUE"},
      {"ATTR_NAME_PRASK_CACHE_INSTALLED", "ATTR_VALUE_PRASK_CACHE_INSTALLED_TRUE"}},
     {}},
    {"write cache not supported", {{"ATTR_NAME_PRASK_CACHE_INSTALLED", "ATTR_VALUE_PRASK_CACHE_INSTALLED_FALSE"}}, {}},
    {"RAID 5 without cache",
     {{"ATTR_NAME_CONTROLLER_HAS_R5_WITHOUT_CACHE", "ATTR_VALUE_CONTROLLER_HAS_R5_WITHOUT_CACHE_TRUE"}},
     {kRAID5WithoutCache}},
    {"read cache not allocated",
     {{"ATTR_NAME_SPLITCACHE_READ_ALLOCATION_ERROR", "ATTR_VALUE_SPLITCACHE_READ_ALLOCATION_ERROR_TRUE"}},
     {{"Array Controller read cache was configured for this controller, but the system was unable to "
       "allocate the requested system memory. The read cache memory is set to 0MB.",
       "Warning"}}},
    {"SSD caching without battery",
     {{"ATTR_NAME_SSD_CACHING_NOBATTERY_WARNING", "ATTR_VALUE_SSD_CACHING_NOBATTERY_WARNING_TRUE"}},
     {{"Warning: Missing or failed battery/capacitor. A Flivo with write-back cache write policy has been "
       "detected with No Battery Write Cache enabled. To prevent data loss caused by a power outage, "
       "connect a battery/capacitor as soon as possible.",
       "Warning"}}},
    {"encryption disabled with a password set",
     {{"ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET", "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_TRUE"},
      {"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_FALSE"}},
     {{"Encryption is disabled for the array controller.", "Warning"}}},
    {"encryption disabled without a password",
     {{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_FALSE"}},
     {}},
    {"encryption disabled, password not set",
     {{"ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET", "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_FALSE"},
      {"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_FALSE"}},
     {}},
    {"encryption enabled with a password set",
     {{"ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET", "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_TRUE"},
      {"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"}},
     {}},
    {"self test failed",
     {{"ATTR_NAME_ENCRYPTION_SELFTEST_STATUS", "ATTR_VALUE_ENCRYPTION_SELFTEST_STATUS_FAILED"}},
     {kSelfTestFailed}},
    {"CSP NVRAM not found",
     {{"ATTR_NAME_ENCRYPTION_CSP_NVRAM_STATUS", "ATTR_VALUE_ENCRYPTION_CSP_NVRAM_STATUS_FAILED"}},
     {kCSPNVRAMNotFound}},
    {"RTC SRAM not found",
     {{"ATTR_NAME_ENCRYPTION_RTC_SRAM_STATUS", "ATTR_VALUE_ENCRYPTION_RTC_SRAM_STATUS_FAILED"}},
     {kRTCSRAMNotFound}},
    {"self test, CSP NVRAM and RTC SRAM failed",
     {{"ATTR_NAME_ENCRYPTION_SELFTEST_STATUS", "ATTR_VALUE_ENCRYPTION_SELFTEST_STATUS_FAILED"},
      {"ATTR_NAME_ENCRYPTION_CSP_NVRAM_STATUS", "ATTR_VALUE_ENCRYPTION_CSP_NVRAM_STATUS_FAILED"},
      {"ATTR_NAME_ENCRYPTION_RTC_SRAM_STATUS", "ATTR_VALUE_ENCRYPTION_RTC_SRAM_STATUS_FAILED"}},
     {kSelfTestFailed, kCSPNVRAMNotFound, kRTCSRAMNotFound}},
    {"corrupt CSP NVRAM",
     {{"ATTR_NAME_ENCRYPTION_REASON_RTF", "ATTR_VALUE_ENCRYPTION_REASON_RTF_CORRUPT_CSP_NVRAM"}},
     {{"The array controller has corrupted CSP NVRAM.", "Critical"}}},
    {"bad boot password",
     {{"ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_BAD_BOOT_PASSWORD",
       "ATTR_VALUE_ENCRYPTION_LDRIVES_DISABLED_BAD_BOOT_PASSWORD_TRUE"}},
     {{"Encrypted logical drives are disabled because the controller password did not match.", "Critical"}}},
    {"master key mismatch",
     {{"ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_IKEK_MISMATCH",
       "ATTR_VALUE_ENCRYPTION_LDRIVES_DISABLED_IKEK_MISMATCH_TRUE"}},
     {{"Encrypted logical drives are disabled due to master key mismatch.", "Critical"}}},
    {"key manager not found",
     {{"ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK_CONTROLLER_KEY", "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_NOT_FOUND"}},
     {{"The remote key manager indicated that the key manager was not found.", "Critical"}}},
    {"key manager connection error",
     {{"ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK_CONTROLLER_KEY",
       "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_CONNECTION_ERROR"}},
     {{"The key was not obtained from the remotes key manager because of a connection error.", "Critical"}}},
    {"password suspended",
     {{"ATTR_NAME_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD", "ATTR_VALUE_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD_TRUE"}},
     {{"The controller password is suspended.", "Warning"}}},
    {"controller locked",
     {{"ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE"}},
     {kControllerLocked}},
    {"key needed, not requested",
     {{"ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK_CONTROLLER_KEY",
       "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_NEEDED_BUT_NOT_REQUESTED"}},
     {{"The key is needed but has not been requested from the remote key manager.", "Warning"}}},
    {"key obtained",
     {{"ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK_CONTROLLER_KEY", "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_OBTAINED"}},
     {}},
    {"key requested",
     {{"ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK_CONTROLLER_KEY", "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_REQUESTED"}},
     {}},
    {"a condition of every group",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
      {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
      {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_DIRTY_PRASK_CACHE"},
      {"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_TEMPORARILY_DISABLED"},
      {"ATTR_NAME_POWER_MODE_WARNING_CHANGED_MODE", "ATTR_VALUE_POWER_MODE_WARNING_CHANGED_MODE_TRUE"},
      {"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"},
      {"ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_FALSE"},
      {"ATTR_NAME_NVRAM_CHECKSUM_STATUS", "ATTR_VALUE_NVRAM_CHECKSUM_STATUS_FAILED"},
      {"ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS",
       "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_MAX_VOLUMES_REACHED"},
      {"ATTR_NAME_CONTROLLER_HAS_R5_WITHOUT_CACHE", "ATTR_VALUE_CONTROLLER_HAS_R5_WITHOUT_CACHE_TRUE"},
      {"ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE"}},
     {kCacheDisabledDirtyPraskCache, kCacheTemporarilyDisabled, kPowerModeWarningChangedMode, kHBAModeRAIDModeAsked,
      kNVRAMFailed, kDisabledConfigurationMaxVolumesReached, kRAID5WithoutCache, kControllerLocked}},
};

// Runs every state and cache case against the controller type.
TEST(StatusMessages, ControllerStateAndCache)
{
    expectMessages(kController, kStateCases);
}

// Runs the settings table against the same controller type.
TEST(StatusMessages, ControllerPowerModeConfigurationAndEncryption)
{
    expectMessages(kController, kSettingCases);
}

// On the failed-controller type, every settings case gives exactly one Critical message, including
// cases that give nothing on a working controller.
TEST(StatusMessages, FailedControllerIsNotJudgedByTheseRules)
{
    // kSettingCases is reused, so the failed type is tried with every settings combination, from a
    // single flag to all groups at once.
    for (const MessageCase& c : kSettingCases) {
        const Messages messages = messagesOf(kind("ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER", c.attributes));
        // Exactly one message, so none of a working controller's settings messages is added beside
        // it.
        EXPECT_EQ(1u, messages.size()) << c.what;
        // Critical for every case, even where the same attributes on a working controller would
        // give only Info or nothing. The text of the message is not checked here.
        EXPECT_EQ("Critical", messages.begin()->second) << c.what;
    }
}

// The single message of the cache-not-enabled rule, expected wherever that rule fires.
const Messages kNotEnabled = {
    {"The cache for this controller is not enabled for any eligible logical drive.", "Warning"}};

// The rule starts from a not-configured cache status, and every case below builds on it.
const Attributes kNotConfigured = {{"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_NOT_CONFIGURED"}};

Attributes notConfiguredWith(const Attributes& more)
{
    // Attributes is a sequence: the extra attributes go after the cache status in the order given,
    // and the constant itself stays unchanged.
    Attributes attributes = kNotConfigured;
    attributes.insert(attributes.end(), more.begin(), more.end());
    return attributes;
}

// The cache is worth enabling only for drives that would use it.
TEST(StatusMessages, CacheNotEnabledForEligibleDrivesByControllerAttributes)
{
    // The cache status alone is enough for the rule to fire. It is silenced by a physical drive
    // count of exactly "0" ("00" does not count), by HBA mode, by an HBA request with no mode
    // known, or by a data drive count that is 0 or not a number. Mixed mode overrides the HBA
    // request, and a zero physical count silences the rule even with two data drives.
    const struct {
        const char* what;
        // Attributes for a controller with no drives below it, so only its own counts and modes
        // decide.
        Attributes attributes;
        Messages expected;
    } cases[] = {
        {"no counts", kNotConfigured, kNotEnabled},
        {"no physical drives", notConfiguredWith({{"ATTR_NAME_PHYSICAL_DRIVE_COUNT", "0"}}), {}},
        {"physical drive count 00", notConfiguredWith({{"ATTR_NAME_PHYSICAL_DRIVE_COUNT", "00"}}), kNotEnabled},
        {"HBA mode",
         notConfiguredWith({{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"},
                            {"ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT", "3"}}),
         {}},
        {"HBA mode asked, no mode known",
         notConfiguredWith({{"ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_TRUE"}}),
         {}},
        {"mixed mode although HBA mode asked",
         notConfiguredWith({{"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_MIXED"},
                            {"ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_TRUE"}}),
         kNotEnabled},
        {"no data drives", notConfiguredWith({{"ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT", "0"}}), {}},
        {"data drive count that is no number", notConfiguredWith({{"ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT", "many"}}), {}},
        {"two data drives", notConfiguredWith({{"ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT", "2"}}), kNotEnabled},
        {"data drives but no physical drives",
         notConfiguredWith({{"ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT", "2"}, {"ATTR_NAME_PHYSICAL_DRIVE_COUNT", "0"}}),
         {}},
    };
    // Each result is compared whole, so an extra message fails the case just as a missing one
    // does.
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, messagesOf(kind(kController, c.attributes))) << c.what;
}

// A logical drive to hang below the array: its type and, when not null, its accelerator setting.
struct Volume {
    const char* type;
    // Null leaves the accelerator attribute off the drive entirely rather than giving it an empty
    // value.
    const char* accelerator; // null: none
};

// A controller with an array of the given logical drives below it.
Messages cacheMessagesWith(const Attributes& controllerAttributes, const std::vector<Volume>& volumes)
{
    // The tree lives only for this call; the messages are taken before it is destroyed.
    Tree tree;
    const DevicePtr controller = add(tree.root, kind(kController, controllerAttributes));
    // The logical drives sit under an array, so they are the controller's grandchildren, not its
    // children.
    const DevicePtr array = add(controller, kind("ATTR_VALUE_TYPE_ARRAY"));
    for (const Volume& volume : volumes) {
        // Every drive carries a logical-drive type; the kinds used are the data, primary and
        // backup constants below.
        Attributes attributes = {{"ATTR_NAME_LOGICAL_DRIVE_TYPE", volume.type}};
        if (volume.accelerator)
            attributes.push_back({"ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR", volume.accelerator});
        // Drives are added in the order given, all under the same array.
        add(array, kind("ATTR_VALUE_TYPE_LOGICAL_DRIVE", attributes));
    }
    // The controller is judged here, and for this rule both its own counts and the drives below it
    // matter.
    return messagesOf(controller);
}

// Data drives are eligible for the cache.
const char* const kData = "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA";
// A split-mirror primary is eligible too, even when the controller counts no data drives.
const char* const kPrimary = "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_PRIMARY";
// A split-mirror backup is never eligible, whatever its accelerator.
const char* const kBackup = "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP";
// A drive with this accelerator bypasses the cache and no longer counts as wanting it.
const char* const kBypass = "ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS";
// An enabled accelerator, like no accelerator at all, leaves the drive wanting the cache.
const char* const kCached = "ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_ENABLED";

TEST(StatusMessages, CacheNotEnabledForEligibleDrivesByTheDrivesBelow)
{
    // Two counted data drives and four physical drives, so neither count silences the rule and
    // only the drives below decide.
    const Attributes twoDataDrives =
        notConfiguredWith({{"ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT", "2"}, {"ATTR_NAME_PHYSICAL_DRIVE_COUNT", "4"}});
    // A data count of 0 silences the rule on counts alone; the primary cases show that drives
    // below can still make it fire.
    const Attributes noDataDrives = notConfiguredWith({{"ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT", "0"}});
    // The message appears while at least one eligible drive does not bypass the cache; if every
    // eligible drive bypasses it, or none is eligible, nothing appears. For example, two bypassing
    // data drives plus a backup give nothing, while two bypassing data drives plus a primary with
    // no accelerator give the message.
    const struct {
        const char* what;
        Attributes controller;
        // The listed drives go under the controller's array; an empty list leaves the array empty.
        std::vector<Volume> volumes;
        Messages expected;
    } cases[] = {
        {"both data drives bypass the cache", twoDataDrives, {{kData, kBypass}, {kData, kBypass}}, {}},
        {"one data drive bypasses the cache", twoDataDrives, {{kData, kBypass}, {kData, kCached}}, kNotEnabled},
        {"one data drive of two without accelerator", twoDataDrives, {{kData, kBypass}, {kData, nullptr}}, kNotEnabled},
        {"no data drive bypasses the cache", twoDataDrives, {{kData, kCached}, {kData, kCached}}, kNotEnabled},
        {"a split-mirror primary adds an eligible drive",
         twoDataDrives,
         {{kData, kBypass}, {kData, kBypass}, {kPrimary, nullptr}},
         kNotEnabled},
        {"a bypassing split-mirror primary",
         twoDataDrives,
         {{kData, kBypass}, {kData, kBypass}, {kPrimary, kBypass}},
         {}},
        {"backups are not eligible", twoDataDrives, {{kData, kBypass}, {kData, kBypass}, {kBackup, nullptr}}, {}},
        {"no data drives and no primary", noDataDrives, {}, {}},
        {"no data drives counted, one primary", noDataDrives, {{kPrimary, kCached}}, kNotEnabled},
        {"no data drives counted, one bypassing primary", noDataDrives, {{kPrimary, kBypass}}, {}},
    };
    // Each case builds its own tree, so no drive carries over into the next case.
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, cacheMessagesWith(c.controller, c.volumes)) << c.what;
}

} // namespace
