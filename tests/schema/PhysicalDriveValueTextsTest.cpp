#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "schema/PhysicalDriveValueTexts.h"
#include "schema/vocabulary/PhyLinkRateNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

namespace {

namespace DriveNames = Interface::StorageMod::PhysicalDrive;
namespace PhyNames = Interface::StorageMod::Phy;

struct Row {
    unsigned int code;
    const char* text;
};

typedef std::string (*Converter)(const unsigned char&);

// Every code of a byte: the listed ones give their text, all others the fallback.
template <std::size_t N>
void expectByteTable(Converter convert, const Row (&rows)[N], const char* fallback)
{
    for (unsigned int code = 0; code <= 0xFF; ++code) {
        const char* expected = fallback;
        for (const Row& row : rows)
            if (row.code == code)
                expected = row.text;
        EXPECT_EQ(expected, convert(static_cast<unsigned char>(code))) << "code " << code;
    }
}

Common::copy_ptr<_PHYSICAL_DRIVE_STATUS> reply(std::uint8_t deviceType, std::uint32_t rpm,
                                               std::uint16_t extraFlags)
{
    Common::copy_ptr<_PHYSICAL_DRIVE_STATUS> held;
    held->bDeviceType = deviceType;
    held->dwRPM = rpm;
    held->wExtraDeviceFlags = extraFlags;
    return held;
}

} // namespace

TEST(PhysicalDriveValueTextsTest, InterfaceTable)
{
    const Row rows[] = {
        {0, DriveNames::ATTR_VALUE_INTERFACE_PARALLEL},
        {1, DriveNames::ATTR_VALUE_INTERFACE_SATA},
        {2, DriveNames::ATTR_VALUE_INTERFACE_SAS},
        {3, DriveNames::ATTR_VALUE_INTERFACE_SATA_LOGICAL},
        {4, DriveNames::ATTR_VALUE_INTERFACE_SAS_LOGICAL},
        {5, DriveNames::ATTR_VALUE_INTERFACE_EXPANDER},
        {6, DriveNames::ATTR_VALUE_INTERFACE_SEP},
        {7, DriveNames::ATTR_VALUE_INTERFACE_CONTROLLER},
        {8, DriveNames::ATTR_VALUE_INTERFACE_SMP},
        {0xFF, DriveNames::ATTR_VALUE_INTERFACE_PHY_NOT_CONNECTED},
    };
    expectByteTable(Schema::driveInterfaceValue, rows, DriveNames::ATTR_VALUE_INTERFACE_UNKNOWN);
    EXPECT_EQ("ATTR_VALUE_INTERFACE_UNKNOWN", Schema::driveInterfaceValue(9));
}

TEST(PhysicalDriveValueTextsTest, SolidStateInterfaces)
{
    const std::uint16_t SSD_FLAG = 0x20;
    const struct {
        std::uint8_t deviceType;
        std::uint32_t rpm;
        std::uint16_t flags;
        const char* text;
    } rows[] = {
        {1, 7200, 0, DriveNames::ATTR_VALUE_INTERFACE_SATA},
        {1, 1, 0, DriveNames::ATTR_VALUE_INTERFACE_SATA_SSD},
        {1, 0, SSD_FLAG, DriveNames::ATTR_VALUE_INTERFACE_SATA_SSD},
        {1, 7200, static_cast<std::uint16_t>(~SSD_FLAG), DriveNames::ATTR_VALUE_INTERFACE_SATA},
        {3, 1, 0, DriveNames::ATTR_VALUE_INTERFACE_SATA_SSD},
        {2, 15000, 0, DriveNames::ATTR_VALUE_INTERFACE_SAS},
        {2, 1, 0, DriveNames::ATTR_VALUE_INTERFACE_SAS_SSD},
        {4, 0, SSD_FLAG, DriveNames::ATTR_VALUE_INTERFACE_SAS_SSD},
        {0, 0, SSD_FLAG, DriveNames::ATTR_VALUE_INTERFACE_PARALLEL},
        {6, 1, SSD_FLAG, DriveNames::ATTR_VALUE_INTERFACE_SEP},
        {9, 1, 0, DriveNames::ATTR_VALUE_INTERFACE_UNKNOWN},
        {1, 2, 0, DriveNames::ATTR_VALUE_INTERFACE_SATA},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.text, Schema::driveInterfaceValueWithSSD(reply(row.deviceType, row.rpm, row.flags)))
            << int(row.deviceType) << " rpm " << row.rpm << " flags " << row.flags;
}

