#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "schema/PhysicalDriveValueTexts.h"
#include "schema/vocabulary/PhyLinkRateNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"
#include "tests/schema/StatedValueTexts.h"

namespace {

namespace DriveNames = Interface::StorageMod::PhysicalDrive;
namespace PhyNames = Interface::StorageMod::Phy;

typedef std::string (*Converter)(const unsigned char&);

// Every code of a byte against the texts the prose states.
void expectByteTexts(const char* converter, Converter convert)
{
    expectStatedValueTexts(converter, 0xFF, [convert](unsigned code) { return convert(static_cast<unsigned char>(code)); });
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
    expectByteTexts("driveInterfaceValue", Schema::driveInterfaceValue);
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
    // Code 0 is not a disabled phy: the rows state nothing for it.
    expectByteTexts("maximumLinkRateValue", Schema::maximumLinkRateValue);
    expectByteTexts("negotiatedLinkRateValue", Schema::negotiatedLinkRateValue);
}

TEST(PhysicalDriveValueTextsTest, LastFailureReasonTable)
{
    expectByteTexts("lastFailureReasonValue", Schema::lastFailureReasonValue);
}

TEST(PhysicalDriveValueTextsTest, ShingledRecordingStartsAtNone)
{
    EXPECT_EQ("ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_NONE",
              Schema::shingledRecordingSupportNone());
}

// Speeds round to the nearest hundred, halves up; the top of the field must not wrap to 0, and
// stays a 32-bit hundred where rounding up would leave the field.
TEST(PhysicalDriveValueTextsTest, RotationalSpeedRoundsToHundredsWithoutWrapping)
{
    const struct {
        std::uint32_t rpm;
        std::uint32_t rounded;
    } rows[] = {
        {0, 0}, {49, 0}, {50, 100}, {7199, 7200}, {15049, 15000}, {15050, 15100},
        {0xFFFFFFCD, 4294967200u}, {0xFFFFFFCE, 4294967200u}, {0xFFFFFFFF, 4294967200u},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.rounded, Schema::roundedRotationalSpeed(row.rpm)) << row.rpm;
}
