/*
 * Lists every controller payload once in QV_PAYLOAD_CATALOGUE, an X-macro that applies a given
 * macro to each payload name in registration order. It also declares the row types and the table
 * built from that list. Users paste a leading underscore onto each name to get the payload type,
 * and QV_LAYOUT_ onto it to get that type's member list. Every listed NAME therefore needs both a
 * _NAME type and a QV_LAYOUT_NAME macro from the included headers. payloadCatalogue holds one
 * PayloadStructureRow per listed name, in the same order.
 */
#pragma once

// Every controller payload layout, and the order in which they are registered.

#include "structures/PayloadLayout.h"
#include "structures/payloads/PlaceholderPayloads.h"
#include "structures/payloads/EraseAndKeyPayloads.h"
#include "structures/payloads/ErrorLogPayloads.h"
#include "structures/payloads/MonitoringPayloads.h"
#include "structures/payloads/TransferPayloads.h"
#include "structures/payloads/DeferredUpdatePayloads.h"
#include "structures/payloads/MaintenanceRequestPayloads.h"
#include "structures/payloads/SurfaceStatusPayloads.h"
#include "structures/payloads/IdentifyControllerPayload.h"
#include "structures/payloads/ControllerParameterPayloads.h"
#include "structures/payloads/LogicalUnitCachePayloads.h"
#include "structures/payloads/EncryptionRequestPayloads.h"
#include "structures/payloads/EncryptionStatusPayloads.h"
#include "structures/payloads/DriveParamTablePayload.h"
#include "structures/payloads/LogicalDrivePayloads.h"
#include "structures/payloads/PhysicalDriveStatusPayload.h"
#include "structures/payloads/DriveOperationPayloads.h"
#include "structures/payloads/SubsystemPayloads.h"
#include "structures/payloads/BoxPayloads.h"
#include "structures/payloads/BusParameterPayloads.h"
#include "structures/payloads/VolumeProfilePayloads.h"
#include "structures/payloads/InquiryPayloads.h"
#include "structures/payloads/EventNotificationPayload.h"
#include "structures/payloads/LocalNvramPayloads.h"
#include "structures/payloads/PerformancePayloads.h"
#include "structures/payloads/ManufacturingPayload.h"

