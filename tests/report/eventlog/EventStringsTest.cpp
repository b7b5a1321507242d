/*
 * Tests the event string tables that initEventStrings fills and the lookups built on them. Class
 * texts are keyed by class, subclass texts by a 32-bit key of class and subclass, and summaries by
 * a detail key of class, subclass and detail code; a code with no row gives an empty text. The
 * tests check texts for known codes and gaps, the exact bit layout of both keys, and that every
 * table row hangs off a row in the table above it.
 */
#include <gtest/gtest.h>

#include "report/eventlog/EventStrings.h"

using namespace YLMSDL_PRIVATE;

namespace {

// One lookup: the three codes and the texts expected from eventClassText, eventSubClassText and
// eventSummaryText; an empty text means no row.
struct CodeCase {
    unsigned short eventClass;
    unsigned short subclass;
    unsigned short detail;
    const char* classText;
    const char* subclassText;
    const char* summary;
};

// Class 0x0101 has no class row, yet its summary is that of class 0x01, subclass 0, detail 1,
// because both give detail key 0x01000001; subclass 0x0100 likewise lands in class 0x01's byte.
const CodeCase CodeCases[] = {
    {0x01, 0x06, 0x08, "Hot Plug", "Storage Box or Cabling", "Controller removed."},
    {0x00, 0x00, 0x02, "Event Notifier", "Status", "Event timeout. No events to report."},
    {0x00, 0x01, 0x00, "Event Notifier", "Error", "Queue overflow"},
    {0x01, 0x03, 0x01, "Hot Plug", "UPS Status", "Connected."},
    {0x02, 0x06, 0x0B, "Hardware", "SAS Link", "Expander link up."},
    {0x02, 0x09, 0x00, "Hardware", "SCSI Enclosure Processor (SEP) Events",
     "Enclosure IO management module operational."},
    {0x04, 0x02, 0x00, "Physical Drive", "Physical Drive Drazel Authentication", "Authentication failed."},
    {0x05, 0x02, 0x04, "Logical Drive", "Surface Analysis",
     "Inconsistent stripe in RAID6 volume has been repaired.Note: not valid for RAID 1, 1+0 volumes."},
    {0x05, 0x02, 0x05, "Logical Drive", "Surface Analysis",
     "Inconsistent stripe in RAID4/5/6/40/50/60 volume has been repaired. Note: not valid for RAID 1, 1+0 volumes."},
    {0x05, 0x03, 0x09, "Logical Drive", "Snapshot Unit", "Restore aborted."},
    {0x06, 0x00, 0x00, "Redundant Ctrl", "Status", "Status change."},
    {0x07, 0x01, 0x00, "Chim Adapter", "PAC State", "CHIM PAC state: failed."},
    {0x08, 0x00, 0x50, "FC HBA/CISS", "Path Mode Change", "Path preferred active."},
    {0x08, 0x00, 0x51, "FC HBA/CISS", "Path Mode Change", "Path preferred standby."},
    {0x0D, 0x00, 0x00, "Controller Firmware", "Firmware", "Firmware Flashed"},
    // Classes and subclasses without detail rows.
    {0x09, 0x00, 0x00, "LLPI", "", ""},
    {0x0A, 0x01, 0x00, "License Key", "Expired", ""},
    {0x0A, 0x02, 0x00, "License Key", "", ""},
    {0x0B, 0x01, 0x00, "Serial Output", "No Data", ""},
    {0x0C, 0x00, 0x00, "FW Errors", "FW Lockup", ""},
    {0x02, 0x00, 0x00, "Hardware", "Cables", ""},
    // Gaps inside a subclass's detail codes.
    {0x03, 0x01, 0x01, "Environment", "Power Supply", ""},
    {0x01, 0x06, 0x06, "Hot Plug", "Storage Box or Cabling", ""},
    {0x01, 0x06, 0x07, "Hot Plug", "Storage Box or Cabling", ""},
    // The detail key holds only the class's low byte, OR-ed with the subclass's high byte.
    {0x0101, 0x00, 0x01, "", "", "Inserted."},
    {0x00, 0x0100, 0x00, "Event Notifier", "", "Removed."},
    {0x0E, 0x00, 0x00, "", "", ""},
    {0x85, 0x00, 0x00, "", "", ""},
};

}  // namespace

TEST(EventStrings, CodesGiveTheirTexts)
{
    // The tables are filled here so the test does not depend on another test having run first.
    initEventStrings();
    for (const CodeCase& c : CodeCases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.eventClass << "/" << c.subclass << "/" << c.detail);
        EXPECT_EQ(c.classText, eventClassText(c.eventClass));
        EXPECT_EQ(c.subclassText, eventSubClassText(c.eventClass, c.subclass));
        EXPECT_EQ(c.summary, eventSummaryText(c.eventClass, c.subclass, c.detail));
    }
}

TEST(EventStrings, KeysAreFormedOnThirtyTwoBitsAndWidenedWithTheirSign)
{
    // The subclass key is class << 16 | subclass, so 0x0101/0x00 gives 0x01010000. The detail key
    // is class << 24 | subclass << 16 | detail on 32 bits, so the class's high byte is shifted out
    // and a subclass of 0x0100 lands in the class byte. The result is then widened with its sign,
    // so class 0x80 gives 0x80000000 and then 0xFFFFFFFF80000000.
    const struct {
        unsigned short eventClass, subclass, detail;
        unsigned int subclassKey;
        unsigned long long detailKey;
    } cases[] = {
        {0x01, 0x06, 0x08, 0x00010006u, 0x01060008ull},
        {0x0101, 0x00, 0x01, 0x01010000u, 0x01000001ull},
        {0x00, 0x0100, 0x00, 0x00000100u, 0x01000000ull},
        {0x80, 0x00, 0x00, 0x00800000u, 0xFFFFFFFF80000000ull},
        {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFFFFFFu, 0xFFFFFFFFFFFFFFFFull},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.subclassKey, eventSubClassKey(c.eventClass, c.subclass));
        EXPECT_EQ(c.detailKey, eventDetailKey(c.eventClass, c.subclass, c.detail));
    }
}

// Every row hangs off a row above it, so a mistyped code shows up as an orphan; a
// second fill changes nothing.
TEST(EventStrings, RowsAreCompleteAndRefillingKeepsThem)
{
    initEventStrings();
    // Filling twice must leave the sizes below unchanged.
    initEventStrings();
    // Exact row counts, so a row added or lost shows up here.
    EXPECT_EQ(14u, eventClassStrings.size());
    EXPECT_EQ(48u, eventSubClassStrings.size());
    EXPECT_EQ(127u, eventDetailStrings.size());
    for (const auto& row : eventSubClassStrings) {
        // The class sits in the upper 16 bits of a subclass key.
        const unsigned short eventClass = static_cast<unsigned short>(row.first >> 16);
        EXPECT_NE(eventClassStrings.end(), eventClassStrings.find(eventClass)) << std::hex << row.first;
        EXPECT_FALSE(row.second.empty());
    }
    for (const auto& row : eventDetailStrings) {
        // The class comes from the top byte and the subclass from the next byte of a detail key;
        // rebuilding a subclass key from them and looking it up finds detail rows whose subclass
        // has no row.
        const unsigned short eventClass = static_cast<unsigned short>(row.first >> 24);
        const unsigned short subclass = static_cast<unsigned short>((row.first >> 16) & 0xFF);
        EXPECT_NE(eventSubClassStrings.end(), eventSubClassStrings.find(eventSubClassKey(eventClass, subclass)))
            << std::hex << row.first;
        EXPECT_FALSE(row.second.empty());
    }
}
