/*
 * Table-driven checks that a drive's attribute name/value pairs produce the expected status
 * messages, each a text paired with a severity. One table of MessageCase rows, each a label,
 * attribute pairs and the expected Message list, goes to expectMessages once per physical drive
 * type string, so all three types must answer every row alike. A last test runs the same rows
 * under the tape drive type and expects no messages at all. The rows cover single rules, the
 * fallback each rule uses when a detail attribute is absent, empty or unlisted, and a few
 * combinations that raise several messages at once.
 */
#include "PresenterTestSupport.h"

#include <gtest/gtest.h>

using namespace PresenterTest;

namespace {

// Constants hold messages that more than one row expects, so a text change is made in one place.
// Across the table, erase, wear, path and authentication texts are Warning, the 56-day and percent
// texts are Info, and failure, unsupported-drive and encryption texts are Critical.
const Message kFailed = {"The physical drive has failed.", "Critical"};
// Fallback for an erase in progress, expected when ATTR_NAME_ERASE_STATUS is missing, empty or
// holds a value with no rule, such as SOMETHING_NEW. An erase status given without the
// ERASE_IN_PROGRESS status expects no message, so the erase detail matters only under that status.
const Message kEraseWithoutEraseState = {
    "Drive Offline due to Erase Operation: The physical drive is offline from having an erase in "
    "progress.",
    "Warning"};
// Same fallback pattern for ATTR_VALUE_STATUS_NOT_SUPPORTED: used when ATTR_NAME_NDX_SUPPORT is
// absent or ATTR_VALUE_NDX_SUPPORT_UNKNOWN. Five listed support values each replace it with their
// own Critical text, and a support value without the status expects nothing.
const Message kNotSupportedWithoutSupportState = {
    "Physical drive status: This drive is not supported for configuration and should be disconnected "
    "from this controller.",
    "Critical"};
// Used by the plain rebuilding row and as the first message of the combined row that also has a 2
// percent warning, a missing key and a failed carrier check.
const Message kRebuilding = {"Physical drive status: The data on the physical drive is being rebuilt.", "Warning"};
// The multi-domain path failure does not depend on ATTR_NAME_STATUS. On its own it gives this
// message, and with a failed status the combined row expects it after kFailed.
const Message kPathFailure = {
    "Redundant Path Failure: The physical drive is degraded due to the loss of a redundant path.", "Warning"};
// Wearout takes precedence among the SSD rules. When the wearout trip is set, the 56-day flag and
// a 5 percent warning add nothing, and this is the only message expected.
const Message kWornOut = {"SSD has reached the maximum rated usage limit for writes (wearout) and should be replaced "
                          "immediately.",
                          "Warning"};
// Below the wearout trip, the 56-day flag and the utilisation level combine. Both together give
// one joined text that names the percent, each alone gives its own text, and the NONE level gives
// nothing. This is the 2 percent text on its own.
const Message kBelow2Percent = {"SSD has less than 2% usage remaining before wearout.", "Info"};
// The full-log flag stands alone; in the combined failure row it is expected third, after kFailed
// and kPathFailure.
const Message kWearGaugeLogFull = {"The Plumex Wear Gauge log is full. Wear Gauge parameters are not available.",
                                   "Warning"};
// Carrier authentication has two listed failures: this one and a communication error with its own
// text. Drive authentication is a separate attribute with three failure values, naming no test,
// the first test or the second test, and its PASS value gives nothing.
const Message kCarrierNotAuthentic = {
    "Device carrier authentication failed. This is not an authentic QVX carrier. I/O operations to the "
    "device will not be affected, but the Veltra controller will not control the LEDs to this device.",
    "Warning"};
// Four encryption flags each give one Critical text. This one is also the third message of the
// combined rebuilding row.
const Message kKeyNotFound = {"The Drive Key was not found on the remote key manager for this drive.", "Critical"};

// Firmware rows show that text always follows "Drive model: ", empty when the model attribute is
// missing. The revision sentence is added whenever ATTR_NAME_MIN_GOOD_FIRMWARE_REVISION is
// present, even if empty. A FALSE update flag gives nothing whatever the model. Statuses OK and
// SPUN_DOWN, and an empty attribute set, expect no message.
const MessageCase kDriveCases[] = {
    {"ok and nothing else", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}}, {}},
    {"no attributes", {}, {}},
    {"failed", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}, {kFailed}},
    {"erase without erase state",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS"}},
     {kEraseWithoutEraseState}},
    {"erasing",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS"},
      {"ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_ERASING"}},
     {{"Drive Offline due to Erase Operation: The physical drive is offline and currently being erased.", "Warning"}}},
    {"queued for erase",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS"},
      {"ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_QUEUED_FOR_ERASE"}},
     {{"Drive Offline due to Erase Operation: The physical drive is currently queued for erase.", "Warning"}}},
    {"erase completed",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS"},
      {"ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_COMPLETED"}},
     {{"Drive Offline due to Erase Operation: The physical drive is offline and the erase process has "
       "completed. The drive may now be brought online through the re-enable erased drive command in QVX "
       "Orbisk Administrator.",
       "Warning"}}},
    {"erase aborted",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS"},
      {"ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_ABORTED"}},
     {{"Drive Offline due to Erase Operation: The physical drive is offline and the erase process has been "
       "aborted. The drive may now be brought online through the re-enable erased drive command in QVX "
       "Orbisk Administrator.",
       "Warning"}}},
    {"erase failed",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS"},
      {"ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_FAILED"}},
     {{"Drive Offline due to Erase Operation: The physical drive is offline and the erase process has been "
       "failed. The drive may now be brought online through the re-enable erased drive command in QVX "
       "Orbisk Administrator.",
       "Warning"}}},
    {"sanitize failed",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS"},
      {"ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_SANITIZE_FAILED"}},
     {{"Drive Offline due to Erase Operation: The physical drive is offline. The requested sanitize "
       "operation has failed, and some of the original data may still be present on the drive. The drive "
       "may now be brought online through the re-enable erased drive command in QVX Orbisk Administrator.",
       "Warning"}}},
    {"restricted sanitize failed",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS"},
      {"ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_RESTRICTED_SANITIZE_FAILED"}},
     {{"Drive Offline due to Erase Operation: The physical drive is offline and the sanitize erase process "
       "has been failed.",
       "Warning"}}},
    {"erase state not listed",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS"},
      {"ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_SOMETHING_NEW"}},
     {kEraseWithoutEraseState}},
    {"erase state empty",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS"}, {"ATTR_NAME_ERASE_STATUS", ""}},
     {kEraseWithoutEraseState}},
    {"erase state without erase status", {{"ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_ERASING"}}, {}},
    {"not supported without support state",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_SUPPORTED"}},
     {kNotSupportedWithoutSupportState}},
    {"SATA not supported",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_SUPPORTED"},
      {"ATTR_NAME_NDX_SUPPORT", "ATTR_VALUE_NDX_SUPPORT_SATA_DRIVE_NOT_SUPPORTED"}},
     {{"Physical drive status: SATA drives are not supported for configuration and should be disconnected "
       "from this controller.",
       "Critical"}}},
    {"single port not supported",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_SUPPORTED"},
      {"ATTR_NAME_NDX_SUPPORT", "ATTR_VALUE_NDX_SUPPORT_SINGLE_PORTED_DRIVE_NOT_SUPPORTED"}},
     {{"Physical drive status: Single-ported drives are not supported for configuration and should be "
       "disconnected from this controller.",
       "Critical"}}},
    {"smaller drive not supported",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_SUPPORTED"},
      {"ATTR_NAME_NDX_SUPPORT", "ATTR_VALUE_NDX_SUPPORT_SMALLER_CAPACITY_DRIVE_NOT_SUPPORTED"}},
     {{"Physical drive status: This drive is smaller in size than the drive it is replacing.  It is not "
       "supported for configuration and should be disconnected from this controller.",
       "Critical"}}},
    {"unrecognized drive",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_SUPPORTED"},
      {"ATTR_NAME_NDX_SUPPORT", "ATTR_VALUE_NDX_SUPPORT_UNRECOGNIZED_DRIVE"}},
     {{"Physical drive status: This drive is unrecognizable. It is not supported for configuration and "
       "should be disconnected from this controller.",
       "Critical"}}},
    {"unsupported configuration data",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_SUPPORTED"},
      {"ATTR_NAME_NDX_SUPPORT", "ATTR_VALUE_NDX_SUPPORT_UNSUPPORTED_CONFIGURATION_DATA_ON_DRIVE"}},
     {{"Physical drive status: This drive contains unsupported configuration data. It cannot be used for "
       "configuration and should be disconnected from this controller.",
       "Critical"}}},
    {"support state not listed",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_SUPPORTED"},
      {"ATTR_NAME_NDX_SUPPORT", "ATTR_VALUE_NDX_SUPPORT_UNKNOWN"}},
     {kNotSupportedWithoutSupportState}},
    {"support state without status",
     {{"ATTR_NAME_NDX_SUPPORT", "ATTR_VALUE_NDX_SUPPORT_SATA_DRIVE_NOT_SUPPORTED"}},
     {}},
    {"predictive failure",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE"}},
     {{"Physical drive status: Predictive failure. This physical drive is predicted to fail soon.", "Warning"}}},
    {"rebuilding", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_REBUILDING"}}, {kRebuilding}},
    {"size not valid",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_SIZE_NOT_VALID"}},
     {{"Physical drive status: This drive is not supported for configuration by this version of controller "
       "firmware.",
       "Warning"}}},
    {"no SAS licence",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_UNSUPPORTED_NO_SAS_LICENSE"}},
     {{"Physical drive status: This SAS drive is not supported for configuration because the appropriate "
       "license key is not installed on the controller.",
       "Warning"}}},
    {"status not listed", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_SPUN_DOWN"}}, {}},
    {"path failure",
     {{"ATTR_NAME_MULTI_DOMAIN_STATUS", "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE"}},
     {kPathFailure}},
    {"unsupported configuration member",
     {{"ATTR_NAME_UNSUPPORTED_CONFIG_MEMBER", "ATTR_VALUE_UNSUPPORTED_CONFIG_MEMBER_TRUE"}},
     {{"This physical drive is part of a logical drive that is not supported by the current configuration. "
       "Any configuration command (e.g. logical drive creation, array expansion, etc.) or modification to "
       "the controller will result in the loss of all existing data on the disabled logical drive(s).",
       "Warning"}}},
    {"worn out",
     {{"ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT", "ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_TRUE"}},
     {kWornOut}},
    {"worn out with the 56-day flag",
     {{"ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT", "ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_TRUE"},
      {"ATTR_NAME_EXINFO_HAS_56DAY_WARNING", "ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_TRUE"},
      {"ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING", "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_5PERCENT"}},
     {kWornOut}},
    {"56 days and 5 percent",
     {{"ATTR_NAME_EXINFO_HAS_56DAY_WARNING", "ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_TRUE"},
      {"ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING", "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_5PERCENT"}},
     {{"SSD has less than 5% of usage remaining before wearout. It has less than an estimated 56 days "
       "before it reaches the maximum usage limit and should be replaced as soon as possible.",
       "Info"}}},
    {"56 days and 2 percent",
     {{"ATTR_NAME_EXINFO_HAS_56DAY_WARNING", "ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_TRUE"},
      {"ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING", "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_2PERCENT"}},
     {{"SSD has less than 2% of usage remaining before wearout. It has less than an estimated 56 days "
       "before it reaches the maximum usage limit and should be replaced as soon as possible.",
       "Info"}}},
    {"56 days",
     {{"ATTR_NAME_EXINFO_HAS_56DAY_WARNING", "ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_TRUE"}},
     {{"SSD has less than an estimated 56 days before it reaches the maximum usage limit for writes "
       "(wearout) and should be replaced as soon as possible.",
       "Info"}}},
    {"5 percent",
     {{"ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING", "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_5PERCENT"}},
     {{"SSD has less than 5% usage remaining before wearout.", "Info"}}},
    {"2 percent",
     {{"ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING", "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_2PERCENT"}},
     {kBelow2Percent}},
    {"utilisation not listed",
     {{"ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING", "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_NONE"}},
     {}},
    {"wear-gauge log full", {{"ATTR_NAME_EXINFO_LOG_FULL", "ATTR_VALUE_EXINFO_LOG_FULL_TRUE"}}, {kWearGaugeLogFull}},
    {"spare space below threshold",
     {{"ATTR_NAME_WARNING_AVAILABLE_SPARE_SPACE_BELOW_THRESHOLD",
       "ATTR_VALUE_WARNING_AVAILABLE_SPARE_SPACE_BELOW_THRESHOLD_TRUE"}},
     {{"Available spare space below threshold.", "Warning"}}},
    {"temperature above critical",
     {{"ATTR_NAME_WARNING_TEMPERATURE_EXCEEDED_CRITICAL_THRESHOLD",
       "ATTR_VALUE_WARNING_TEMPERATURE_EXCEEDED_CRITICAL_THRESHOLD_TRUE"}},
     {{"Temperature exceeded critical threshold.", "Warning"}}},
    {"reliability degraded",
     {{"ATTR_NAME_WARNING_DEVICE_RELIABILITY_DEGRADED", "ATTR_VALUE_WARNING_DEVICE_RELIABILITY_DEGRADED_TRUE"}},
     {{"Device reliability has been degraded due to significant media related errors or any internal error "
       "that degrades the device's reliabiity.",
       "Warning"}}},
    {"read-only media",
     {{"ATTR_NAME_WARNING_MEDIA_IN_READ_ONLY_MODE", "ATTR_VALUE_WARNING_MEDIA_IN_READ_ONLY_MODE_TRUE"}},
     {{"Media in read only mode.", "Warning"}}},
    {"memory backup failed",
     {{"ATTR_NAME_WARNING_VOLATILE_MEMORY_BACKUP_DEVICE_FAILED",
       "ATTR_VALUE_WARNING_VOLATILE_MEMORY_BACKUP_DEVICE_FAILED_TRUE"}},
     {{"Volatile memory backup device failed.", "Warning"}}},
    {"authentication failed",
     {{"ATTR_NAME_DRIVE_AUTHENTICATION_STATUS", "ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_FAIL"}},
     {{"Drive authentication failed. The device failed at least one test and cannot be authenticated as a "
       "genuine QVX device. I/O operations to the device will not be affected, but the Veltra controller "
       "will not control the LEDs to this device.",
       "Warning"}}},
    {"first authentication test failed",
     {{"ATTR_NAME_DRIVE_AUTHENTICATION_STATUS", "ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_FAIL_RESULT0"}},
     {{"Drive authentication failed. The device failed the first test and cannot be authenticated as a "
       "genuine QVX device. I/O operations to the device will not be affected, but the Veltra controller "
       "will not control the LEDs to this device.",
       "Warning"}}},
    {"second authentication test failed",
     {{"ATTR_NAME_DRIVE_AUTHENTICATION_STATUS", "ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_FAIL_RESULT1"}},
     {{"Drive authentication failed. The device failed the second test and cannot be authenticated as a "
       "genuine QVX device. I/O operations to the device will not be affected but the Veltra controller "
       "will not control the LEDs to this device.",
       "Warning"}}},
    {"authenticated", {{"ATTR_NAME_DRIVE_AUTHENTICATION_STATUS", "ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_PASS"}}, {}},
    {"carrier not reached",
     {{"ATTR_NAME_CARRIER_AUTHENTICATION_STATUS", "ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_NO_COMMUNICATION"}},
     {{"Authentication on this drive carrier failed due to a communication error. This may not be an "
       "authentic QVX carrier. I/O operations to the device will not be affected, but the Veltra controller "
       "will not control the LEDs to this device.",
       "Warning"}}},
    {"carrier not authentic",
     {{"ATTR_NAME_CARRIER_AUTHENTICATION_STATUS", "ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_FAIL"}},
     {kCarrierNotAuthentic}},
    {"firmware update with model and revision",
     {{"ATTR_NAME_DRIVE_REQUIRES_FW_UPDATE", "ATTR_VALUE_DRIVE_REQUIRES_FW_UPDATE_TRUE"},
      {"ATTR_NAME_DRIVE_MODEL", "KESTRIN 900"},
      {"ATTR_NAME_MIN_GOOD_FIRMWARE_REVISION", "HPD4"}},
     {{"Firmware update recommended. Drive model: KESTRIN 900. Minimum required firmware version: HPD4", "Warning"}}},
    {"firmware update with model only",
     {{"ATTR_NAME_DRIVE_REQUIRES_FW_UPDATE", "ATTR_VALUE_DRIVE_REQUIRES_FW_UPDATE_TRUE"},
      {"ATTR_NAME_DRIVE_MODEL", "KESTRIN 900"}},
     {{"Firmware update recommended. Drive model: KESTRIN 900", "Warning"}}},
    {"firmware update without model or revision",
     {{"ATTR_NAME_DRIVE_REQUIRES_FW_UPDATE", "ATTR_VALUE_DRIVE_REQUIRES_FW_UPDATE_TRUE"}},
     {{"Firmware update recommended. Drive model: ", "Warning"}}},
    {"firmware update with empty revision",
     {{"ATTR_NAME_DRIVE_REQUIRES_FW_UPDATE", "ATTR_VALUE_DRIVE_REQUIRES_FW_UPDATE_TRUE"},
      {"ATTR_NAME_MIN_GOOD_FIRMWARE_REVISION", ""}},
     {{"Firmware update recommended. Drive model: . Minimum required firmware version: ", "Warning"}}},
    {"no firmware update",
     {{"ATTR_NAME_DRIVE_REQUIRES_FW_UPDATE", "ATTR_VALUE_DRIVE_REQUIRES_FW_UPDATE_FALSE"},
      {"ATTR_NAME_DRIVE_MODEL", "KESTRIN 900"}},
     {}},
    {"configuration data on a masked drive",
     {{"ATTR_NAME_MASKED_FROM_HBA_HAS_RIS", "ATTR_VALUE_MASKED_FROM_HBA_HAS_RIS_TRUE"}},
     {{"The drive contains Veltra or Hallix configuration data and has been disabled in order to protect "
       "the configuration data. Please run the \"Clear configuration data\" command on the drive to "
       "re-enable it.",
       "Warning"}}},
    {"bad drive key",
     {{"ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_HAS_BAD_KEY", "ATTR_VALUE_ENCRYPTION_ENABLED_DRIVE_HAS_BAD_KEY_TRUE"}},
     {{"The Drive Key received from Durm or found in CSP NVRAM was the wrong value and did not decrypt the "
       "encryption-related parameters stored in the controller for this drive.",
       "Critical"}}},
    {"key not decrypted",
     {{"ATTR_NAME_ENCRYPTION_UNABLE_TO_DECRYPT_KEK", "ATTR_VALUE_ENCRYPTION_UNABLE_TO_DECRYPT_KEK_TRUE"}},
     {{"The Drive Key received from Durm could not be decrypted using the Drive Key that corresponds to "
       "this drive.",
       "Critical"}}},
    {"key not found",
     {{"ATTR_NAME_ENCRYPTION_KEK_NOT_FOUND", "ATTR_VALUE_ENCRYPTION_KEK_NOT_FOUND_TRUE"}},
     {kKeyNotFound}},
    {"key not retrieved",
     {{"ATTR_NAME_ENCRYPTION_KEK_NOT_RETRIEVED_FROM_NQOL_CONNECTION_ISSUE",
       "ATTR_VALUE_ENCRYPTION_KEK_NOT_RETRIEVED_FROM_NQOL_CONNECTION_ISSUE_TRUE"}},
     {{"The Drive Key was not retrieved from the remote key manager due to connection issues for for this "
       "drive.",
       "Critical"}}},
    {"failed with a path failure and a full log",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"},
      {"ATTR_NAME_MULTI_DOMAIN_STATUS", "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE"},
      {"ATTR_NAME_EXINFO_LOG_FULL", "ATTR_VALUE_EXINFO_LOG_FULL_TRUE"}},
     {kFailed, kPathFailure, kWearGaugeLogFull}},
    {"rebuilding, worn and locked out",
     {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_REBUILDING"},
      {"ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING", "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_2PERCENT"},
      {"ATTR_NAME_ENCRYPTION_KEK_NOT_FOUND", "ATTR_VALUE_ENCRYPTION_KEK_NOT_FOUND_TRUE"},
      {"ATTR_NAME_CARRIER_AUTHENTICATION_STATUS", "ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_FAIL"}},
     {kRebuilding, kBelow2Percent, kKeyNotFound, kCarrierNotAuthentic}},
};

