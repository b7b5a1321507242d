/*
 * Checks the hex formatting helpers: single bytes and 16-bit values become fixed-width uppercase
 * digits, appendHexByte adds two digits to an existing string, and runs of bytes of any pointer
 * type are joined by a separator. Each byte value is compared against snprintf's "%02X" so the
 * whole digit table is checked.
 */
#include "common/HexText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

TEST(HexText, SingleValues)
{
    EXPECT_EQ("0A", Common::toHexString(static_cast<unsigned char>(0x0A)));
    EXPECT_EQ("FF", Common::toHexString(static_cast<unsigned char>(0xFF)));
    EXPECT_EQ("00A5", Common::toHexString(static_cast<unsigned short>(0x00A5)));
}

// The digit table against the printf conversion it replaces, for every byte.
TEST(HexText, EveryByteAsPrintfWouldWriteIt)
{
    // All 256 values are covered, so both ends, 0x00 and 0xFF, are compared.
    for (unsigned value = 0; value < 256; ++value) {
        char expected[3];
        std::snprintf(expected, sizeof expected, "%02X", value);
        EXPECT_EQ(expected, Common::toHexString(static_cast<unsigned char>(value)));
        std::string appended = "0x";
        Common::appendHexByte(appended, static_cast<unsigned char>(value));
        EXPECT_EQ(std::string("0x") + expected, appended);
    }
    EXPECT_EQ("ABCD", Common::toHexString(static_cast<unsigned short>(0xABCD)));
    EXPECT_EQ("F00F", Common::toHexString(static_cast<unsigned short>(0xF00F)));
}

TEST(HexText, ByteRunsJoinedBySeparator)
{
    const unsigned char wwid[] = {0x5f, 0x1c, 0x0a, 0x0d, 0x0a, 0xbc, 0xde, 0xf0};
    EXPECT_EQ("5F1C0A0D0ABCDEF0", Common::toHexString(wwid, 8, ""));
    EXPECT_EQ("5F 1C 0A", Common::toHexString(wwid, 3, " "));
    // A zero count or a null pointer gives an empty string, not a lone separator.
    EXPECT_EQ("", Common::toHexString(wwid, 0, " "));
    EXPECT_EQ("", Common::toHexString(nullptr, 4, " "));

    // A record's bytes, whatever its type, in memory order.
    const char signedBytes[] = {'\x80', '\x7f'};
    // '\x80' prints as 80 rather than a sign-extended FFFFFF80, so signed chars are formatted as
    // plain bytes.
    EXPECT_EQ("80:7F", Common::toHexString(signedBytes, 2, ":"));
    const void* untyped = wwid;
    EXPECT_EQ("5F1C", Common::toHexString(untyped, 2, ""));
}

} // namespace
