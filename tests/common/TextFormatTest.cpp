/*
 * Checks the text formatting helpers: dotted IPv4 and colon-separated hex MAC output, IPv4 parsing
 * that stores what it read even on failure, packed date text, version-digit extraction, rounding
 * to multiples of 5, table lookup and the application name.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "common/TextFormat.h"

namespace {

TEST(TextFormat, IPv4AndMACAddresses)
{
    const unsigned char address[4] = {10, 0, 255, 7};
    EXPECT_EQ("10.0.255.7", FormatIPv4(address));
    std::uint32_t packed;
    std::memcpy(&packed, address, sizeof packed);
    EXPECT_EQ("10.0.255.7", FormatIPv4(packed));

    const unsigned char mac[6] = {0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F};
    EXPECT_EQ("00:1B:2C:3D:4E:5F", FormatMAC(mac));
}

TEST(TextFormat, ParseIPv4StoresWhatItReadEvenWhenInvalid)
{
    struct Case {
        std::string text;
        bool valid;
        unsigned char bytes[4];
    };
    const Case cases[] = {
        {"192.168.1.20", true, {192, 168, 1, 20}},
        {" 1. 2.3.4trailing", true, {1, 2, 3, 4}},
        {"10.1.2", false, {10, 1, 2, 0}},
        {"10.1.2.256", false, {10, 1, 2, 0}},
        {"10.-1.2.3", false, {10, 255, 2, 3}},
        {"", false, {0, 0, 0, 0}},
        {"a.b.c.d", false, {0, 0, 0, 0}},
        {"1 .2.3.4", false, {1, 0, 0, 0}},
        {"99999999999999999999999999.1.2.3", false, {0, 1, 2, 3}},
    };
    // The output is prefilled with 9s so the expectations show what the parser writes: every field
    // is overwritten, with 0 where nothing valid was read, and a field of -1 is stored as 255.
    for (const Case& c : cases) {
        unsigned char bytes[4] = {9, 9, 9, 9};
        EXPECT_EQ(c.valid, ParseIPv4(bytes, c.text)) << c.text;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(c.bytes[i], bytes[i]) << c.text << " field " << i;
    }
}

TEST(TextFormat, PackedDates)
{
    const unsigned char march[4] = {0x07, 0xDF, 3, 7};
    EXPECT_EQ("2015-03-07", PackedDateToText(march));
    const unsigned char december[4] = {0x07, 0xDF, 12, 31};
    EXPECT_EQ("2015-12-31", PackedDateToText(december));
    EXPECT_EQ("2015-12-31", PackedDateToText(std::uint32_t(0x07DF0C1F)));
    // The year is the high 16 bits printed unpadded, then the month and day bytes padded to two
    // digits; 0x000000FF shows a day byte of 255 printed as is.
    EXPECT_EQ("0-00-255", PackedDateToText(std::uint32_t(0x000000FF)));
    EXPECT_EQ("65535-10-09", PackedDateToText(std::uint32_t(0xFFFF0A09)));
}

TEST(TextFormat, VersionDigitsKeepDigitsAndDotsOfTheWholeField)
{
    EXPECT_EQ("1.25", VersionDigitsText("V1.25  \0", 8));
    // The field is read across an embedded NUL, so only the length ends it, and bytes that are
    // neither digits nor dots are dropped.
    EXPECT_EQ("12", VersionDigitsText("1\0" "2x", 4));
    EXPECT_EQ("1", VersionDigitsText("1234", 1));
    EXPECT_EQ("", VersionDigitsText("abcd", 4));
    EXPECT_EQ("", VersionDigitsText(nullptr, 4));
    const unsigned char revision[4] = {'0', '.', '9', 0xFF};
    EXPECT_EQ("0.9", VersionDigitsText(revision, 4));
}

TEST(TextFormat, RoundToMultipleOf5)
{
    // Remainders 1 and 2 round down and 3 and 4 round up, as 12 to 10 and 13 to 15; 253 rounds up
    // to 255, which still fits in the byte.
    const std::uint8_t cases[][2] = {{0, 0},   {1, 0},    {2, 0},    {3, 5},    {4, 5},   {12, 10},
                                     {13, 15}, {250, 250}, {252, 250}, {253, 255}, {254, 255}, {255, 255}};
    for (const auto& c : cases)
        EXPECT_EQ(c[1], RoundToMultipleOf5(c[0])) << int(c[0]);
}

TEST(TextFormat, IndexOfString)
{
    const char* table[] = {"alpha", "beta", nullptr, "beta"};
    EXPECT_EQ(1, IndexOfString(table, table + 4, "beta"));
    EXPECT_EQ(4, IndexOfString(table, table + 4, "gamma"));
    EXPECT_EQ(4, IndexOfString(table, table + 4, nullptr));
    EXPECT_EQ(0, IndexOfString(table, table, "alpha"));
}

TEST(TextFormat, ApplicationName)
{
    EXPECT_EQ("application.exe", GetApplicationName());
}

} // namespace
