/*
 * Checks hexToBytes, which turns pairs of hex digits of either case into bytes and writes at most
 * the given length, leaving the rest of the buffer as it was.
 */
#include <gtest/gtest.h>

#include <vector>

#include "schema/LogicalDriveShared.h"

TEST(LogicalDriveSharedTest, HexToBytesTable)
{
    const struct {
        const char* text;
        unsigned int length;
        std::vector<unsigned char> expected; // of a 4-byte buffer filled with 0xEE
    } rows[] = {
        {"0A1b", 16, {0x0A, 0x1B, 0xEE, 0xEE}},
        {"0A1b", 1, {0x0A, 0xEE, 0xEE, 0xEE}},
        {"ABC", 4, {0xAB, 0xEE, 0xEE, 0xEE}},
        {"", 4, {0xEE, 0xEE, 0xEE, 0xEE}},
        {"A", 4, {0xEE, 0xEE, 0xEE, 0xEE}},
        {"0102030405", 4, {0x01, 0x02, 0x03, 0x04}},
        {"ffFF", 0, {0xEE, 0xEE, 0xEE, 0xEE}},
    };
    for (const auto& row : rows) {
        std::vector<unsigned char> buffer(4, 0xEE);
        // The length is capped at 4 to fit the buffer. "0A1b" with length 16 writes two bytes, a
        // lone last digit ("ABC", "A") writes nothing for itself, and length 0 writes nothing.
        Schema::hexToBytes(row.text, buffer.data(), row.length < 4 ? row.length : 4);
        EXPECT_EQ(row.expected, buffer) << row.text << " " << row.length;
    }
    // Only returning is checked: a null buffer must not be written to.
    Schema::hexToBytes("0A", nullptr, 16);
}

// A length beyond the text writes only what the text spells.
TEST(LogicalDriveSharedTest, HexToBytesLeavesTheRestOfALargerBuffer)
{
    std::vector<unsigned char> buffer(16, 0x55);
    Schema::hexToBytes("0A1b", buffer.data(), 16);
    EXPECT_EQ(0x0A, buffer[0]);
    EXPECT_EQ(0x1B, buffer[1]);
    for (unsigned int index = 2; index < buffer.size(); ++index)
        EXPECT_EQ(0x55, buffer[index]) << index;
}
