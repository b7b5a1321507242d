/*
 * Table-driven checks of CKRUPresenter's two static formatters. FormatNumericAttribute takes an
 * attribute name, its value text, a device type and a block size. FormatStructureFieldValue takes
 * a member name, its hex value text and an offset text, and returns empty text where no rule
 * applies. Each table row is one call with one expected string, and the name and value are
 * streamed so a failing row can be found. The last test reads counter names from a fixture file
 * and checks that each is shown in decimal while a prefixed copy of the name is not.
 */
#include "report/presenter/KRUPresenter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

using YLMSDL_PRIVATE::CKRUPresenter;

namespace {

// Device type strings for the third argument: the rows turn total blocks into a size only for
// kPhysicalDrive and kPhysicalDrive4Kn, while kLogicalDrive and kOutsideDrive get the raw count
// back.
const char* const kPhysicalDrive = "ATTR_VALUE_TYPE_PHYSICAL_DRIVE";
const char* const kPhysicalDrive4Kn = "ATTR_VALUE_TYPE_PHYSICAL_DRIVE4KN";
const char* const kLogicalDrive = "ATTR_VALUE_TYPE_LOGICAL_DRIVE";
const char* const kOutsideDrive = "ATTR_VALUE_TYPE_NON_VELTRA_PHYSICAL_DRIVE";

TEST(PresenterNumericAttribute, ValuesByAttributeName)
{
    // Size rows expect value × blockSize bytes in whole binary units. Stripe size 512 × 512 =
    // 262144 bytes gives 256 KiB, cache total 3145728 × 512 = 1.5 GiB reads as 1 GiB, and disk
    // extent 3 × 512 = 1536 bytes reads as 1 KiB. Index names (drive number, bus, HBA port) add
    // one, and an empty value counts as 0.
    const struct {
        const char* name;
        const char* value;
        const char* deviceType;
        std::uint64_t blockSize;
        // Rows also pin special words and fallbacks. Non-numeric sizes give "0" or "0.0". MNP
        // delay "0" gives "Disabled", but "00" keeps its text and gains " min". Seat count "0"
        // gives "Unlimited". Names without a rule, such as the serial number, return the value
        // unchanged.
        const char* expected;
    } cases[] = {
        {"ATTR_NAME_SECTORS", "63", kLogicalDrive, 512, "63"},
        {"ATTR_NAME_DRIVE_NUMBER", "0", kLogicalDrive, 512, "1"},
        {"ATTR_NAME_DRIVE_NUMBER", "", kLogicalDrive, 512, "1"},
        {"ATTR_NAME_BUS", "3", kPhysicalDrive, 512, "4"},
        {"ATTR_NAME_HBA_PORT", "0", kPhysicalDrive, 512, "1"},
        {"ATTR_NAME_STRIPE_SIZE", "512", kLogicalDrive, 512, "256 KiB"},
        {"ATTR_NAME_USEABLE_BLOCKS", "2097152", "", 512, "1 GiB"},
        {"ATTR_NAME_DISK_EXTENT_SIZE", "3", "", 512, "1 KiB"},
        {"ATTR_NAME_DISK_EXTENT_SIZE", "x", "", 512, "0"},
        {"ATTR_NAME_FREE_BLOCKS", "3145728", "", 512, "1.5 GB"},
        {"ATTR_NAME_FREE_BLOCKS", "0", "", 512, "0.0"},
        {"ATTR_NAME_FREE_BLOCKS", "none", "", 512, "0.0"},
        {"ATTR_NAME_TOTAL_BLOCKS", "143374738", kPhysicalDrive, 512, "72 GB"},
        {"ATTR_NAME_TOTAL_BLOCKS", "285156250", kPhysicalDrive, 512, "146 GB"},
        {"ATTR_NAME_TOTAL_BLOCKS", "468843606", kPhysicalDrive4Kn, 4096, "1.9 TB"},
        {"ATTR_NAME_TOTAL_BLOCKS", "", kPhysicalDrive, 512, "0 GB"},
        {"ATTR_NAME_TOTAL_BLOCKS", "143374738", kLogicalDrive, 512, "143374738"},
        {"ATTR_NAME_TOTAL_BLOCKS", "143374738", kOutsideDrive, 512, "143374738"},
        {"ATTR_NAME_MNP_DELAY", "0", "", 512, "Disabled"},
        {"ATTR_NAME_MNP_DELAY", "30", "", 512, "30 min"},
        {"ATTR_NAME_MNP_DELAY", "00", "", 512, "00 min"},
        {"ATTR_NAME_CACHE_SIZE_READ", "2097152", "", 512, "1 GiB"},
        {"ATTR_NAME_CACHE_SIZE_WRITE", "1048576", "", 512, "512 MiB"},
        {"ATTR_NAME_CONTROLLER_MEMORY_SIZE", "4194304", "", 512, "2 GiB"},
        {"ATTR_NAME_CACHE_SIZE_TOTAL", "3145728", "", 512, "1 GiB"},
        {"ATTR_NAME_CACHE_SIZE_TOTAL_BBBWC", "8388608", "", 512, "4 GiB"},
        {"ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC", "1", "", 1024, "1 KiB"},
        {"ATTR_NAME_ERASE_PERCENT_COMPLETE", "45", "", 512, "45%"},
        {"ATTR_NAME_EXPAND_PERCENT_COMPLETE", "7", "", 512, "7%"},
        {"ATTR_NAME_REBUILD_PERCENT_COMPLETE", "100", "", 512, "100%"},
        {"ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE", "", "", 512, "0%"},
        {"ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED", "45.25", "", 512, "45.25%"},
        {"ATTR_NAME_SITE_LICENSE_SEATS", "0", "", 512, "Unlimited"},
        {"ATTR_NAME_SITE_LICENSE_SEATS", "25", "", 512, "25"},
        {"ATTR_NAME_SERIAL_NUMBER", "0", "", 512, "0"},
        {"Pending Power Mode", "12", "", 512, "12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, CKRUPresenter::FormatNumericAttribute(c.name, c.value, c.deviceType, c.blockSize))
            << c.name << " " << c.value;
}

TEST(PresenterStructureField, MembersByNameAndOffset)
{
    // Values are hex text, and dw and w members come out in decimal with a unit chosen by name:
    // 0x200 gives 512 Bytes Per Block, and 0x088BB992 is 143374738, the same count the numeric
    // table shows as 72 GB.
    const struct {
        const char* member;
        const char* value;
        // Some members depend on the offset. wTimerRemaining 0x0064 at 98 gives 10 second(s),
        // 0x0005 at 2 gives 5 minute(s), and the same value at 4 gives empty text. wSurfaceDelay
        // divides by ten and truncates, so 0xF gives 1 and 0x9 gives 0. bPortName formats at 36
        // but not at 35.
        const char* offset;
        // Byte-list members join the hex digits of the first eight bytes and keep their case, so
        // nine bytes drop the last one and seven bytes give empty text. bConnectionMode maps 0, 1
        // and 2 to RAID, HBA and Mixed, and any other value to Unknown. Unruled b and qw members,
        // and dw names outside the counter list, give empty text.
        const char* expected;
    } cases[] = {
        {"wBlockSize", "0x200", "10", "512 Bytes Per Block"},
        {"dwTotalBlocks", "0x088BB992", "0", "72 GB"},
        {"dwRISSize", "0x00000800", "0", "1 MiB"},
        {"dwExpansionMemorySize", "0x00040000", "0", "256 MiB"},
        {"wDaughterboardSizeInMB", "0x0800", "0", "2 GiB"},
        {"dwMaximumSafeFullStripeSizeMB", "0x00000001", "0", "1 MiB"},
        {"wSurfaceDelay", "0xF", "100", "1 second(s)"},
        {"wSurfaceDelay", "0x9", "100", "0 second(s)"},
        {"dwDuration", "0x00000064", "0", "10 second(s)"},
        {"dwElapsed", "0x0000000A", "0", "1 second(s)"},
        {"wTimerRemaining", "0x0064", "98", "10 second(s)"},
        {"wTimerRemaining", "0x0005", "2", "5 minute(s)"},
        {"wTimerRemaining", "0x0005", "4", ""},
        {"wMNPDelay", "0x003C", "4", "60 minute(s)"},
        {"dwMaxCoalesceDelay", "0x000003E8", "0", "1000 microseconds"},
        {"bPercentWriteCache", "0x32", "0", "50%"},
        {"bPercentReadCache", "0x19", "0", "25%"},
        {"bDefaultPercentReadCache", "0x00", "0", "0%"},
        {"bDefaultPercentWriteCache", "0x64", "0", "100%"},
        {"bInitializationPercentageComplete", "0x0A", "0", "10%"},
        {"dwOffsetToPortInfo", "0x00000100", "0", "256"},
        {"wOffsetToSomething", "0x0010", "0", "16"},
        {"bOffsetToSomething", "0x10", "0", ""},
        {"bSCSIID", "0x07", "0", "7"},
        {"wSeekCount", "0x0100", "0", "256"},
        {"dwHotPlugCount", "0x00000003", "0", "3"},
        {"dwBusFaults", "0x00000003", "0", ""},
        {"qwSeekCount", "0x0000000000000003", "0", ""},
        {"bSASAddress", "0x5C 0xD2 0xE4 0x17 0x12 0x34 0x56 0x78", "0", "5CD2E41712345678"},
        {"bSASAddress", "0x5C 0xD2 0xE4 0x17 0x12 0x34 0x56", "0", ""},
        {"bWWID", "0x5a 0x0b 0x1C 0x2d 0x3E 0x4f 0x60 0x71 0x99", "0", "5a0b1C2d3E4f6071"},
        {"bWWIDNumber", "0x00 0x11 0x22 0x33 0x44 0x55 0x66 0x77", "0", "0011223344556677"},
        {"bPortName", "0x10 0x00 0x00 0x00 0xAA 0xBB 0xCC 0xDD", "36", "10000000AABBCCDD"},
        {"bPortName", "0x10 0x00 0x00 0x00 0xAA 0xBB 0xCC 0xDD", "35", ""},
        {"bConnectionMode", "0x00", "0", "RAID"},
        {"bConnectionMode", "0x01", "0", "HBA"},
        {"bConnectionMode", "0x02", "0", "Mixed"},
        {"bConnectionMode", "0x03", "0", "Unknown"},
        {"bConnectorMode", "0xFF", "0", "Unknown"},
        {"bCPURev", "0x01", "0", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, CKRUPresenter::FormatStructureFieldValue(c.member, c.value, c.offset))
            << c.member << " " << c.value << " @" << c.offset;
}

// The counters the prose lists, read from tests/fixtures/stated_decimal_counters.txt.
std::vector<std::string> statedCounters()
{
    std::vector<std::string> names;
    // QV_TEST_DATA_DIR comes from the build. If the file cannot be opened, getline fails at once
    // and the list stays empty.
    std::ifstream file(std::string(QV_TEST_DATA_DIR) + "/fixtures/stated_decimal_counters.txt");
    std::string line;
    while (std::getline(file, line))
        if (!line.empty() && line[0] != '#')
            names.push_back(line);
    return names;
}

// Every counter shown in decimal, and the same names with another prefix are not.
TEST(PresenterStructureField, CountersInDecimal)
{
    const std::vector<std::string> counters = statedCounters();
    // ASSERT stops the test unless exactly 54 names were read, so a missing or trimmed fixture
    // fails here instead of passing with fewer checks.
    ASSERT_EQ(54u, counters.size());
    for (const std::string& counter : counters) {
        EXPECT_EQ("42", CKRUPresenter::FormatStructureFieldValue(counter, "0x2A", "0")) << counter;
        // Prefixing "x" shows that the rule matches the whole name: 0x2A is 42, but the altered
        // name has no rule and gives empty text.
        EXPECT_EQ("", CKRUPresenter::FormatStructureFieldValue("x" + counter, "0x2A", "0")) << counter;
    }
}

} // namespace
