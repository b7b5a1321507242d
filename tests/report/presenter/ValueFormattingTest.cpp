/*
 * Checks the text helpers the presenter uses to turn raw attribute values into report text: the
 * printable-character test, hex and decimal parsing, percentages, splitting names into words,
 * stripping attribute prefixes, scaling byte counts to units, and formatting the report time. Each
 * test is a table of inputs and expected strings, run in a loop that labels any failure with its
 * input. The time tests fix TZ with ScopedTimeZone and install a FakeClock through ScopedClock, so
 * the expected text does not depend on the machine's zone or clock.
 */
#include "report/presenter/ByteSizeText.h"
#include "report/presenter/NameWords.h"
#include "report/presenter/ReportTime.h"
#include "report/presenter/ValueText.h"

#include "common/Clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

using namespace YLMSDL_PRIVATE;

namespace {

struct TextCase {
    std::string input;
    std::string expected;
};

// Only ' ' through '~' count as printable; control characters, DEL and every byte with the high
// bit set count as non-ASCII. The label goes through unsigned char so that bytes above 0x7F print
// as 128 to 255 instead of negative numbers.
TEST(PresenterValueText, PrintableRangeIsBlankToTilde)
{
    const struct {
        char c;
        bool nonAscii;
    } cases[] = {{' ', false},   {'~', false},   {'A', false},   {'\t', true},   {'\0', true},
                 {'\x1F', true}, {'\x7F', true}, {'\x80', true}, {'\xC3', true}, {'\xFF', true}};
    for (const auto& c : cases)
        EXPECT_EQ(c.nonAscii, isNonASCIIChar(c.c)) << static_cast<int>(static_cast<unsigned char>(c.c));
}

TEST(PresenterValueText, HexadecimalTextsReadAsScanfReadsThem)
{
    // Digits are read as hex with or without a 0x or 0X prefix and after leading blanks. The full
    // 64-bit maximum must come through, so the parse cannot be limited to 32 bits.
    const TextCase cases[] = {
        {"0x0", "0"},
        {"0x200", "512"},
        {"0X1F", "31"},
        {"  0x10", "16"},
        {"ff", "255"},
        {"0x0064", "100"},
        {"0xFFFFFFFFFFFFFFFF", "18446744073709551615"},
        {"0x12zz", "18"}, // digits up to the first other character
        {"", "0"},        // no number at all: 0, never an undefined value
        {"zz", "0"},
        {"0x", "0"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(c.expected, hexToDecimalText(c.input)) << c.input;
    EXPECT_EQ(0x1234ull, parseHex64("0x1234"));
    EXPECT_EQ(0ull, parseHex64("not hex"));
}

TEST(PresenterValueText, OneBasedNumbers)
{
    // The leading decimal number plus one, computed in 32-bit unsigned arithmetic: text that is no
    // number counts as 0 and gives "1", -1 gives 0, -2 gives 4294967295, and 2147483647 gives
    // 2147483648 without overflowing.
    const TextCase cases[] = {
        {"0", "1"},
        {"7", "8"},
        {"", "1"},
        {"abc", "1"},
        {" 41", "42"},
        {"12x", "13"},
        {"-1", "0"},
        {"2147483647", "2147483648"}, // wraps in 32 bits instead of overflowing
        {"-2", "4294967295"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(c.expected, formatOneBased(c.input)) << c.input;
}

TEST(PresenterValueText, Percentages)
{
    // The value is rounded to the given number of decimals and a percent sign is appended: 99.6
    // with 0 decimals becomes "100%", text after the number is ignored, and a value that is no
    // number prints as zero.
    const struct {
        std::string value;
        int decimals;
        std::string expected;
    } cases[] = {{"45", 0, "45%"},    {"12.5", 2, "12.50%"}, {"45.25", 2, "45.25%"}, {"", 0, "0%"},
                 {"abc", 2, "0.00%"}, {"99.6", 0, "100%"},   {"7 of 10", 0, "7%"}};
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, formatPercent(c.value, c.decimals)) << c.value << " " << c.decimals;
}

TEST(PresenterNameWords, CamelCaseSplitting)
{
    // The cases require a blank before a capital that follows a lower-case letter or a digit,
    // before a digit that follows a letter, and before a lower-case letter that follows a digit. A
    // run of capitals splits only before its last capital when a lower-case letter follows
    // ("RISSize" becomes "RIS Size"), so "SCSIID" and "AB" stay whole. Underscores never split.
    const TextCase cases[] = {
        {"TotalBlocks", "Total Blocks"},
        {"RISSize", "RIS Size"},
        {"PHYCount", "PHY Count"},
        {"SCSIInitiatorID", "SCSI Initiator ID"},
        {"Port1Name", "Port 1 Name"},
        {"MaximumSafeFullStripeSizeMB", "Maximum Safe Full Stripe Size MB"},
        {"SCSIID", "SCSIID"},
        {"A", "A"},
        {"", ""},
        {"aB", "a B"},
        {"AB", "AB"},
        {"Ab", "Ab"},
        {"CONTROLLER_PARAMETERS", "CONTROLLER_PARAMETERS"},
        {"Rev2b", "Rev 2 b"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(c.expected, splitCamelCase(c.input)) << c.input;
}

TEST(PresenterNameWords, ConstantsToWords)
{
    // Splits on underscores and drops empty pieces, capitalises the first letter of each piece and
    // lowers the rest, then joins the pieces with the given separator; "___" therefore gives an
    // empty string.
    const TextCase cases[] = {
        {"DRIVE_NUMBER", "Drive Number"},
        {"SAS_SSD", "Sas Ssd"},
        {"_OK", "Ok"},
        {"__A__b", "A B"},
        {"", ""},
        {"___", ""},
        {"x_", "X"},
        {"mixedCase_WORD", "Mixedcase Word"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(c.expected, constantToWords(c.input, " ")) << c.input;
    EXPECT_EQ("Drive-Number", constantToWords("DRIVE_NUMBER", "-"));
}

TEST(PresenterNameWords, PrefixStripping)
{
    // The "ATTR_NAME_" prefix is removed only where it is present, and a name that is nothing but
    // the prefix becomes empty.
    EXPECT_EQ("DRIVE_NUMBER", stripAttrNamePrefix("ATTR_NAME_DRIVE_NUMBER"));
    EXPECT_EQ("Pending Power Mode", stripAttrNamePrefix("Pending Power Mode"));
    EXPECT_EQ("", stripAttrNamePrefix("ATTR_NAME_"));

    // When the name has the ATTR_NAME_ prefix and the value starts with ATTR_VALUE_, the value
    // loses the 11 characters of "ATTR_VALUE_" plus as many characters as the rest of the name
    // has, and none of them are compared. For STATUS, 11+6=17 characters go, leaving "_OK". For
    // SIZE, 15 go, leaving "US_OK". A value of 17 characters or fewer stays whole.
    const struct {
        std::string name;
        std::string value;
        std::string expected;
    } cases[] = {
        {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK", "_OK"},
        {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS", "ATTR_VALUE_STATUS"}, // not longer than the name plus one
        {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_", "_"},
        {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_X", "_X"},
        {"ATTR_NAME_STATUS", "VALUE_STATUS_OK_LONGER", "VALUE_STATUS_OK_LONGER"}, // no value prefix
        {"STATUS", "ATTR_VALUE_STATUS_OK", "ATTR_VALUE_STATUS_OK"},               // no name prefix
        {"ATTR_NAME_SIZE", "ATTR_VALUE_STATUS_OK", "US_OK"},                      // counts, never compares
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, stripAttrValuePrefix(c.name, c.value)) << c.name << " " << c.value;
}

TEST(PresenterByteSize, ScaledCounts)
{
    // Counts are divided by 1024 or 1000 until they fall below the next unit, and a count below
    // one unit gets no suffix. Binary units are named KiB and so on unless plainNames is set.
    // Tenths are truncated, so 1999 gives "1.9 KB", and PB is the largest unit, so 5e18 stays
    // "5000 PB".
    const struct {
        std::uint64_t count;
        bool binary;
        bool showTenths;
        bool plainNames;
        std::string expected;
    } cases[] = {
        {1023, true, false, false, "1023"},
        {1024, true, false, false, "1 KiB"},
        {1536, true, false, false, "1 KiB"},
        {1536, true, true, true, "1.5 KB"},
        {1536, true, true, false, "1.5 KiB"},
        {0, true, true, false, "0.0"},
        {0, true, false, false, "0"},
        {134217728, true, false, false, "128 MiB"},
        {1610612736, true, true, true, "1.5 GB"},
        {1073741824, true, true, true, "1.0 GB"},
        {999, false, false, false, "999"},
        {1000, false, false, false, "1 KB"},
        {1999, false, true, false, "1.9 KB"}, // truncated, not rounded
        {1500000000000ull, false, true, false, "1.5 TB"},
        {1ull << 50, true, false, false, "1 PiB"},
        {5000000000000000000ull, false, false, false, "5000 PB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, formatByteSize(c.count, c.binary, c.showTenths, c.plainNames)) << c.count;
}

TEST(PresenterByteSize, TenthsAndUnitExponent)
{
    // The exponent is the power of ten of the chosen unit (0, 3, 6, 9), even for binary units. A
    // nonzero tenth is shown unless it is suppressed, and showTenths forces ".0", winning over
    // suppressTenths, as 1024 with both set gives "1.0".
    const struct {
        std::uint64_t count;
        bool binary;
        bool showTenths;
        bool suppressTenths;
        std::string expected;
        int exponent;
    } cases[] = {
        {1536, true, false, false, "1.5", 3},         {1536, true, false, true, "1", 3},
        {1024, true, false, false, "1", 3},           {1024, true, true, true, "1.0", 3},
        {512, true, true, false, "512.0", 0},         {2500000, false, false, false, "2.5", 6},
        {3000000000ull, false, false, false, "3", 9},
    };
    for (const auto& c : cases) {
        // Starting at -1 proves that the call writes the exponent in every case, including 0 for
        // an unscaled count.
        int exponent = -1;
        EXPECT_EQ(c.expected, scaleByteCount(c.count, c.binary, exponent, c.showTenths, c.suppressTenths)) << c.count;
        EXPECT_EQ(c.exponent, exponent) << c.count;
    }
}

// Sets the time zone for one test and puts the previous one back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone)
    {
        // The previous value is copied into a string, because the pointer getenv returns is not
        // guaranteed to stay valid after setenv. tzset makes the local-time functions pick up the
        // new zone.
        const char* previous = std::getenv("TZ");
        m_hadPrevious = previous != nullptr;
        if (m_hadPrevious)
            m_previous = previous;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone()
    {
        // The old TZ is put back or removed, and tzset runs again so that later tests see the
        // process's zone and not this one.
        if (m_hadPrevious)
            setenv("TZ", m_previous.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_hadPrevious;
    std::string m_previous;
};

TEST(PresenterReportTime, TwelveHourClockWithoutLeadingZero)
{
    // "UTC0" is UTC with no daylight rule. The cases require midnight as 12 AM, noon as 12 PM, and
    // hours without a leading zero, while minutes, seconds and the day keep two digits.
    ScopedTimeZone utc("UTC0");
    const std::time_t tuesday = 1709596800; // 2024-03-05 00:00:00 UTC
    const struct {
        long secondsIntoDay;
        std::string expected;
    } cases[] = {
        {0, "Tuesday March 05, 2024 12:00:00AM"},
        {12 * 3600, "Tuesday March 05, 2024 12:00:00PM"},
        {13 * 3600 + 5 * 60 + 9, "Tuesday March 05, 2024 1:05:09PM"},
        {15 * 3600 + 7 * 60 + 9, "Tuesday March 05, 2024 3:07:09PM"},
        {11 * 3600 + 59 * 60 + 59, "Tuesday March 05, 2024 11:59:59AM"},
        {3600 + 60 + 1, "Tuesday March 05, 2024 1:01:01AM"},
        {23 * 3600 + 59 * 60 + 59, "Tuesday March 05, 2024 11:59:59PM"},
    };
    for (const auto& c : cases) {
        // Each loop pass builds its own clock and ScopedClock, so every case is limited to one
        // pass and sees only its own instant.
        Common::FakeClock clock(tuesday + c.secondsIntoDay);
        Common::ScopedClock installed(clock);
        EXPECT_EQ(c.expected, formatDateTime()) << c.secondsIntoDay;
    }
}

TEST(PresenterReportTime, LocalTimeZoneApplies)
{
    // "EST5" is five hours behind UTC with no daylight rule, so this case passes only if
    // formatDateTime converts through the local zone rather than UTC.
    ScopedTimeZone zone("EST5");
    Common::FakeClock clock(1709596800); // midnight UTC is 7 PM the day before
    Common::ScopedClock installed(clock);
    EXPECT_EQ("Monday March 04, 2024 7:00:00PM", formatDateTime());
}

} // namespace
