/*
 * Tests the debug log. Each entry goes to every sink whose mask shares a bit with the entry's
 * mask, and is prefixed with a bracketed local-time stamp read from the installed clock. The
 * fixture installs a FakeClock at a fixed local time so the stamps are known. Its destructor
 * removes all sinks and lifts suppression so no test leaves log state for the next. AttachedSink
 * and RecordingStream capture the writes. The tests cover how an entry is split into writes, mask
 * routing, sink order, suppression, the cut of long formatted entries and the hex-dump layout.
 */
#include "common/Clock.h"
#include "common/DebugLog.h"
#include "common/Timer.h"

#include "RecordingStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// mktime reads these fields as local time, so the stamp prints as kPrefix in any time zone.
// tm_isdst of -1 lets mktime settle daylight saving itself.
const time_t kStamp = [] {
    tm local = {};
    local.tm_year = 2015 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 7;
    local.tm_hour = 14;
    local.tm_min = 5;
    local.tm_sec = 9;
    local.tm_isdst = -1;
    return mktime(&local);
}();
const std::string kPrefix = "[2015-03-07 14:05:09] ";

class DebugLog : public ::testing::Test {
protected:
    DebugLog() : m_clock(kStamp), m_installed(m_clock) {}
    ~DebugLog() override
    {
        DebugLogRemoveAllSinks();
        DebugLogUnsuppress();
    }

    // Members are built in declaration order, so the clock exists before m_installed installs it,
    // and it is destroyed after the previous clock is restored.
    Common::FakeClock m_clock;
    Common::ScopedClock m_installed;
};

TEST_F(DebugLog, EntryIsStampTextAndLineFeedInSeparateWrites)
{
    AttachedSink sink(LOG_GENERAL);
    // With the stamp and line feed requested, one entry makes five writes: the opening bracket,
    // the stamp, "] ", the text and "\n".
    DebugLogWrite(LOG_GENERAL, "Reenumerate Start", true, true);
    const std::vector<std::string> expected = {"[", "2015-03-07 14:05:09", "] ", "Reenumerate Start", "\n"};
    EXPECT_EQ(expected, sink->m_writes);
}

TEST_F(DebugLog, FlagsLeaveOutStampAndLineFeed)
{
    AttachedSink sink(LOG_GENERAL);
    // The text is taken as a C string, so writing stops at the embedded NUL. A null text is
    // written as an empty piece, followed by the line feed.
    DebugLogWrite(LOG_GENERAL, "a\0hidden", false, false);
    DebugLogWrite(LOG_GENERAL, nullptr, false, true);
    const std::vector<std::string> expected = {"a", "", "\n"};
    EXPECT_EQ(expected, sink->m_writes);
}

TEST_F(DebugLog, NothingIsFormattedWithoutASink)
{
    EXPECT_FALSE(DebugLogIsActive());
    // The format needs arguments it never gets, and the hex dump is given a null buffer. With no
    // sink, every call must return without using them and without any sleep.
    const char* format = "%s %s %s %n";
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
    DebugLogPrintf(format);
    DebugLogPrintf(LOG_FLASH, format);
#pragma GCC diagnostic pop
    DebugLogHexDump(LOG_GENERAL, nullptr, 100);
    DebugLogWrite(LOG_GENERAL, "dropped", true, true);
    EXPECT_EQ(0u, m_clock.sleepCount());
}

TEST_F(DebugLog, EntriesReachSinksWhoseMaskSharesABit)
{
    AttachedSink reenumerate(LOG_REENUMERATE);
    auto general = Common::shared_ptr<RecordingStream>(new RecordingStream);
    DebugLogAddSink(LOG_GENERAL, general);
    // Each mask is printed as its own text, so the lines show which masks reached each sink.
    // 0x1fff reaches both, 0x10F0 reaches neither, and %#x prints lower-case hex.
    for (int mask : {0x1, 0x2, 0x4, 0x1004, 0x1FFF, 0x10F0, LOG_PAYLOAD})
        DebugLogPrintf(mask, "%#x", mask);

    const std::vector<std::string> toReenumerate = {kPrefix + "0x4", kPrefix + "0x1004", kPrefix + "0x1fff"};
    const std::vector<std::string> toGeneral = {kPrefix + "0x1", kPrefix + "0x1fff"};
    EXPECT_EQ(toReenumerate, reenumerate->lines());
    EXPECT_EQ(toGeneral, general->lines());
}

TEST_F(DebugLog, SinksReceiveInOrderWithOneStamp)
{
    std::string order;
    struct Tagged : Common::OutputStream {
        Tagged(std::string& order, char tag) : m_order(order), m_tag(tag) {}
        void write(const char*, const unsigned&) override { m_order += m_tag; }
        std::string& m_order;
        char m_tag;
    };
    DebugLogAddSink(0x1, Common::shared_ptr<Common::OutputStream>(new Tagged(order, 'a')));
    AttachedSink recorded(0x3);
    DebugLogAddSink(0x3, Common::shared_ptr<Common::OutputStream>(new Tagged(order, 'b')));
    DebugLogPrintf("tick %d", 1);
    // All five writes of an entry go to one sink before the next, in the order the sinks were
    // added. The sink in the middle sees the same single stamp.
    EXPECT_EQ("aaaaabbbbb", order);
    EXPECT_EQ(std::vector<std::string>{kPrefix + "tick 1"}, recorded->lines());
}

