/*
 * Builds two static lookup tables that turn raw attribute names, and name/value pairs taken from
 * device diagnostics, into report text, and answers lookups against them. InitDisplayTables copies
 * the constant row arrays into sm_displayNames, keyed by attribute name, and into
 * sm_displayValues, keyed by an attribute name joined directly to a value. It then builds a
 * JoinedKeyIndex over each table. FindDisplayName and FindDisplayValue both run
 * EnsureDisplayTables first, which fills the tables on first use and rebuilds an index when Covers
 * says it does not match its table, so callers need no setup call. Row order matters only where
 * two rows produce the same key: the later write wins.
 */
#include "report/presenter/KRUPresenter.h"

#include "report/presenter/JoinedKeyIndex.h"

#include "core/vocabulary/DiagnosticMod.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/DiskExtentNames.h"
#include "schema/vocabulary/EnclosureNames.h"
#include "schema/vocabulary/HostBusAdapterNames.h"
#include "schema/vocabulary/PhyNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

namespace YLMSDL_PRIVATE {

// Maps an attribute name to the short key the report uses for it. InitDisplayTables fills it from
// kNameRows, and lookups reach it through displayNameIndex, not by direct find.
Common::map<std::string, std::string> CKRUPresenter::sm_displayNames;
// Maps an attribute name followed directly by one of its values, with no separator, to readable
// text. The emptiness test in EnsureDisplayTables depends on this table getting at least one row
// from InitDisplayTables.
Common::map<std::string, std::string> CKRUPresenter::sm_displayValues;

namespace {

namespace Composite = Interface::DiagnosticMod::AttributeComposite;
namespace Controller = Interface::StorageMod::ArrayController;
namespace ControllerDiagnostics = Interface::DiagnosticMod::ArrayController;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Adapter = Interface::StorageMod::HostBusAdapter;
namespace Storage = Interface::StorageMod;

// One attribute name and the key the report shows for it. Several names may share a key, but each
// name should appear only once, because a repeated name would overwrite the earlier entry.
struct NameRow {
    const char* name;
    const char* key;
};

// Two pairs of names share a key here: ATTR_NAME_ERROR and ATTR_NAME_MEMBER both become
// "MetaProperty", and ATTR_NAME_STRUCTURE and ATTR_NAME_MEMBER_STRUCTURE_INSTANCE both become
// "MetaStructure". Nothing collides because the table is keyed by name. ATTR_NAME_NAME becomes
// "id"; the title rows below reuse that same name as their key prefix.
const NameRow kNameRows[] = {
    {Composite::ATTR_NAME_ACCESS_ID, "accessID"},
    {Storage::StorageEnclosure::ATTR_NAME_BOX, "boxNumber"},
    {Controller::ATTR_NAME_CONTROLLER_SERIAL_NUMBER, "serialNumber"},
    {Drive::ATTR_NAME_DEVICE_NUMBER, "deviceNumber"},
    {Composite::ATTR_NAME_DIAGNOSTIC_DATA, "Device"},
    {Composite::ATTR_NAME_ERROR, "MetaProperty"},
    {Composite::ATTR_NAME_MEMBER, "MetaProperty"},
    {Composite::ATTR_NAME_MEMBER_STRUCTURE, "MetaPropertyStructure"},
    {Composite::ATTR_NAME_MEMBER_STRUCTURE_INSTANCE, "MetaStructure"},
    {Composite::ATTR_NAME_NAME, "id"},
    {Storage::DriveCage::ATTR_NAME_PORT, "port"},
    {Composite::ATTR_NAME_SIZE, "size"},
    {Composite::ATTR_NAME_STATUS, "statusLevel"},
    {Composite::ATTR_NAME_STRUCTURE, "MetaStructure"},
    {Adapter::ATTR_NAME_SUBSYSTEM_ID, "subSystemID"},
    {Interface::ZOLTMod::Device::ATTR_NAME_TYPE, "type"},
    {Composite::ATTR_NAME_VALUE, "value"},
    {Composite::ATTR_NAME_VARIATION, "variation"},
    {Adapter::ATTR_NAME_WWN_PORT, "wwnPort"},
};

// A value row's key is its name immediately followed by its value.
struct ValueRow {
    // Attribute name that forms the front of the joined key.
    const char* name;
    // Attribute value appended to name with no separator, so name "X" with value "Y" gives the key
    // "XY".
    const char* value;
    // Readable text stored under the joined key.
    const char* text;
};

// Cache-disable codes, all under ATTR_NAME_CACHE_DISABLE_CODE. Every value is distinct, so each
// row adds its own key. The texts separate permanent causes from temporary ones according to the
// constant's name.
const ValueRow kCacheDisableRows[] = {
    {Controller::ATTR_NAME_CACHE_DISABLE_CODE,
     Controller::ATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_CACHE_READ_ERROR,
     "Cache is disabled because data could not be read from the cache"},
    {Controller::ATTR_NAME_CACHE_DISABLE_CODE,
     Controller::ATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_CACHE_WRITE_ERROR,
     "Cache is disabled because data could not be written to the cache"},
    {Controller::ATTR_NAME_CACHE_DISABLE_CODE,
     Controller::ATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_DISABLED_UNTIL_NEXT_SET_CONFIG,
     "Cache is disabled due to a Set Configuration command that was issued"},
    {Controller::ATTR_NAME_CACHE_DISABLE_CODE,
     Controller::ATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_ECC_ERRORS_DETECTED_AT_POST,
     "Cache is disabled because a large number of ECC errors were detected while testing the cache during POST"},
    {Controller::ATTR_NAME_CACHE_DISABLE_CODE,
     Controller::ATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_ECC_ERROR_MAX_REACHED,
     "Cache is disabled because the number of cache lines experiencing excessive ECC errors has reached a preset "
     "limit"},
    {Controller::ATTR_NAME_CACHE_DISABLE_CODE,
     Controller::ATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_MIRROR_COMPARE_TEST_FAILURE,
     "Cache is disabled due to a failed mirror data compare test"},
    {Controller::ATTR_NAME_CACHE_DISABLE_CODE,
     Controller::ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_ACCELERATOR_NOT_ATTACHED,
     "Cache is temporarily disabled because the cache module is not attached"},
    {Controller::ATTR_NAME_CACHE_DISABLE_CODE,
     Controller::ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_BATTERY_LOW_VOLTAGE,
     "Cache is temporarily disabled due to low battery voltage"},
    {Controller::ATTR_NAME_CACHE_DISABLE_CODE,
     Controller::ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_CONFIG_SIGNATURE_MISMATCH,
     "Cache is temporarily disabled due to the configuration signature in the posted write memory not matching the "
     "one stored in the configuration data stored on the drives"},
    {Controller::ATTR_NAME_CACHE_DISABLE_CODE,
     Controller::ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_EXPAND_OPERATION,
     "Cache is temporarily disabled due to an expand operation occurring"},
    {Controller::ATTR_NAME_CACHE_DISABLE_CODE,
     Controller::ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_FLUSH_DISABLE_COMMAND,
     "Cache is temporarily disabled by the Flush/Disable Posted-Write Cache command"},
    {Controller::ATTR_NAME_CACHE_DISABLE_CODE,
     Controller::ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_LOW_RESOURCES,
     "Cache is temporarily disabled due to low resources"},
    {Controller::ATTR_NAME_CACHE_DISABLE_CODE,
     Controller::ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_PENALIZE_RAID_6_WITHOUT_ENABLER,
     "Cache is temporarily disabled due the QDG Enabler dongle being missing or broken"},
    {Controller::ATTR_NAME_CACHE_DISABLE_CODE,
     Controller::ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_REDUNDANT_BATTERY_LOW_VOLTAGE,
     "Cache is temporarily disabled due to low battery voltage on the redundant controller"},
    {Controller::ATTR_NAME_CACHE_DISABLE_CODE,
     Controller::ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_REDUNDANT_CACHE_SIZE_MISMATCH,
     "Cache is temporarily disabled due to a cache size mismatch between the two controllers"},
    {Controller::ATTR_NAME_CACHE_DISABLE_CODE,
     Controller::ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_REDUNDANT_CONTROLLER_CACHE_FAILURE,
     "Cache is temporarily disabled due to a failure in the redundant controller's cache"},
    {Controller::ATTR_NAME_CACHE_DISABLE_CODE,
     Controller::ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_SNAPSHOT_OPERATION,
     "Cache is temporarily disabled due to a snapshot operation occurring"},
    {Controller::ATTR_NAME_CACHE_DISABLE_CODE,
     Controller::ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_PENALIZE_CONFIGURED_AS_BOOT_CONTROLLER,
     "Cache is temporarily disabled because this controller model is configured as a boot controller, which is not "
     "a recommended configuration"},
};

// Controller flags, all keyed under ATTR_NAME_CONTROLLER_FLAG. The two daughter-board
// firmware-mismatch values give separate keys with different texts, one long and one short.
// Neither overwrites the other, because their value constants differ.
const ValueRow kControllerFlagRows[] = {
    {Controller::ATTR_NAME_CONTROLLER_FLAG, Controller::ATTR_VALUE_CONTROLLER_FLAG_BIG_MAPS_SUPPORTED,
     "Firmware supports the new big drive assignment maps (128 bits) as well as the big physical drive numbering "
     "(0x80+)"},
    {Controller::ATTR_NAME_CONTROLLER_FLAG, Controller::ATTR_VALUE_CONTROLLER_FLAG_BOOT_BLOCK_INSTALLED,
     "Boot block flash ROM installed"},
    {Controller::ATTR_NAME_CONTROLLER_FLAG, Controller::ATTR_VALUE_CONTROLLER_FLAG_CONTROLLER_LOCKUP_OCCURED,
     "A controller lockup has occurred"},
    {Controller::ATTR_NAME_CONTROLLER_FLAG, Controller::ATTR_VALUE_CONTROLLER_FLAG_DAISY_CHAIN_SUPPORTED,
     "Firmware supports having more than one SCSI enclosure backplane on the same SCSI bus (i.e. daisy chaining "
     "supported)"},
    {Controller::ATTR_NAME_CONTROLLER_FLAG, Controller::ATTR_VALUE_CONTROLLER_FLAG_DEFERRED_DRIVE_FW_UPDATES_SUPPORTED,
     "Firmware supports deferred code load drive firmware updates"},
    {Controller::ATTR_NAME_CONTROLLER_FLAG, Controller::ATTR_VALUE_CONTROLLER_FLAG_DIAGNOSTIC_MODE,
     "The controller is in Diagnostic Mode and will therefore reject most commands"},
    {Controller::ATTR_NAME_CONTROLLER_FLAG, Controller::ATTR_VALUE_CONTROLLER_FLAG_EXPAND_32MB_FIX,
     "Firmware has been upgraded to support capacity expansion operations that require more than 65535 sectors (32 "
     "MiB) to be relocated per expand iteration"},
    {Controller::ATTR_NAME_CONTROLLER_FLAG,
     Controller::ATTR_VALUE_CONTROLLER_FLAG_EXTENDED_PHYSICAL_DRIVE_MAPS_SUPPORTED,
     "Controller supports variable-length extended physical drive map and drive numbering"},
    {Controller::ATTR_NAME_CONTROLLER_FLAG, Controller::ATTR_VALUE_CONTROLLER_FLAG_GREATER_THAN_2TB_VOLUMES_SUPPORTED,
     "Firmware supports greater than 2TB logical volumes"},
    {Controller::ATTR_NAME_CONTROLLER_FLAG, Controller::ATTR_VALUE_CONTROLLER_FLAG_INTELLIGENT_DAUGHTER_BOARD_ATTACHED,
     "Intelligent SCSI daughter board is attached"},
    {Controller::ATTR_NAME_CONTROLLER_FLAG, Controller::ATTR_VALUE_CONTROLLER_FLAG_MDC_SUPPORTED,
     "Firmware supports mixed drive capacities"},
    {Controller::ATTR_NAME_CONTROLLER_FLAG, Controller::ATTR_VALUE_CONTROLLER_FLAG_MMR_CONTROLLER,
     "Controller is operating in minimum-memory mode"},
    {Controller::ATTR_NAME_CONTROLLER_FLAG, Controller::ATTR_VALUE_CONTROLLER_FLAG_MORE_THAN_7_SUPPORTED,
     "Firmware supports 15 drives per SCSI bus"},
    {Controller::ATTR_NAME_CONTROLLER_FLAG, Controller::ATTR_VALUE_CONTROLLER_FLAG_PHY_TO_PHY_MAP_IS_SUPPORTED,
     "PHY-to-PHY map is supported"},
    {Controller::ATTR_NAME_CONTROLLER_FLAG, Controller::ATTR_VALUE_CONTROLLER_FLAG_RAID_WITH_PARITY_NOT_SUPPORTED,
     "RAID with parity not supported"},
    {Controller::ATTR_NAME_CONTROLLER_FLAG, Controller::ATTR_VALUE_CONTROLLER_FLAG_SAS_KBRT_SUPPORTED,
     "This is a SAS controller that supports KBRT"},
    {Controller::ATTR_NAME_CONTROLLER_FLAG, Controller::ATTR_VALUE_CONTROLLER_FLAG_SAS_REORDER_LUNS_SUPPORTED,
     "Reorder logical drive operation is supported"},
    {Controller::ATTR_NAME_CONTROLLER_FLAG, Controller::ATTR_VALUE_CONTROLLER_FLAG_SAS_SUPPORTED,
     "Controller implements SAS changes documented in the firmware spec"},
    {Controller::ATTR_NAME_CONTROLLER_FLAG, Controller::ATTR_VALUE_CONTROLLER_FLAG_SNAPSHOTS_SUPPORTED,
     "Firmware supports Snapshot commands"},
    {Controller::ATTR_NAME_CONTROLLER_FLAG, Controller::ATTR_VALUE_CONTROLLER_FLAG_SPLIT_MIRRORS_SUPPORTED,
     "Firmware supports basic splitting and resyncing of mirrored volumes"},
    {Controller::ATTR_NAME_CONTROLLER_FLAG,
     Controller::ATTR_VALUE_CONTROLLER_FLAG_INTELLIGENT_DAUGHTER_BOARD_FIRMWARE_MISMATCH,
     "A firmware upgrade is required on the controllers of this multi-board configuration: the boards run firmware "
     "versions that do not work together. Upgrade every board to the same, latest firmware version"},
    {Controller::ATTR_NAME_CONTROLLER_FLAG,
     Controller::ATTR_VALUE_CONTROLLER_FLAG_INTELLIGENT_DAUGHTER_BOARD_FIRMWARE_MISMATCH_2,
     "Firmware upgrade required on the controllers of this multi-board configuration"},
};

// Physical drive flags under ATTR_NAME_DEVICE_FLAG. These cover presence, SMART predictive-failure
// support and state, and SCSI clocking and transfer modes.
const ValueRow kDeviceFlagRows[] = {
    {Drive::ATTR_NAME_DEVICE_FLAG, Drive::ATTR_VALUE_DEVICE_FLAG_DISK_DRIVE_PRESENT, "Drive Present And Operational"},
    {Drive::ATTR_NAME_DEVICE_FLAG, Drive::ATTR_VALUE_DEVICE_FLAG_DT_CLOCKING_MODE, "DT Clocking Mode"},
    {Drive::ATTR_NAME_DEVICE_FLAG, Drive::ATTR_VALUE_DEVICE_FLAG_MNP_SINCE_FACTORY_RECORDS_SMART_PREDICTIVE_FAILURES,
     "SMART Predictive Failure Errors Are Recorded In The Factory MP Data For This Drive"},
    {Drive::ATTR_NAME_DEVICE_FLAG, Drive::ATTR_VALUE_DEVICE_FLAG_MNP_SINCE_POWER_RECORDS_SMART_PREDICTIVE_FAILURES,
     "SMART Predictive Failure Errors Are Recorded In The Since Power MP Data For This Drive"},
    {Drive::ATTR_NAME_DEVICE_FLAG, Drive::ATTR_VALUE_DEVICE_FLAG_PHY_TO_PHY_MAP_IS_SUPPORTED,
     "PHY To PHY Map Is Supported"},
    {Drive::ATTR_NAME_DEVICE_FLAG, Drive::ATTR_VALUE_DEVICE_FLAG_QAS_IS_ENABLED, "QAS Is Enabled"},
    {Drive::ATTR_NAME_DEVICE_FLAG, Drive::ATTR_VALUE_DEVICE_FLAG_QAS_IS_SUPPORTED, "QAS Is Supported"},
    {Drive::ATTR_NAME_DEVICE_FLAG, Drive::ATTR_VALUE_DEVICE_FLAG_SMART_PREDICTIVE_FAILURE_DISABLED,
     "SMART Predictive Failure Is Disabled"},
    {Drive::ATTR_NAME_DEVICE_FLAG, Drive::ATTR_VALUE_DEVICE_FLAG_SMART_PREDICTIVE_FAILURE_ENABLED,
     "SMART Predictive Failure Is Enabled"},
    {Drive::ATTR_NAME_DEVICE_FLAG, Drive::ATTR_VALUE_DEVICE_FLAG_SMART_PREDICTIVE_FAILURE_NOT_SUPPORTED,
     "SMART Predictive Failure Not Supported"},
    {Drive::ATTR_NAME_DEVICE_FLAG, Drive::ATTR_VALUE_DEVICE_FLAG_SMART_PREDICTIVE_FAILURE_SUPPORTED,
     "SMART Predictive Failure Supported"},
    {Drive::ATTR_NAME_DEVICE_FLAG, Drive::ATTR_VALUE_DEVICE_FLAG_SMART_REPORTS_OVERHEAT,
     "Overheat Notification in SMART Log"},
    {Drive::ATTR_NAME_DEVICE_FLAG, Drive::ATTR_VALUE_DEVICE_FLAG_ST_CLOCKING_MODE, "ST Clocking Mode"},
    {Drive::ATTR_NAME_DEVICE_FLAG, Drive::ATTR_VALUE_DEVICE_FLAG_SUPPORTS_DT_AND_ST_CLOCKING,
     "DT And ST Clocking Supported"},
    {Drive::ATTR_NAME_DEVICE_FLAG, Drive::ATTR_VALUE_DEVICE_FLAG_SUPPORTS_ONLY_DT_CLOCKING,
     "Only DT Clocking Supported"},
    {Drive::ATTR_NAME_DEVICE_FLAG, Drive::ATTR_VALUE_DEVICE_FLAG_SUPPORTS_PACKETIZED_SCSI, "Supports Packetized SCSI"},
    {Drive::ATTR_NAME_DEVICE_FLAG, Drive::ATTR_VALUE_DEVICE_FLAG_SUPPORTS_SCSI_ARBITRATION_FAIRNESS,
     "SCSI Arbitration Fairness"},
    {Drive::ATTR_NAME_DEVICE_FLAG, Drive::ATTR_VALUE_DEVICE_FLAG_ULTRA2_SCSI_TRANSFERS_ENABLED,
     "Ultra2 SCSI Transfers Enabled"},
    {Drive::ATTR_NAME_DEVICE_FLAG, Drive::ATTR_VALUE_DEVICE_FLAG_ULTRA_SCSI_TRANSFERS_ENABLED,
     "Ultra SCSI Transfers Enabled"},
    {Drive::ATTR_NAME_DEVICE_FLAG, Drive::ATTR_VALUE_DEVICE_FLAG_WIDE_SCSI_DOWN_SHIFTED_TO_NARROW_SCSI,
     "Wide SCSI Down Shifted to Narrow SCSI"},
    {Drive::ATTR_NAME_DEVICE_FLAG, Drive::ATTR_VALUE_DEVICE_FLAG_WIDE_SCSI_TRANSFERS_ENABLED,
     "Wide SCSI Transfers Enabled"},
};

// Rows from two attribute names share this array: controller expand-disable codes and drive
// last-failure reasons. Each key starts with its own attribute name, so the mix cannot make keys
// collide unless the joined strings happen to be identical.
const ValueRow kDriveStateRows[] = {
    {Controller::ATTR_NAME_EXPAND_DISABLE_CODE, Controller::ATTR_VALUE_EXPAND_DISABLE_CODE_RAM_ALLOCATION_FAILED,
     "RAM allocation failed"},
    {Controller::ATTR_NAME_EXPAND_DISABLE_CODE, Controller::ATTR_VALUE_EXPAND_DISABLE_CODE_WCXC_FATAL_CACHE_BITS,
     "WCXC fatal cache bits"},
    {Drive::ATTR_NAME_LAST_FAILURE_REASON, Drive::ATTR_VALUE_LAST_FAILURE_REASON_CHIM_HUNG_BUS, "CHIM Bus Is Hung"},
    {Drive::ATTR_NAME_LAST_FAILURE_REASON, Drive::ATTR_VALUE_LAST_FAILURE_REASON_CHIM_SCAN_FAILED,
     "CHIM Bus Scan Failed"},
    {Drive::ATTR_NAME_LAST_FAILURE_REASON, Drive::ATTR_VALUE_LAST_FAILURE_REASON_ERROR_ERASING_RIS,
     "Error Erasing RIS"},
    {Drive::ATTR_NAME_LAST_FAILURE_REASON, Drive::ATTR_VALUE_LAST_FAILURE_REASON_ERROR_SAVING_RIS, "Error Saving RIS"},
    {Drive::ATTR_NAME_LAST_FAILURE_REASON, Drive::ATTR_VALUE_LAST_FAILURE_REASON_INVALID_TARGET_TSH,
     "Invalid Target TSH"},
};

// The same interface value constants appear under two names with different wording. For example,
// ATTR_VALUE_INTERFACE_SATA_SSD gives "SATA Solid State" under ATTR_NAME_META_VALUE but "SATA SSD"
// under ATTR_NAME_INTERFACE. The name part of the key keeps the two apart. The last three rows key
// host bus adapter types under ATTR_NAME_ADAPTER_TYPE.
const ValueRow kInterfaceRows[] = {
    {Composite::ATTR_NAME_META_VALUE, Drive::ATTR_VALUE_INTERFACE_PARALLEL, "Parallel SCSI"},
    {Composite::ATTR_NAME_META_VALUE, Drive::ATTR_VALUE_INTERFACE_SAS, "SAS"},
    {Composite::ATTR_NAME_META_VALUE, Drive::ATTR_VALUE_INTERFACE_SAS_LOGICAL, "SAS Logical"},
    {Composite::ATTR_NAME_META_VALUE, Drive::ATTR_VALUE_INTERFACE_SAS_SSD, "SAS Solid State"},
    {Composite::ATTR_NAME_META_VALUE, Drive::ATTR_VALUE_INTERFACE_SATA, "SATA"},
    {Composite::ATTR_NAME_META_VALUE, Drive::ATTR_VALUE_INTERFACE_SATA_LOGICAL, "SATA Logical"},
    {Composite::ATTR_NAME_META_VALUE, Drive::ATTR_VALUE_INTERFACE_SATA_SSD, "SATA Solid State"},
    {Composite::ATTR_NAME_META_VALUE, Drive::ATTR_VALUE_INTERFACE_NVME, "NVMe Solid State"},
    {Composite::ATTR_NAME_META_VALUE, Drive::ATTR_VALUE_INTERFACE_UNKNOWN, "Unknown"},
    {Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_SATA, "SATA"},
    {Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_SAS, "SAS"},
    {Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_SAS_SSD, "SAS SSD"},
    {Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_SATA_SSD, "SATA SSD"},
    {Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_NVME, "NVMe SSD"},
    {Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_SEP, "SEP"},
    {Adapter::ATTR_NAME_ADAPTER_TYPE, Adapter::ATTR_VALUE_ADAPTER_TYPE_GENERIC_HBA,
     "Generic or chipset Host Bus Adapter"},
    {Adapter::ATTR_NAME_ADAPTER_TYPE, Adapter::ATTR_VALUE_ADAPTER_TYPE_NVME, "NVMe"},
    {Adapter::ATTR_NAME_ADAPTER_TYPE, Adapter::ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA, "Tulvo Host Bus Adapter"},
};

// Titles of dumped structures and of structure members, keyed by their registry names.
struct TitleRow {
    // Raw member or structure name as it appears in a dump; it is appended to
    // Composite::ATTR_NAME_NAME to form the key.
    const char* registryName;
    // Display title stored for that key. Several registry names share one title, such as the four
    // local NVRAM structures that all show "Controller NVRAM".
    const char* title;
};

// The titles for dwPowerModeOperational and dwPowerModeConfigured are the same strings listed in
// kPowerModeLabels. The power-mode value keys are built from those title strings, not from a
// registry name.
const TitleRow kTitleRows[] = {
    {"NOLK_LOCAL_NVRAM", "Controller NVRAM"},
    {"CONFIGURATION_DATA", "Veltra Configuration Metadata"},
    {"VANDRI_LOCAL_NVRAM", "Controller NVRAM"},
    {"ERASE_STATE", "Sense Erase Progress"},
    {"IDENTIFY_LOGICAL_DRIVE", "Logical Drive Identification"},
    {"KEY_RECORDS", "License Key Records"},
    {"LOGICAL_DRIVE_CONFIG", "Logical Drive Configuration"},
    {"TIDRANE_LOCAL_NVRAM", "Controller NVRAM"},
    {"MNP_PARAMETER_CONTROL", "Monitor and Performance Parameter Control"},
    {"MNP_STATUS", "MNP Status"},
    {"FELLOK_LOCAL_NVRAM", "Controller NVRAM"},
    {"SENSE_MNP_STATISTICS", "Monitor and Performance Statistics"},
    {"SENSE_MNP_VIOLATIONS", "Monitor and Performance Violations"},
    {"SUBSYSTEM_PARAMETERS", "SubSystem Parameters"},
    {"SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG", "Serial SCSI Physical Drive Error Log"},
    {"PLUMEX_WEAR_GAUGE", "Plumex Wear Gauge"},
    {"MIRROR_DRIVE_PAIR_INFO", "Mirror/Parity Group Information"},
    {"VPD_PAGE_80", "VPD Page 80 - Serial Number"},
    {"VPD_PAGE_83", "VPD Page 83 - Array Information"},
    {"bBatteryPICRev", "Battery PIC Revision"},
    {"bBuffer", "RIS Hex Dump"},
    {"bCPURev", "CPU Revision"},
    {"bCmdListVerification", "Command List Verification"},
    {"bCurrentRedMode", "Current Redundancy Mode"},
    {"bEPICRev", "EPIC Revision"},
    {"bPDPIRev", "PDPI Revision"},
    {"bPPCtoPCI", "PPC to PCI"},
    {"bPPCtoPCIBridgeStatus", "PPC to PCI Bridge Status"},
    {"bRedCtlrModesSupported", "Redundant Controller Modes Supported"},
    {"bRedCtlrStatus", "Redundant Controller Status"},
    {"bRedOperationFailureReason", "Redundancy Operation Failure Reason"},
    {"bScsiStatus", "SCSI Status"},
    {"bWCXCRev", "WCXC Revision"},
    {"bXBoardHostI2CAutorev", "XBoard Host I2C Autorev"},
    {"dwCurrentLunOwnership", "Current LUN Ownership"},
    {"dwPreferredLunOwnership", "Preferred LUN Ownership"},
    {"internalPortInfo", "Internal Port Info"},
    {"externalPortInfo", "External Port Info"},
    {"additionalInternalPortInfo", "Additional Internal Port Info"},
    {"additionalExternalPortInfo", "Additional External Port Info"},
    {"qwBIGTotalBlockCount", "Big Total Block Count"},
    {"sRAMFirmwareRev", "RAM Firmware Revision"},
    {"sROMFirmwareRev", "ROM Firmware Revision"},
    {"sROMInactiveRev", "ROM Inactive Revision"},
    {"wDaughterboardSizeInMB", "Cache Size In MiB"},
    {"dwMaximumSafeFullStripeSizeMB", "Maximum Safe Full Stripe Size MiB"},
    {"wTotalMemorySize", "Total Cache Memory Size"},
    {"wTotalAvailableMemorySize", "Total Controller Memory Size"},
    {"sOptionRomFWRev", "Option ROM Version"},
    {"wOptionRomFWBuild", "Option ROM Build"},
    {"sHBAFirmwareRev", "HBA Firmware Version"},
    {"sHBAModeOptionROMRev", "HBA Mode Option ROM Version"},
    {"bSenseCode", "ASC"},
    {"bQualifier", "ASCQ"},
    {"dwPowerModeOperational", "Pending Power Mode"},
    {"dwPowerModeConfigured", "Current Power Mode"},
};

// Rows from three unrelated attributes: NVRAM load status, the monitoring stamp, and the composite
// status level. ATTR_NAME_STATUS is also in kNameRows, where it maps to "statusLevel", so a name
// lookup and a value lookup on it return different things.
const ValueRow kStatusRows[] = {
    {Controller::ATTR_NAME_NVRAM_LOAD_STATUS, Controller::ATTR_VALUE_NVRAM_LOAD_STATUS_NVRAM_FAILURE, "NVRAM Failure"},
    {Drive::ATTR_NAME_STAMPED, Drive::ATTR_VALUE_STAMPED_NO, "Not Stamped For Monitoring"},
    {Drive::ATTR_NAME_STAMPED, Drive::ATTR_VALUE_STAMPED_YES, "Stamped For Monitoring"},
    {Composite::ATTR_NAME_STATUS, Composite::ATTR_VALUE_STATUS_CRITICAL, "Critical"},
    {Composite::ATTR_NAME_STATUS, Composite::ATTR_VALUE_STATUS_INFORMATIONAL, "Informational"},
    {Composite::ATTR_NAME_STATUS, Composite::ATTR_VALUE_STATUS_WARNING, "Warning"},
};

// Swapped-cable diagnostic flags from the diagnostics vocabulary, not the storage one. All rows
// are under ATTR_NAME_SWAPPED_CABLE_FLAG, and they describe drive or cable movement and the
// migration problems it causes.
const ValueRow kSwappedCableRows[] = {
    {ControllerDiagnostics::ATTR_NAME_SWAPPED_CABLE_FLAG,
     ControllerDiagnostics::ATTR_VALUE_SWAPPED_CABLE_FLAG_ACL_DATA_LUN_CONFLICT,
     "LUN conflict while trying to migrate ACL data"},
    {ControllerDiagnostics::ATTR_NAME_SWAPPED_CABLE_FLAG,
     ControllerDiagnostics::ATTR_VALUE_SWAPPED_CABLE_FLAG_CABLES_INTERCHANGED, "Cables appear to be interchanged"},
    {ControllerDiagnostics::ATTR_NAME_SWAPPED_CABLE_FLAG,
     ControllerDiagnostics::ATTR_VALUE_SWAPPED_CABLE_FLAG_DEVICE_TABLE_OVERFLOWED,
     "The controller firmware device table is overflowed"},
    {ControllerDiagnostics::ATTR_NAME_SWAPPED_CABLE_FLAG,
     ControllerDiagnostics::ATTR_VALUE_SWAPPED_CABLE_FLAG_DRIVE_MOVEMENT_DETECTED,
     "Drives appear to have been rearranged"},
    {ControllerDiagnostics::ATTR_NAME_SWAPPED_CABLE_FLAG,
     ControllerDiagnostics::
         ATTR_VALUE_SWAPPED_CABLE_FLAG_DRIVE_MOVEMENT_OF_DRIVE_WITH_UNSUPPORTED_CONFIGURATION_INFORMATION_FORMAT,
     "Configuration information read from the attached drives is not backward-compatible with the current "
     "controller's firmware"},
    {ControllerDiagnostics::ATTR_NAME_SWAPPED_CABLE_FLAG,
     ControllerDiagnostics::ATTR_VALUE_SWAPPED_CABLE_FLAG_DRIVE_MOVEMENT_TO_CONTROLLER_WITH_FEWER_DRIVES_SUPPORTED,
     "A configured array of drives has been moved from a controller that supports more drives than the current "
     "controller supports"},
    {ControllerDiagnostics::ATTR_NAME_SWAPPED_CABLE_FLAG,
     ControllerDiagnostics::ATTR_VALUE_SWAPPED_CABLE_FLAG_INSUFFICIENT_ACL_RESOURCES,
     "Insufficient ACL resources while trying to migrate ACL data"},
    {ControllerDiagnostics::ATTR_NAME_SWAPPED_CABLE_FLAG,
     ControllerDiagnostics::ATTR_VALUE_SWAPPED_CABLE_FLAG_LOGICAL_DRIVE_ADDED_FROM_DRIVE_MOVEMENT,
     "Logical volumes have been added from a configured array of drives that were attached"},
    {ControllerDiagnostics::ATTR_NAME_SWAPPED_CABLE_FLAG,
     ControllerDiagnostics::ATTR_VALUE_SWAPPED_CABLE_FLAG_MAXIMUM_LOGICAL_DRIVE_COUNT_EXCEEDED_FROM_DRIVE_MOVEMENT,
     "The maximum logical volume count has been exceeded during logical volume addition (some logical volumes "
     "couldn't be added)"},
    {ControllerDiagnostics::ATTR_NAME_SWAPPED_CABLE_FLAG,
     ControllerDiagnostics::ATTR_VALUE_SWAPPED_CABLE_FLAG_PHYSICAL_DRIVE_WITH_UNSUPPORTED_QDG_DRIVE_DETECTED,
     "A drive array which had an QDG volume on it was moved to a controller that does not support QDG"},
    {ControllerDiagnostics::ATTR_NAME_SWAPPED_CABLE_FLAG,
     ControllerDiagnostics::ATTR_VALUE_SWAPPED_CABLE_FLAG_SPARE_DRIVE_SETTINGS_CLEARED,
     "Spare movement caused the spare configuration map to be cleared"},
    {ControllerDiagnostics::ATTR_NAME_SWAPPED_CABLE_FLAG,
     ControllerDiagnostics::ATTR_VALUE_SWAPPED_CABLE_FLAG_UNSUPPORTED_QDG_DRIVE_DETECTED,
     "QDG drive array configuration is detected but is not supported on this controller"},
    {ControllerDiagnostics::ATTR_NAME_SWAPPED_CABLE_FLAG,
     ControllerDiagnostics::ATTR_VALUE_SWAPPED_CABLE_FLAG_UNSUPPORTED_DRIVE_MOVEMENT,
     "An unsupported drive rearrangement has been attempted"},
    {ControllerDiagnostics::ATTR_NAME_SWAPPED_CABLE_FLAG,
     ControllerDiagnostics::ATTR_VALUE_SWAPPED_CABLE_FLAG_UNSUPPORTED_DRIVE_MOVEMENT_WHILE_EXPANDING,
     "Drive rearrangement is attempted while expand is running (an unsupported operation)"},
};

// Device type values from several vocabularies, all under the single ZOLTMod Device
// ATTR_NAME_TYPE. That name also maps to "type" in kNameRows. Each text is a compact type word
// rather than a sentence.
const ValueRow kTypeRows[] = {
    {Interface::ZOLTMod::Device::ATTR_NAME_TYPE, Storage::Array::ATTR_VALUE_TYPE_ARRAY, "Array"},
    {Interface::ZOLTMod::Device::ATTR_NAME_TYPE, Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, "ArrayController"},
    {Interface::ZOLTMod::Device::ATTR_NAME_TYPE, Storage::DiskExtent::ATTR_VALUE_TYPE_DISK_EXTENT, "DiskExtent"},
    {Interface::ZOLTMod::Device::ATTR_NAME_TYPE, Storage::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE, "DriveCage"},
    {Interface::ZOLTMod::Device::ATTR_NAME_TYPE, Interface::DiagnosticMod::EventLog::ATTR_VALUE_TYPE_EVENT_LOG,
     "EventLog"},
    {Interface::ZOLTMod::Device::ATTR_NAME_TYPE, Interface::DiagnosticMod::EventLog::ATTR_VALUE_TYPE_EVENT_LOG_ENTRY,
     "LogEntry"},
    {Interface::ZOLTMod::Device::ATTR_NAME_TYPE, Adapter::ATTR_VALUE_TYPE_HBA, "HBA"},
    {Interface::ZOLTMod::Device::ATTR_NAME_TYPE, Storage::Initiator::ATTR_VALUE_TYPE_INITIATOR, "Initiator"},
    {Interface::ZOLTMod::Device::ATTR_NAME_TYPE, Storage::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "LogicalDrive"},
    {Interface::ZOLTMod::Device::ATTR_NAME_TYPE, Interface::ZOLTMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT, "ModRoot"},
    {Interface::ZOLTMod::Device::ATTR_NAME_TYPE, Storage::Phy::ATTR_VALUE_TYPE_PHY, "PHY"},
    {Interface::ZOLTMod::Device::ATTR_NAME_TYPE, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "PhysicalDrive"},
    {Interface::ZOLTMod::Device::ATTR_NAME_TYPE, Storage::PhysicalDrive4KN::ATTR_VALUE_TYPE_PHYSICAL_DRIVE4KN,
     "PhysicalDrive4Kn"},
    {Interface::ZOLTMod::Device::ATTR_NAME_TYPE,
     Storage::NonVeltraPhysicalDrive::ATTR_VALUE_TYPE_NON_VELTRA_PHYSICAL_DRIVE, "NonVeltraPhysicalDrive"},
    {Interface::ZOLTMod::Device::ATTR_NAME_TYPE, Storage::SEP::ATTR_VALUE_TYPE_SEP, "SEP"},
    {Interface::ZOLTMod::Device::ATTR_NAME_TYPE, Storage::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE,
     "StorageEnclosure"},
    {Interface::ZOLTMod::Device::ATTR_NAME_TYPE, Storage::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM,
     "StorageSystem"},
    {Interface::ZOLTMod::Device::ATTR_NAME_TYPE, Storage::TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE, "TapeDrive"},
    {Interface::ZOLTMod::Device::ATTR_NAME_TYPE, Storage::Expander::ATTR_VALUE_TYPE_EXPANDER, "Expander"},
};

// Two different variation values both give "Cached Values". They are separate keys that happen to
// share text, so one does not replace the other.
const ValueRow kVariationRows[] = {
    {Composite::ATTR_NAME_VARIATION, Composite::ATTR_VALUE_VARIATION_MNP_SINCE_FACTORY, "Since Factory"},
    {Composite::ATTR_NAME_VARIATION, Composite::ATTR_VALUE_VARIATION_MNP_SINCE_RESET, "Since Reset"},
    {Composite::ATTR_NAME_VARIATION, Composite::ATTR_VALUE_VARIATION_MNP_SINCE_FACTORY_CACHED,
     "Since Factory - Cached Values"},
    {Composite::ATTR_NAME_VARIATION, Composite::ATTR_VALUE_VARIATION_MNP_SINCE_RESET_CACHED,
     "Since Reset - Cached Values"},
    {Composite::ATTR_NAME_VARIATION, Composite::ATTR_VALUE_VARIATION_MNP_PARAMETER_CONTROL_CACHED, "Cached Values"},
    {Composite::ATTR_NAME_VARIATION, Composite::ATTR_VALUE_VARIATION_SERIAL_SCSI_DRIVE_LOG_CACHED, "Cached Values"},
};

// The power-mode dump names its two fields by these labels; the same words serve both.
const char* const kPowerModeLabels[] = {"Pending Power Mode", "Current Power Mode"};

// A power-mode value and its text. No name field is needed, because InitDisplayTables pairs every
// row with each label in kPowerModeLabels.
struct PowerModeRow {
    const char* value;
    const char* text;
};

// Four rows times the two labels give eight keys. For example, "Pending Power Mode" followed by
// ATTR_VALUE_POWER_MODE_LOW maps to "Min Power", and "Current Power Mode" with the same value also
// maps to "Min Power".
const PowerModeRow kPowerModeRows[] = {
    {Controller::ATTR_VALUE_POWER_MODE_INVALID, "Invalid"},
    {Controller::ATTR_VALUE_POWER_MODE_LOW, "Min Power"},
    {Controller::ATTR_VALUE_POWER_MODE_LOW_AUTOMATED, "Balanced"},
    {Controller::ATTR_VALUE_POWER_MODE_PERFORMANT, "Max Performance"},
};

// The report looks a text up for every attribute it shows: both tables are hashed once.
JoinedKeyIndex displayNameIndex;
// Namespace-scope, so every presenter shares it. It is built at the end of InitDisplayTables and
// checked again by EnsureDisplayTables on each lookup.
JoinedKeyIndex displayValueIndex;

// Builds the index only when Covers says it does not already match the table. Because lookups call
// this every time, the build cost is paid only when a check fails.
void indexTable(JoinedKeyIndex& index, JoinedKeyIndex::Table& table)
{
    if (!index.Covers(table))
        index.Build(table);
}

// N is deduced from the array's declared size, so each table is passed directly and no count can
// go out of step with its rows.
template <std::size_t N>
void writeRows(const ValueRow (&rows)[N])
{
    // Uses operator[] assignment, so a key already in the map takes the new text instead of
    // keeping the old one. A later row or table therefore overrides an earlier one with the same
    // joined key.
    for (const ValueRow& row : rows)
        CKRUPresenter::sm_displayValues[std::string(row.name) + row.value] = row.text;
}

} // namespace

// Fills both maps from every constant array, then builds both indexes unconditionally. Calling it
// again rewrites the same keys with the same texts and rebuilds, and entries written by other code
// stay unless a row here has the same key.
void CKRUPresenter::InitDisplayTables()
{
    // Fills the name table, which needs no joining because its keys are bare attribute names.
    for (const NameRow& row : kNameRows)
        sm_displayNames[row.name] = row.key;
    // Value tables are written in a fixed order. The order only matters if two arrays produce the
    // same joined key, in which case the array written later decides the text.
    writeRows(kCacheDisableRows);
    writeRows(kControllerFlagRows);
    writeRows(kDeviceFlagRows);
    writeRows(kDriveStateRows);
    writeRows(kInterfaceRows);
    // Title rows have no name field, so each key is built from the shared
    // Composite::ATTR_NAME_NAME followed by the registry name.
    for (const TitleRow& row : kTitleRows)
        sm_displayValues[std::string(Composite::ATTR_NAME_NAME) + row.registryName] = row.title;
    // Status, swapped-cable, type and variation rows follow, each through the same writeRows join.
    writeRows(kStatusRows);
    writeRows(kSwappedCableRows);
    writeRows(kTypeRows);
    writeRows(kVariationRows);
    // The outer loop walks the two labels and the inner loop walks the four modes, so both labels
    // get an entry for every mode value.
    for (const char* label : kPowerModeLabels) {
        for (const PowerModeRow& row : kPowerModeRows)
            sm_displayValues[std::string(label) + row.value] = row.text;
    }
    // Both indexes are built here from the freshly filled maps, so the first lookup after
    // initialisation finds indexes that already cover their tables.
    displayNameIndex.Build(sm_displayNames);
    displayValueIndex.Build(sm_displayValues);
}

// Called at the start of both Find methods, so the tables and indexes are ready before either is
// queried. The indexes are checked even when the maps were already filled, so an index that has
// fallen out of step with its map is rebuilt here.
void CKRUPresenter::EnsureDisplayTables()
{
    // The value table is never emptied once filled, so its emptiness is the only mark.
    if (sm_displayValues.empty())
        InitDisplayTables();
    // The name index is checked even though only the value table decides whether initialisation
    // runs, so each index is judged against its own map.
    indexTable(displayNameIndex, sm_displayNames);
    indexTable(displayValueIndex, sm_displayValues);
}

// Looks a bare attribute name up through displayNameIndex. The result points at a string held by
// the index or its map, not at a copy, so it must not outlive those tables.
const std::string* CKRUPresenter::FindDisplayName(const std::string& name)
{
    EnsureDisplayTables();
    // The name table has no value part, so a fixed default-constructed string is passed as the
    // second piece. Making it static means one object serves every call instead of one being built
    // per lookup.
    static const std::string none;
    // Uses the same two-part Find as the value lookup. This lets both tables share JoinedKeyIndex
    // even though the name keys were never joined with anything.
    return displayNameIndex.Find(name, none);
}

// Takes the name and value as separate views, so the caller does not have to build the joined
// string that writeRows stored as the key.
const std::string* CKRUPresenter::FindDisplayValue(std::string_view name, std::string_view value)
{
    EnsureDisplayTables();
    // Passes the two pieces to the index in key order: name first, then value, matching how every
    // value-table key was built.
    return displayValueIndex.Find(name, value);
}

} // namespace YLMSDL_PRIVATE
