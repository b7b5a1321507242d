#pragma once

#include <cstddef>
#include <string>

#include "common/List.h"

namespace YLMSDL_PRIVATE {

// One decoded controller event; every text may be empty.
struct RISEvent {
    RISEvent() : m_ordinal(0) {}

    // Position in the walk of the ring, from 0.
    int m_ordinal;
    std::string m_timestamp;
    std::string m_class;
    std::string m_subclass;
    std::string m_summary;
    std::string m_detail;
};

typedef Common::list<RISEvent> RISEventList;

// Takes the controller serial number from an area image of `length` bytes and
// appends the events of its ring, from the start index on, as many as its record
// count says. What the image does not hold is not read: a serial number or ring
// beyond its end leaves the serial number empty or adds no events.
void decodeEventLog(const unsigned char* image, std::size_t length, RISEventList& events, std::string& serialNumber);

// Decodes one 44-byte record into its five texts.
void decodeEvent(const unsigned char* record, std::string& timestamp, std::string& eventClass, std::string& subclass,
                 std::string& summary, std::string& detail);

}  // namespace YLMSDL_PRIVATE
