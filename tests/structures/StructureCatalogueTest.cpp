/*
 * Checks the structure catalogue: the global structureInstances and memberInstances tables, the
 * counts from catalogueCounts(), and the lookups findStructure, findMember and membersOfStructure.
 * Every test that reads the tables calls catalogueCounts() first. Totals and the first and last
 * entries are checked, then every structure is walked to confirm its members are contiguous and
 * sum to its size, and sample tables pin down index, size and member count per structure and type,
 * size and offset per member. The last test ties the packed C layouts to the offsets the
 * byte-order converters rely on.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CatalogueFixture.h"
#include "structures/PayloadCatalogue.h"

namespace {

// Counts by scanning every member instance for a matching structureIndex, independently of
// membersOfStructure, so the sample test checks the registration itself; an index with no members
// yields 0.
int membersRegisteredFor(int structureIndex)
{
    int count = 0;
    for (int i = 0; i < memberInstanceCount; ++i)
        count += memberInstances[i].structureIndex == structureIndex ? 1 : 0;
    return count;
}

TEST(StructureCatalogue, RegistersEveryStructureAndMemberOnce)
{
    // 116 structures means indices 0 to 115, with NO_PAYLOAD first and MANUFACTURING_DATA last.
    EXPECT_EQ(catalogueCounts().structures, 116);
    EXPECT_EQ(catalogueCounts().members, 1406);
    EXPECT_STREQ(structureInstances[0].name, "NO_PAYLOAD");
    EXPECT_STREQ(structureInstances[115].name, "MANUFACTURING_DATA");
}

TEST(StructureCatalogue, EveryStructureIsContiguousAndSized)
{
    catalogueCounts();
    // Walks members in the order membersOfStructure returns them and requires each to start where
    // the previous one ended, so that order must be by offset with no gaps or overlaps. For
    // KEY_RECORDS: wListLength 2 bytes at 0, reserved 2 at 2, record 1040 at 4, total 1044, the
    // structure's size.
    for (int s = 0; s < 116; ++s) {
        std::uint32_t running = 0;
        for (int m : membersOfStructure(s)) {
            EXPECT_EQ(memberInstances[m].offset, running) << structureInstances[s].name;
            running += memberInstances[m].size;
        }
        EXPECT_EQ(running, structureInstances[s].size) << structureInstances[s].name;
        // findStructure must map each name back to its own index, which fails if another structure
        // shares the name.
        EXPECT_EQ(findStructure(structureInstances[s].name), s);
    }
}

// Expected index, size in bytes and number of registered members for one structure.
struct StructureRow {
    const char* name;
    int index;
    std::uint32_t size;
    int memberCount;
};

// A sample of structures from each part of the catalogue.
const StructureRow sampleStructures[] = {
    {"NO_PAYLOAD", 0, 512, 1},
    {"CLP_PASS_THROUGH_BUFFER", 3, 4352, 2},
    {"ERASE_STATE", 4, 512, 9},
    {"KEY_RECORDS", 7, 1044, 3},
    {"PHYSICAL_DRIVE_ERROR_LOG_ENTRY", 8, 20, 12},
    {"SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG", 10, 1536, 7},
    {"SENSE_MNP_STATISTICS", 11, 512, 44},
    {"MNP_PARAMETER_CONTROL", 14, 128, 44},
    {"MIRROR_DRIVE_PAIR_INFO", 15, 1024, 6},
    {"CLEAR_CONTROLLER_CONFIG", 21, 512, 3},
    {"DDFF_HEADER", 22, 48, 12},
    {"FLASH_DRIVE_DRAZEL_PAYLOAD", 30, 32768, 1},
    {"INJECT_FAULT", 31, 512, 15},
    {"REORDER_LOGICAL_DRIVES", 38, 512, 6},
    {"SURFACE_STATUS", 39, 8192, 35},
    {"SURFACE_DELAY", 41, 512, 3},
    {"IDENTIFY_CONTROLLER", 42, 512, 96},
    {"CONTROLLER_PARAMETERS", 43, 512, 45},
    {"CACHE_CONFIG_STATUS", 45, 512, 41},
    {"LU_CACHE_SENSE", 46, 512, 14},
    {"LU_CACHE_RAM_INFO", 49, 512, 29},
    {"ENCRYPTION_SET_MODE", 50, 512, 4},
    {"ENCRYPTION_FOREIGN_LOCAL_KEY_IMPORT", 67, 512, 4},
    {"ENCRYPTION_BOOT_PASSWORD_STATUS", 68, 512, 2},
    {"ENCRYPTION_ROLE_ATTRIBUTES", 78, 512, 32},
    {"DRIVE_PARAM_TABLE", 79, 16, 12},
    {"LOGICAL_DRIVE_CONFIG", 80, 1024, 70},
    {"LOGICAL_DRIVE_STATUS", 82, 1536, 50},
    {"PHYSICAL_DRIVE_STATUS", 83, 2560, 89},
    {"TOTAL_BOARD_POWER", 84, 4, 1},
    {"RESET_SCSI_DEVICE_OPERATION", 89, 512, 3},
    {"PHYSICAL_PORT_INFO", 90, 12, 3},
    {"SUBSYSTEM_PARAMETERS", 94, 2048, 42},
    {"BOX_INQUIRY_DATA", 95, 36, 10},
    {"KORTH_BACKPLANE_INFO", 97, 20, 5},
    {"SENSE_BUS_PARAMETERS", 98, 1536, 75},
    {"EXTERNAL_BOX_PARAMETERS", 99, 512, 10},
    {"VOLUME_PROFILE_DATA", 100, 1740, 9},
    {"SENSE_EXPANSION_ABILITY", 102, 512, 8},
    {"SCSI_STANDARD_INQUIRY_DATA", 103, 256, 7},
    {"PASS_THROUGH_SPECIAL_INQUIRY", 106, 802, 25},
    {"NOTIFY_ON_EVENT", 107, 512, 14},
    {"LOCAL_NVRAM_ERROR", 108, 12, 5},
    {"FELLOK_LOCAL_NVRAM", 111, 8192, 28},
    {"PMS_RECORD", 112, 5464, 29},
    {"PMS_PHYSICAL_DATA", 114, 52, 8},
    {"MANUFACTURING_DATA", 115, 51, 5},
};

TEST(StructureCatalogue, SampleStructuresHaveTheirIndexSizeAndMemberCount)
{
    catalogueCounts();
    // Looks each sample up by name, so the index column also checks findStructure; e.g.
    // KEY_RECORDS must come back as 7, with size 1044 and three members.
    for (const StructureRow& row : sampleStructures) {
        const int index = findStructure(row.name);
        EXPECT_EQ(index, row.index) << row.name;
        // A missing name has already failed the index check; skipping avoids indexing the tables
        // with a negative value.
        if (index < 0)
            continue;
        EXPECT_EQ(structureInstances[index].size, row.size) << row.name;
        // The expected count is compared with the scan in membersRegisteredFor, not with
        // membersOfStructure.
        EXPECT_EQ(membersRegisteredFor(index), row.memberCount) << row.name;
    }
}

// Expected type name, size and offset of one member, keyed by structure and member name; type
// names include nested structures and their arrays, like "KEY_RECORD_WITH_STATUS []".
struct MemberRow {
    const char* structure;
    const char* member;
    const char* type;
    std::uint32_t size;
    std::uint32_t offset;
};

// Rows within a structure are in no offset order, e.g. sSoftwareName at 18 follows reserved1 at
// 223, since each is looked up by name. Offsets are bytes from the structure's start:
// PhysicalDriveErrorLogEntries at 8 spans 1280 = 64 × 20 bytes and ends at 1288, four bytes before
// reserved at 1292, and 1292 + 244 = 1536, the structure's size.
const MemberRow sampleMembers[] = {
    {"NO_PAYLOAD", "EMPTY", "BYTE []", 512, 0},
    {"CLP_PASS_THROUGH_BUFFER", "bCommand", "BYTE []", 256, 0},
    {"CLP_PASS_THROUGH_BUFFER", "bResponse", "BYTE []", 4096, 256},
    {"ERASE_STATE", "wOffsetToPhysicalDriveEraseState", "DWORD", 4, 0},
    {"ERASE_STATE", "dwTotalStructureLength", "DWORD", 4, 12},
    {"ERASE_STATE", "reserved", "RESERVED []", 490, 22},
    {"KEY_RECORDS", "wListLength", "WORD", 2, 0},
    {"KEY_RECORDS", "reserved", "RESERVED []", 2, 2},
    {"KEY_RECORDS", "record", "KEY_RECORD_WITH_STATUS []", 1040, 4},
    {"PHYSICAL_DRIVE_ERROR_LOG_ENTRY", "bErrorType", "BYTE", 1, 0},
    {"PHYSICAL_DRIVE_ERROR_LOG_ENTRY", "bSenseCode", "BYTE", 1, 6},
    {"PHYSICAL_DRIVE_ERROR_LOG_ENTRY", "reserved", "RESERVED []", 2, 18},
    {"SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG", "bEntrySize", "BYTE", 1, 0},
    {"SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG", "dwErrorsLogged", "DWORD", 4, 4},
    {"SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG", "reserved", "RESERVED []", 244, 1292},
    {"SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG", "PhysicalDriveErrorLogEntries",
     "PHYSICAL_DRIVE_ERROR_LOG_ENTRY []", 1280, 8},
    {"SENSE_MNP_STATISTICS", "bSerialNumber", "char []", 20, 0},
    {"SENSE_MNP_STATISTICS", "wOtherTimeOuts", "WORD", 2, 152},
    {"SENSE_MNP_STATISTICS", "reserved", "RESERVED []", 300, 212},
    {"SENSE_MNP_STATISTICS", "bFirmwareRevision", "char []", 8, 20},
    {"MNP_PARAMETER_CONTROL", "wSerialNumber", "WORD", 2, 0},
    {"MNP_PARAMETER_CONTROL", "wOtherTimeouts", "WORD", 2, 44},
    {"MNP_PARAMETER_CONTROL", "reserved", "RESERVED []", 42, 86},
    {"MIRROR_DRIVE_PAIR_INFO", "pwPairedDrive", "WORD []", 512, 0},
    {"MIRROR_DRIVE_PAIR_INFO", "dwTotalStructureLength", "DWORD", 4, 516},
    {"MIRROR_DRIVE_PAIR_INFO", "reserved", "RESERVED []", 500, 524},
    {"CLEAR_CONTROLLER_CONFIG", "dwActionBits", "DWORD", 4, 0},
    {"CLEAR_CONTROLLER_CONFIG", "dwDriveSpecifier", "DWORD", 4, 4},
    {"CLEAR_CONTROLLER_CONFIG", "reserved1", "RESERVED []", 504, 8},
    {"DDFF_HEADER", "dwSignature", "DWORD", 4, 0},
    {"DDFF_HEADER", "dwRequestOffset", "DWORD", 4, 24},
    {"DDFF_HEADER", "dwDataCRC", "DWORD", 4, 44},
    {"FLASH_DRIVE_DRAZEL_PAYLOAD", "ARRAY", "BYTE []", 32768, 0},
    {"INJECT_FAULT", "dwTimeToFirstFault", "DWORD", 4, 0},
    {"INJECT_FAULT", "bCAMStatus", "BYTE", 1, 38},
    {"INJECT_FAULT", "reserved1", "RESERVED []", 464, 48},
    {"REORDER_LOGICAL_DRIVES", "pbUnitNumber", "BYTE []", 32, 0},
    {"REORDER_LOGICAL_DRIVES", "dwTotalStructureLength", "DWORD", 4, 36},
    {"REORDER_LOGICAL_DRIVES", "reserved", "RESERVED []", 468, 44},
    {"SURFACE_STATUS", "wCurrentDrive", "WORD", 2, 0},
    {"SURFACE_STATUS", "reserved2", "RESERVED", 1, 1393},
    {"SURFACE_STATUS", "reserved1", "RESERVED []", 6744, 1448},
    {"SURFACE_DELAY", "wDelay", "WORD", 2, 0},
    {"SURFACE_DELAY", "bParallelScanCount", "BYTE", 1, 2},
    {"SURFACE_DELAY", "reserved", "RESERVED []", 509, 3},
    {"IDENTIFY_CONTROLLER", "bConfiguredLogicalDrives", "BYTE", 1, 0},
    {"IDENTIFY_CONTROLLER", "wDaughterboardSizeInMB", "WORD", 2, 140},
    {"IDENTIFY_CONTROLLER", "reserved1", "RESERVED []", 187, 325},
    {"IDENTIFY_CONTROLLER", "sRAMFirmwareRev", "char []", 4, 5},
    {"CONTROLLER_PARAMETERS", "bLEDFlag", "BYTE", 1, 0},
    {"CONTROLLER_PARAMETERS", "bDevicePathSelectionMethod", "BYTE", 1, 122},
    {"CONTROLLER_PARAMETERS", "reserved1", "RESERVED []", 289, 223},
    {"CONTROLLER_PARAMETERS", "sSoftwareName", "char []", 64, 18},
    {"CACHE_CONFIG_STATUS", "dwCacheDisabledMap", "DWORD", 4, 0},
    {"CACHE_CONFIG_STATUS", "bErrorLog", "BYTE []", 160, 48},
    {"CACHE_CONFIG_STATUS", "reserved1", "RESERVED []", 256, 256},
    {"LU_CACHE_SENSE", "wValidDataLength", "WORD", 2, 0},
    {"LU_CACHE_SENSE", "bMaxReadCommands", "BYTE", 1, 12},
    {"LU_CACHE_SENSE", "reserved3", "BYTE []", 436, 76},
    {"LU_CACHE_RAM_INFO", "wValidDataLength", "WORD", 2, 0},
    {"LU_CACHE_RAM_INFO", "bAlgo1MaxCacheVolumeSizeBits", "BYTE", 1, 23},
    {"LU_CACHE_RAM_INFO", "reserved1", "BYTE []", 473, 39},
    {"ENCRYPTION_SET_MODE", "bPassword", "BYTE []", 16, 0},
    {"ENCRYPTION_SET_MODE", "dwAction", "DWORD", 4, 20},
    {"ENCRYPTION_SET_MODE", "reserved1", "BYTE []", 488, 24},
    {"ENCRYPTION_FOREIGN_LOCAL_KEY_IMPORT", "bPassword", "BYTE []", 16, 0},
    {"ENCRYPTION_FOREIGN_LOCAL_KEY_IMPORT", "bKeyName", "BYTE []", 32, 20},
    {"ENCRYPTION_FOREIGN_LOCAL_KEY_IMPORT", "reserved1", "BYTE []", 460, 52},
    {"ENCRYPTION_BOOT_PASSWORD_STATUS", "wStatus", "WORD", 2, 0},
    {"ENCRYPTION_BOOT_PASSWORD_STATUS", "reserved1", "BYTE []", 510, 2},
    {"ENCRYPTION_ROLE_ATTRIBUTES", "dwNumberOfROles", "DWORD", 4, 0},
    {"ENCRYPTION_ROLE_ATTRIBUTES", "bRoleValue5", "BYTE", 1, 104},
    {"ENCRYPTION_ROLE_ATTRIBUTES", "reserved1", "BYTE []", 308, 204},
    {"DRIVE_PARAM_TABLE", "wMaxCylinders", "WORD", 2, 0},
    {"DRIVE_PARAM_TABLE", "bDriveControl", "BYTE", 1, 8},
    {"DRIVE_PARAM_TABLE", "bChecksum", "BYTE", 1, 15},
    {"LOGICAL_DRIVE_CONFIG", "dwSignature", "DWORD", 4, 0},
    {"LOGICAL_DRIVE_CONFIG", "bGUIOptions", "BYTE", 1, 86},
    {"LOGICAL_DRIVE_CONFIG", "reserved5", "RESERVED []", 724, 300},
    {"LOGICAL_DRIVE_CONFIG", "logicalDriveParamTable", "DRIVE_PARAM_TABLE", 16, 30},
    {"LOGICAL_DRIVE_STATUS", "bUnitStatus", "BYTE", 1, 0},
    {"LOGICAL_DRIVE_STATUS", "qwBigBlocksLeftToRecover", "QWORD", 8, 988},
    {"LOGICAL_DRIVE_STATUS", "reserved1", "RESERVED []", 480, 1056},
    {"PHYSICAL_DRIVE_STATUS", "bSCSIBus", "BYTE", 1, 0},
    {"PHYSICAL_DRIVE_STATUS", "sMultiPathPort5", "char []", 2, 1747},
    {"PHYSICAL_DRIVE_STATUS", "reserved1", "RESERVED []", 273, 2287},
    {"PHYSICAL_DRIVE_STATUS", "sDriveModel", "char []", 40, 12},
    {"TOTAL_BOARD_POWER", "dwTotalBoardPower", "DWORD", 4, 0},
    {"RESET_SCSI_DEVICE_OPERATION", "bSCSIBus", "BYTE", 1, 0},
    {"RESET_SCSI_DEVICE_OPERATION", "bSCSIID", "BYTE", 1, 1},
    {"RESET_SCSI_DEVICE_OPERATION", "reserved", "RESERVED []", 510, 2},
    {"PHYSICAL_PORT_INFO", "qwControllerPhyMap", "QWORD", 8, 0},
    {"PHYSICAL_PORT_INFO", "sPhysicalPort", "char []", 2, 8},
    {"PHYSICAL_PORT_INFO", "reserved", "RESERVED []", 2, 10},
    {"SUBSYSTEM_PARAMETERS", "bControllerSlotNumber", "BYTE", 1, 0},
    {"SUBSYSTEM_PARAMETERS", "bExternalPortCount", "BYTE", 1, 493},
    {"SUBSYSTEM_PARAMETERS", "bReserved1", "BYTE []", 336, 1712},
    {"SUBSYSTEM_PARAMETERS", "sChassisSerialNumber", "char []", 32, 4},
    {"BOX_INQUIRY_DATA", "bPeripheralType", "BYTE", 1, 0},
    {"BOX_INQUIRY_DATA", "reserved", "RESERVED []", 2, 5},
    {"BOX_INQUIRY_DATA", "sProductRevision", "char []", 4, 32},
    {"BOX_INQUIRY_DATA", "sVendorID", "char []", 8, 8},
    {"KORTH_BACKPLANE_INFO", "bApplicationFWVersion", "BYTE", 1, 0},
    {"KORTH_BACKPLANE_INFO", "bType", "BYTE", 1, 2},
    {"KORTH_BACKPLANE_INFO", "sProductString", "char []", 16, 4},
    {"SENSE_BUS_PARAMETERS", "boxInquiryData", "BOX_INQUIRY_DATA", 36, 0},
    {"SENSE_BUS_PARAMETERS", "reserved2", "RESERVED", 1, 411},
    {"SENSE_BUS_PARAMETERS", "reserved1", "RESERVED []", 262, 1274},
    {"SENSE_BUS_PARAMETERS", "alarmData", "ALARM_STRUCTURE", 21, 107},
    {"EXTERNAL_BOX_PARAMETERS", "bFanStatus", "BYTE []", 8, 0},
    {"EXTERNAL_BOX_PARAMETERS", "bTemperatureHysteresis", "BYTE", 1, 26},
    {"EXTERNAL_BOX_PARAMETERS", "reserved1", "RESERVED []", 432, 80},
    {"EXTERNAL_BOX_PARAMETERS", "boxInquiryData", "BOX_INQUIRY_DATA", 36, 44},
    {"VOLUME_PROFILE_DATA", "dwDate", "DWORD", 4, 0},
    {"VOLUME_PROFILE_DATA", "qwBlocksWritten", "QWORD []", 192, 580},
    {"VOLUME_PROFILE_DATA", "reserved", "RESERVED []", 392, 1348},
    {"SENSE_EXPANSION_ABILITY", "dwSupportFlags", "DWORD", 4, 0},
    {"SENSE_EXPANSION_ABILITY", "wMaximumLogicalDevicesSupported", "WORD", 2, 42},
    {"SENSE_EXPANSION_ABILITY", "reserved1", "RESERVED []", 460, 52},
    {"SCSI_STANDARD_INQUIRY_DATA", "deviceInfo", "SCSI_DEVICE_INFO", 8, 0},
    {"SCSI_STANDARD_INQUIRY_DATA", "sProductRevisionLevel", "char []", 4, 32},
    {"SCSI_STANDARD_INQUIRY_DATA", "reserved", "RESERVED []", 200, 56},
    {"SCSI_STANDARD_INQUIRY_DATA", "sVendorID", "char []", 8, 8},
    {"PASS_THROUGH_SPECIAL_INQUIRY", "dwNumberInquiryCommands", "DWORD", 4, 0},
    {"PASS_THROUGH_SPECIAL_INQUIRY", "bDeviceInformationPageSenseKey", "BYTE", 1, 273},
    {"PASS_THROUGH_SPECIAL_INQUIRY", "torvexInquiryResponse", "SCSI_TORVEX_INQUIRY_DATA", 256, 546},
    {"PASS_THROUGH_SPECIAL_INQUIRY", "standardInquiryResponse", "SCSI_STANDARD_INQUIRY_DATA", 256, 14},
    {"NOTIFY_ON_EVENT", "dwRelativeControllerTime", "DWORD", 4, 0},
    {"NOTIFY_ON_EVENT", "bEventDay", "BYTE", 1, 158},
    {"NOTIFY_ON_EVENT", "reserved1", "RESERVED []", 324, 188},
    {"NOTIFY_ON_EVENT", "sMessage", "char []", 80, 74},
    {"LOCAL_NVRAM_ERROR", "wTrapAddressHighOrPostResults", "WORD", 2, 0},
    {"LOCAL_NVRAM_ERROR", "dwRISUpdatesOrPostErrorDetail", "DWORD", 4, 4},
    {"LOCAL_NVRAM_ERROR", "wTrapAddressLow", "WORD", 2, 10},
    {"FELLOK_LOCAL_NVRAM", "bReserved2", "RESERVED", 1, 0},
    {"FELLOK_LOCAL_NVRAM", "sAccessID", "char []", 16, 399},
    {"FELLOK_LOCAL_NVRAM", "wChecksum2", "WORD", 2, 8190},
    {"FELLOK_LOCAL_NVRAM", "ErrorLog", "LOCAL_NVRAM_ERROR []", 192, 138},
    {"PMS_RECORD", "dwSampleInterval", "DWORD", 4, 0},
    {"PMS_RECORD", "dwAvgLockedStripes", "DWORD", 4, 56},
    {"PMS_RECORD", "reserved1", "RESERVED []", 5360, 104},
    {"PMS_PHYSICAL_DATA", "dwReadRequests", "DWORD", 4, 0},
    {"PMS_PHYSICAL_DATA", "dwMaxRequestLatency", "DWORD", 4, 16},
    {"PMS_PHYSICAL_DATA", "reserved1", "RESERVED []", 24, 28},
    {"MANUFACTURING_DATA", "pWWID", "BYTE []", 8, 0},
    {"MANUFACTURING_DATA", "pSparePartNumber", "BYTE []", 15, 23},
    {"MANUFACTURING_DATA", "bRevision", "BYTE", 1, 50},
};

TEST(StructureCatalogue, SampleMembersHaveTheirTypeSizeAndOffset)
{
    catalogueCounts();
    for (const MemberRow& row : sampleMembers) {
        const int member = findMember(findStructure(row.structure), row.member);
        // ASSERT rather than EXPECT: a negative index would read outside memberInstances in the
        // checks below, so the test stops at the first missing member.
        ASSERT_GE(member, 0) << row.structure << "." << row.member;
        EXPECT_STREQ(memberInstances[member].typeName, row.type) << row.structure << "." << row.member;
        EXPECT_EQ(memberInstances[member].size, row.size) << row.structure << "." << row.member;
        EXPECT_EQ(memberInstances[member].offset, row.offset) << row.structure << "." << row.member;
    }
}

TEST(StructureCatalogue, PackedLayoutsPlaceMembersAtOddOffsets)
{
    // offsetof on the packed types gives the odd offsets also used by the converter table in the
    // byte-order tests: wParityStripes at 3, dwCacheFailureMap at 211, wPowerOnHours at 1858 and
    // the nested wPreCompCylinder at 11.
    EXPECT_EQ(offsetof(_CONTROLLER_PARAMETERS, wParityStripes), 3u);
    EXPECT_EQ(offsetof(_CACHE_CONFIG_STATUS, dwCacheFailureMap), 211u);
    EXPECT_EQ(offsetof(_PHYSICAL_DRIVE_STATUS, wPowerOnHours), 1858u);
    EXPECT_EQ(offsetof(_IDENTIFY_LOGICAL_DRIVE, logicalDriveParamTable.wPreCompCylinder), 11u);
    // Matches the 8-byte size catalogued for the deviceInfo member of SCSI_STANDARD_INQUIRY_DATA.
    EXPECT_EQ(sizeof(_SCSI_DEVICE_INFO), 8u);
}

} // namespace
