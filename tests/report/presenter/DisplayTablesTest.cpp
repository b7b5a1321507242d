/*
 * Checks the two static tables of CKRUPresenter. sm_displayNames maps an attribute-name key to its
 * display text. sm_displayValues maps an attribute name joined directly to a value key, with no
 * separator, to a display text. InitDisplayTables fills both, and GetDisplayName and
 * GetDisplayValue read them; when they find the tables empty, either lookup fills both. The
 * fixture empties both tables before and after every test, so each test either calls
 * InitDisplayTables itself or relies on a lookup to fill them. The expected contents are written
 * out in the row arrays below, and the counts 19 and 195 recur as literals across the tests.
 */
#include "report/presenter/KRUPresenter.h"

#include <gtest/gtest.h>

#include <string>

using YLMSDL_PRIVATE::CKRUPresenter;

namespace {

// Pairs a full table key with the display text expected under it; both members point at string
// literals, so the row arrays hold only pointers and build no strings of their own.
struct Row {
    // For value rows this is the attribute name followed directly by the value, e.g.
    // ATTR_NAME_STATUS and ATTR_VALUE_STATUS_CRITICAL give
    // ATTR_NAME_STATUSATTR_VALUE_STATUS_CRITICAL; the power-mode rows begin with a display text
    // such as Pending Power Mode instead of an ATTR_NAME_ key, so the name part of a key need not
    // be an ATTR_NAME_ constant.
    const char* key;
    // The exact expected text; it is compared with EXPECT_EQ against the std::string held in the
    // table, which compares characters rather than pointers, so case, spacing and punctuation all
    // count.
    const char* text;
};

// The report keys of attribute names.
const Row kNameRows[] = {
    {"ATTR_NAME_ACCESS_ID", "accessID"},
    {"ATTR_NAME_BOX", "boxNumber"},
    {"ATTR_NAME_CONTROLLER_SERIAL_NUMBER", "serialNumber"},
    {"ATTR_NAME_DEVICE_NUMBER", "deviceNumber"},
    {"ATTR_NAME_DIAGNOSTIC_DATA", "Device"},
    {"ATTR_NAME_ERROR", "MetaProperty"},
    {"ATTR_NAME_MEMBER", "MetaProperty"},
    {"ATTR_NAME_MEMBER_STRUCTURE", "MetaPropertyStructure"},
    {"ATTR_NAME_MEMBER_STRUCTURE_INSTANCE", "MetaStructure"},
    {"ATTR_NAME_NAME", "id"},
    {"ATTR_NAME_PORT", "port"},
    {"ATTR_NAME_SIZE", "size"},
    {"ATTR_NAME_STATUS", "statusLevel"},
    {"ATTR_NAME_STRUCTURE", "MetaStructure"},
    {"ATTR_NAME_SUBSYSTEM_ID", "subSystemID"},
    {"ATTR_NAME_TYPE", "type"},
    {"ATTR_NAME_VALUE", "value"},
    {"ATTR_NAME_VARIATION", "variation"},
    {"ATTR_NAME_WWN_PORT", "wwnPort"},
};

// Display texts keyed by the attribute name joined with the value.
const Row kValueRows[] = {
    {"ATTR_NAME_CACHE_DISABLE_CODEATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_CACHE_READ_ERROR",
     "Cache is disabled because data could not be read from the cache"},
    {"ATTR_NAME_CACHE_DISABLE_CODEATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_CACHE_WRITE_ERROR",
     "Cache is disabled because data could not be written to the cache"},
    {"ATTR_NAME_CACHE_DISABLE_CODEATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_DISABLED_UNTIL_NEXT_SET_CONFIG",
     "Cache is disabled due to a Set Configuration command that was issued"},
    {"ATTR_NAME_CACHE_DISABLE_CODEATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_ECC_ERRORS_DETECTED_AT_POST",
     "Cache is disabled because a large number of ECC errors were detected while testing the cache during POST"},
    {"ATTR_NAME_CACHE_DISABLE_CODEATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_ECC_ERROR_MAX_REACHED",
     "Cache is disabled because the number of cache lines experiencing excessive ECC errors has reached a preset "
     "limit"},
    {"ATTR_NAME_CACHE_DISABLE_CODEATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_MIRROR_COMPARE_TEST_FAILURE",
     "Cache is disabled due to a failed mirror data compare test"},
    {"ATTR_NAME_CACHE_DISABLE_CODEATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_ACCELERATOR_NOT_ATTACHED",
     "Cache is temporarily disabled because the cache module is not attached"},
    {"ATTR_NAME_CACHE_DISABLE_CODEATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_BATTERY_LOW_VOLTAGE",
     "Cache is temporarily disabled due to low battery voltage"},
    {"ATTR_NAME_CACHE_DISABLE_CODEATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_CONFIG_SIGNATURE_MISMATCH",
     "Cache is temporarily disabled due to the configuration signature in the posted write memory not matching the one "
     "stored in the configuration data stored on the drives"},
    {"ATTR_NAME_CACHE_DISABLE_CODEATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_EXPAND_OPERATION",
     "Cache is temporarily disabled due to an expand operation occurring"},
    {"ATTR_NAME_CACHE_DISABLE_CODEATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_FLUSH_DISABLE_COMMAND",
     "Cache is temporarily disabled by the Flush/Disable Posted-Write Cache command"},
    {"ATTR_NAME_CACHE_DISABLE_CODEATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_LOW_RESOURCES",
     "Cache is temporarily disabled due to low resources"},
    {"ATTR_NAME_CACHE_DISABLE_CODEATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_PENALIZE_RAID_6_WITHOUT_ENABLER",
     "Cache is temporarily disabled due the QDG Enabler dongle being missing or broken"},
    {"ATTR_NAME_CACHE_DISABLE_CODEATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_REDUNDANT_BATTERY_LOW_VOLTAGE",
     "Cache is temporarily disabled due to low battery voltage on the redundant controller"},
    {"ATTR_NAME_CACHE_DISABLE_CODEATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_REDUNDANT_CACHE_SIZE_MISMATCH",
     "Cache is temporarily disabled due to a cache size mismatch between the two controllers"},
    {"ATTR_NAME_CACHE_DISABLE_CODEATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_REDUNDANT_CONTROLLER_CACHE_FAILURE",
     "Cache is temporarily disabled due to a failure in the redundant controller's cache"},
    {"ATTR_NAME_CACHE_DISABLE_CODEATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_SNAPSHOT_OPERATION",
     "Cache is temporarily disabled due to a snapshot operation occurring"},
    {"ATTR_NAME_CONTROLLER_FLAGATTR_VALUE_CONTROLLER_FLAG_BIG_MAPS_SUPPORTED",
     "Firmware supports the new big drive assignment maps (128 bits) as well as the big physical drive numbering "
     "(0x80+)"},
    {"ATTR_NAME_CONTROLLER_FLAGATTR_VALUE_CONTROLLER_FLAG_BOOT_BLOCK_INSTALLED", "Boot block flash ROM installed"},
    {"ATTR_NAME_CONTROLLER_FLAGATTR_VALUE_CONTROLLER_FLAG_CONTROLLER_LOCKUP_OCCURED",
     "A controller lockup has occurred"},
    {"ATTR_NAME_CONTROLLER_FLAGATTR_VALUE_CONTROLLER_FLAG_DAISY_CHAIN_SUPPORTED",
     "Firmware supports having more than one SCSI enclosure backplane on the same SCSI bus (i.e. daisy chaining "
     "supported)"},
    {"ATTR_NAME_CONTROLLER_FLAGATTR_VALUE_CONTROLLER_FLAG_DEFERRED_DRIVE_FW_UPDATES_SUPPORTED",
     "Firmware supports deferred code load drive firmware updates"},
    {"ATTR_NAME_CONTROLLER_FLAGATTR_VALUE_CONTROLLER_FLAG_DIAGNOSTIC_MODE",
     "The controller is in Diagnostic Mode and will therefore reject most commands"},
    {"ATTR_NAME_CONTROLLER_FLAGATTR_VALUE_CONTROLLER_FLAG_EXPAND_32MB_FIX",
     "Firmware has been upgraded to support capacity expansion operations that require more than 65535 sectors (32 "
     "MiB) to be relocated per expand iteration"},
    {"ATTR_NAME_CONTROLLER_FLAGATTR_VALUE_CONTROLLER_FLAG_EXTENDED_PHYSICAL_DRIVE_MAPS_SUPPORTED",
     "Controller supports variable-length extended physical drive map and drive numbering"},
    {"ATTR_NAME_CONTROLLER_FLAGATTR_VALUE_CONTROLLER_FLAG_GREATER_THAN_2TB_VOLUMES_SUPPORTED",
     "Firmware supports greater than 2TB logical volumes"},
    {"ATTR_NAME_CONTROLLER_FLAGATTR_VALUE_CONTROLLER_FLAG_INTELLIGENT_DAUGHTER_BOARD_ATTACHED",
     "Intelligent SCSI daughter board is attached"},
    {"ATTR_NAME_CONTROLLER_FLAGATTR_VALUE_CONTROLLER_FLAG_MDC_SUPPORTED", "Firmware supports mixed drive capacities"},
    {"ATTR_NAME_CONTROLLER_FLAGATTR_VALUE_CONTROLLER_FLAG_MMR_CONTROLLER",
     "Controller is operating in minimum-memory mode"},
    {"ATTR_NAME_CONTROLLER_FLAGATTR_VALUE_CONTROLLER_FLAG_MORE_THAN_7_SUPPORTED",
     "Firmware supports 15 drives per SCSI bus"},
    {"ATTR_NAME_CONTROLLER_FLAGATTR_VALUE_CONTROLLER_FLAG_PHY_TO_PHY_MAP_IS_SUPPORTED", "PHY-to-PHY map is supported"},
    {"ATTR_NAME_CONTROLLER_FLAGATTR_VALUE_CONTROLLER_FLAG_RAID_WITH_PARITY_NOT_SUPPORTED",
     "RAID with parity not supported"},
    {"ATTR_NAME_CONTROLLER_FLAGATTR_VALUE_CONTROLLER_FLAG_SAS_KBRT_SUPPORTED",
     "This is a SAS controller that supports KBRT"},
    {"ATTR_NAME_CONTROLLER_FLAGATTR_VALUE_CONTROLLER_FLAG_SAS_REORDER_LUNS_SUPPORTED",
     "Reorder logical drive operation is supported"},
    {"ATTR_NAME_CONTROLLER_FLAGATTR_VALUE_CONTROLLER_FLAG_SAS_SUPPORTED",
     "Controller implements SAS changes documented in the firmware spec"},
    {"ATTR_NAME_CONTROLLER_FLAGATTR_VALUE_CONTROLLER_FLAG_SNAPSHOTS_SUPPORTED", "Firmware supports Snapshot commands"},
    {"ATTR_NAME_CONTROLLER_FLAGATTR_VALUE_CONTROLLER_FLAG_SPLIT_MIRRORS_SUPPORTED",
     "Firmware supports basic splitting and resyncing of mirrored volumes"},
    {"ATTR_NAME_DEVICE_FLAGATTR_VALUE_DEVICE_FLAG_DISK_DRIVE_PRESENT", "Drive Present And Operational"},
    {"ATTR_NAME_DEVICE_FLAGATTR_VALUE_DEVICE_FLAG_DT_CLOCKING_MODE", "DT Clocking Mode"},
    {"ATTR_NAME_DEVICE_FLAGATTR_VALUE_DEVICE_FLAG_MNP_SINCE_FACTORY_RECORDS_SMART_PREDICTIVE_FAILURES",
     "SMART Predictive Failure Errors Are Recorded In The Factory MP Data For This Drive"},
    {"ATTR_NAME_DEVICE_FLAGATTR_VALUE_DEVICE_FLAG_MNP_SINCE_POWER_RECORDS_SMART_PREDICTIVE_FAILURES",
     "SMART Predictive Failure Errors Are Recorded In The Since Power MP Data For This Drive"},
    {"ATTR_NAME_DEVICE_FLAGATTR_VALUE_DEVICE_FLAG_PHY_TO_PHY_MAP_IS_SUPPORTED", "PHY To PHY Map Is Supported"},
    {"ATTR_NAME_DEVICE_FLAGATTR_VALUE_DEVICE_FLAG_QAS_IS_ENABLED", "QAS Is Enabled"},
    {"ATTR_NAME_DEVICE_FLAGATTR_VALUE_DEVICE_FLAG_QAS_IS_SUPPORTED", "QAS Is Supported"},
    {"ATTR_NAME_DEVICE_FLAGATTR_VALUE_DEVICE_FLAG_SMART_PREDICTIVE_FAILURE_DISABLED",
     "SMART Predictive Failure Is Disabled"},
    {"ATTR_NAME_DEVICE_FLAGATTR_VALUE_DEVICE_FLAG_SMART_PREDICTIVE_FAILURE_ENABLED",
     "SMART Predictive Failure Is Enabled"},
    {"ATTR_NAME_DEVICE_FLAGATTR_VALUE_DEVICE_FLAG_SMART_PREDICTIVE_FAILURE_NOT_SUPPORTED",
     "SMART Predictive Failure Not Supported"},
    {"ATTR_NAME_DEVICE_FLAGATTR_VALUE_DEVICE_FLAG_SMART_PREDICTIVE_FAILURE_SUPPORTED",
     "SMART Predictive Failure Supported"},
    {"ATTR_NAME_DEVICE_FLAGATTR_VALUE_DEVICE_FLAG_SMART_REPORTS_OVERHEAT", "Overheat Notification in SMART Log"},
    {"ATTR_NAME_DEVICE_FLAGATTR_VALUE_DEVICE_FLAG_ST_CLOCKING_MODE", "ST Clocking Mode"},
    {"ATTR_NAME_DEVICE_FLAGATTR_VALUE_DEVICE_FLAG_SUPPORTS_DT_AND_ST_CLOCKING", "DT And ST Clocking Supported"},
    {"ATTR_NAME_DEVICE_FLAGATTR_VALUE_DEVICE_FLAG_SUPPORTS_ONLY_DT_CLOCKING", "Only DT Clocking Supported"},
    {"ATTR_NAME_DEVICE_FLAGATTR_VALUE_DEVICE_FLAG_SUPPORTS_PACKETIZED_SCSI", "Supports Packetized SCSI"},
    {"ATTR_NAME_DEVICE_FLAGATTR_VALUE_DEVICE_FLAG_SUPPORTS_SCSI_ARBITRATION_FAIRNESS", "SCSI Arbitration Fairness"},
    {"ATTR_NAME_DEVICE_FLAGATTR_VALUE_DEVICE_FLAG_ULTRA2_SCSI_TRANSFERS_ENABLED", "Ultra2 SCSI Transfers Enabled"},
    {"ATTR_NAME_DEVICE_FLAGATTR_VALUE_DEVICE_FLAG_ULTRA_SCSI_TRANSFERS_ENABLED", "Ultra SCSI Transfers Enabled"},
    {"ATTR_NAME_DEVICE_FLAGATTR_VALUE_DEVICE_FLAG_WIDE_SCSI_DOWN_SHIFTED_TO_NARROW_SCSI",
     "Wide SCSI Down Shifted to Narrow SCSI"},
    {"ATTR_NAME_DEVICE_FLAGATTR_VALUE_DEVICE_FLAG_WIDE_SCSI_TRANSFERS_ENABLED", "Wide SCSI Transfers Enabled"},
    {"ATTR_NAME_EXPAND_DISABLE_CODEATTR_VALUE_EXPAND_DISABLE_CODE_RAM_ALLOCATION_FAILED", "RAM allocation failed"},
    {"ATTR_NAME_EXPAND_DISABLE_CODEATTR_VALUE_EXPAND_DISABLE_CODE_WCXC_FATAL_CACHE_BITS", "WCXC fatal cache bits"},
    {"ATTR_NAME_LAST_FAILURE_REASONATTR_VALUE_LAST_FAILURE_REASON_CHIM_HUNG_BUS", "CHIM Bus Is Hung"},
    {"ATTR_NAME_LAST_FAILURE_REASONATTR_VALUE_LAST_FAILURE_REASON_CHIM_SCAN_FAILED", "CHIM Bus Scan Failed"},
    {"ATTR_NAME_LAST_FAILURE_REASONATTR_VALUE_LAST_FAILURE_REASON_ERROR_ERASING_RIS", "Error Erasing RIS"},
    {"ATTR_NAME_LAST_FAILURE_REASONATTR_VALUE_LAST_FAILURE_REASON_ERROR_SAVING_RIS", "Error Saving RIS"},
    {"ATTR_NAME_LAST_FAILURE_REASONATTR_VALUE_LAST_FAILURE_REASON_INVALID_TARGET_TSH", "Invalid Target TSH"},
    {"ATTR_NAME_META_VALUEATTR_VALUE_INTERFACE_PARALLEL", "Parallel SCSI"},
    {"ATTR_NAME_META_VALUEATTR_VALUE_INTERFACE_SAS", "SAS"},
    {"ATTR_NAME_META_VALUEATTR_VALUE_INTERFACE_SAS_LOGICAL", "SAS Logical"},
    {"ATTR_NAME_META_VALUEATTR_VALUE_INTERFACE_SAS_SSD", "SAS Solid State"},
    {"ATTR_NAME_META_VALUEATTR_VALUE_INTERFACE_SATA", "SATA"},
    {"ATTR_NAME_META_VALUEATTR_VALUE_INTERFACE_SATA_LOGICAL", "SATA Logical"},
    {"ATTR_NAME_META_VALUEATTR_VALUE_INTERFACE_SATA_SSD", "SATA Solid State"},
    {"ATTR_NAME_META_VALUEATTR_VALUE_INTERFACE_NVME", "NVMe Solid State"},
    {"ATTR_NAME_META_VALUEATTR_VALUE_INTERFACE_UNKNOWN", "Unknown"},
    {"ATTR_NAME_NAMENOLK_LOCAL_NVRAM", "Controller NVRAM"},
    {"ATTR_NAME_NAMECONFIGURATION_DATA", "Veltra Configuration Metadata"},
    {"ATTR_NAME_NAMEVANDRI_LOCAL_NVRAM", "Controller NVRAM"},
    {"ATTR_NAME_NAMEERASE_STATE", "Sense Erase Progress"},
    {"ATTR_NAME_NAMEIDENTIFY_LOGICAL_DRIVE", "Logical Drive Identification"},
    {"ATTR_NAME_NAMEKEY_RECORDS", "License Key Records"},
    {"ATTR_NAME_NAMELOGICAL_DRIVE_CONFIG", "Logical Drive Configuration"},
    {"ATTR_NAME_NAMETIDRANE_LOCAL_NVRAM", "Controller NVRAM"},
    {"ATTR_NAME_NAMEMNP_PARAMETER_CONTROL", "Monitor and Performance Parameter Control"},
    {"ATTR_NAME_NAMEMNP_STATUS", "MNP Status"},
    {"ATTR_NAME_NAMEFELLOK_LOCAL_NVRAM", "Controller NVRAM"},
    {"ATTR_NAME_NAMESENSE_MNP_STATISTICS", "Monitor and Performance Statistics"},
    {"ATTR_NAME_NAMESENSE_MNP_VIOLATIONS", "Monitor and Performance Violations"},
    {"ATTR_NAME_NAMESUBSYSTEM_PARAMETERS", "SubSystem Parameters"},
    {"ATTR_NAME_NAMESERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG", "Serial SCSI Physical Drive Error Log"},
    {"ATTR_NAME_NAMEPLUMEX_WEAR_GAUGE", "Plumex Wear Gauge"},
    {"ATTR_NAME_NAMEMIRROR_DRIVE_PAIR_INFO", "Mirror/Parity Group Information"},
    {"ATTR_NAME_NAMEVPD_PAGE_80", "VPD Page 80 - Serial Number"},
    {"ATTR_NAME_NAMEVPD_PAGE_83", "VPD Page 83 - Array Information"},
    {"ATTR_NAME_NAMEbBatteryPICRev", "Battery PIC Revision"},
    {"ATTR_NAME_NAMEbBuffer", "RIS Hex Dump"},
    {"ATTR_NAME_NAMEbCPURev", "CPU Revision"},
    {"ATTR_NAME_NAMEbCmdListVerification", "Command List Verification"},
    {"ATTR_NAME_NAMEbCurrentRedMode", "Current Redundancy Mode"},
    {"ATTR_NAME_NAMEbEPICRev", "EPIC Revision"},
    {"ATTR_NAME_NAMEbPDPIRev", "PDPI Revision"},
    {"ATTR_NAME_NAMEbPPCtoPCI", "PPC to PCI"},
    {"ATTR_NAME_NAMEbPPCtoPCIBridgeStatus", "PPC to PCI Bridge Status"},
    {"ATTR_NAME_NAMEbRedCtlrModesSupported", "Redundant Controller Modes Supported"},
    {"ATTR_NAME_NAMEbRedCtlrStatus", "Redundant Controller Status"},
    {"ATTR_NAME_NAMEbRedOperationFailureReason", "Redundancy Operation Failure Reason"},
    {"ATTR_NAME_NAMEbScsiStatus", "SCSI Status"},
    {"ATTR_NAME_NAMEbWCXCRev", "WCXC Revision"},
    {"ATTR_NAME_NAMEbXBoardHostI2CAutorev", "XBoard Host I2C Autorev"},
    {"ATTR_NAME_NAMEdwCurrentLunOwnership", "Current LUN Ownership"},
    {"ATTR_NAME_NAMEdwPreferredLunOwnership", "Preferred LUN Ownership"},
    {"ATTR_NAME_NAMEinternalPortInfo", "Internal Port Info"},
    {"ATTR_NAME_NAMEexternalPortInfo", "External Port Info"},
    {"ATTR_NAME_NAMEadditionalInternalPortInfo", "Additional Internal Port Info"},
    {"ATTR_NAME_NAMEadditionalExternalPortInfo", "Additional External Port Info"},
    {"ATTR_NAME_NAMEqwBIGTotalBlockCount", "Big Total Block Count"},
    {"ATTR_NAME_NAMEsRAMFirmwareRev", "RAM Firmware Revision"},
    {"ATTR_NAME_NAMEsROMFirmwareRev", "ROM Firmware Revision"},
    {"ATTR_NAME_NAMEsROMInactiveRev", "ROM Inactive Revision"},
    {"ATTR_NAME_NAMEwDaughterboardSizeInMB", "Cache Size In MiB"},
    {"ATTR_NAME_NAMEdwMaximumSafeFullStripeSizeMB", "Maximum Safe Full Stripe Size MiB"},
    {"ATTR_NAME_NAMEwTotalMemorySize", "Total Cache Memory Size"},
    {"ATTR_NAME_NAMEwTotalAvailableMemorySize", "Total Controller Memory Size"},
    {"ATTR_NAME_NAMEsOptionRomFWRev", "Option ROM Version"},
    {"ATTR_NAME_NAMEwOptionRomFWBuild", "Option ROM Build"},
    {"ATTR_NAME_NAMEsHBAFirmwareRev", "HBA Firmware Version"},
    {"ATTR_NAME_NAMEsHBAModeOptionROMRev", "HBA Mode Option ROM Version"},
    {"ATTR_NAME_NAMEbSenseCode", "ASC"},
    {"ATTR_NAME_NAMEbQualifier", "ASCQ"},
    {"ATTR_NAME_NAMEdwPowerModeOperational", "Pending Power Mode"},
    {"ATTR_NAME_NAMEdwPowerModeConfigured", "Current Power Mode"},
    {"ATTR_NAME_NVRAM_LOAD_STATUSATTR_VALUE_NVRAM_LOAD_STATUS_NVRAM_FAILURE", "NVRAM Failure"},
    {"ATTR_NAME_STAMPEDATTR_VALUE_STAMPED_NO", "Not Stamped For Monitoring"},
    {"ATTR_NAME_STAMPEDATTR_VALUE_STAMPED_YES", "Stamped For Monitoring"},
    {"ATTR_NAME_STATUSATTR_VALUE_STATUS_CRITICAL", "Critical"},
    {"ATTR_NAME_STATUSATTR_VALUE_STATUS_INFORMATIONAL", "Informational"},
    {"ATTR_NAME_STATUSATTR_VALUE_STATUS_WARNING", "Warning"},
    {"ATTR_NAME_SWAPPED_CABLE_FLAGATTR_VALUE_SWAPPED_CABLE_FLAG_ACL_DATA_LUN_CONFLICT",
     "LUN conflict while trying to migrate ACL data"},
    {"ATTR_NAME_SWAPPED_CABLE_FLAGATTR_VALUE_SWAPPED_CABLE_FLAG_CABLES_INTERCHANGED",
     "Cables appear to be interchanged"},
    {"ATTR_NAME_SWAPPED_CABLE_FLAGATTR_VALUE_SWAPPED_CABLE_FLAG_DEVICE_TABLE_OVERFLOWED",
     "The controller firmware device table is overflowed"},
    {"ATTR_NAME_SWAPPED_CABLE_FLAGATTR_VALUE_SWAPPED_CABLE_FLAG_DRIVE_MOVEMENT_DETECTED",
     "Drives appear to have been rearranged"},
    {"ATTR_NAME_SWAPPED_CABLE_FLAGATTR_VALUE_SWAPPED_CABLE_FLAG_DRIVE_MOVEMENT_OF_DRIVE_WITH_UNSUPPORTED_CONFIGURATION_"
     "INFORMATION_FORMAT",
     "Configuration information read from the attached drives is not backward-compatible with the current controller's "
     "firmware"},
    {"ATTR_NAME_SWAPPED_CABLE_FLAGATTR_VALUE_SWAPPED_CABLE_FLAG_DRIVE_MOVEMENT_TO_CONTROLLER_WITH_FEWER_DRIVES_"
     "SUPPORTED",
     "A configured array of drives has been moved from a controller that supports more drives than the current "
     "controller supports"},
    {"ATTR_NAME_SWAPPED_CABLE_FLAGATTR_VALUE_SWAPPED_CABLE_FLAG_INSUFFICIENT_ACL_RESOURCES",
     "Insufficient ACL resources while trying to migrate ACL data"},
    {"ATTR_NAME_SWAPPED_CABLE_FLAGATTR_VALUE_SWAPPED_CABLE_FLAG_LOGICAL_DRIVE_ADDED_FROM_DRIVE_MOVEMENT",
     "Logical volumes have been added from a configured array of drives that were attached"},
    {"ATTR_NAME_SWAPPED_CABLE_FLAGATTR_VALUE_SWAPPED_CABLE_FLAG_MAXIMUM_LOGICAL_DRIVE_COUNT_EXCEEDED_FROM_DRIVE_"
     "MOVEMENT",
     "The maximum logical volume count has been exceeded during logical volume addition (some logical volumes couldn't "
     "be added)"},
    {"ATTR_NAME_SWAPPED_CABLE_FLAGATTR_VALUE_SWAPPED_CABLE_FLAG_PHYSICAL_DRIVE_WITH_UNSUPPORTED_QDG_DRIVE_DETECTED",
     "A drive array which had an QDG volume on it was moved to a controller that does not support QDG"},
    {"ATTR_NAME_SWAPPED_CABLE_FLAGATTR_VALUE_SWAPPED_CABLE_FLAG_SPARE_DRIVE_SETTINGS_CLEARED",
     "Spare movement caused the spare configuration map to be cleared"},
    {"ATTR_NAME_SWAPPED_CABLE_FLAGATTR_VALUE_SWAPPED_CABLE_FLAG_UNSUPPORTED_QDG_DRIVE_DETECTED",
     "QDG drive array configuration is detected but is not supported on this controller"},
    {"ATTR_NAME_SWAPPED_CABLE_FLAGATTR_VALUE_SWAPPED_CABLE_FLAG_UNSUPPORTED_DRIVE_MOVEMENT",
     "An unsupported drive rearrangement has been attempted"},
    {"ATTR_NAME_SWAPPED_CABLE_FLAGATTR_VALUE_SWAPPED_CABLE_FLAG_UNSUPPORTED_DRIVE_MOVEMENT_WHILE_EXPANDING",
     "Drive rearrangement is attempted while expand is running (an unsupported operation)"},
    {"ATTR_NAME_TYPEATTR_VALUE_TYPE_ARRAY", "Array"},
    {"ATTR_NAME_TYPEATTR_VALUE_TYPE_ARRAY_CONTROLLER", "ArrayController"},
    {"ATTR_NAME_TYPEATTR_VALUE_TYPE_DISK_EXTENT", "DiskExtent"},
    {"ATTR_NAME_TYPEATTR_VALUE_TYPE_DRIVE_CAGE", "DriveCage"},
    {"ATTR_NAME_TYPEATTR_VALUE_TYPE_EVENT_LOG", "EventLog"},
    {"ATTR_NAME_TYPEATTR_VALUE_TYPE_EVENT_LOG_ENTRY", "LogEntry"},
    {"ATTR_NAME_TYPEATTR_VALUE_TYPE_HBA", "HBA"},
    {"ATTR_NAME_TYPEATTR_VALUE_TYPE_INITIATOR", "Initiator"},
    {"ATTR_NAME_TYPEATTR_VALUE_TYPE_LOGICAL_DRIVE", "LogicalDrive"},
    {"ATTR_NAME_TYPEATTR_VALUE_TYPE_MOD_ROOT", "ModRoot"},
    {"ATTR_NAME_TYPEATTR_VALUE_TYPE_PHY", "PHY"},
    {"ATTR_NAME_TYPEATTR_VALUE_TYPE_PHYSICAL_DRIVE", "PhysicalDrive"},
    {"ATTR_NAME_TYPEATTR_VALUE_TYPE_PHYSICAL_DRIVE4KN", "PhysicalDrive4Kn"},
    {"ATTR_NAME_TYPEATTR_VALUE_TYPE_NON_VELTRA_PHYSICAL_DRIVE", "NonVeltraPhysicalDrive"},
    {"ATTR_NAME_TYPEATTR_VALUE_TYPE_SEP", "SEP"},
    {"ATTR_NAME_TYPEATTR_VALUE_TYPE_STORAGE_ENCLOSURE", "StorageEnclosure"},
    {"ATTR_NAME_TYPEATTR_VALUE_TYPE_STORAGE_SYSTEM", "StorageSystem"},
    {"ATTR_NAME_TYPEATTR_VALUE_TYPE_TAPE_DRIVE", "TapeDrive"},
    {"ATTR_NAME_TYPEATTR_VALUE_TYPE_EXPANDER", "Expander"},
    {"ATTR_NAME_VARIATIONATTR_VALUE_VARIATION_MNP_SINCE_FACTORY", "Since Factory"},
    {"ATTR_NAME_VARIATIONATTR_VALUE_VARIATION_MNP_SINCE_RESET", "Since Reset"},
    {"ATTR_NAME_VARIATIONATTR_VALUE_VARIATION_MNP_SINCE_FACTORY_CACHED", "Since Factory - Cached Values"},
    {"ATTR_NAME_VARIATIONATTR_VALUE_VARIATION_MNP_SINCE_RESET_CACHED", "Since Reset - Cached Values"},
    {"ATTR_NAME_VARIATIONATTR_VALUE_VARIATION_MNP_PARAMETER_CONTROL_CACHED", "Cached Values"},
    {"ATTR_NAME_VARIATIONATTR_VALUE_VARIATION_SERIAL_SCSI_DRIVE_LOG_CACHED", "Cached Values"},
    {"ATTR_NAME_INTERFACEATTR_VALUE_INTERFACE_SATA", "SATA"},
    {"ATTR_NAME_INTERFACEATTR_VALUE_INTERFACE_SAS", "SAS"},
    {"ATTR_NAME_INTERFACEATTR_VALUE_INTERFACE_SAS_SSD", "SAS SSD"},
    {"ATTR_NAME_INTERFACEATTR_VALUE_INTERFACE_SATA_SSD", "SATA SSD"},
    {"ATTR_NAME_INTERFACEATTR_VALUE_INTERFACE_NVME", "NVMe SSD"},
    {"ATTR_NAME_INTERFACEATTR_VALUE_INTERFACE_SEP", "SEP"},
    {"ATTR_NAME_ADAPTER_TYPEATTR_VALUE_ADAPTER_TYPE_GENERIC_HBA", "Generic or chipset Host Bus Adapter"},
    {"ATTR_NAME_ADAPTER_TYPEATTR_VALUE_ADAPTER_TYPE_NVME", "NVMe"},
    {"Pending Power ModeATTR_VALUE_POWER_MODE_INVALID", "Invalid"},
    {"Current Power ModeATTR_VALUE_POWER_MODE_INVALID", "Invalid"},
    {"Pending Power ModeATTR_VALUE_POWER_MODE_LOW", "Min Power"},
    {"Current Power ModeATTR_VALUE_POWER_MODE_LOW", "Min Power"},
    {"Pending Power ModeATTR_VALUE_POWER_MODE_LOW_AUTOMATED", "Balanced"},
    {"Current Power ModeATTR_VALUE_POWER_MODE_LOW_AUTOMATED", "Balanced"},
    {"Pending Power ModeATTR_VALUE_POWER_MODE_PERFORMANT", "Max Performance"},
    {"Current Power ModeATTR_VALUE_POWER_MODE_PERFORMANT", "Max Performance"},
};

// Rows whose words this program chose; only their keys are fixed.
const char* const kOwnWordingKeys[] = {
    "ATTR_NAME_CACHE_DISABLE_CODEATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_PENALIZE_CONFIGURED_AS_BOOT_"
    "CONTROLLER",
    "ATTR_NAME_CONTROLLER_FLAGATTR_VALUE_CONTROLLER_FLAG_INTELLIGENT_DAUGHTER_BOARD_FIRMWARE_MISMATCH",
    "ATTR_NAME_CONTROLLER_FLAGATTR_VALUE_CONTROLLER_FLAG_INTELLIGENT_DAUGHTER_BOARD_FIRMWARE_MISMATCH_2",
    "ATTR_NAME_ADAPTER_TYPEATTR_VALUE_ADAPTER_TYPE_CSMI_HBA",
};

// Each test starts with the tables as static initialisation leaves them, and leaves them so.
class DisplayTables : public ::testing::Test {
protected:
    // The tables are static and outlive each fixture object, so emptying here makes every test
    // start from empty tables even when an earlier test in the same process filled or edited them.
    void SetUp() override { empty(); }
    // Emptying again afterwards keeps entries a test filled or altered by hand, such as the
    // changed warning text in FilledOnceThenOnlyRead, from being seen by the next test to run.
    void TearDown() override { empty(); }
    // Also called from inside a test body to return to empty tables between two checks, as
    // FirstLookupOfEitherKindFillsBoth does between its name and value lookups.
    static void empty()
    {
        // Names and values are emptied together, because a lookup fills both and the size checks
        // of 19 and 195 assume neither table kept entries from before.
        CKRUPresenter::sm_displayNames.clear();
        CKRUPresenter::sm_displayValues.clear();
    }
};

// Pins the name table to exactly the rows of kNameRows with exactly their texts; an added, removed
// or reworded entry in the presenter makes this test fail.
TEST_F(DisplayTables, NameTableHoldsExactlyItsRows)
{
    // The fixture left the tables empty, so this explicit call is what fills them in this test.
    CKRUPresenter::InitDisplayTables();
    // The element count comes from the size of the whole array divided by the size of one Row, 19
    // here; since all 19 keys are distinct, an equal size together with every key being found
    // below means the table holds no entry beyond these rows.
    EXPECT_EQ(sizeof kNameRows / sizeof kNameRows[0], CKRUPresenter::sm_displayNames.size());
    // Rows may share a text, as ATTR_NAME_ERROR and ATTR_NAME_MEMBER both map to MetaProperty, and
    // ATTR_NAME_STRUCTURE and ATTR_NAME_MEMBER_STRUCTURE_INSTANCE both to MetaStructure; only the
    // keys must differ for the count check to hold.
    for (const Row& row : kNameRows) {
        // Looks in the stored table directly rather than through GetDisplayName, so what is
        // checked is the table's own entry and not whatever a lookup might return for a missing
        // key.
        Common::map<std::string, std::string>::iterator found = CKRUPresenter::sm_displayNames.find(row.key);
        // ASSERT ends the test at the first missing key, so the next line never dereferences
        // end(); the streamed key names the failing row in the output.
        ASSERT_NE(CKRUPresenter::sm_displayNames.end(), found) << row.key;
        EXPECT_EQ(row.text, found->second) << row.key;
    }
}

// Pins the value table: all rows of kValueRows with their exact texts, plus the kOwnWordingKeys
// rows, whose texts must only exist and be non-empty.
TEST_F(DisplayTables, ValueTableHoldsExactlyItsRows)
{
    // Filled explicitly, since the fixture left the table empty.
    CKRUPresenter::InitDisplayTables();
    // Counts both arrays the same way as the name test; with 4 own-wording keys, kValueRows must
    // hold 191 rows for the total to reach 195.
    const unsigned rows = sizeof kValueRows / sizeof kValueRows[0] + sizeof kOwnWordingKeys / sizeof kOwnWordingKeys[0];
    // Ties the arrays to the literal 195 used by the other tests, so a row added to or removed
    // from either array fails here and shows that every other count of the value table must change
    // with it.
    EXPECT_EQ(195u, rows);
    // With all listed keys distinct, an equal size and every key found mean the table has no entry
    // outside the two arrays.
    EXPECT_EQ(rows, CKRUPresenter::sm_displayValues.size());
    // Each fully worded row is matched by key and by text; several keys share a text, such as
    // Controller NVRAM for four different NVRAM names, or Cached Values for two variations.
    for (const Row& row : kValueRows) {
        Common::map<std::string, std::string>::iterator found = CKRUPresenter::sm_displayValues.find(row.key);
        // Stops at the first missing key, so the dereference on the following line never reaches
        // end().
        ASSERT_NE(CKRUPresenter::sm_displayValues.end(), found) << row.key;
        EXPECT_EQ(row.text, found->second) << row.key;
    }
    // For these keys only presence and a non-empty text are checked, so their wording can change
    // without touching this test, while dropping any of them still fails.
    for (const char* key : kOwnWordingKeys) {
        Common::map<std::string, std::string>::iterator found = CKRUPresenter::sm_displayValues.find(key);
        ASSERT_NE(CKRUPresenter::sm_displayValues.end(), found) << key;
        // empty() here is the std::string member of the stored text, not the fixture's helper of
        // the same name.
        EXPECT_FALSE(found->second.empty()) << key;
    }
}

// Iterating sm_displayValues must visit its keys in strictly ascending order as std::string's
// operator< ranks them, byte by byte; equal neighbours also fail because the check is strict. Only
// the value table is walked.
TEST_F(DisplayTables, KeptInAscendingKeyOrder)
{
    CKRUPresenter::InitDisplayTables();
    // Holds the key seen on the previous step; on the first step it is still default-constructed.
    std::string previous;
    for (Common::map<std::string, std::string>::iterator entry = CKRUPresenter::sm_displayValues.begin();
         entry != CKRUPresenter::sm_displayValues.end(); ++entry) {
        // Example: ATTR_NAME_NAMEbBuffer must come after ATTR_NAME_NAMEVPD_PAGE_83, because
        // lowercase letters have higher character codes than uppercase ones; likewise the Current
        // Power Mode keys come after every ATTR_ key and before the Pending Power Mode keys.
        EXPECT_LT(previous, entry->first);
        previous = entry->first;
    }
}

// Shows that either kind of lookup, made on empty tables, fills both tables in full and not only
// the one it reads.
TEST_F(DisplayTables, FirstLookupOfEitherKindFillsBoth)
{
    // A name lookup on empty tables; ATTR_NAME_NAME maps to id in kNameRows.
    EXPECT_EQ("id", CKRUPresenter::GetDisplayName("ATTR_NAME_NAME"));
    EXPECT_EQ(19u, CKRUPresenter::sm_displayNames.size());
    // The value table was filled as well, although only a name was looked up.
    EXPECT_EQ(195u, CKRUPresenter::sm_displayValues.size());

    // Back to empty, so the value lookup below has to fill the tables on its own.
    empty();
    // Name and value are joined into ATTR_NAME_STATUSATTR_VALUE_STATUS_CRITICAL, whose row reads
    // Critical; the third argument is left empty in every call in these tests.
    EXPECT_EQ("Critical", CKRUPresenter::GetDisplayValue("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_CRITICAL", ""));
    // The name table was filled as well, although only a value was looked up.
    EXPECT_EQ(19u, CKRUPresenter::sm_displayNames.size());
    EXPECT_EQ(195u, CKRUPresenter::sm_displayValues.size());
}

// Once the tables are filled, lookups read the live entries: a text edited in place is what
// GetDisplayValue returns, so the lookup neither refills tables that are not empty nor answers
// from a copy taken at fill time.
TEST_F(DisplayTables, FilledOnceThenOnlyRead)
{
    // Used only to fill both tables; the returned name is not checked.
    CKRUPresenter::GetDisplayName("ATTR_NAME_TYPE");
    // Overwrites the text of a real row in place; TearDown empties the tables, so the edit does
    // not outlast this test.
    CKRUPresenter::sm_displayValues["ATTR_NAME_STATUSATTR_VALUE_STATUS_WARNING"] = "changed";
    // A refill would have restored Warning, so getting changed back shows the table was read as it
    // stood.
    EXPECT_EQ("changed", CKRUPresenter::GetDisplayValue("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_WARNING", ""));
}

// A key matches only when the joined name and value equal a stored key character for character;
// near misses find nothing, and looking them up adds no entry to either table.
TEST_F(DisplayTables, KeysMatchWholeAndExactly)
{
    // Each pair differs from a real row by one detail: a value with no row (STATUS_OK, TYPE_PORT),
    // a trailing space, an extra underscore, lower case, or a value cut one letter short.
    const struct {
        const char* name;
        const char* value;
    } misses[] = {
        {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},        {"ATTR_NAME_STATUS ", "ATTR_VALUE_STATUS_CRITICAL"},
        {"ATTR_NAME_STATUS_", "ATTR_VALUE_STATUS_CRITICAL"}, {"attr_name_status", "attr_value_status_critical"},
        {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_CRITICA"},   {"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PORT"},
    };
    CKRUPresenter::InitDisplayTables();
    // Each miss is checked twice: once against the table, then by a lookup that must leave the
    // table unchanged.
    for (const auto& miss : misses) {
        // Joined the same way as the table keys; for example ATTR_NAME_STATUS_ with
        // ATTR_VALUE_STATUS_CRITICAL gives ATTR_NAME_STATUS_ATTR_VALUE_STATUS_CRITICAL, one
        // underscore more than the real row, so it is absent.
        EXPECT_EQ(CKRUPresenter::sm_displayValues.end(),
                  CKRUPresenter::sm_displayValues.find(std::string(miss.name) + miss.value));
        // The returned text is ignored; what a miss returns is not pinned here, only that it
        // leaves the table as it was.
        CKRUPresenter::GetDisplayValue(miss.name, miss.value, "");
        // The size must stay at 195 after each miss, so a lookup that stored a default entry for
        // an unknown key would fail on the first pair with 196.
        EXPECT_EQ(195u, CKRUPresenter::sm_displayValues.size()) << miss.name << miss.value;
    }
    // The name table holds ATTR_NAME_CONTROLLER_SERIAL_NUMBER but not ATTR_NAME_SERIAL_NUMBER, so
    // this lookup is a miss.
    CKRUPresenter::GetDisplayName("ATTR_NAME_SERIAL_NUMBER");
    // The missed name lookup added nothing either.
    EXPECT_EQ(19u, CKRUPresenter::sm_displayNames.size());
}

// Filling tables that are already full must leave one entry per key, adding no duplicate and no
// extra entry, so the sizes match a single fill.
TEST_F(DisplayTables, FillingAgainKeepsOneEntryPerKey)
{
    CKRUPresenter::InitDisplayTables();
    // The second fill runs over tables the first call already filled.
    CKRUPresenter::InitDisplayTables();
    EXPECT_EQ(19u, CKRUPresenter::sm_displayNames.size());
    EXPECT_EQ(195u, CKRUPresenter::sm_displayValues.size());
}

} // namespace
