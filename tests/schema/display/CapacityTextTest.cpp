/*
 * Checks formatCapacity against a table of byte counts. Below 10^12 bytes the text is in gigabytes
 * (999999999999 gives 999 GB). From 10^12 on it is in terabytes with at most one decimal, cut
 * rather than rounded and left out when zero, so 1.15 * 10^12 gives 1.1 TB and 1.05 * 10^12 gives
 * 1 TB.
 */
#include <cstdint>

#include <gtest/gtest.h>

#include "schema/display/CapacityText.h"

TEST(CapacityTextTest, GigabytesBelowATerabyteThenTerabytesWithTenths)
{
    const struct {
        std::uint64_t bytes;
        const char* text;
    } cases[] = {
        {0, "0 GB"},
        {999999999, "0 GB"},
        {146000000000ull, "146 GB"},
        {73407865855ull, "73 GB"},
        {73407865856ull, "72 GB"},
        {73407865857ull, "73 GB"},
        {999999999999ull, "999 GB"},
        {1000000000000ull, "1 TB"},
        {1049999999999ull, "1 TB"},
        {1099999999999ull, "1 TB"},
        {1100000000000ull, "1.1 TB"},
        {1150000000000ull, "1.1 TB"},
        {1920383410176ull, "1.9 TB"},
        {12000000000000ull, "12 TB"},
        {0x7FFFFFFFFFFFFFFFull, "9223372 TB"},
        {0xFFFFFFFFFFFFFFFFull, "18446744 TB"},
    };
    // Streaming the byte count names the failing row. The 64-bit extremes show the terabyte figure
    // as the whole count of 10^12 bytes.
    for (const auto& test : cases)
        EXPECT_EQ(test.text, YLMSDL_PRIVATE::formatCapacity(test.bytes)) << test.bytes;
}
