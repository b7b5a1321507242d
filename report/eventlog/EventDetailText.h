#pragma once

#include <string>

#include "report/eventlog/EventRecord.h"

namespace YLMSDL_PRIVATE {

// The sentence that spells out the record's data words for the event kinds that
// have one; "" for the others.
std::string eventDetailSentence(const EventRecord& record);

// The text of a logical-drive status code; "Unknown" above 15.
std::string getLogicalDriveStatusText(const unsigned char& status);

// The sentences of the spare-status flags that are set, run together; "No spare
// configured" for 0 and "" when no known flag is set.
std::string getSpareStatusText(const unsigned char& flags);

// The spare-status flag that says a designated online spare waits, unused, for activation.
const unsigned char SpareAvailableForActivation = 0x20;

}  // namespace YLMSDL_PRIVATE
