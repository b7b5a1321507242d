/*
 * Turns one physical drive's attributes into severity-tagged sentences added to a MessageLists.
 * addPhysicalDriveMessages is the only function outside the anonymous namespace. It runs the
 * status check, the path rules, the wear check, the health rules, the firmware-update check and
 * the key rules, in that fixed order. Status and wear choose among sentences with branching code,
 * and the value tables they use are searched by addFirstMatch. The rule tables go to addEachMatch
 * along with the drive. The tables are constant, and the only state written is lists.
 */
#include "report/presenter/MessageRules.h"

#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

namespace YLMSDL_PRIVATE {

namespace {

namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Controller = Interface::StorageMod::ArrayController;
namespace OutsideDrive = Interface::StorageMod::NonVeltraPhysicalDrive;

// Fallback for an erase-in-progress status whose erase state matches no row of kEraseMessages; the
// lookup and fallback are in addStatusMessages.
const char* const kEraseInProgress =
    "Drive Offline due to Erase Operation: The physical drive is offline from having an erase in progress.";

// Rows pair an erase-status value with a severity and a sentence, and addFirstMatch compares the
// drive's erase-status text against those values. Every row is a warning, like the fallback.
const ValueMessage kEraseMessages[] = {
    {Drive::ATTR_VALUE_ERASE_STATUS_ERASING, SEVERITY_WARNING,
     "Drive Offline due to Erase Operation: The physical drive is offline and currently being erased."},
    {Drive::ATTR_VALUE_ERASE_STATUS_QUEUED_FOR_ERASE, SEVERITY_WARNING,
     "Drive Offline due to Erase Operation: The physical drive is currently queued for erase."},
    {Drive::ATTR_VALUE_ERASE_STATUS_COMPLETED, SEVERITY_WARNING,
     "Drive Offline due to Erase Operation: The physical drive is offline and the erase process has completed. The "
     "drive may now be brought online through the re-enable erased drive command in QVX Orbisk Administrator."},
    {Drive::ATTR_VALUE_ERASE_STATUS_ABORTED, SEVERITY_WARNING,
     "Drive Offline due to Erase Operation: The physical drive is offline and the erase process has been aborted. The "
     "drive may now be brought online through the re-enable erased drive command in QVX Orbisk Administrator."},
    {Drive::ATTR_VALUE_ERASE_STATUS_FAILED, SEVERITY_WARNING,
     "Drive Offline due to Erase Operation: The physical drive is offline and the erase process has been failed. The "
     "drive may now be brought online through the re-enable erased drive command in QVX Orbisk Administrator."},
    {Drive::ATTR_VALUE_ERASE_STATUS_SANITIZE_FAILED, SEVERITY_WARNING,
     "Drive Offline due to Erase Operation: The physical drive is offline. The requested sanitize operation has "
     "failed, and some of the original data may still be present on the drive. The drive may now be brought online "
     "through the re-enable erased drive command in QVX Orbisk Administrator."},
    {Drive::ATTR_VALUE_ERASE_STATUS_RESTRICTED_SANITIZE_FAILED, SEVERITY_WARNING,
     "Drive Offline due to Erase Operation: The physical drive is offline and the sanitize erase process has been "
     "failed."},
};

// Critical fallback, used when the not-supported reason matches no row of kNotSupportedMessages.
const char* const kNotSupported =
    "Physical drive status: This drive is not supported for configuration and should be disconnected from this "
    "controller.";

// Keyed by values of the controller vocabulary's support attribute, though that attribute is read
// from the drive device itself. Every row is critical, matching the fallback.
const ValueMessage kNotSupportedMessages[] = {
    {Controller::ATTR_VALUE_NDX_SUPPORT_SATA_DRIVE_NOT_SUPPORTED, SEVERITY_CRITICAL,
     "Physical drive status: SATA drives are not supported for configuration and should be disconnected from this "
     "controller."},
    {Controller::ATTR_VALUE_NDX_SUPPORT_SINGLE_PORTED_DRIVE_NOT_SUPPORTED, SEVERITY_CRITICAL,
     "Physical drive status: Single-ported drives are not supported for configuration and should be disconnected "
     "from this controller."},
    {Controller::ATTR_VALUE_NDX_SUPPORT_SMALLER_CAPACITY_DRIVE_NOT_SUPPORTED, SEVERITY_CRITICAL,
     "Physical drive status: This drive is smaller in size than the drive it is replacing.  It is not supported for "
     "configuration and should be disconnected from this controller."},
    {Controller::ATTR_VALUE_NDX_SUPPORT_UNRECOGNIZED_DRIVE, SEVERITY_CRITICAL,
     "Physical drive status: This drive is unrecognizable. It is not supported for configuration and should be "
     "disconnected from this controller."},
    {Controller::ATTR_VALUE_NDX_SUPPORT_UNSUPPORTED_CONFIGURATION_DATA_ON_DRIVE, SEVERITY_CRITICAL,
     "Physical drive status: This drive contains unsupported configuration data. It cannot be used for configuration "
     "and should be disconnected from this controller."},
};

// Looked up with the raw status text for any status other than OK and the two statuses with their
// own branches. A status found nowhere here yields no sentence.
const ValueMessage kOtherStatusMessages[] = {
    {Drive::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE, SEVERITY_WARNING,
     "Physical drive status: Predictive failure. This physical drive is predicted to fail soon."},
    {Drive::ATTR_VALUE_STATUS_REBUILDING, SEVERITY_WARNING,
     "Physical drive status: The data on the physical drive is being rebuilt."},
    {Drive::ATTR_VALUE_STATUS_SIZE_NOT_VALID, SEVERITY_WARNING,
     "Physical drive status: This drive is not supported for configuration by this version of controller firmware."},
    {Drive::ATTR_VALUE_STATUS_UNSUPPORTED_NO_SAS_LICENSE, SEVERITY_WARNING,
     "Physical drive status: This SAS drive is not supported for configuration because the appropriate license key "
     "is not installed on the controller."},
};

// Reads the status once and routes it. Erase and not-supported statuses consult their own reason
// attributes and fall back to a generic sentence when no row matches; any other status is looked
// up directly in kOtherStatusMessages.
void addStatusMessages(const Core::Device& drive, MessageLists& lists)
{
    // A drive without a status attribute adds nothing, so the comparisons below never see a
    // missing value.
    if (!drive.HasAttribute(Drive::ATTR_NAME_STATUS))
        return;
    const std::string status = drive.GetAttributeString(Drive::ATTR_NAME_STATUS);
    // A healthy drive adds nothing from this function.
    if (status == Drive::ATTR_VALUE_STATUS_OK)
        return;
    // Not part of the else-if chain below: a failed status also reaches the final else and is
    // looked up in kOtherStatusMessages.
    if (status == Drive::ATTR_VALUE_STATUS_FAILED)
        lists.add(SEVERITY_CRITICAL, "The physical drive has failed.");
    if (status == Drive::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS) {
        // A missing or unlisted erase state reads as an erase in progress.
        if (!addFirstMatch(drive.GetAttributeString(Drive::ATTR_NAME_ERASE_STATUS), kEraseMessages, lists))
            lists.add(SEVERITY_WARNING, kEraseInProgress);
    } else if (status == Drive::ATTR_VALUE_STATUS_NOT_SUPPORTED) {
        // The reason comes from the drive's copy of the controller support attribute. For example,
        // the SATA-not-supported value selects the SATA sentence instead of the generic one.
        if (!addFirstMatch(drive.GetAttributeString(Controller::ATTR_NAME_NDX_SUPPORT), kNotSupportedMessages, lists))
            lists.add(SEVERITY_CRITICAL, kNotSupported);
    } else {
        // The result is ignored here, so an unlisted status adds no sentence, unlike the two
        // branches above.
        addFirstMatch(status, kOtherStatusMessages, lists);
    }
}

// Independent checks handed to addEachMatch. Each row names one attribute and the value that
// triggers its warning, and the rows do not exclude each other.
const MessageRule kPathRules[] = {
    {Drive::ATTR_NAME_MULTI_DOMAIN_STATUS, Drive::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE, SEVERITY_WARNING,
     "Redundant Path Failure: The physical drive is degraded due to the loss of a redundant path."},
    {Drive::ATTR_NAME_UNSUPPORTED_CONFIG_MEMBER, Drive::ATTR_VALUE_UNSUPPORTED_CONFIG_MEMBER_TRUE, SEVERITY_WARNING,
     "This physical drive is part of a logical drive that is not supported by the current configuration. Any "
     "configuration command (e.g. logical drive creation, array expansion, etc.) or modification to the controller "
     "will result in the loss of all existing data on the disabled logical drive(s)."},
};

// Adds at most one wear sentence. The wearout trip wins outright; otherwise the 56-day flag and
// the utilization level combine, with the 56-day cases tested first.
void addWearMessages(const Core::Device& drive, MessageLists& lists)
{
    if (drive.GetAttributeString(Drive::ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT) ==
        Drive::ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_TRUE) {
        lists.add(SEVERITY_WARNING, "SSD has reached the maximum rated usage limit for writes (wearout) and should be "
                                    "replaced immediately.");
        // Returning here keeps the milder 56-day and percentage notices out when the drive has
        // already tripped wearout.
        return;
    }
    const bool days56 = drive.GetAttributeString(Drive::ATTR_NAME_EXINFO_HAS_56DAY_WARNING) ==
                        Drive::ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_TRUE;
    // One attribute carries the utilization level. It is read once and compared against both the 5
    // and the 2 percent values.
    const std::string utilization = drive.GetAttributeString(Drive::ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING);
    const bool below5 = utilization == Drive::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_5PERCENT;
    const bool below2 = utilization == Drive::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_2PERCENT;
    const char* sentence = nullptr;
    // Example: with the 56-day flag set and utilization at the 2 percent value, this test fails
    // and the second sentence is picked. With neither flag set, sentence stays null and nothing is
    // added.
    if (days56 && below5)
        sentence = "SSD has less than 5% of usage remaining before wearout. It has less than an estimated 56 days "
                   "before it reaches the maximum usage limit and should be replaced as soon as possible.";
    else if (days56 && below2)
        sentence = "SSD has less than 2% of usage remaining before wearout. It has less than an estimated 56 days "
                   "before it reaches the maximum usage limit and should be replaced as soon as possible.";
    else if (days56)
        sentence = "SSD has less than an estimated 56 days before it reaches the maximum usage limit for writes "
                   "(wearout) and should be replaced as soon as possible.";
    else if (below5)
        sentence = "SSD has less than 5% usage remaining before wearout.";
    else if (below2)
        sentence = "SSD has less than 2% usage remaining before wearout.";
    // Wear notices short of the trip are informational, unlike the warning above.
    if (sentence)
        lists.add(SEVERITY_INFO, sentence);
}

// Mixes the drive vocabulary with the outside-drive one, all read from the same device. The drive
// and carrier authentication attributes appear in several rows with different values, so the
// sentence follows the exact failure value.
const MessageRule kHealthRules[] = {
    {Drive::ATTR_NAME_EXINFO_LOG_FULL, Drive::ATTR_VALUE_EXINFO_LOG_FULL_TRUE, SEVERITY_WARNING,
     "The Plumex Wear Gauge log is full. Wear Gauge parameters are not available."},
    {OutsideDrive::ATTR_NAME_WARNING_AVAILABLE_SPARE_SPACE_BELOW_THRESHOLD,
     OutsideDrive::ATTR_VALUE_WARNING_AVAILABLE_SPARE_SPACE_BELOW_THRESHOLD_TRUE, SEVERITY_WARNING,
     "Available spare space below threshold."},
    {OutsideDrive::ATTR_NAME_WARNING_TEMPERATURE_EXCEEDED_CRITICAL_THRESHOLD,
     OutsideDrive::ATTR_VALUE_WARNING_TEMPERATURE_EXCEEDED_CRITICAL_THRESHOLD_TRUE, SEVERITY_WARNING,
     "Temperature exceeded critical threshold."},
    {OutsideDrive::ATTR_NAME_WARNING_DEVICE_RELIABILITY_DEGRADED,
     OutsideDrive::ATTR_VALUE_WARNING_DEVICE_RELIABILITY_DEGRADED_TRUE, SEVERITY_WARNING,
     "Device reliability has been degraded due to significant media related errors or any internal error that "
     "degrades the device's reliabiity."},
    {OutsideDrive::ATTR_NAME_WARNING_MEDIA_IN_READ_ONLY_MODE,
     OutsideDrive::ATTR_VALUE_WARNING_MEDIA_IN_READ_ONLY_MODE_TRUE, SEVERITY_WARNING, "Media in read only mode."},
    {OutsideDrive::ATTR_NAME_WARNING_VOLATILE_MEMORY_BACKUP_DEVICE_FAILED,
     OutsideDrive::ATTR_VALUE_WARNING_VOLATILE_MEMORY_BACKUP_DEVICE_FAILED_TRUE, SEVERITY_WARNING,
     "Volatile memory backup device failed."},
    {Drive::ATTR_NAME_DRIVE_AUTHENTICATION_STATUS, Drive::ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_FAIL, SEVERITY_WARNING,
     "Drive authentication failed. The device failed at least one test and cannot be authenticated as a genuine QVX "
     "device. I/O operations to the device will not be affected, but the Veltra controller will not control the LEDs "
     "to this device."},
    {Drive::ATTR_NAME_DRIVE_AUTHENTICATION_STATUS, Drive::ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_FAIL_RESULT0,
     SEVERITY_WARNING,
     "Drive authentication failed. The device failed the first test and cannot be authenticated as a genuine QVX "
     "device. I/O operations to the device will not be affected, but the Veltra controller will not control the LEDs "
     "to this device."},
    {Drive::ATTR_NAME_DRIVE_AUTHENTICATION_STATUS, Drive::ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_FAIL_RESULT1,
     SEVERITY_WARNING,
     "Drive authentication failed. The device failed the second test and cannot be authenticated as a genuine QVX "
     "device. I/O operations to the device will not be affected but the Veltra controller will not control the LEDs "
     "to this device."},
    {Drive::ATTR_NAME_CARRIER_AUTHENTICATION_STATUS, Drive::ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_NO_COMMUNICATION,
     SEVERITY_WARNING,
     "Authentication on this drive carrier failed due to a communication error. This may not be an authentic QVX "
     "carrier. I/O operations to the device will not be affected, but the Veltra controller will not control the "
     "LEDs to this device."},
    {Drive::ATTR_NAME_CARRIER_AUTHENTICATION_STATUS, Drive::ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_FAIL,
     SEVERITY_WARNING,
     "Device carrier authentication failed. This is not an authentic QVX carrier. I/O operations to the device will "
     "not be affected, but the Veltra controller will not control the LEDs to this device."},
};

// The minimum-revision clause is appended only when that attribute exists. Example: model M with
// minimum revision R gives "Firmware update recommended. Drive model: M. Minimum required firmware
// version: R". Without R, the text ends after M with no period.
std::string firmwareUpdateSentence(const Core::Device& drive)
{
    std::string sentence =
        "Firmware update recommended. Drive model: " + drive.GetAttributeString(Drive::ATTR_NAME_DRIVE_MODEL);
    if (drive.HasAttribute(Drive::ATTR_NAME_MIN_GOOD_FIRMWARE_REVISION))
        sentence += ". Minimum required firmware version: " +
                    drive.GetAttributeString(Drive::ATTR_NAME_MIN_GOOD_FIRMWARE_REVISION);
    return sentence;
}

// Configuration-protection and encryption-key problems; every row but the first is critical.
const MessageRule kKeyRules[] = {
    {Drive::ATTR_NAME_MASKED_FROM_HBA_HAS_RIS, Drive::ATTR_VALUE_MASKED_FROM_HBA_HAS_RIS_TRUE, SEVERITY_WARNING,
     "The drive contains Veltra or Hallix configuration data and has been disabled in order to protect the "
     "configuration data. Please run the \"Clear configuration data\" command on the drive to re-enable it."},
    {Drive::ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_HAS_BAD_KEY, Drive::ATTR_VALUE_ENCRYPTION_ENABLED_DRIVE_HAS_BAD_KEY_TRUE,
     SEVERITY_CRITICAL,
     "The Drive Key received from Durm or found in CSP NVRAM was the wrong value and did not decrypt the "
     "encryption-related parameters stored in the controller for this drive."},
    {Drive::ATTR_NAME_ENCRYPTION_UNABLE_TO_DECRYPT_KEK, Drive::ATTR_VALUE_ENCRYPTION_UNABLE_TO_DECRYPT_KEK_TRUE,
     SEVERITY_CRITICAL,
     "The Drive Key received from Durm could not be decrypted using the Drive Key that corresponds to this drive."},
    {Drive::ATTR_NAME_ENCRYPTION_KEK_NOT_FOUND, Drive::ATTR_VALUE_ENCRYPTION_KEK_NOT_FOUND_TRUE, SEVERITY_CRITICAL,
     "The Drive Key was not found on the remote key manager for this drive."},
    {Drive::ATTR_NAME_ENCRYPTION_KEK_NOT_RETRIEVED_FROM_NQOL_CONNECTION_ISSUE,
     Drive::ATTR_VALUE_ENCRYPTION_KEK_NOT_RETRIEVED_FROM_NQOL_CONNECTION_ISSUE_TRUE, SEVERITY_CRITICAL,
     "The Drive Key was not retrieved from the remote key manager due to connection issues for for this drive."},
};

} // namespace

// The order of these calls is the order in which sentences are handed to lists.add: status, path,
// wear, health, firmware, then key problems.
void addPhysicalDriveMessages(const Core::Device& drive, MessageLists& lists)
{
    addStatusMessages(drive, lists);
    addEachMatch(drive, kPathRules, lists);
    addWearMessages(drive, lists);
    addEachMatch(drive, kHealthRules, lists);
    // The firmware sentence is built from other attributes, so it is handled here rather than as a
    // table row.
    if (drive.GetAttributeString(Drive::ATTR_NAME_DRIVE_REQUIRES_FW_UPDATE) ==
        Drive::ATTR_VALUE_DRIVE_REQUIRES_FW_UPDATE_TRUE)
        lists.add(SEVERITY_WARNING, firmwareUpdateSentence(drive));
    addEachMatch(drive, kKeyRules, lists);
}

} // namespace YLMSDL_PRIVATE
