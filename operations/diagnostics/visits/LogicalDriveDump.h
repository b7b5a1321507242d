#pragma once

// What the steps of the logical drive's diagnostic visit share: the drives of the logical drive
// and the drive maps that lie behind a reply's fixed part.

#include "core/transports/Transports.h"
#include "core/vocabulary/DiagnosticModLogicalDrive.h"
#include "operations/diagnostics/dumpers/DumpSupport.h"
#include "operations/diagnostics/visits/FlagAnnotations.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace LogicalDriveDump {

using DiagnosticTree::NodePtr;

// The names every step's annotation table is written with.
using FlagAnnotations::Row;
using FlagAnnotations::setBit;
using FlagAnnotations::stateBit;
using DiagnosticDump::CRITICAL;
using DiagnosticDump::INFORMATIONAL;
using DiagnosticDump::WARNING;
using DiagnosticTree::annotate;
using DiagnosticTree::meaning;
namespace DLD = Interface::DiagnosticMod::LogicalDrive;
namespace Tree = Interface::DiagnosticMod::AttributeComposite;

// A 16-byte drive bit map: drive i is bit i % 8 of byte i / 8.
struct DriveSet {
    unsigned char bits[16] = {};
    bool has(unsigned drive) const { return drive < 128 && (bits[drive / 8] >> (drive % 8) & 1) != 0; }
};

// Bit i of a map of `length` bytes; false past its end.
bool bitOf(const unsigned char* map, std::size_t length, unsigned i);

// The context of the flag annotation rows over a reply.
template <typename Payload>
FlagAnnotations::Context contextOf(const Common::copy_ptr<Payload>& reply)
{
    return FlagAnnotations::Context{ReplyBytes(reply)};
}

// A drive map or word list behind a reply's fixed part: its bytes when the offset is not 0, the
// slice is held whole and, when the reply states its total length, lies within it; null otherwise.
const unsigned char* extendedSlice(const ReplyBytes& reply, std::uint16_t offset, std::uint32_t length,
                                   std::uint32_t totalLength);

// An extended member appended after the converted ones: "BYTE []" (size in bytes, or in bits
// where `sizeInBits`) or "WORD []" (size in entries), the offset as 16 bits, the hex text.
NodePtr addExtendedBytes(const NodePtr& structure, const char* name, std::uint16_t offset, const unsigned char* bytes,
                         std::uint32_t length, bool sizeInBits);
NodePtr addExtendedWords(const NodePtr& structure, const char* name, std::uint16_t offset, const unsigned char* bytes,
                         std::uint32_t length);

// A bit entry with the drive's association for each set bit of the map, in ascending order.
void addDriveBits(const NodePtr& member, const unsigned char* map, std::uint32_t length);

// The 16-bit word i of a little-endian list.
std::uint16_t wordOf(const unsigned char* list, unsigned i);

// The status step: the status reply with its annotations, or its command status.
void dumpStatus(BMICDevice& device, std::uint16_t driveNumber, const NodePtr& root, const DriveSet& members);

} // namespace LogicalDriveDump
