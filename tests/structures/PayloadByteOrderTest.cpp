/*
 * Checks the byte-swap helpers and the per-payload converters that put controller payload fields
 * into host order. Each test that needs swapping creates a BigEndianHost, which sets
 * Common::simulateBigEndianHost for its scope so the converters act as they would on a big-endian
 * machine; without it the tests expect every buffer to come back unchanged. Expected results are
 * built independently: a patterned buffer has the listed fields reversed by swapped() and is
 * compared byte for byte with what the converter produced. The PMS sample tests also check the
 * layout convertPMSSample reports, which depends on the sample's version and on whether record
 * offsets are read from its header.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "structures/ByteOrder.h"
#include "structures/PayloadByteOrder.h"

namespace {

// Pretends a big-endian host for the lifetime of the object.
struct BigEndianHost {
    // The flag is global state read by the converters, so the destructor must reset it, or every
    // later test in the process would run as if on a big-endian host.
    BigEndianHost() { Common::simulateBigEndianHost = true; }
    ~BigEndianHost() { Common::simulateBigEndianHost = false; }
};

// Fills byte i with the low eight bits of i * 7 + 1, e.g. 1, 8, 15, and at i = 37 the value 260
// wraps to 4. Neighbouring bytes always differ by 7 modulo 256, so reversing any 2-, 4- or 8-byte
// field changes the buffer and a missing swap cannot go unnoticed.
std::vector<unsigned char> patternBuffer(std::size_t length)
{
    std::vector<unsigned char> bytes(length);
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + 1);
    return bytes;
}

// The pattern with the given fields' bytes reversed.
std::vector<unsigned char> swapped(std::vector<unsigned char> bytes,
                                   const std::vector<std::pair<std::size_t, std::size_t>>& fields)
{
    // A field that does not fit wholly inside the buffer is skipped rather than partly reversed,
    // matching the converters, which leave such fields alone (see
    // FieldsBeyondTheBufferAreLeftAlone).
    for (const auto& field : fields) {
        if (field.first + field.second <= bytes.size())
            std::reverse(bytes.begin() + field.first, bytes.begin() + field.first + field.second);
    }
    return bytes;
}

// Each helper reverses the byte order, so a value whose high byte is zero, like 0x0034, moves its
// significant byte to the top and becomes 0x3400.
TEST(ByteOrder, SwapsReverseTheBytes)
{
    EXPECT_EQ(Common::byteSwap16(0x1234), 0x3412);
    EXPECT_EQ(Common::byteSwap16(0x0034), 0x3400);
    EXPECT_EQ(Common::byteSwap32(0x12345678u), 0x78563412u);
    EXPECT_EQ(Common::byteSwap64(0x0102030405060708ull), 0x0807060504030201ull);
}

// With the flag off the littleEndian helpers return their input unchanged; once BigEndianHost is
// in scope they swap.
TEST(ByteOrder, LittleEndianConversionsFollowTheHost)
{
    EXPECT_EQ(Common::littleEndian16(0x1234), 0x1234);
    EXPECT_EQ(Common::littleEndian32(0x12345678u), 0x12345678u);
    EXPECT_EQ(Common::littleEndian64(0x0102030405060708ull), 0x0102030405060708ull);
    BigEndianHost bigEndian;
    EXPECT_EQ(Common::littleEndian16(0x1234), 0x3412);
    EXPECT_EQ(byteOrder32(0x12345678u), 0x78563412u);
    // Converting twice must give back the original, since a 64-bit swap is its own inverse.
    EXPECT_EQ(Common::littleEndian64(Common::littleEndian64(0x0102030405060708ull)), 0x0102030405060708ull);
}

// One payload type: its name for failure messages, its converter, its size in bytes, and the
// multi-byte fields expected to be reversed on a big-endian host.
struct ConverterRow {
    const char* payload;
    // Takes the buffer, the number of bytes it holds and a direction code; the tests pass 0 and 2
    // and expect the same result from both.
    void (*convert)(void*, std::size_t, int);
    std::size_t size;
    std::vector<std::pair<std::size_t, std::size_t>> fields; // offset, width in bytes
};

// Builds a ConverterRow from a bare name: #NAME gives the string, _##NAME the structure type whose
// converter and sizeof fill the next two fields, and the remaining arguments become the field
// list; e.g. ROW(MNP_STATUS, {0, 2}) refers to _MNP_STATUS.
#define ROW(NAME, ...)                                                                                       \
    {                                                                                                        \
#NAME, PayloadByteOrder < _##NAME> ::convert, sizeof(_##NAME),                                       \
        {                                                                                                    \
            __VA_ARGS__                                                                                      \
        }                                                                                                    \
    }

// Offsets follow the packed structure layouts, so fields may start at odd offsets such as 3 or
// 211. The big-endian test compares whole buffers, so each row's list has to name every field its
// converter swaps, not just a sample.
const ConverterRow converters[] = {
    ROW(SENSE_EXPANSION_ABILITY, {0, 4}, {4, 4}),
    ROW(PASS_THROUGH_SPECIAL_INQUIRY, {0, 4}, {8, 4}, {274, 4}, {540, 4}),
    ROW(MAINTENANCE_OPERATION, {0, 4}, {4, 4}),
    ROW(SURFACE_STATUS, {0, 2}, {100, 2}),
    ROW(MNP_STATUS, {0, 2}, {2, 2}, {4, 2}),
    ROW(CONTROLLER_PARAMETERS, {3, 2}, {6, 2}, {8, 2}, {116, 4}, {132, 4}),
    ROW(CACHE_CONFIG_STATUS, {0, 4}, {4, 2}, {6, 2}, {32, 4}, {36, 2}, {38, 2}, {40, 2}, {42, 2}, {44, 2},
        {46, 2}, {208, 2}, {211, 4}, {218, 2}, {222, 2}),
    ROW(SENSE_BUS_PARAMETERS, {128, 2}),
    ROW(IDENTIFY_CONTROLLER, {1, 4}, {18, 4}, {22, 4}, {26, 4}, {31, 4}, {45, 4}, {49, 4}, {102, 2}, {143, 2},
        {158, 2}, {272, 2}, {274, 2}, {280, 2}),
    ROW(FAIL_PHYSICAL_DRIVE_OPERATION, {0, 2}),
    ROW(LOGICAL_DRIVE_STATUS, {1, 4}, {421, 4}, {490, 4}, {494, 4}, {531, 4}, {988, 8}, {996, 2}, {998, 2}),
    ROW(IDENTIFY_LOGICAL_DRIVE, {0, 2}, {2, 4}, {6, 2}, {11, 2}, {15, 2}, {18, 2}, {26, 4}, {94, 8}),
    ROW(LOGICAL_DRIVE_CONFIG, {0, 4}, {4, 2}, {8, 2}, {10, 2}, {12, 2}, {14, 2}, {16, 8}, {24, 2}, {30, 2},
        {35, 2}, {39, 2}, {42, 2}, {46, 4}, {50, 2}, {52, 4}, {62, 2}, {66, 4}, {74, 4}, {78, 4}, {234, 8},
        {242, 8}),
    ROW(SENSE_MNP_STATISTICS, {68, 4}, {72, 8}, {80, 4}, {84, 4}, {88, 8}, {96, 8}, {104, 4}, {108, 4},
        {112, 8}, {120, 8}, {128, 4}, {132, 2}, {134, 2}, {136, 2}, {138, 2}, {140, 2}, {142, 4}, {146, 4},
        {150, 2}, {152, 2}, {154, 2}, {156, 2}, {158, 2}, {160, 2}, {162, 2}, {164, 2}, {166, 4}, {170, 4},
        {174, 4}, {178, 4}, {182, 4}, {186, 2}, {188, 2}, {198, 2}, {200, 2}, {202, 2}, {204, 2}, {206, 2},
        {208, 4}),
    ROW(PHYSICAL_DRIVE_STATUS, {2, 2}, {4, 4}, {8, 4}, {108, 4}, {116, 4}, {122, 8}, {130, 8}, {138, 4},
        {194, 2}, {1796, 2}, {1858, 2}, {1860, 2}),
};

// With the flag off each converter must leave all bytes as they were, in both directions tested.
TEST(PayloadByteOrder, LittleEndianHostLeavesEveryByte)
{
    for (const ConverterRow& row : converters) {
        for (int direction : {0, 2}) {
            std::vector<unsigned char> bytes = patternBuffer(row.size);
            row.convert(bytes.data(), bytes.size(), direction);
            EXPECT_EQ(bytes, patternBuffer(row.size)) << row.payload;
        }
    }
}

// Every byte outside the listed fields must stay put and every listed field must be reversed
// exactly once; a field swapped twice would read back unchanged and fail the comparison.
TEST(PayloadByteOrder, BigEndianHostSwapsExactlyTheListedFields)
{
    BigEndianHost bigEndian;
    for (const ConverterRow& row : converters) {
        for (int direction : {0, 2}) {
            std::vector<unsigned char> bytes = patternBuffer(row.size);
            row.convert(bytes.data(), bytes.size(), direction);
            EXPECT_EQ(bytes, swapped(patternBuffer(row.size), row.fields)) << row.payload << " " << direction;
        }
    }
}

TEST(PayloadByteOrder, FieldsBeyondTheBufferAreLeftAlone)
{
    BigEndianHost bigEndian;
    // Holds wParityStripes (3) and wQueueDepth (6) but only half of wElevatorTrend (8).
    std::vector<unsigned char> bytes = patternBuffer(sizeof(_CONTROLLER_PARAMETERS));
    // Passes a length of 9 although the vector holds the whole structure: the words at 3 and 6 end
    // within 9 bytes and are swapped, while the word at 8 would end at 10 and must stay intact, as
    // must every byte from index 9 on.
    PayloadByteOrder<_CONTROLLER_PARAMETERS>::convert(bytes.data(), 9, 0);
    EXPECT_EQ(bytes, swapped(patternBuffer(bytes.size()), {{3, 2}, {6, 2}}));
    // A null buffer with zero length must return without touching memory; the test passes as long
    // as this call does not crash.
    PayloadByteOrder<_IDENTIFY_CONTROLLER>::convert(nullptr, 0, 0);
}

TEST(PayloadByteOrder, ErrorLogConvertsAllSixtyFourEntries)
{
    // Header fields at 1, 4 and 1288, then three fields in each of 64 entries of 20 bytes starting
    // at offset 8; entry i's fields sit at 16 + 20i, 20 + 20i and 24 + 20i, so the last entry's
    // word is at 1284 and the entry array ends at 1288.
    std::vector<std::pair<std::size_t, std::size_t>> fields = {{1, 2}, {4, 4}, {1288, 4}};
    for (std::size_t i = 0; i < 64; ++i) {
        fields.push_back({8 + 20 * i + 8, 4});
        fields.push_back({8 + 20 * i + 12, 4});
        fields.push_back({8 + 20 * i + 16, 2});
    }
    // 3 header fields plus 64 × 3 entry fields.
    ASSERT_EQ(fields.size(), 195u);
    BigEndianHost bigEndian;
    std::vector<unsigned char> bytes = patternBuffer(1536);
    bytes[1] = 3; // an entry count of 3 does not shorten the conversion
    bytes[2] = 0;
    // The expectation is built from this copy, taken after the count was planted, so the word at 1
    // is itself expected to come back swapped.
    const std::vector<unsigned char> original = bytes;
    PayloadByteOrder<_SERIAL_SCSI_PHYSICAL_DRIVE_ERROR_LOG>::convert(bytes.data(), bytes.size(), 0);
    EXPECT_EQ(bytes, swapped(original, fields));
}

// Writes the value in the test machine's own byte order with no conversion; tests running under
// BigEndianHost pre-swap the value so the converter's swap turns it back into the intended number.
void put32(std::vector<unsigned char>& bytes, std::size_t offset, std::uint32_t value)
{
    std::memcpy(bytes.data() + offset, &value, 4);
}

// Runs with the flag off, so the header is read as written. With record offsets not taken from the
// header, volume records start at 88 and physical records follow two volume records, e.g. version
// 108 gives 2 × 96 + 88 = 280. Versions that share expectations, such as 101 and 103 or 104 and
// 106, must pick the same layout.
TEST(PMSSampleByteOrder, VersionDecidesRecordLayout)
{
    struct Row {
        std::uint32_t version;
        std::uint32_t volumeRecordSize, volumeValidBytes, physicalValidBytes;
    };
    const Row rows[] = {{100, 64, 32, 0},  {101, 64, 56, 12}, {103, 64, 56, 12},
                        {104, 64, 56, 20}, {106, 64, 56, 20}, {107, 64, 64, 24},
                        {108, 96, 84, 24}, {109, 96, 84, 28}, {110, 320, 320, 28}};
    for (const Row& row : rows) {
        std::vector<unsigned char> bytes(sizeof(_PMS_RECORD));
        put32(bytes, 4, row.version);
        // After the length come whether to take record offsets from the header and two counts; the
        // first count, 2, is the one that multiplies volumeRecordSize in the physicalDataOffset
        // check.
        const PMSSampleLayout layout = convertPMSSample(bytes.data(), bytes.size(), false, 2, 3);
        EXPECT_EQ(layout.volumeRecordSize, row.volumeRecordSize) << row.version;
        EXPECT_EQ(layout.volumeValidBytes, row.volumeValidBytes) << row.version;
        EXPECT_EQ(layout.physicalValidBytes, row.physicalValidBytes) << row.version;
        EXPECT_EQ(layout.physicalRecordSize, 52u);
        EXPECT_EQ(layout.volumeDataOffset, 88u);
        EXPECT_EQ(layout.physicalDataOffset, 2 * row.volumeRecordSize + 88) << row.version;
    }
}

TEST(PMSSampleByteOrder, Version100ConvertsTheFirstEightDwordsOfEachVolumeRecord)
{
    BigEndianHost bigEndian;
    std::vector<unsigned char> bytes = patternBuffer(1024);
    put32(bytes, 4, Common::byteSwap32(100)); // as a big-endian host reads a little-endian 100
    const std::vector<unsigned char> original = bytes;
    const PMSSampleLayout layout = convertPMSSample(bytes.data(), bytes.size(), false, 2, 3);
    EXPECT_EQ(layout.volumeDataOffset, 88u);
    EXPECT_EQ(layout.physicalDataOffset, 216u);
    // Version 100 gives 32 valid bytes per volume record and none per physical record, so only the
    // header dwords at 0 to 24 and the first eight dwords of each of the two 64-byte volume
    // records are swapped; physical records at 216 = 2 × 64 + 88 stay unchanged.
    std::vector<std::pair<std::size_t, std::size_t>> fields;
    for (std::size_t k = 0; k <= 24; k += 4)
        fields.push_back({k, 4});
    for (std::size_t record = 0; record < 2; ++record)
        for (std::size_t k = 0; k < 32; k += 4)
            fields.push_back({88 + 64 * record + k, 4});
    EXPECT_EQ(bytes, swapped(original, fields));
}

TEST(PMSSampleByteOrder, RecordOffsetsComeFromTheHeaderOnlyWhenAsked)
{
    BigEndianHost bigEndian;
    std::vector<unsigned char> bytes(8192);
    put32(bytes, 4, Common::byteSwap32(110));
    put32(bytes, 80, Common::byteSwap32(200));  // dwOffsetToVolumeData
    put32(bytes, 84, Common::byteSwap32(1000)); // dwOffsetToPhysicalData
    // The second call needs the sample as it was before the first conversion, so a copy is taken
    // now.
    std::vector<unsigned char> copy = bytes;
    // With the flag set, the offsets at 80 and 84 are converted and used, placing the records at
    // 200 and 1000.
    PMSSampleLayout layout = convertPMSSample(bytes.data(), bytes.size(), true, 1, 1);
    EXPECT_EQ(layout.volumeDataOffset, 200u);
    EXPECT_EQ(layout.physicalDataOffset, 1000u);

    // Without it the defaults apply, 88 and one 320-byte volume record later, and the header words
    // at 80 and 84 are not converted at all.
    layout = convertPMSSample(copy.data(), copy.size(), false, 1, 1);
    EXPECT_EQ(layout.volumeDataOffset, 88u);
    EXPECT_EQ(layout.physicalDataOffset, 320u + 88u);
    std::uint32_t offsetToVolumeData;
    std::memcpy(&offsetToVolumeData, copy.data() + 80, 4);
    EXPECT_EQ(offsetToVolumeData, Common::byteSwap32(200)); // left unconverted
}

TEST(PMSSampleByteOrder, RecordsOutsideTheBufferAreNotTouched)
{
    BigEndianHost bigEndian;
    std::vector<unsigned char> bytes = patternBuffer(4096);
    put32(bytes, 4, Common::byteSwap32(110));
    // A volume offset far past the end, so no volume record fits, even with 65535 of them
    // requested.
    put32(bytes, 80, Common::byteSwap32(0xFFFFFF00u));
    put32(bytes, 84, Common::byteSwap32(4000)); // the first physical record straddles the end
    const std::size_t held = 4020;
    const std::vector<unsigned char> original = bytes;
    // Only the first 4020 bytes are passed: the physical record at 4000 would need 52 bytes up to
    // 4052, so only fields ending within 4020 may change and every byte from 4020 on must match
    // the original.
    convertPMSSample(bytes.data(), held, true, 65535, 65535);
    EXPECT_TRUE(std::equal(bytes.begin() + held, bytes.end(), original.begin() + held));
    EXPECT_NE(bytes[4000], original[4000]); // dwReadRequests of the first physical record
    // With no buffer there is no header to read, yet the default volume offset of 88 is still
    // reported.
    EXPECT_EQ(convertPMSSample(nullptr, 0, true, 3, 3).volumeDataOffset, 88u);
}

TEST(PMSSampleByteOrder, SampleCutBeforeItsRecordOffsetsConvertsTheHeaderOnce)
{
    BigEndianHost bigEndian;
    std::vector<unsigned char> bytes = patternBuffer(sizeof(_PMS_RECORD));
    put32(bytes, 4, Common::byteSwap32(110));
    const std::size_t held = 86; // holds dwOffsetToVolumeData (80) but not dwOffsetToPhysicalData (84)
    const std::vector<unsigned char> original = bytes;
    // No volume records are requested and the physical offset cannot be read, so the reported
    // physical offset must lie at or beyond the held bytes, which keeps every physical record out
    // of the converted range.
    const PMSSampleLayout layout = convertPMSSample(bytes.data(), held, true, 0, 3);
    EXPECT_GE(layout.physicalDataOffset, held);
    // The header up to dwOffsetToVolumeData: dwords, except the two words at 76 and 78.
    std::vector<std::pair<std::size_t, std::size_t>> fields = {{76, 2}, {78, 2}, {80, 4}};
    for (std::size_t k = 0; k <= 72; k += 4)
        fields.push_back({k, 4});
    // Each of these fields must be reversed exactly once; a second pass over the header would
    // restore its bytes and fail this comparison.
    EXPECT_EQ(bytes, swapped(original, fields));
}

} // namespace
