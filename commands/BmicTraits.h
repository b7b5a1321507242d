#pragma once

#include "commands/BmicTrait.h"
#include "structures/PayloadCatalogue.h"

#include <cstdint>

// Every controller command of the system, by opcode. Traits that share an opcode are told apart
// by the other request fields (the page number of 0x1E, the reply layout of 0x43, the direction
// of 0x46, the image kind of 0x6C, the page of 0xC1). A no-data command holds a zero-filled
// placeholder that is never sent.

// Addressed to a logical drive.
struct IdentifyLogicalDriveTrait : BmicTrait<0x10, _IDENTIFY_LOGICAL_DRIVE, CONVERTED> {};
struct SenseLogicalDriveStatusTrait
    : BmicTrait<0x12, _LOGICAL_DRIVE_STATUS, CONVERTED, QV_SIZE_PROBE(LOGICAL_DRIVE_STATUS)> {};
struct ReadLogicalDriveTrait : BmicTrait<0x20, _READ_WRITE_BUFFER> {};
struct WriteLogicalDriveTrait : BmicTrait<0x30, _READ_WRITE_BUFFER> {};
struct SenseLogicalDriveConfigurationTrait
    : BmicTrait<0x50, _LOGICAL_DRIVE_CONFIG, CONVERTED, QV_SIZE_PROBE(LOGICAL_DRIVE_CONFIG)> {};
struct SetLogicalDriveConfigurationTrait : BmicTrait<0x51, _LOGICAL_DRIVE_CONFIG, CONVERTED> {};
struct BypassVolumeStateTrait : BmicTrait<0x52, _NO_PAYLOAD> {};
struct ChangeLogicalDriveConfigurationTrait : BmicTrait<0x54, _LOGICAL_DRIVE_CONFIG, CONVERTED> {};
struct SenseOriginalLogicalDriveConfigurationTrait
    : BmicTrait<0x55, _LOGICAL_DRIVE_CONFIG, CONVERTED, QV_SIZE_PROBE(LOGICAL_DRIVE_CONFIG)> {};
struct MirrorDrivePairInfoTrait : BmicTrait<0x5D, _MIRROR_DRIVE_PAIR_INFO, AS_SENT, QV_SIZE_PROBE(MIRROR_DRIVE_PAIR_INFO)> {};

// Addressed to the controller.
struct IdentifyControllerTrait
    : BmicTrait<0x11, _IDENTIFY_CONTROLLER, CONVERTED, QV_SIZE_PROBE(IDENTIFY_CONTROLLER)> {};
struct IdentifyPhysicalDriveTrait : BmicTrait<0x15, _PHYSICAL_DRIVE_STATUS, CONVERTED> {};
struct SetMaintenanceTrait : BmicTrait<0x16, _MAINTENANCE_OPERATION, CONVERTED> {};
struct SenseMaintenanceTrait
    : BmicTrait<0x17, _MAINTENANCE_OPERATION, CONVERTED, QV_SIZE_PROBE(MAINTENANCE_OPERATION)> {};

struct SenseEncryptionLocalKEKCacheAttributesTrait : BmicTrait<0x1E, _ENCRYPTION_LOCAL_KEK_CACHE_ATTRIBUTES> {};
// Reads, in spite of its name.
struct SetEncryptionRecoveryParamsTrait : BmicTrait<0x1E, _ENCRYPTION_PASSWORD_RECOVERY_PARAMS> {};
struct SenseEncryptionBootPasswordStatusTrait : BmicTrait<0x1E, _ENCRYPTION_BOOT_PASSWORD_STATUS> {};
struct SenseEncryptionIKEKStatusTrait : BmicTrait<0x1E, _ENCRYPTION_IKEK_STATUS> {};
struct SenseEncryptionBootStatusTrait : BmicTrait<0x1E, _ENCRYPTION_BOOT_STATUS> {};
struct SenseEncryptionPasswordStatusTrait : BmicTrait<0x1E, _ENCRYPTION_PASSWORD_STATUS> {};
struct SenseEncryptionKeyManagerStatusTrait : BmicTrait<0x1E, _ENCRYPTION_KEY_MANAGER_STATUS> {};

struct SenseDeferredUpdateStatusTrait : BmicTrait<0x27, _SENSE_DEFERRED_UPDATE_STATUS> {};
// The users send the drive script in pieces of a whole chunk.
struct WriteDeferredUpdateTrait : BmicTrait<0x36, _TOVASH_DDFF_FIXED> {};
struct SetDeferredUpdateStatusTrait : BmicTrait<0x37, std::uint32_t> {};
struct SoftResetControllerTrait : BmicTrait<0x40, _NO_PAYLOAD> {};
struct VandriLocalNVRAMTrait : BmicTrait<0x43, _VANDRI_LOCAL_NVRAM> {};
struct FellokLocalNVRAMTrait : BmicTrait<0x43, _FELLOK_LOCAL_NVRAM> {};
struct NVRAMPassThroughTrait : BmicTrait<0x46, _NVRAM_PASS_THROUGH_PAYLOAD> {};
struct SenseExpansionAbilityTrait
    : BmicTrait<0x59, _SENSE_EXPANSION_ABILITY, CONVERTED, QV_SIZE_PROBE(SENSE_EXPANSION_ABILITY)> {};