// The three drive kinds share one rule set.
TEST(StatusMessages, PhysicalDrive)
{
    // The same table serves each type, so a rule tied to only one physical type string would fail
    // the other two tests with the same row labels.
    expectMessages("ATTR_VALUE_TYPE_PHYSICAL_DRIVE", kDriveCases);
}

TEST(StatusMessages, PhysicalDrive4Kn)
{
    // A row that passes for ATTR_VALUE_TYPE_PHYSICAL_DRIVE but fails here points to a type check
    // in the rule, not to its message text.
    expectMessages("ATTR_VALUE_TYPE_PHYSICAL_DRIVE4KN", kDriveCases);
}

TEST(StatusMessages, DriveOutsideTheControllerFamily)
{
    // The type outside the controller family also gets every physical drive rule, including the
    // authentication and encryption rows.
    expectMessages("ATTR_VALUE_TYPE_NON_VELTRA_PHYSICAL_DRIVE", kDriveCases);
}

// Every row, including those that give Critical messages for physical drives, must give an empty
// Messages list for the tape type, so the device type decides whether any of these rules apply.
TEST(StatusMessages, TapeDriveHasNoRules)
{
    // Each row's attributes are checked under the tape type, and the row label is streamed so a
    // failure names its row.
    for (const MessageCase& c : kDriveCases)
        EXPECT_EQ(Messages(), messagesOf(kind("ATTR_VALUE_TYPE_TAPE_DRIVE", c.attributes))) << c.what;
}

} // namespace
