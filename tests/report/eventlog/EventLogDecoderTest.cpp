/*
 * Tests the event-log decoder against byte images built with RISImageBuilder. decodeEventLog reads
 * the serial-number field and walks the event ring into an RISEventList. decodeEvent turns one
 * record into timestamp, class, subclass, summary and detail texts. The helpers make each decoded
 * event name its slot, so walk order can be checked by comparing detail texts, and they copy the
 * list into a vector so events can be indexed. Cases cover the start index and wraparound,
 * serial-number trimming, the time word, table texts and detail sentences, and images cut short at
 * each boundary.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RISImageBuilder.h"
#include "report/eventlog/EventLogDecoder.h"

using namespace YLMSDL_PRIVATE;
using namespace EventLogTest;

namespace {

// Every slot holds a serial-output event whose first word is the slot's number, so
// each decoded event tells which slot it came from.
RISImageBuilder numberedRing(std::uint16_t count, std::uint16_t start)
{
    RISImageBuilder image;
    image.ring(count, start);
    // All RISEventRingSlots slots are filled, not just count, so whichever slot the walk lands on
    // holds a record; class 0x0B decodes to a detail of the form slotDetail gives.
    for (unsigned slot = 0; slot < RISEventRingSlots; ++slot)
        image.event(slot, TestEvent{0x0B, 0x00, 0x00, {slot, 0, 0, 0, 0}, 0, 0});
    return image;
}

// Expected detail for a numbered slot, in eight hex digits: slot 22 gives "Data 1: 00000016.".
std::string slotDetail(unsigned slot)
{
    char text[32];
    std::snprintf(text, sizeof text, "Data 1: %08X.", slot);
    return text;
}

std::vector<RISEvent> decode(const RISImageBuilder& image, std::string& serial)
{
    RISEventList events;
    // The whole image length is passed, so the ring is always complete here;
    // ShortImagesAreReadOnlyAsFarAsTheyGo covers shorter lengths.
    decodeEventLog(image.data(), image.bytes().size(), events, serial);
    return std::vector<RISEvent>(events.begin(), events.end());
}

}  // namespace

TEST(EventLogDecoder, WalksTheRingFromTheStartIndex)
{
    // Each case names the slot the first event must come from; event i then comes from (firstSlot
    // + i) mod 128. For count 200 and start 150 that is slot 22, then up to 127, then 0 onward;
    // for start 65534 it is 65534 - 511*128 = 126.
    const struct {
        std::uint16_t count;
        std::uint16_t start;
        unsigned firstSlot;
    } cases[] = {
        {0, 0, 0},           {3, 5, 0},                     // a start index not below the count begins at slot 0
        {3, 1, 1},           {128, 100, 100}, {130, 0, 0},  // more records than slots visit slots again
        {200, 150, 22},                                     // a start index past the ring names slot start mod 128
        {65535, 65534, 126},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " start " << c.start);
        std::string serial;
        const std::vector<RISEvent> events = decode(numberedRing(c.count, c.start), serial);
        // The event count follows the record count even past the slot count, so 130 records visit
        // slots 0 and 1 twice.
        ASSERT_EQ(c.count, events.size());
        for (unsigned i = 0; i < events.size(); ++i) {
            EXPECT_EQ(static_cast<int>(i), events[i].m_ordinal);
            // ASSERT stops the inner loop at the first wrong slot instead of reporting every later
            // ordinal.
            ASSERT_EQ(slotDetail((c.firstSlot + i) % 128), events[i].m_detail) << "ordinal " << i;
        }
    }
}

TEST(EventLogDecoder, SerialNumberLosesBlanksAndNulsAtItsEndsOnly)
{
    // Blanks, tabs and NULs are stripped from both ends but kept inside, so "\0Q7\0R8 \t" keeps
    // its inner NUL and becomes "Q7\0R8"; a field of only blanks gives an empty serial.
    const struct {
        std::string field;
        std::string serial;
    } cases[] = {
        {std::string("  AB12") + std::string(10, '\0'), "AB12"},
        {"PXV0123456789ABC", "PXV0123456789ABC"},
        {std::string("\0Q7\0R8 \t", 8), std::string("Q7\0R8", 5)},
        {std::string(16, ' '), ""},
    };
    for (const auto& c : cases) {
        // Preset so the test shows the old value is replaced, even by an empty one.
        std::string serial = "previous";
        const std::vector<RISEvent> events = decode(RISImageBuilder().serial(c.field), serial);
        EXPECT_EQ(c.serial, serial);
        // No ring was set up, so the image yields no events.
        EXPECT_TRUE(events.empty());
    }
}

TEST(EventLogDecoder, TimestampsComeFromTheRecordsDateAndTimeWords)
{
    // The time word counts seconds of the day: 65 gives 00:01:05, and 86400 or more gives an empty
    // timestamp. The date fields are printed without range checks, the year unpadded and month and
    // day in two digits, as the 0 and 65535 cases show.
    const struct {
        std::uint32_t date;
        std::uint32_t time;
        const char* timestamp;
    } cases[] = {
        {packedDate(2024, 7, 4), 65, "2024-07-04 00:01:05"},
        {packedDate(2019, 12, 31), 86399, "2019-12-31 23:59:59"},
        {packedDate(2019, 12, 31), 86400, ""},
        {packedDate(2019, 12, 31), 0xFFFFFFFF, ""},
        {packedDate(0, 0, 0), 36000, "0-00-00 10:00:00"},
        {packedDate(65535, 45, 255), 3599, "65535-45-255 00:59:59"},
    };
    for (const auto& c : cases) {
        const std::string image = RISImageBuilder().event(0, TestEvent{0x0E, 0, 0, {}, c.date, c.time}).bytes();
        // Each output starts as "x" so the check proves decodeEvent assigns every one, the empty
        // ones included.
        std::string timestamp = "x", eventClass = "x", subclass = "x", summary = "x", detail = "x";
        // decodeEvent gets a pointer to the record itself; slot 0's record starts at
        // RISEventRingOffset.
        decodeEvent(reinterpret_cast<const unsigned char*>(image.data()) + RISEventRingOffset, timestamp, eventClass,
                    subclass, summary, detail);
        EXPECT_EQ(c.timestamp, timestamp);
        // Class 0x0E has no words: the other texts are emptied.
        EXPECT_EQ("", eventClass + subclass + summary + detail);
    }
}

TEST(EventLogDecoder, RecordsGetTheirTableTextsAndSentences)
{
    RISImageBuilder image;
    image.serial("SN-0042").ring(2, 0);
    // Time 3723 is 3600 + 120 + 3, so 01:02:03; the fourth data word 0x0203 appears split into its
    // bytes as enclosure box 02 and bay 03.
    image.event(0, TestEvent{0x01, 0x00, 0x01, {0x05, 1, 0, 0x0203, 0}, packedDate(2023, 1, 2), 3723});
    // Subclass 0x02 of class 0x0A has no table text, so subclass and summary stay empty; 86400 is
    // past a day's last second, so the timestamp is empty; the two data words are written as eight
    // hex digits.
    image.event(1, TestEvent{0x0A, 0x02, 0x00, {0xA, 0xB, 0, 0, 0}, 0, 86400});
    std::string serial;
    const std::vector<RISEvent> events = decode(image, serial);
    EXPECT_EQ("SN-0042", serial);
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ("2023-01-02 01:02:03", events[0].m_timestamp);
    EXPECT_EQ("Hot Plug", events[0].m_class);
    EXPECT_EQ("Physical Drive Change", events[0].m_subclass);
    EXPECT_EQ("Inserted.", events[0].m_summary);
    EXPECT_EQ(
        "Physical drive number: 0x05. Configured drive flag: 1. Spare drive flag: 0. Big drive: 0x00000005. "
        "Enclosure Box: 02. Bay: 03",
        events[0].m_detail);
    EXPECT_EQ("", events[1].m_timestamp);
    EXPECT_EQ("License Key", events[1].m_class);
    EXPECT_EQ("", events[1].m_subclass);
    EXPECT_EQ("", events[1].m_summary);
    EXPECT_EQ("License key Expired. 0000000A 0000000B.", events[1].m_detail);
}

// An image cut short is read only as far as it goes; events already listed stay.
TEST(EventLogDecoder, ShortImagesAreReadOnlyAsFarAsTheyGo)
{
    const RISImageBuilder image = numberedRing(4, 0).serial("CUT1");
    // Lengths step across the end of the serial field and the end of the event ring. One byte
    // short of either leaves that part unread, so events appear only when the whole ring fits,
    // never partly.
    const struct {
        std::size_t length;
        const char* serial;
        unsigned events;
    } cases[] = {
        {0, "", 0},
        {RISSerialNumberOffset + RISSerialNumberLength - 1, "", 0},
        {RISSerialNumberOffset + RISSerialNumberLength, "CUT1", 0},
        {RISEventRingEnd - 1, "CUT1", 0},
        {RISEventRingEnd, "CUT1", 4},
    };
    for (const auto& c : cases) {
        const std::string held = image.bytes().substr(0, c.length);
        RISEventList events;
        // A placeholder event already in the list shows that decodeEventLog appends to the list
        // rather than clearing it.
        events.push_back(RISEvent());
        std::string serial = "previous";
        decodeEventLog(reinterpret_cast<const unsigned char*>(held.data()), held.size(), events, serial);
        EXPECT_EQ(c.serial, serial) << c.length;
        EXPECT_EQ(c.events + 1, events.size()) << c.length;
        EXPECT_EQ("", events.begin()->m_detail);
    }
}
