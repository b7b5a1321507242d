#include "report/eventlog/EventLogDecoder.h"

#include <cstdio>

#include "common/StringUtils.h"
#include "report/eventlog/EventDetailText.h"
#include "report/eventlog/EventRecord.h"
#include "report/eventlog/EventStrings.h"
#include "report/eventlog/RISImageLayout.h"

namespace YLMSDL_PRIVATE {

namespace {

const unsigned SecondsPerDay = 86400;

// "year-MM-DD hh:mm:ss" of the record's own date and time words; the date is shown
// as the controller wrote it. "" when the time word is no time of day.
std::string eventTimestamp(const EventRecord& record)
{
    if (record.time >= SecondsPerDay)
        return std::string();
    char text[48];
    std::snprintf(text, sizeof text, "%u-%02u-%02u %02u:%02u:%02u", static_cast<unsigned>(record.date >> 16),
                  static_cast<unsigned>((record.date >> 8) & 0xFF), static_cast<unsigned>(record.date & 0xFF),
                  static_cast<unsigned>(record.time / 3600), static_cast<unsigned>(record.time % 3600 / 60),
                  static_cast<unsigned>(record.time % 60));
    return text;
}

// The first slot of the walk. A start index past the last slot still names a slot
// of the ring, so that no record is read from beyond it.
unsigned firstSlot(unsigned count, unsigned start) { return start < count ? start % RISEventRingSlots : 0; }

}  // namespace

void decodeEventLog(const unsigned char* image, std::size_t length, RISEventList& events, std::string& serialNumber)
{
    serialNumber.clear();
    if (image == nullptr)
        return;
    if (length >= RISSerialNumberOffset + RISSerialNumberLength) {
        const char* serial = reinterpret_cast<const char*>(image + RISSerialNumberOffset);
        serialNumber = Trim(std::string(serial, RISSerialNumberLength));
    }
    if (length < RISEventRingEnd)
        return;
    const unsigned count = readBigEndian16(image + RISEventCountOffset);
    unsigned slot = firstSlot(count, readBigEndian16(image + RISEventStartOffset));
    for (unsigned ordinal = 0; ordinal < count; ++ordinal) {
        RISEvent event;
        event.m_ordinal = static_cast<int>(ordinal);
        decodeEvent(image + RISEventRingOffset + slot * RISEventRecordSize, event.m_timestamp, event.m_class,
                    event.m_subclass, event.m_summary, event.m_detail);
        slot = (slot + 1) % RISEventRingSlots;
        events.push_back(event);
    }
}

void decodeEvent(const unsigned char* record, std::string& timestamp, std::string& eventClass, std::string& subclass,
                 std::string& summary, std::string& detail)
{
    initEventStrings();
    const EventRecord fields = readEventRecord(record);
    timestamp = eventTimestamp(fields);
    eventClass = eventClassText(fields.eventClass);
    subclass = eventSubClassText(fields.eventClass, fields.subclass);
    summary = eventSummaryText(fields.eventClass, fields.subclass, fields.detail);
    detail = eventDetailSentence(fields);
}

}  // namespace YLMSDL_PRIVATE