// Members beyond the bytes the reply holds are absent, whatever the buffer behind them says.
TEST(PhysicalDriveValueTextsTest, ShortRepliesHoldNoMembersBeyondTheirEnd)
{
    Common::copy_ptr<_PHYSICAL_DRIVE_STATUS> full = reply(2, 1, 0x20);
    const struct {
        unsigned int held;
        const char* text;
    } rows[] = {
        {0, DriveNames::ATTR_VALUE_INTERFACE_UNKNOWN},
        {offsetof(_PHYSICAL_DRIVE_STATUS, bDeviceType), DriveNames::ATTR_VALUE_INTERFACE_UNKNOWN},
        {offsetof(_PHYSICAL_DRIVE_STATUS, bDeviceType) + 1, DriveNames::ATTR_VALUE_INTERFACE_SAS},
        {offsetof(_PHYSICAL_DRIVE_STATUS, wExtraDeviceFlags) + 1, DriveNames::ATTR_VALUE_INTERFACE_SAS},
        {offsetof(_PHYSICAL_DRIVE_STATUS, wExtraDeviceFlags) + 2, DriveNames::ATTR_VALUE_INTERFACE_SAS_SSD},
    };
    for (const auto& row : rows) {
        Common::copy_ptr<_PHYSICAL_DRIVE_STATUS> shorter(row.held);
        // The whole structure is in the buffer; the reply holds only its first bytes.
        std::memcpy(shorter.get(), full.get(), sizeof(_PHYSICAL_DRIVE_STATUS));
        shorter->dwRPM = 0;
        EXPECT_EQ(row.text, Schema::driveInterfaceValueWithSSD(shorter)) << row.held;
    }

    // A reply longer than the structure reads its members as usual.
    Common::copy_ptr<_PHYSICAL_DRIVE_STATUS> longer(4096);
    std::memcpy(longer.get(), full.get(), sizeof(_PHYSICAL_DRIVE_STATUS));
    EXPECT_EQ(DriveNames::ATTR_VALUE_INTERFACE_SAS_SSD, Schema::driveInterfaceValueWithSSD(longer));
}

TEST(PhysicalDriveValueTextsTest, LinkRateTables)
{
    const Row maximum[] = {
        {1, PhyNames::ATTR_VALUE_MAXIMUM_LINK_RATE_PHY_DISABLED},
        {2, PhyNames::ATTR_VALUE_MAXIMUM_LINK_RATE_NEGOTIATION_FAILED},
        {3, PhyNames::ATTR_VALUE_MAXIMUM_LINK_RATE_SATA_SPIN_UP_HOLD},
        {8, PhyNames::ATTR_VALUE_MAXIMUM_LINK_RATE_1_5_GBPS},
        {9, PhyNames::ATTR_VALUE_MAXIMUM_LINK_RATE_3_0_GBPS},
        {10, PhyNames::ATTR_VALUE_MAXIMUM_LINK_RATE_6_0_GBPS},
        {11, PhyNames::ATTR_VALUE_MAXIMUM_LINK_RATE_12_0_GBPS},
    };
    expectByteTable(Schema::maximumLinkRateValue, maximum,
                    PhyNames::ATTR_VALUE_MAXIMUM_LINK_RATE_UNKNOWN);

    const Row negotiated[] = {
        {1, PhyNames::ATTR_VALUE_NEGOTIATED_LINK_RATE_PHY_DISABLED},
        {2, PhyNames::ATTR_VALUE_NEGOTIATED_LINK_RATE_NEGOTIATION_FAILED},
        {3, PhyNames::ATTR_VALUE_NEGOTIATED_LINK_RATE_SATA_SPIN_UP_HOLD},
        {8, PhyNames::ATTR_VALUE_NEGOTIATED_LINK_RATE_1_5_GBPS},
        {9, PhyNames::ATTR_VALUE_NEGOTIATED_LINK_RATE_3_0_GBPS},
        {10, PhyNames::ATTR_VALUE_NEGOTIATED_LINK_RATE_6_0_GBPS},
        {11, PhyNames::ATTR_VALUE_NEGOTIATED_LINK_RATE_12_0_GBPS},
    };
    expectByteTable(Schema::negotiatedLinkRateValue, negotiated,
                    PhyNames::ATTR_VALUE_NEGOTIATED_LINK_RATE_UNKNOWN);

    // Code 0 is not a disabled phy.
    EXPECT_EQ("ATTR_VALUE_NEGOTIATED_LINK_RATE_UNKNOWN", Schema::negotiatedLinkRateValue(0));
    EXPECT_EQ("ATTR_VALUE_MAXIMUM_LINK_RATE_UNKNOWN", Schema::maximumLinkRateValue(4));
}

