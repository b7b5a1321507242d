/*
 * Turns a decoded event record into the sentence that spells out its data words.
 * eventDetailSentence checks for a logical-drive state change first. It then takes the first
 * DetailSentences row that matches the record's class and subclass, and falls back to a generic
 * line for serial-output events. The row builders format words with the hex and flag helpers and
 * join the parts with sentence. The state change also names its codes through
 * LogicalDriveStatusTexts and SpareFlagTexts.
 */
#include "report/eventlog/EventDetailText.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "common/HexText.h"
#include "report/eventlog/EventStrings.h"

namespace YLMSDL_PRIVATE {

namespace {

typedef const std::uint32_t* Words;

std::string hex2(std::uint32_t value)
{
    // Only the low byte is shown, so 0x1234 prints as the hex of 0x34.
    const unsigned char low = static_cast<unsigned char>(value & 0xFF);
    return Common::toHexString(low);
}

std::string hex4(std::uint32_t value)
{
    // Only the low 16 bits are shown; higher bits of the word are dropped.
    const unsigned short low = static_cast<unsigned short>(value & 0xFFFF);
    return Common::toHexString(low);
}

std::string hex8(std::uint32_t value)
{
    char text[9];
    // Prints eight upper-case digits with leading zeros, so 0x1F gives "0000001F"; the ninth byte
    // holds the terminator.
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
    return text;
}

std::string decimal(std::uint32_t value)
{
    // Ten digits cover the largest 32-bit value, 4294967295, with one byte left for the
    // terminator.
    char text[11];
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
    return text;
}

// Only bit 0 counts, so 2 gives "0" and 3 gives "1".
std::string flag(std::uint32_t value) { return (value & 1) != 0 ? "1" : "0"; }

// Shifts out the low byte only. Passed to hex2, it yields bits 8 to 15, so a word of 0x0312 splits
// into 0x03 and 0x12.
std::uint32_t highByte(std::uint32_t value) { return value >> 8; }

// The items joined by ". ", then the ending.
std::string sentence(std::initializer_list<std::string> items, const char* ending)
{
    // Joins the items, so {"A", "B"} with "." gives "A. B.". An ending of "" leaves no final
    // period, and an empty first item gets no separator after it.
    std::string text;
    for (const std::string& item : items) {
        if (!text.empty())
            text += ". ";
        text += item;
    }
    return text + ending;
}

// The detail code plays no part in choosing a row; only class and subclass are compared.
struct DetailSentenceRow {
    unsigned short eventClass;
    unsigned short subclass;
    std::string (*build)(Words w);
};

// The rows are scanned in order and the first match wins. Each builder reads only the words it
// names, from w[0] up to w[4].
const DetailSentenceRow DetailSentences[] = {
    {0x01, 0x00, [](Words w) {
         return sentence({"Physical drive number: 0x" + hex2(w[0]), "Configured drive flag: " + flag(w[1]),
                          "Spare drive flag: " + flag(w[2]), "Big drive: 0x" + hex8(w[0]),
                          "Enclosure Box: " + hex2(highByte(w[3])), "Bay: " + hex2(w[3])},
                         "");
     }},
    {0x01, 0x01, [](Words w) {
         return sentence({"External port: " + hex4(w[0]), "Power supply ID: " + hex4(w[1]), "Box: " + hex2(w[2])},
                         ".");
     }},
    {0x01, 0x02, [](Words w) {
         // Only the low nibble is kept, so a word of 0x2B prints as 0000000B.
         return sentence({"Port: " + hex4(w[0]), "ID: " + hex4(w[1]), "Box: " + hex2(w[2]),
                          "Module: " + hex8(w[3] & 0x0F)},
                         ".");
     }},
    {0x01, 0x03, [](Words w) {
         return sentence({"External port: " + hex4(w[0]), "ID: " + hex4(w[1]), "Box: " + hex2(w[2])}, ".");
     }},
    {0x01, 0x04, [](Words w) {
         // The controller number is the slot plus 9, so slot 1 gives "10".
         return sentence({"Controller slot: " + hex4(w[0]), "Controller: " + decimal(w[0] + 9)}, ".");
     }},
    {0x01, 0x05, [](Words w) {
         return sentence({"Physical drive number: 0x" + hex2(w[0]), "Configured drive flag: " + flag(w[1]),
                          "Spare drive flag: " + flag(w[2]), "Big drive: 0x" + hex8(w[0]),
                          "Bay: " + hex2(highByte(w[3])), "Box: " + hex2(w[3])},
                         ".");
     }},
    {0x01, 0x06, [](Words w) {
         return sentence({"Expander number: " + hex2(w[1]), "IO Module Number: " + hex2(w[2]),
                          "Expander Device Index: " + hex4(w[0])},
                         ".");
     }},
    {0x01, 0x07, [](Words w) {
         return sentence({"Drive : 0x" + hex4(w[0]), "Configured drive flag: " + flag(w[1]),
                          "Spare drive flag: " + flag(w[2]), "Big drive: 0x" + hex2(w[0]),
                          "Bay: " + hex2(highByte(w[3])), "Box: " + hex2(w[3])},
                         ".");
     }},
    {0x02, 0x00, [](Words w) {
         // The port is counted from one, so a low byte of 0x02 prints as 00000003.
         return sentence({"More than one cable attached to SCSI port: " + hex8((w[0] & 0xFF) + 1), "ID: " + hex2(w[1]),
                          "Box: " + hex2(w[2])},
                         ".");
     }},
    {0x02, 0x01, [](Words) { return std::string("Memory module exceeded ECC error limit."); }},
    {0x02, 0x02, [](Words w) {
         return sentence({"Port: " + hex2(w[0]), "ID: " + hex2(w[1]), "Box: " + hex2(w[2]), "Module: " + hex2(w[3])},
                         ".");
     }},
    {0x02, 0x04, [](Words w) { return sentence({"Disable Code: " + hex2(w[0]), "Status: " + hex8(w[1])}, "."); }},
    {0x02, 0x05, [](Words w) {
         return sentence({"Port: " + hex2(w[0]), "ID: " + hex2(w[1]), "Box: " + hex2(w[2])}, ".");
     }},
    {0x02, 0x06, [](Words w) {
         return sentence({"Invalid DWORD Count: " + hex8(w[3]), "Disparity Error Count: " + hex8(w[4]),
                          "Expander Number: " + hex2(w[2])},
                         ".");
     }},
    {0x03, 0x03, [](Words w) {
         return sentence({"Port: " + hex2(w[0]), "ID: " + hex2(w[1]), "Box: " + hex2(w[2])}, ".");
     }},
    {0x04, 0x00, [](Words w) {
         return sentence({"Physical drive number: 0x" + hex2(w[0]), "Failure Reason: 0x" + hex2(w[1]),
                          "Configured drive flag: " + flag(w[2]), "Spare drive flag: " + flag(w[3]),
                          "Big drive: 0x" + hex8(w[0]), "Enclosure bay: " + hex2(highByte(w[4])),
                          "Box: " + hex2(w[4])},
                         "");
     }},
    {0x05, 0x02, [](Words w) {
         // The starting address is two words joined by a colon, w[1] in front of w[2].
         return sentence({"Block count: " + hex8(w[3]), "Drive No: " + hex2(w[4]),
                          "Starting Address: " + hex8(w[1]) + ":" + hex8(w[2])},
                         ".");
     }},
    {0x0A, 0x01, [](Words w) {
         return sentence({"License key nearing Expiration. " + hex8(w[0]) + " " + hex8(w[1])}, ".");
     }},
    {0x0A, 0x02, [](Words w) {
         return sentence({"License key Expired. " + hex8(w[0]) + " " + hex8(w[1])}, ".");
     }},
    {0x0C, 0x02, [](Words w) { return sentence({"Lockup Code: " + hex8(w[0])}, "."); }},
};

const unsigned short LogicalDriveClass = 0x05;
const unsigned short SerialOutputClass = 0x0B;

std::string stateChangeSentence(Words w)
{
    // Only the low byte of each word indexes the text tables, the same byte that hex2 shows.
    const unsigned char previous = static_cast<unsigned char>(w[1] & 0xFF);
    const unsigned char next = static_cast<unsigned char>(w[2] & 0xFF);
    const unsigned char spare = static_cast<unsigned char>(w[3] & 0xFF);
    // For example, w[1] = 3 and w[2] = 0 name the previous state "Logical drive is degraded" and
    // the new one "Logical drive OK".
    return sentence({"State change, logical drive 0x" + hex4(w[0]),
                     "Previous logical drive state (0x" + hex2(w[1]) + "): " + getLogicalDriveStatusText(previous),
                     "New logical drive state (0x" + hex2(w[2]) + "): " + getLogicalDriveStatusText(next),
                     "Spare status (0x" + hex2(w[3]) + "): " + getSpareStatusText(spare)},
                    "");
}

// Indexed by the status code, from 0 to 15 in this order.
const char* const LogicalDriveStatusTexts[] = {
    "Logical drive OK",
    "Logical drive failed",
    "Logical drive not configured",
    "Logical drive is degraded",
    "Logical drive is ready for recovery operation",
    "Logical drive is currently recovering",
    "Wrong physical drive was replaced",
    "A physical drive is not properly connected",
    "Hardware is overheating",
    "Hardware has overheated",
    "Logical drive is currently expanding",
    "Logical drive is not yet available",
    "Logical drive is queued for expansion",
    "Logical drive is disabled due to a SCSI ID conflict",
    "Logical drive has been ejected via the Eject/Accept Drives command",
    "Logical drive is undergoing a background erase process",
};

struct SpareFlagText {
    unsigned char flag;
    const char* text;
};

// Flags are tested in this order, so the sentences follow bit order; flags 0x03 give the 0x01
// sentence directly followed by the 0x02 one.
const SpareFlagText SpareFlagTexts[] = {
    {0x01, "One or more spare drive(s) assigned."},
    {0x02, "Online spare drive is rebuilding."},
    {0x04, "At least one activated online spare drive is completely rebuilt."},
    {0x08, "At least one activated online spare drive has failed."},
    {0x10, "At least one designated physical drive is currently activated as an online spare for this logical "
           "drive."},
    {SpareAvailableForActivation,
     "At least one of the physical drives designated as an online spare drive has not been activated and is "
     "currently available for activation."},
};

}  // namespace

std::string eventDetailSentence(const EventRecord& record)
{
    // The state change is matched through eventDetailKey against class 0x05 with subclass and
    // detail both 0, before any table row is tried.
    if (eventDetailKey(record.eventClass, record.subclass, record.detail) == eventDetailKey(LogicalDriveClass, 0, 0))
        return stateChangeSentence(record.words);
    for (const DetailSentenceRow& row : DetailSentences) {
        if (row.eventClass == record.eventClass && row.subclass == record.subclass)
            return row.build(record.words);
    }
    // A serial-output event without a row of its own shows its first word as "Data 1".
    if (record.eventClass == SerialOutputClass)
        return "Data 1: " + hex8(record.words[0]) + ".";
    // Any other class yields an empty sentence.
    return std::string();
}

std::string getLogicalDriveStatusText(const unsigned char& status)
{
    // The table holds 16 texts, so codes 0 to 15 have one.
    const unsigned known = sizeof LogicalDriveStatusTexts / sizeof LogicalDriveStatusTexts[0];
    return status < known ? LogicalDriveStatusTexts[status] : "Unknown";
}

std::string getSpareStatusText(const unsigned char& flags)
{
    // Zero is reported as "No spare configured", while a nonzero value with no known bit set
    // yields an empty text.
    if (flags == 0)
        return "No spare configured";
    std::string text;
    for (const SpareFlagText& known : SpareFlagTexts) {
        if ((flags & known.flag) != 0)
            text += known.text;
    }
    return text;
}

}  // namespace YLMSDL_PRIVATE
