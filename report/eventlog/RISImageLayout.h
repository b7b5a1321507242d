#pragma once

#include <cstddef>

// Where a controller's reserved-information area keeps what the event-log reader
// takes from it. Integers in the area are big-endian.
namespace YLMSDL_PRIVATE {

// Bytes of an area image as the report scanner rebuilds it from a hex dump.
const std::size_t RISImageSize = 163840;

const std::size_t RISSerialNumberOffset = 4192;
const std::size_t RISSerialNumberLength = 16;
const std::size_t RISEventCountOffset = 8224;
const std::size_t RISEventStartOffset = 8226;
const std::size_t RISEventRingOffset = 8228;
const unsigned RISEventRingSlots = 128;
const std::size_t RISEventRecordSize = 44;
const std::size_t RISEventRingEnd = RISEventRingOffset + RISEventRingSlots * RISEventRecordSize;

}  // namespace YLMSDL_PRIVATE