TEST(PhysicalDriveValueTextsTest, LastFailureReasonTable)
{
    const Row rows[] = {
        {0x00, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_NO_FAILURE},
        {0x01, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_INIT_REPLACEMENT_TOO_SMALL},
        {0x02, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_ERROR_ERASING_RIS},
        {0x03, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_ERROR_SAVING_RIS},
        {0x04, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_FAIL_DRIVE_COMMAND},
        {0x05, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_MARK_BAD_FAILED},
        {0x06, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_MARK_BAD_FAILED_IN_FINISH_REMAP},
        {0x07, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_TIMEOUT},
        {0x08, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_AUTOSENSE_FAILED},
        {0x09, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_MEDIUM_ERROR_1},
        {0x0A, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_MEDIUM_ERROR_2},
        {0x0B, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_NOT_READY_BAD_SENSE},
        {0x0C, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_NOT_READY},
        {0x0D, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_HARDWARE_ERROR},
        {0x0E, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_ABORTED_COMMAND},
        {0x0F, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_WRITE_PROTECTED},
        {0x10, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_SPIN_UP_FAILURE_IN_RECOVER},
        {0x11, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_REBUILD_WRITE_ERROR},
        {0x12, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_HOT_PLUG_REPLACEMENT_TOO_SMALL},
        {0x13, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_BUS_RESET_RECOVERY_ABORTED},
        {0x14, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_HOT_REMOVED},
        {0x15, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_INIT_REQUEST_SENSE_FAILED},
        {0x16, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_INIT_START_UNIT_FAILED},
        {0x17, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_INQUIRY_FAILED},
        {0x18, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_NON_DISK_DEVICE},
        {0x19, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_READ_CAPACITY_FAILED},
        {0x1A, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_INVALID_BLOCK_SIZE},
        {0x1B, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_HOT_PLUG_REQUEST_SENSE_FAILED},
        {0x1C, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_HOT_PLUG_START_UNIT_FAILED},
        {0x1D, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_WRITE_ERROR_AFTER_REMAP},
        {0x1E, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_INIT_RESET_RECOVERY_ABORTED},
        {0x1F, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_DEFERRED_WRITE_ERROR},
        {0x20, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_MISSING_IN_SAVE_RIS},
        {0x21, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_WRONG_REPLACE},
        {0x22, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_GDP_VPD_INQUIRY_FAILED},
        {0x23, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_GDP_MODE_SENSE_FAILED},
        {0x24, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_DRIVE_NOT_IN_48BIT_MODE},
        {0x25, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_HOT_PLUG_DRIVE_TYPE_MIX},
        {0x26, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_INIT_DRIVE_TYPE_MIX},
        {0x27, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_PROTOCOL_ADAPTER_FAILED},
        {0x28, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_FAULTY_ID_BAY_EMPTY},
        {0x29, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_FAULTY_ID_BAY_OCCUPIED},
        {0x2A, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_FAULTY_ID_INVALID_BAY},
        {0x2B, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_WRITE_RETRIES_FAILED},
        {0x30, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_INVALID_TARGET_TSH},
        {0x31, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_CHIM_HUNG_BUS},
        {0x32, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_HOT_PLUG_DOMAIN_VALIDATION_FAILED},
        {0x33, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_INIT_DOMAIN_VALIDATION_FAILED},
        {0x34, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_INIT_HOT_PLUG_PROBE_FAILED},
        {0x35, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_CHIM_SCAN_FAILED},
        {0x36, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_QUEUE_FULL_ON_ZERO},
        {0x37, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_SMART_ERROR_REPORTED},
        {0x38, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_PHY_RESET_FAILED},
        {0x40, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_ONLY_ONE_CTLR_CAN_SEE_DRIVE},
        {0x41, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_KC_VOLUME_FAILED},
        {0x42, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_UNEXPECTED_REPLACEMENT},
        {0x80, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_OFFLINE_ERASE},
        {0x81, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_OFFLINE_TOO_SMALL},
        {0x82, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_OFFLINE_DRIVE_TYPE_MIX},
        {0x83, DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_OFFLINE_ERASE_COMPLETE},
    };
    expectByteTable(Schema::lastFailureReasonValue, rows,
                    DriveNames::ATTR_VALUE_LAST_FAILURE_REASON_UNKNOWN);

    // The gaps of the table, at their edges.
    for (unsigned int code : {44u, 47u, 57u, 63u, 67u, 127u, 132u, 255u})
        EXPECT_EQ("ATTR_VALUE_LAST_FAILURE_REASON_UNKNOWN",
                  Schema::lastFailureReasonValue(static_cast<unsigned char>(code)))
            << code;
}

TEST(PhysicalDriveValueTextsTest, ShingledRecordingStartsAtNone)
{
    EXPECT_EQ("ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_NONE",
              Schema::shingledRecordingSupportNone());
}