struct SetControllerParametersTrait : BmicTrait<0x63, _CONTROLLER_PARAMETERS, CONVERTED> {};
struct SenseControllerParametersTrait : BmicTrait<0x64, _CONTROLLER_PARAMETERS, CONVERTED> {};
struct SenseBusParametersTrait
    : BmicTrait<0x65, _SENSE_BUS_PARAMETERS, CONVERTED, QV_SIZE_PROBE(SENSE_BUS_PARAMETERS)> {};
struct SenseSubsystemInformationTrait
    : BmicTrait<0x66, _SUBSYSTEM_PARAMETERS, AS_SENT, QV_SIZE_PROBE(SUBSYSTEM_PARAMETERS)> {};
// The console command text, a carriage return and a line feed, zero-filled.
struct CLIPassThroughTrait : BmicTrait<0x6A, _CHAR_PAYLOAD> {};
// Image downloads; CDB byte 3 says which image: 0x00 cache module, 0x01 drive carrier, 0x02 backplane.
struct FlashDriveDrazelTrait : BmicTrait<0x6C, _FLASH_DRIVE_DRAZEL_PAYLOAD> {};
struct FlashCacheModuleTrait : BmicTrait<0x6C, _FLASH_CACHE_MODULE_PAYLOAD> {};
struct FlashKorthBackplaneTrait : BmicTrait<0x6C, _DUMMY_PAYLOAD> {};
struct SenseSurfaceStatusTrait
    : BmicTrait<0x70, _SURFACE_STATUS, CONVERTED, QV_SIZE_PROBE(SURFACE_STATUS)> {};
struct SenseMNPStatusTrait : BmicTrait<0x72, _MNP_STATUS, CONVERTED> {};
struct SenseKeyRecordsTrait : BmicTrait<0x73, _KEY_RECORDS> {};
// Its command reads into the caller's buffer; the payload is never offered.
struct DebugLogParametersTrait : BmicTrait<0x77, _NO_PAYLOAD> {};
struct PassThroughSpecialInquiryTrait : BmicTrait<0x92, _PASS_THROUGH_SPECIAL_INQUIRY, CONVERTED> {};
struct PauseBackgroundActivityTrait : BmicTrait<0x98, _NO_PAYLOAD> {};
struct ResumeBackgroundActivityTrait : BmicTrait<0x99, _NO_PAYLOAD> {};
struct SenseMNPStatisticsTrait : BmicTrait<0xA0, _SENSE_MNP_STATISTICS, CONVERTED> {};
struct GetSerialSCSIPhysicalDriveErrorLogTrait : BmicTrait<0xA6, _SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG, CONVERTED> {};
struct StartControllerPerformanceMonitoringTrait : BmicTrait<0xA7, _NO_PAYLOAD> {};
// The sample's records depend on the controller's device counts: its command converts them.
struct SamplePMSDataTrait : BmicTrait<0xA8, _PMS_RECORD, AS_SENT, QV_SIZE_PROBE(PMS_RECORD)> {};
struct StopControllerPerformanceMonitoringTrait : BmicTrait<0xA9, _NO_PAYLOAD> {};
struct SetSSDCacheLUNTrait : BmicTrait<0xC0, _LU_CACHE_CREATE> {};
struct SenseControllerCacheConfigStatusTrait
    : BmicTrait<0xC1, _CACHE_CONFIG_STATUS, CONVERTED, QV_SIZE_PROBE(CACHE_CONFIG_STATUS)> {};
// The per-volume cache pages; the three page layouts are the same size.
struct SenseSSDCacheLUNTrait : BmicTrait<0xC1, _LU_CACHE_SENSE> {};
struct RecoverCacheModuleTrait : BmicTrait<0xC3, _NO_PAYLOAD> {};
struct NotifyOnEventTrait : BmicTrait<0xD0, _NOTIFY_ON_EVENT> {};
struct CancelEventNotifyTrait : BmicTrait<0xD1, _NO_PAYLOAD> {};
struct CollectBufferTrait : BmicTrait<0xD2, _COLLECT_BUFFER_PAYLOAD> {};
struct FreeCollectedBufferTrait : BmicTrait<0xD3, _NO_PAYLOAD> {};
struct EraseDriveTrait : BmicTrait<0xE4, _ERASE_STATE> {};
struct SenseDriveEraseProgressTrait : BmicTrait<0xE5, _ERASE_STATE, AS_SENT, QV_SIZE_PROBE(ERASE_STATE)> {};
struct GetTotalBoardPowerTrait : BmicTrait<0xED, _TOTAL_BOARD_POWER> {};
struct GetPowerModeTrait : BmicTrait<0xEE, _GET_POWER_MODE> {};
struct FailPhysicalDriveTrait : BmicTrait<0xF1, _FAIL_PHYSICAL_DRIVE_OPERATION, CONVERTED> {};
struct FlashControllerFirmwareTrait : BmicTrait<0xF7, _NO_PAYLOAD> {};
struct ToggleActiveRomTrait : BmicTrait<0xFC, _NO_PAYLOAD> {};
