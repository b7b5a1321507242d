/*
 * Table-driven checks of the event-log text functions. eventDetailSentence builds a sentence from
 * an EventRecord's class, subclass, detail and five data words; getLogicalDriveStatusText maps a
 * status byte to a phrase; getSpareStatusText joins one sentence per set spare flag. Each case
 * holds its expected text, and an empty string marks a kind that has no sentence.
 */
#include <gtest/gtest.h>

#include "report/eventlog/EventDetailText.h"

using namespace YLMSDL_PRIVATE;

namespace {

// Words whose bytes all differ, and whose bit 0 differs between w1 and w2, so that a
// sentence reading the wrong word or byte shows it.
const std::uint32_t Mixed[5] = {0x11223344, 0x55667788, 0x99AABBCD, 0xDDEEFF01, 0x12345678};

// One record's class, subclass, detail and data words, with the exact sentence expected for them.
struct SentenceCase {
    unsigned short eventClass;
    unsigned short subclass;
    unsigned short detail;
    std::uint32_t words[5];
    const char* sentence;
};

// Expands to a brace list that fills a case's words array from Mixed; it is undefined again after
// the table.
#define MIXED                                            \
    {                                                    \
        Mixed[0], Mixed[1], Mixed[2], Mixed[3], Mixed[4] \
    }

// The expectations show which byte feeds each field: in the class 0x02 subclass 0x02 case, Port
// 44, ID 88, Box CD and Module 01 are the low bytes of words 0 to 3.
const SentenceCase SentenceCases[] = {
    {0x01, 0x00, 0x01, MIXED,
     "Physical drive number: 0x44. Configured drive flag: 0. Spare drive flag: 1. Big drive: 0x11223344. "
     "Enclosure Box: FF. Bay: 01"},
    {0x01, 0x01, 0x00, MIXED, "External port: 3344. Power supply ID: 7788. Box: CD."},
    {0x01, 0x02, 0x00, MIXED, "Port: 3344. ID: 7788. Box: CD. Module: 00000001."},
    {0x01, 0x03, 0x01, MIXED, "External port: 3344. ID: 7788. Box: CD."},
    {0x01, 0x04, 0x00, {0x10, 0, 0, 0, 0}, "Controller slot: 0010. Controller: 25."},
    {0x01, 0x05, 0x00, MIXED,
     "Physical drive number: 0x44. Configured drive flag: 0. Spare drive flag: 1. Big drive: 0x11223344. "
     "Bay: FF. Box: 01."},
    {0x01, 0x06, 0x08, MIXED, "Expander number: 88. IO Module Number: CD. Expander Device Index: 3344."},
    {0x01, 0x07, 0x00, MIXED,
     "Drive : 0x3344. Configured drive flag: 0. Spare drive flag: 1. Big drive: 0x44. Bay: FF. Box: 01."},
    {0x02,
     0x00,
     0x00,
     {0x1FF, Mixed[1], Mixed[2], 0, 0},
     "More than one cable attached to SCSI port: 00000100. ID: 88. Box: CD."},
    {0x02, 0x01, 0x07, MIXED, "Memory module exceeded ECC error limit."},
    {0x02, 0x02, 0x00, MIXED, "Port: 44. ID: 88. Box: CD. Module: 01."},
    {0x02, 0x04, 0x03, MIXED, "Disable Code: 44. Status: 55667788."},
    {0x02, 0x05, 0x00, MIXED, "Port: 44. ID: 88. Box: CD."},
    {0x02, 0x06, 0x00, MIXED, "Invalid DWORD Count: DDEEFF01. Disparity Error Count: 12345678. Expander Number: CD."},
    {0x03, 0x03, 0x00, MIXED, "Port: 44. ID: 88. Box: CD."},
    {0x04, 0x00, 0x00, MIXED,
     "Physical drive number: 0x44. Failure Reason: 0x88. Configured drive flag: 1. Spare drive flag: 1. "
     "Big drive: 0x11223344. Enclosure bay: 56. Box: 78"},
    {0x05, 0x02, 0x01, MIXED, "Block count: DDEEFF01. Drive No: 78. Starting Address: 55667788:99AABBCD."},
    {0x0A, 0x01, 0x00, MIXED, "License key nearing Expiration. 11223344 55667788."},
    {0x0A, 0x02, 0x00, MIXED, "License key Expired. 11223344 55667788."},
    {0x0C, 0x02, 0x00, MIXED, "Lockup Code: 11223344."},
    {0x0B, 0x00, 0x00, MIXED, "Data 1: 11223344."},
    {0x0B, 0x7F, 0x03, MIXED, "Data 1: 11223344."},
    // The state change of a logical drive names the states and the spare status.
    {0x05,
     0x00,
     0x00,
     {0x0002, 0x0103, 0x0000, 0x0000, 0},
     "State change, logical drive 0x0002. Previous logical drive state (0x03): Logical drive is degraded. "
     "New logical drive state (0x00): Logical drive OK. Spare status (0x00): No spare configured"},
    {0x05, 0x00, 0x00, MIXED,
     "State change, logical drive 0x3344. Previous logical drive state (0x88): Unknown. "
     "New logical drive state (0xCD): Unknown. Spare status (0x01): One or more spare drive(s) assigned."},
    // Kinds without a sentence.
    {0x05, 0x00, 0x01, MIXED, ""},
    {0x0A, 0x00, 0x00, MIXED, ""},
    {0x0C, 0x00, 0x00, MIXED, ""},
    {0x03, 0x00, 0x00, MIXED, ""},
    {0x0E, 0x00, 0x00, MIXED, ""},
};

#undef MIXED

}  // namespace

