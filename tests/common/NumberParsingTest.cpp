/*
 * Covers the number parsers. ToNumber and ParseDecimal read leading decimal text into a chosen
 * integer type and wrap in its width rather than fail, and toFloat reads a leading
 * single-precision number. HexToUInt32 reports a result code. The lenient hex readers keep the
 * trailing digits that fit, and HexToBytes turns digit pairs into bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/NumberParsing.h"

namespace {

TEST(NumberParsing, DecimalWrapsInTheTargetWidthAndNeverFails)
{
    // Leading blanks are skipped, and 300 wraps to 300 - 256 = 44 in eight bits.
    EXPECT_EQ(44u, ToNumber<std::uint8_t>("  300"));
    EXPECT_EQ(4294967295u, ToNumber<std::uint32_t>("-1"));
    EXPECT_EQ(12u, ToNumber<std::uint16_t>("12abc"));
    EXPECT_EQ(0u, ToNumber<std::uint16_t>(""));
    EXPECT_EQ(0u, ToNumber<std::uint32_t>("abc"));
    // Only the "0" before the x is read, so a hex prefix gives zero.
    EXPECT_EQ(0u, ToNumber<std::uint32_t>("0x4000"));
    EXPECT_EQ(7u, ToNumber<std::uint32_t>("+7"));
    EXPECT_EQ(0u, ToNumber<std::uint32_t>("- 7"));
    EXPECT_EQ(5u, ToNumber<std::uint32_t>("\t\n 5 6"));
    EXPECT_EQ(18446744073709551615ull, ToNumber<unsigned long long>("18446744073709551615"));
    // One more than the largest 64-bit value gives 0, so the wrap holds at 64 bits too.
    EXPECT_EQ(0ull, ToNumber<unsigned long long>("18446744073709551616"));
    // A leading NUL ends the text, so the 5 after it is never read.
    EXPECT_EQ(0u, ToNumber<std::uint32_t>(std::string("\0" "5", 2)));
}

TEST(NumberParsing, SignedTargetsWrapWithoutUndefinedBehaviour)
{
    int value = 99;
    ParseDecimal(value, "  -42abc");
    EXPECT_EQ(-42, value);
    ParseDecimal(value, "2147483648");
    EXPECT_EQ(-2147483647 - 1, value);
    ParseDecimal(value, "99999999999999999999999999");
    ParseDecimal(value, "-2147483648");
    EXPECT_EQ(-2147483647 - 1, value);
    signed char small = 0;
    ParseDecimal(small, "200");
    // 200 stored in a signed char wraps to 200 - 256 = -56.
    EXPECT_EQ(-56, small);
}

TEST(NumberParsing, NamedDecimalInstances)
{
    EXPECT_EQ(255u, StringToU8("-1"));
    EXPECT_EQ(3u, StringToU8(" 259"));
    EXPECT_EQ(0ull, StringToU64(""));
    EXPECT_EQ(12345678901234ull, StringToU64("12345678901234 TB"));
}

TEST(NumberParsing, ToFloatReadsTheLeadingNumber)
{
    EXPECT_FLOAT_EQ(2.5f, toFloat("2.50"));
    EXPECT_FLOAT_EQ(7.0f, toFloat(" 7x"));
    EXPECT_EQ(0.0f, toFloat(""));
    EXPECT_EQ(0.0f, toFloat("abc"));
    // Single precision: 4.59 narrowed lies just above the double 4.59.
    EXPECT_GE(static_cast<double>(toFloat("4.59")), 4.59);
}

TEST(NumberParsing, HexToUInt32ResultCodes)
{
    struct Case {
        std::string text;
        int result;
        unsigned int out;
    };
    const unsigned int untouched = 0xDEADBEEF;
    // Code 1 means empty text and 2 more than eight characters, and both leave out untouched. Code
    // 4 means a non-hex character, with out holding the digits after the last such character, so
    // "G1" gives 1 and "1G" gives 0. Text stops at an embedded NUL.
    const Case cases[] = {
        {"", 1, untouched},
        {"123456789", 2, untouched},
        {"1G", 4, 0},
        {"1g0", 4, 0},
        {"G1", 4, 1},
        {"0x10", 4, 0x10},
        {"FFFFFFFF", 0, 4294967295u},
        {"aBc", 0, 0xABC},
        {"0", 0, 0},
        {std::string("\0" "123456789", 10), 1, untouched},
        {std::string("1F\0zz", 5), 0, 0x1F},
        {" 1", 4, 1},
    };
    for (const Case& c : cases) {
        unsigned int out = untouched;
        EXPECT_EQ(c.result, HexToUInt32(c.text, out)) << c.text;
        EXPECT_EQ(c.out, out) << c.text;
    }
}

TEST(NumberParsing, LenientHexReadsTheTrailingDigits)
{
    // The lenient readers take digits back from the end until a non-hex character and keep what
    // fits. So "ABC" gives 0xBC, "zz1F" gives 0x1F, and "1F " gives 0 because the blank comes
    // last.
    EXPECT_EQ(31u, HexToByte("0x1F"));
    EXPECT_EQ(31u, HexToByte("x1f"));
    EXPECT_EQ(31u, HexToByte("X1f"));
    EXPECT_EQ(0u, HexToByte("0x"));
    EXPECT_EQ(0u, HexToByte("x"));
    EXPECT_EQ(0u, HexToByte(""));
    EXPECT_EQ(0xBCu, HexToByte("ABC"));
    EXPECT_EQ(0x45u, HexTextToU8("12345"));
    EXPECT_EQ(0x1Fu, HexTextToU8("zz1F"));
    EXPECT_EQ(0u, HexTextToU8("1F "));
    EXPECT_EQ(0x2345u, HexTextToU16("0X12345"));
    EXPECT_EQ(0x89ABCDEFu, HexTextToU32("0x0123456789abcdef"));
    EXPECT_EQ(0x0123456789ABCDEFull, HexTextToU64("ff0123456789abcdef"));
    EXPECT_EQ(0xFFFFFFFFFFFFFFFFull, HexTextToU64("ffffffffffffffff"));
}

TEST(NumberParsing, HexToBytesReadsPairs)
{
    // A lone final digit forms its own byte, and a pair holding non-hex characters, as in "zz",
    // gives 0.
    EXPECT_EQ(std::string("\x0A\x01", 2), HexToBytes("0A1"));
    EXPECT_EQ(std::string("\x50\x00\xAB", 3), HexToBytes("5000ab"));
    EXPECT_EQ("", HexToBytes(""));
    EXPECT_EQ(std::string("\x00\x01", 2), HexToBytes("zzx1"));
}

} // namespace