TEST_F(DebugLog, SameStreamAddedTwiceGetsEveryEntryTwice)
{
    // Adding the same stream again is not merged, so it gets every entry twice.
    AttachedSink sink(LOG_GENERAL);
    DebugLogAddSink(LOG_GENERAL, sink.stream());
    DebugLogPrintf("x");
    EXPECT_EQ(2u, sink->lines().size());
}

TEST_F(DebugLog, SuppressAndRemoveSilenceTheLog)
{
    AttachedSink sink(LOG_GENERAL);
    EXPECT_TRUE(DebugLogIsActive());
    // Suppression makes the log inactive even with a sink attached, and drops prints and hex dumps
    // until it is lifted.
    DebugLogSuppress();
    EXPECT_FALSE(DebugLogIsActive());
    DebugLogPrintf("hidden");
    DebugLogHexDump(LOG_GENERAL, reinterpret_cast<const unsigned char*>("ab"), 2);
    DebugLogUnsuppress();
    DebugLogPrintf("shown");
    EXPECT_EQ(std::vector<std::string>{kPrefix + "shown"}, sink->lines());

    DebugLogRemoveAllSinks();
    EXPECT_FALSE(DebugLogIsActive());
    DebugLogPrintf("gone");
    EXPECT_EQ(1u, sink->lines().size());
}

TEST_F(DebugLog, LongFormattedEntryIsCutNotOverflowed)
{
    AttachedSink sink(LOG_GENERAL);
    const std::string longText(5000, 'z');
    // A formatted entry is cut to 2047 characters after the stamp. 5000 z's fill it, so "tail" is
    // lost. "%2047d|" fills exactly 2047 characters ending in '7', so the '|' is dropped.
    DebugLogPrintf("%s%s", longText.c_str(), "tail");
    DebugLogPrintf(LOG_GENERAL, "%2047d|", 7);
    const std::vector<std::string> lines = sink->lines();
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(kPrefix + std::string(2047, 'z'), lines[0]);
    EXPECT_EQ(kPrefix.size() + 2047, lines[1].size());
    EXPECT_EQ('7', lines[1].back());
}

TEST_F(DebugLog, StampFollowsTheClock)
{
    AttachedSink sink(LOG_GENERAL);
    // The fake 61000 ms sleep moves the clock 61 s, so the stamp's minute and second each step by
    // one.
    SleepMilliseconds(61000);
    DebugLogPrintf("later");
    EXPECT_EQ(std::vector<std::string>{"[2015-03-07 14:06:10] later"}, sink->lines());
}

// Dumps under LOG_BMIC and strips the stamp from each line so rows compare directly.
std::vector<std::string> hexDump(const std::vector<unsigned char>& bytes)
{
    AttachedSink sink(LOG_BMIC);
    DebugLogHexDump(LOG_BMIC, bytes.data(), static_cast<int>(bytes.size()));
    std::vector<std::string> lines = sink->lines();
    for (std::string& line : lines)
        line.erase(0, kPrefix.size());
    return lines;
}

// 6 offset columns, plus 16 hex columns of three characters, plus 16 character columns, make 70.
// kRule spans the same 70.
const std::string kHeader = "      00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 0123456789ABCDEF";
const std::string kRule = "      " + std::string(64, '-');

TEST_F(DebugLog, HexDumpOfNothingIsHeaderAndRule)
{
    // No bytes, or a negative length, gives only the header and the rule.
    EXPECT_EQ((std::vector<std::string>{kHeader, kRule}), hexDump({}));
    AttachedSink sink(LOG_GENERAL);
    DebugLogHexDump(LOG_GENERAL, reinterpret_cast<const unsigned char*>("x"), -3);
    EXPECT_EQ(2u, sink->lines().size());
}

TEST_F(DebugLog, HexDumpRowsAlignUnderTheHeader)
{
    std::vector<unsigned char> bytes;
    for (unsigned char b : {0x41, 0x7F, 0x0A, 0x00, 0x20, 0x7E, 0x80, 0xFF})
        bytes.push_back(b);
    for (int i = 0; i < 9; ++i)
        bytes.push_back(static_cast<unsigned char>('a' + i));

    // Bytes outside 0x20..0x7E show as '.' in the character view, and 0x20 stays a blank. The 17th
    // byte opens row 010, with 15 missing columns × 3 = 45 blanks so its character lands under the
    // header.
    const std::vector<std::string> lines = hexDump(bytes);
    ASSERT_EQ(4u, lines.size());
    EXPECT_EQ(" 000  41 7F 0A 00 20 7E 80 FF 61 62 63 64 65 66 67 68 A... ~..abcdefgh", lines[2]);
    EXPECT_EQ(" 010  69 " + std::string(45, ' ') + "i", lines[3]);
    EXPECT_EQ(70u, lines[2].size());
    EXPECT_EQ(kHeader.size(), lines[2].size());
}

TEST_F(DebugLog, HexDumpOffsetsOfFourDigitsLoseOneBlank)
{
    // 0x1010 bytes make 257 rows. lines[257] is the 256th row, at 0xFF0. At 0x1000 the offset
    // takes one more column, and the hex part drops its final blank, so the row still has 70
    // characters.
    const std::vector<unsigned char> bytes(0x1000 + 16, 'q');
    const std::vector<std::string> lines = hexDump(bytes);
    ASSERT_EQ(2u + 257u, lines.size());
    std::string fullRow;
    for (int i = 0; i < 16; ++i)
        fullRow += "71 ";
    EXPECT_EQ(" FF0  " + fullRow + std::string(16, 'q'), lines[257]);
    EXPECT_EQ(" 1000  " + fullRow.substr(0, 47) + std::string(16, 'q'), lines[258]);
}

} // namespace
