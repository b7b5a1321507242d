/*
 * Collects a controller's configuration and status messages into a MessageLists, each with a
 * severity. Rows in the MessageRule tables pair an attribute name and value with a severity and
 * text, and go to addEachMatch. The hand-written helpers cover cases a single name and value
 * cannot express: two attributes that must both match, or a status that picks one of many texts
 * with a fallback. addControllerSettingMessages is the only exported entry point, and it runs the
 * tables and helpers in one fixed sequence against the same lists.
 */
#include "report/presenter/MessageRules.h"

#include "schema/vocabulary/ArrayControllerNames.h"

namespace YLMSDL_PRIVATE {

namespace {

namespace Controller = Interface::StorageMod::ArrayController;

// The reboot attribute appears in three rows with different values, one per reason, so at most one
// of them can fit the attribute's single current value.
const MessageRule kPowerModeRules[] = {
    {Controller::ATTR_NAME_POWER_MODE_WARNING_TEMPERATURE, Controller::ATTR_VALUE_POWER_MODE_WARNING_TEMPERATURE_TRUE,
     SEVERITY_WARNING,
     "The controller has crossed a critical temperature threshold and performance has been reduced to prevent "
     "damaging components."},
    {Controller::ATTR_NAME_POWER_MODE_WARNING_CHANGED_MODE, Controller::ATTR_VALUE_POWER_MODE_WARNING_CHANGED_MODE_TRUE,
     SEVERITY_INFO, "A new power mode was configured."},
    {Controller::ATTR_NAME_POWER_MODE_WARNING_CHANGED_DRIVE,
     Controller::ATTR_VALUE_POWER_MODE_WARNING_CHANGED_DRIVE_TRUE, SEVERITY_INFO,
     "Drive configuration has changed while using configuration based power settings."},
    {Controller::ATTR_NAME_POWER_MODE_WARNING_REBOOT,
     Controller::ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_NO_REASON, SEVERITY_INFO,
     "The controller's configured power mode requires a reboot."},
    {Controller::ATTR_NAME_POWER_MODE_WARNING_REBOOT,
     Controller::ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_POWER_SAVINGS, SEVERITY_INFO,
     "A reboot will enable additional power savings."},
    {Controller::ATTR_NAME_POWER_MODE_WARNING_REBOOT,
     Controller::ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_PERFORMANCE, SEVERITY_INFO,
     "A reboot will enhance the controller's performance."},
};

// A reboot changes the mode in force to the one asked for.
void addModeMessages(const Core::Device& controller, MessageLists& lists)
{
    // The controller's present mode is compared with the HBA setting it has been asked for. A
    // warning appears only when the two disagree in one of the two listed ways, and any other pair
    // adds nothing.
    const std::string mode = controller.GetAttributeString(Controller::ATTR_NAME_CONTROLLER_MODE);
    const std::string hbaModeAsked = controller.GetAttributeString(Controller::ATTR_NAME_HBA_MODE_ENABLED);
    // Present mode HBA with HBA not enabled means the next boot leaves HBA, hence the RAID-mode
    // text. The else-if below covers the reverse, so at most one of the two warnings is added.
    if (mode == Controller::ATTR_VALUE_CONTROLLER_MODE_HBA &&
        hbaModeAsked == Controller::ATTR_VALUE_HBA_MODE_ENABLED_FALSE)
        lists.add(SEVERITY_WARNING, "The controller is in HBA Mode. Rebooting will enable RAID Mode.");
    else if (mode == Controller::ATTR_VALUE_CONTROLLER_MODE_VELTRA &&
             hbaModeAsked == Controller::ATTR_VALUE_HBA_MODE_ENABLED_TRUE)
        lists.add(SEVERITY_WARNING, "The controller is in RAID Mode. Rebooting will enable HBA Mode.");
}

// Three rows share the checksum status attribute with different values: a backup restore or a
// missing board id is a warning, and a failed restore is critical.
const MessageRule kNvramRules[] = {
    {Controller::ATTR_NAME_FLASH_MEMORY_DETACHED, Controller::ATTR_VALUE_FLASH_MEMORY_DETACHED_TRUE, SEVERITY_WARNING,
     "Cache Module flash memory is not installed. Unsupported Configuration: Cache Module functionality is limited. "
     "Action: Install the flash memory to remove these limitations."},
    {Controller::ATTR_NAME_NVRAM_CHECKSUM_STATUS, Controller::ATTR_VALUE_NVRAM_CHECKSUM_STATUS_NO_BOARD_ID,
     SEVERITY_WARNING,
     "NVRAM Error: Board ID could not be read (Read-Only Table failed checksum test). Unrecoverable error."},
    {Controller::ATTR_NAME_NVRAM_CHECKSUM_STATUS, Controller::ATTR_VALUE_NVRAM_CHECKSUM_STATUS_USING_BACKUP,
     SEVERITY_WARNING,
     "NVRAM Error: Bootstrap NVRAM image failed checksum test, but a backup image was found and successfully "
     "restored. A system restart is needed."},
    {Controller::ATTR_NAME_NVRAM_CHECKSUM_STATUS, Controller::ATTR_VALUE_NVRAM_CHECKSUM_STATUS_FAILED,
     SEVERITY_CRITICAL,
     "NVRAM Error: Bootstrap NVRAM image failed checksum test and could not be restored. This error may or may not be "
     "recoverable. A firmware update might be able to correct the error."},
};

// Maps one disabled-configuration status value to the text that follows "The array controller " in
// the message.
struct DisabledConfigReason {
    const char* value;
    const char* reason;
};

// Used for any status that is neither OK nor one of the table's values, so an unlisted status
// still raises a warning.
const char* const kUnlistedDisabledConfig =
    "has an unknown disabled configuration status message. Any configuration command (e.g. logical drive creation, "
    "array expansion, etc.) or modification to the controller will result in the loss of all existing data on the "
    "disabled volume(s).";

const DisabledConfigReason kDisabledConfigReasons[] = {
    {Controller::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_CONFIG,
     "has an unsupported configuration. You may reconfigure the controller, but the existing configuration and data "
     "will be overwritten and potentially lost."},
    {Controller::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_MAX_VOLUMES_REACHED,
     "contains more logical drives than are supported in the current configuration. Any configuration command (e.g. "
     "logical drive creation, array expansion, etc.) or modification to the controller will result in the loss of all "
     "existing data on the disabled volume(s)."},
    {Controller::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_MAX_PDRIVES_REACHED,
     "has a configuration that requires more physical drives than are currently supported. You may reconfigure the "
     "controller, but the existing configuration and data will be overwritten and potentially lost."},
    {Controller::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_NOT_BACKWARDS_COMPATIBLE,
     "contains a volume that was created with a different version of controller firmware and is not "
     "backward-compatible with the current version of firmware. You may reconfigure the controller, but the existing "
     "configuration and data will be overwritten and potentially lost."},
    {Controller::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_PARITY_RAID,
     "contains one or more logical drives with a RAID level that is not supported in the current configuration. Any "
     "configuration command (e.g. logical drive creation, array expansion, etc.) or modification to the controller "
     "will result in the loss of all existing data on the disabled volume(s)."},
    {Controller::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_EXPANDER_FOUND_ON_ZMR,
     "is connected to a SAS expander which is not supported due to a missing cache module, out of date firmware, or "
     "unsupported configuration. Access to the storage may be disabled. If access to the storage is available, making "
     "any configuration change will lead to potential data loss on those logical drives."},
    {Controller::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_EXCEEDED_ZMR_MAX_VOLUMES,
     "is operating without a cache module and contains more logical drives than are supported in the current "
     "configuration. Any configuration command (e.g. logical drive creation, array expansion, etc.) or modification "
     "to the controller will result in the loss of all existing data on the disabled volume(s)."},
    {Controller::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_BAD_VOLUME_POS_ON_ZMR,
     "is operating without a cache module and has a bad volume position. Any configuration command (e.g. logical "
     "drive creation, array expansion, etc.) or modification to the controller will result in the loss of all "
     "existing data on the disabled volume(s)."},
    {Controller::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNSUPPORTED_ZMR_RAID,
     "is operating without a cache module and contains one or more logical drives with a RAID level that is not "
     "supported in the current configuration. Any configuration command (e.g. logical drive creation, array "
     "expansion, etc.) or modification to the controller will result in the loss of all existing data on the "
     "disabled volume(s)."},
    {Controller::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_BAD_DRIVE_INDEX_ON_ZMR,
     "is operating without a cache module and has an invalid physical drive connection. Any configuration command "
     "(e.g. logical drive creation, array expansion, etc.) or modification to the controller will result in the loss "
     "of all existing data on the disabled volume(s)."},
    {Controller::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_REDUNDANT_PATHS_NOT_SUPPORTED,
     "contains redundant connections to one or more physical drives that are not supported in the current "
     "configuration. Please remove the redundant connection(s) or, if your controller supports it, install the "
     "appropriate license key to enable the dual domain feature."},
};

// Adds at most one warning, and only for a present status other than OK.
void addDisabledConfigMessage(const Core::Device& controller, MessageLists& lists)
{
    // Without this check a controller lacking the attribute would be compared as if it had some
    // value and could fall through to the unlisted-status warning.
    if (!controller.HasAttribute(Controller::ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS))
        return;
    const std::string status = controller.GetAttributeString(Controller::ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS);
    // OK means no disabled configuration, so no message.
    if (status == Controller::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_OK)
        return;
    // Starts as the fallback and is replaced only on an exact match.
    const char* reason = kUnlistedDisabledConfig;
    for (const DisabledConfigReason& row : kDisabledConfigReasons) {
        if (status == row.value) {
            reason = row.reason;
            break;
        }
    }
    // Example: a status equal to the maximum-volumes value yields "The array controller contains
    // more logical drives than are supported in the current configuration. ..." as a warning.
    lists.add(SEVERITY_WARNING, std::string("The array controller ") + reason);
}

// Rows for write-cache and read-cache problems, each a warning, checked after the optional-cache
// test in addWriteCacheMessages.
const MessageRule kWriteCacheRules[] = {
    {Controller::ATTR_NAME_CONTROLLER_HAS_R5_WITHOUT_CACHE, Controller::ATTR_VALUE_CONTROLLER_HAS_R5_WITHOUT_CACHE_TRUE,
     SEVERITY_WARNING, "RAID 5 Logical Volume detected without a cache module. Performance will be degraded."},
    {Controller::ATTR_NAME_SPLITCACHE_READ_ALLOCATION_ERROR,
     Controller::ATTR_VALUE_SPLITCACHE_READ_ALLOCATION_ERROR_TRUE, SEVERITY_WARNING,
     "Array Controller read cache was configured for this controller, but the system was unable to allocate the "
     "requested system memory. The read cache memory is set to 0MB."},
    {Controller::ATTR_NAME_SSD_CACHING_NOBATTERY_WARNING, Controller::ATTR_VALUE_SSD_CACHING_NOBATTERY_WARNING_TRUE,
     SEVERITY_WARNING,
     "Warning: Missing or failed battery/capacitor. A Flivo with write-back cache write policy has been detected with "
     "No Battery Write Cache enabled. To prevent data loss caused by a power outage, connect a battery/capacitor as "
     "soon as possible."},
};

// The cache-supported but not-installed warning comes first, and the table rows are checked after
// it on every call.
void addWriteCacheMessages(const Core::Device& controller, MessageLists& lists)
{
    // Both attribute values must match the listed constants. A controller that does not support
    // the cache, or that has one installed, gets no suggestion.
    if (controller.GetAttributeString(Controller::ATTR_NAME_PRASK_CACHE_SUPPORTED) ==
            Controller::ATTR_VALUE_PRASK_CACHE_SUPPORTED_TRUE &&
        controller.GetAttributeString(Controller::ATTR_NAME_PRASK_CACHE_INSTALLED) ==
            Controller::ATTR_VALUE_PRASK_CACHE_INSTALLED_FALSE)
        lists.add(SEVERITY_WARNING, "This controller supports optional write cache but none was detected. Adding write "
                                    "cache will improve performance and enable the creation of RAID 5 volumes.");
    addEachMatch(controller, kWriteCacheRules, lists);
}

// The warning needs the crypto officer password set and encryption off at the same time. Either
// condition alone adds nothing.
void addEncryptionDisabledMessage(const Core::Device& controller, MessageLists& lists)
{
    if (controller.GetAttributeString(Controller::ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET) ==
            Controller::ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_TRUE &&
        controller.GetAttributeString(Controller::ATTR_NAME_ENCRYPTION_ENABLED) ==
            Controller::ATTR_VALUE_ENCRYPTION_ENABLED_FALSE)
        lists.add(SEVERITY_WARNING, "Encryption is disabled for the array controller.");
}

// The initial-status attribute appears in three rows with different values, two critical and one
// warning, so its current value selects at most one of them.
const MessageRule kEncryptionRules[] = {
    {Controller::ATTR_NAME_ENCRYPTION_SELFTEST_STATUS, Controller::ATTR_VALUE_ENCRYPTION_SELFTEST_STATUS_FAILED,
     SEVERITY_CRITICAL, "The array controller failed ASIC encryption self tests."},
    {Controller::ATTR_NAME_ENCRYPTION_CSP_NVRAM_STATUS, Controller::ATTR_VALUE_ENCRYPTION_CSP_NVRAM_STATUS_FAILED,
     SEVERITY_CRITICAL, "The array controller failed to detect CSP NVRAM"},
    {Controller::ATTR_NAME_ENCRYPTION_RTC_SRAM_STATUS, Controller::ATTR_VALUE_ENCRYPTION_RTC_SRAM_STATUS_FAILED,
     SEVERITY_CRITICAL, "The array controller failed to detect RTC SRAM."},
    {Controller::ATTR_NAME_ENCRYPTION_REASON_RTF, Controller::ATTR_VALUE_ENCRYPTION_REASON_RTF_CORRUPT_CSP_NVRAM,
     SEVERITY_CRITICAL, "The array controller has corrupted CSP NVRAM."},
    {Controller::ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_BAD_BOOT_PASSWORD,
     Controller::ATTR_VALUE_ENCRYPTION_LDRIVES_DISABLED_BAD_BOOT_PASSWORD_TRUE, SEVERITY_CRITICAL,
     "Encrypted logical drives are disabled because the controller password did not match."},
    {Controller::ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_IKEK_MISMATCH,
     Controller::ATTR_VALUE_ENCRYPTION_LDRIVES_DISABLED_IKEK_MISMATCH_TRUE, SEVERITY_CRITICAL,
     "Encrypted logical drives are disabled due to master key mismatch."},
    {Controller::ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK_CONTROLLER_KEY,
     Controller::ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_NOT_FOUND, SEVERITY_CRITICAL,
     "The remote key manager indicated that the key manager was not found."},
    {Controller::ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK_CONTROLLER_KEY,
     Controller::ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_CONNECTION_ERROR, SEVERITY_CRITICAL,
     "The key was not obtained from the remotes key manager because of a connection error."},
    {Controller::ATTR_NAME_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD,
     Controller::ATTR_VALUE_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD_TRUE, SEVERITY_WARNING,
     "The controller password is suspended."},
    {Controller::ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED, Controller::ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE,
     SEVERITY_WARNING, "The controller is locked because a valid password has not been entered."},
    {Controller::ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK_CONTROLLER_KEY,
     Controller::ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_NEEDED_BUT_NOT_REQUESTED, SEVERITY_WARNING,
     "The key is needed but has not been requested from the remote key manager."},
};

} // namespace

// Each step gets the same controller and lists and runs once, in this order. Moving a call changes
// where its messages land relative to the others in `lists`.
void addControllerSettingMessages(const Core::Device& controller, MessageLists& lists)
{
    addEachMatch(controller, kPowerModeRules, lists);
    addModeMessages(controller, lists);
    addEachMatch(controller, kNvramRules, lists);
    addDisabledConfigMessage(controller, lists);
    addWriteCacheMessages(controller, lists);
    addEncryptionDisabledMessage(controller, lists);
    addEachMatch(controller, kEncryptionRules, lists);
}

} // namespace YLMSDL_PRIVATE