// Registration order: a lookup by name scans the registry in this order.
#define QV_PAYLOAD_CATALOGUE(X) \
    X(NO_PAYLOAD) \
    X(DUMMY_PAYLOAD) \
    X(CHAR_PAYLOAD) \
    X(CLP_PASS_THROUGH_BUFFER) \
    X(ERASE_STATE) \
    X(KEY_RECORD) \
    X(KEY_RECORD_WITH_STATUS) \
    X(KEY_RECORDS) \
    X(PHYSICAL_DRIVE_ERROR_LOG_ENTRY) \
    X(PARALLEL_SCSI_PHYSICAL_DRIVE_ERROR_LOG) \
    X(SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG) \
    X(SENSE_MNP_STATISTICS) \
    X(SENSE_MNP_THRESHOLDS) \
    X(SENSE_MNP_VIOLATIONS) \
    X(MNP_PARAMETER_CONTROL) \
    X(MIRROR_DRIVE_PAIR_INFO) \
    X(READ_WRITE_BUFFER) \
    X(LOCK_MANAGEMENT_BUFFER) \
    X(COLLECT_BUFFER_PAYLOAD) \
    X(NVRAM_PASS_THROUGH_PAYLOAD) \
    X(FLASH_CACHE_MODULE_PAYLOAD) \
    X(CLEAR_CONTROLLER_CONFIG) \
    X(DDFF_HEADER) \
    X(DDFF_STATUS) \
    X(DDFF_REQUEST) \
    X(DDFF_CTRL_INST) \
    X(DDFF_SCSI_INST) \
    X(TOVASH_DDFF_FIXED) \
    X(TOVASH_DDFF_CHUNK) \
    X(SENSE_DEFERRED_UPDATE_STATUS) \
    X(FLASH_DRIVE_DRAZEL_PAYLOAD) \
    X(INJECT_FAULT) \
    X(MARK_BAD_SECTOR) \
    X(MESSAGE) \
    X(REDUNDANT_CONTROLLER_PARAMETERS) \
    X(MNP_DELAY) \
    X(FLUSH_DISABLE_CACHE) \
    X(LABEL_LOGICAL_DRIVE) \
    X(REORDER_LOGICAL_DRIVES) \
    X(SURFACE_STATUS) \
    X(MNP_STATUS) \
    X(SURFACE_DELAY) \
    X(IDENTIFY_CONTROLLER) \
    X(CONTROLLER_PARAMETERS) \
    X(TRANSFER_DATA) \
    X(CACHE_CONFIG_STATUS) \
    X(LU_CACHE_SENSE) \
    X(LU_CACHE_CREATE) \
    X(LU_CACHE_STATS) \
    X(LU_CACHE_RAM_INFO) \
    X(ENCRYPTION_SET_MODE) \
    X(ENCRYPTION_RETURN_TO_FACTORY) \
    X(ENCRYPTION_LOCK_FIRMWARE) \
    X(ENCRYPTION_PASSWORD) \
    X(ENCRYPTION_VERIFY_PASSWORD) \
    X(ENCRYPTION_LOCAL_KEK) \
    X(ENCRYPTION_IKEK) \
    X(ENCRYPTION_REKEY) \
    X(ENCRYPTION_PASSWORD_RECOVERY) \
    X(ENCRYPTION_GET_KEY) \
    X(ENCRYPTION_GET_SERVER) \
    X(ENCRYPTION_PASSWORD_RECOVERY_PARAMS) \
    X(ENCRYPTION_PASSWORD_RECOVERY_PARAMS_CHECK) \
    X(ENCRYPTION_SERVER_NAME) \
    X(ENCRYPTION_RESCAN_KEYS) \
    X(ENCRYPTION_BOOT_PASSWORD) \
    X(ENCRYPTION_UNLOCK_VOLUMES) \
    X(ENCRYPTION_FOREIGN_LOCAL_KEY_IMPORT) \
    X(ENCRYPTION_BOOT_PASSWORD_STATUS) \
    X(ENCRYPTION_BOOT_STATUS) \
    X(ENCRYPTION_PASSWORD_STATUS) \
    X(ENCRYPTION_KEY_MANAGER_STATUS) \
    X(ENCRYPTION_IKEK_STATUS) \
    X(ENCRYPTION_LOCAL_KEK_CACHE_ATTRIBUTES) \
    X(ENCRYPTION_LOCAL_KEK_CACHE) \
    X(ENCRYPTION_ROLE_SERVICES) \
    X(ENCRYPTION_ROLE_SERVICES_RESET) \
    X(ENCRYPTION_DRIVE_FEATURES) \
    X(ENCRYPTION_ROLE_ATTRIBUTES) \
    X(DRIVE_PARAM_TABLE) \
    X(LOGICAL_DRIVE_CONFIG) \
    X(IDENTIFY_LOGICAL_DRIVE) \
    X(LOGICAL_DRIVE_STATUS) \
    X(PHYSICAL_DRIVE_STATUS) \
    X(TOTAL_BOARD_POWER) \
    X(GET_POWER_MODE) \
    X(SET_POWER_MODE) \
    X(MAINTENANCE_OPERATION) \
    X(FAIL_PHYSICAL_DRIVE_OPERATION) \
    X(RESET_SCSI_DEVICE_OPERATION) \
    X(PHYSICAL_PORT_INFO) \
    X(ADDITIONAL_PHYSICAL_PORT_INFO) \
    X(MANAGED_CABLE_INFO) \
    X(LONG_CONNECTOR_NAME) \
    X(SUBSYSTEM_PARAMETERS) \
    X(BOX_INQUIRY_DATA) \
    X(ALARM_STRUCTURE) \
    X(KORTH_BACKPLANE_INFO) \
    X(SENSE_BUS_PARAMETERS) \
    X(EXTERNAL_BOX_PARAMETERS) \
    X(VOLUME_PROFILE_DATA) \
    X(VOLUME_PROFILE_DATA_TOTAL) \
    X(SENSE_EXPANSION_ABILITY) \
    X(SCSI_STANDARD_INQUIRY_DATA) \
    X(SCSI_DEVICE_INFORMATION) \
    X(SCSI_TORVEX_INQUIRY_DATA) \
    X(PASS_THROUGH_SPECIAL_INQUIRY) \
    X(NOTIFY_ON_EVENT) \
    X(LOCAL_NVRAM_ERROR) \
    X(NVRAM_LICENSE_KEYS) \
    X(VANDRI_LOCAL_NVRAM) \
    X(FELLOK_LOCAL_NVRAM) \
    X(PMS_RECORD) \
    X(PMS_VOLUME_DATA) \
    X(PMS_PHYSICAL_DATA) \
    X(MANUFACTURING_DATA)

// One member as the catalogue registers it.
struct PayloadMemberRow {
    // The member's identifier, stringized from the layout list exactly as the member is declared.
    const char* name;
    // For arrays the text ends in " []", and no element count is kept.
    const char* typeText; // as handed to registerMember ("VT_DWORD", "char []", "KEY_RECORD_WITH_STATUS []")
    // Byte offset from the start of the structure. Within one structure's rows, each row starts
    // where the previous row ended.
    std::uint32_t offset;
    // sizeof the member, covering the whole array for array members, so offset plus size is where
    // the next member begins.
    std::uint32_t size;
};

// One structure of the catalogue with its members in offset order.
struct PayloadStructureRow {
    // The catalogue name without the type's leading underscore, such as "PMS_RECORD" for
    // _PMS_RECORD.
    const char* name;
    // sizeof the payload type, which equals the sum of its member sizes.
    std::uint32_t size;
    // Points at that structure's static member rows, held in offset order for the whole run of the
    // program.
    const PayloadMemberRow* members;
    // Number of rows that members points at.
    std::uint32_t memberCount;
};

// The catalogue in registration order.
extern const PayloadStructureRow payloadCatalogue[];
// Equals the number of names in QV_PAYLOAD_CATALOGUE and bounds any index into payloadCatalogue.
// As an extern const defined elsewhere, it is not a constant expression where only this header is
// seen.
extern const int payloadCatalogueCount;
