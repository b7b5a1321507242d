/*
 * Tests for the device address record helpers. A record is text fields 0 to 26 joined by \r\n, and
 * each reader pulls a number, an address or a kind out of particular fields. Records are built
 * with addressRecord from chosen field numbers and values. Each case shows how a reader treats
 * empty, short, malformed or out-of-range input.
 */
#include <gtest/gtest.h>

#include "sysmod/requests/DeviceAddress.h"
#include "tests/sysmod/AddressRecord.h"

#include <vector>

namespace {

TEST(DeviceAddressTest, SplittingUndoesJoiningAndNeverWritesPastField26)
{
    // Joining 27 empty fields yields only the 26 separators, so there is no trailing separator.
    DeviceAddressFields empty;
    const std::string blank = JoinDeviceAddress(empty);
    std::string separators;
    for (int i = 0; i < 26; ++i)
        separators += "\r\n";
    EXPECT_EQ(separators, blank);

    const struct {
        std::string text;
        std::vector<std::pair<unsigned, std::string>> fields; // all others empty
    } rows[] = {
        {blank, {}},
        {"only", {{0, "only"}}},
        {"a\r\nb\r\n", {{0, "a"}, {1, "b"}}},
        {"a\rb\nc", {{0, "a\rb\nc"}}},
        {blank + "last", {{26, "last"}}},
        {blank + "last\r\nsurplus\r\nmore", {{26, "last"}}},
    };
    // Every field is prefilled with "stale" so each row proves Split clears the fields absent from
    // the text. Only the full \r\n pair separates, so a lone \r or \n stays inside field 0.
    // Anything after field 26 is dropped.
    for (const auto& row : rows) {
        DeviceAddressFields fields;
        fields.fill("stale");
        SplitDeviceAddress(row.text, fields);
        DeviceAddressFields expected;
        for (const auto& field : row.fields)
            expected[field.first] = field.second;
        EXPECT_EQ(expected, fields) << row.text;
    }
}

TEST(DeviceAddressTest, DeviceNumberIsALenientDecimalModulo65536)
{
    const struct {
        std::string record;
        unsigned short number;
    } rows[] = {
        {addressRecord({{19, "12"}}), 12},
        {addressRecord({{19, ""}}), 0},
        {addressRecord({{19, "  +34x"}}), 34},
        {addressRecord({{19, "abc"}}), 0},
        {addressRecord({{19, "70000"}}), 4464},
        {addressRecord({{19, "-1"}}), 65535},
        {"only\r\nthree\r\nfields", 0},
        {"", 0},
    };
    // Field 19 is read leniently: leading spaces and a sign are allowed, reading stops at the
    // first non-digit, and the result is taken modulo 65536. So 70000 gives 70000 − 65536 = 4464
    // and −1 gives 65535. A record too short to hold field 19 gives 0.
    for (const auto& row : rows)
        EXPECT_EQ(row.number, DeviceAddress::GetDeviceNumber(row.record)) << row.record;
}

TEST(DeviceAddressTest, FieldsOutsideTheRecordAreEmpty)
{
    const std::string record = addressRecord({{0, "first"}, {3, "/sys/x"}, {26, "last"}});
    // Index 27 is past the last field, and text with no separators has only field 0, so both read
    // empty; the cache key is field 3.
    EXPECT_EQ("first", DeviceAddress::GetField(record, 0));
    EXPECT_EQ("last", DeviceAddress::GetField(record, 26));
    EXPECT_EQ("", DeviceAddress::GetField(record, 27));
    EXPECT_EQ("", DeviceAddress::GetField("no separators", 1));
    EXPECT_EQ("/sys/x", DeviceAddress::GetCacheKey(record));
}

TEST(DeviceAddressTest, AddressReadersFollowTheAddressForms)
{
    const struct {
        std::string address;
        std::string parent;
        std::string hex;
        unsigned port;
        unsigned parentPort;
        std::string parentSas;
    } rows[] = {
        {"CSMI:3:5000C50012345678", "CSMI:7:500A0B0C0D0E0F10", "5000C50012345678", 3, 7, "500A0B0C0D0E0F10"},
        {"CSMI:3", "CSMI:", "", 0, 0, ""},
        {"CSMI::ABCD", "CSMI:x:", "ABCD", 0, 0, ""},
        {"CISS:0011223344556677", "CISS:0000000000000000", "0011223344556677", 0, 0, ""},
        {"CISS:", "SCSI:0:5:0", "", 0, 0, ""},
        {"BMIC:7", "", "", 0, 0, ""},
        {"CSM", "CIS", "", 0, 0, ""},
        {"", "", "", 0, 0, ""},
    };
    // Field 21 holds the address and field 24 the parent. For CSMI:port:hex, the port is the
    // number before the second colon and the hex follows it. CSMI:3, with no second colon, gives
    // port 0 and no hex, and an empty or non-numeric port reads 0. CISS: yields the rest as hex. A
    // parent SAS address appears only for a CSMI parent with hex.
    for (const auto& row : rows) {
        const std::string record = addressRecord({{21, row.address}, {24, row.parent}});
        EXPECT_EQ(row.hex, DeviceAddress::GetAddressHex(record)) << row.address;
        EXPECT_EQ(row.port, DeviceAddress::GetCsmiPort(record)) << row.address;
        EXPECT_EQ(row.parentPort, DeviceAddressReader::GetParentCsmiPort(record)) << row.parent;
        EXPECT_EQ(row.parentSas, DeviceAddress::GetParentSasAddress(record)) << row.parent;
    }
}

TEST(DeviceAddressTest, AddressBytesComeInTextOrderAndLeaveUncoveredBytes)
{
    unsigned char bytes[8];
    std::fill(bytes, bytes + 8, 0xEE);
    // Hex pairs fill the bytes from the first, in text order. The four digits 50AB fill two bytes
    // and leave the other six at 0xEE.
    DeviceAddress::GetAddressBytes(addressRecord({{21, "CISS:0011223344556677"}}), bytes);
    EXPECT_EQ((std::vector<unsigned char>{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77}),
              std::vector<unsigned char>(bytes, bytes + 8));
    std::fill(bytes, bytes + 8, 0xEE);
    DeviceAddress::GetAddressBytes(addressRecord({{21, "CSMI:1:50AB"}}), bytes);
    EXPECT_EQ((std::vector<unsigned char>{0x50, 0xAB, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}),
              std::vector<unsigned char>(bytes, bytes + 8));
}

TEST(DeviceAddressTest, LogicalDriveNumberDependsOnTheKind)
{
    const struct {
        std::string address;
        std::string kind;
        unsigned number;
    } rows[] = {
        {"CISS:00004AC500000000", "LOCAL_LOGICAL_DEVICE", 0x4A},
        {"CISS:00004AC500000000", "EXTERNAL_LOGICAL_DEVICE", 0x4A},
        {"CISS:00004AC500000000", "PHYSICAL_DRIVE", 0x05},
        {"CISS:00004AC500000000", "", 0x05},
        {"CISS:0000", "LOCAL_LOGICAL_DEVICE", 0},
        {"BMIC:3", "LOCAL_LOGICAL_DRIVE", 0},
    };
    // For CISS:00004AC5…, the logical kinds in field 23 take the third byte, 0x4A, while a
    // physical or empty kind takes the fourth, 0x05. An address too short for that byte, or a BMIC
    // address, gives 0.
    for (const auto& row : rows)
        EXPECT_EQ(row.number,
                  DeviceAddress::GetLogicalDriveNumber(addressRecord({{21, row.address}, {23, row.kind}})))
            << row.address << " " << row.kind;
}

TEST(DeviceAddressTest, KindCodesAndExpanderTest)
{
    const struct {
        std::string access;
        std::string kind;
        int code;
        bool expander;
    } rows[] = {
        {"1", "EXPANDER", 5, true},
        {" 1", "EXPANDER", 5, true},
        {"2", "EXPANDER", 5, false},
        {"1", "SEP", 6, false},
        {"0", "PHYSICAL_DRIVE", 0, false},
        {"0", "TAPE_DRIVE", 1, false},
        {"0", "ARRAY_CONTROLLER", 8, false},
        {"", "", 8, false},
    };
    // The code follows field 23's kind, and an empty kind gives 8, as ARRAY_CONTROLLER does.
    // IsExpander needs both the EXPANDER kind and a field 20 that reads as 1, leading spaces
    // allowed. Access 2 gives false even though the code is still 5.
    for (const auto& row : rows) {
        const std::string record = addressRecord({{20, row.access}, {23, row.kind}});
        EXPECT_EQ(row.code, DeviceAddress::GetDeviceTypeCode(record)) << row.kind;
        EXPECT_EQ(row.expander, DeviceAddress::IsExpander(record)) << row.access << row.kind;
    }
}

TEST(DeviceAddressTest, SameDeviceComparesAdapterPathAndAddressOnly)
{
    // Only fields 3 and 21 are compared; a different device node in field 4 still counts as the
    // same device.
    const std::string base = addressRecord({{3, "/sys/a"}, {4, "/dev/sg1"}, {21, "CISS:0000000000004000"}});
    EXPECT_TRUE(DeviceAddress::IsSameDevice(
        base, addressRecord({{3, "/sys/a"}, {4, "/dev/sg7"}, {21, "CISS:0000000000004000"}})));
    EXPECT_FALSE(DeviceAddress::IsSameDevice(
        base, addressRecord({{3, "/sys/a"}, {4, "/dev/sg1"}, {21, "CISS:0000000000004001"}})));
    EXPECT_FALSE(DeviceAddress::IsSameDevice(
        base, addressRecord({{3, "/sys/b"}, {4, "/dev/sg1"}, {21, "CISS:0000000000004000"}})));
}

TEST(DeviceAddressTest, Int64ReadsA32BitDecimal)
{
    const struct {
        std::string text;
        int64_t value;
    } rows[] = {
        {"2", 2}, {"  -5x", -5}, {"+7", 7}, {"", 0}, {"x1", 0},
        {"2147483648", -2147483648LL}, {"4294967298", 2},
    };
    // The text is read as a decimal taken modulo 2^32, then as signed 32-bit. So 2147483648 wraps
    // to −2147483648 and 4294967298 to 2. A leading non-digit gives 0.
    for (const auto& row : rows)
        EXPECT_EQ(row.value, toInt64(row.text)) << row.text;
}

} // namespace