// In the Mixed state-change case, logical drive 0x3344 is the low half of word 0, states 0x88 and
// 0xCD are the low bytes of words 1 and 2 and read "Unknown", and spare status 0x01 is word 3's
// low byte.
TEST(EventDetailText, SentencesSpellOutTheDataWords)
{
    for (const SentenceCase& c : SentenceCases) {
        // Every failure inside the loop also reports class, subclass and detail in hex.
        SCOPED_TRACE(testing::Message() << std::hex << c.eventClass << "/" << c.subclass << "/" << c.detail);
        // Value-initializing the record zeroes any field the case does not set.
        EventRecord record = {};
        record.eventClass = c.eventClass;
        record.subclass = c.subclass;
        record.detail = c.detail;
        for (unsigned i = 0; i < 5; ++i)
            record.words[i] = c.words[i];
        EXPECT_EQ(c.sentence, eventDetailSentence(record));
    }
}

TEST(EventDetailText, LogicalDriveStatusTexts)
{
    const struct {
        unsigned char status;
        const char* text;
    } cases[] = {
        {0, "Logical drive OK"},
        {3, "Logical drive is degraded"},
        {7, "A physical drive is not properly connected"},
        {14, "Logical drive has been ejected via the Eject/Accept Drives command"},
        {15, "Logical drive is undergoing a background erase process"},
        {16, "Unknown"},
        {255, "Unknown"},
    };
    // Status 15 still has its own phrase, while 16 and 255 both read "Unknown".
    for (const auto& c : cases)
        EXPECT_EQ(c.text, getLogicalDriveStatusText(c.status)) << int(c.status);
}

TEST(EventDetailText, SpareStatusSentencesRunTogetherInFlagOrder)
{
    const std::string assigned = "One or more spare drive(s) assigned.";
    const std::string rebuilding = "Online spare drive is rebuilding.";
    const std::string rebuilt = "At least one activated online spare drive is completely rebuilt.";
    const std::string failed = "At least one activated online spare drive has failed.";
    const std::string active =
        "At least one designated physical drive is currently activated as an online spare for this logical drive.";
    const std::string available =
        "At least one of the physical drives designated as an online spare drive has not "
        "been activated and is currently available for activation.";
    // Each of the six low flag bits adds its sentence in bit order: 0x03 gives the first two, 0x14
    // (bits 2 and 4) the third and fifth, and 0x3F all six.
    const struct {
        unsigned char flags;
        std::string text;
    } cases[] = {
        {0x00, "No spare configured"},
        {0x03, assigned + rebuilding},
        {0x14, rebuilt + active},
        {0x08, failed},
        {SpareAvailableForActivation, available},
        {0x3F, assigned + rebuilding + rebuilt + failed + active + available},
        {0xC0, ""},
    };
    // Zero gives "No spare configured", but 0xC0, with none of the six bits set, gives an empty
    // string instead.
    for (const auto& c : cases)
        EXPECT_EQ(c.text, getSpareStatusText(c.flags)) << std::hex << int(c.flags);
}
