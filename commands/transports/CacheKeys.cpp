/*
 * Builds the lookup keys for the reply cache's stored reads. A controller command folds its
 * opcode, target and index into one 64-bit number. A SCSI command becomes a fixed 25-byte array: a
 * tag, eight address bytes and up to 16 CDB bytes, with the CDB's allocation-length field cleared.
 */
#include "commands/transports/CacheKeys.h"

#include <algorithm>
#include <cstring>

namespace CommandCache {
namespace Detail {

namespace {

const std::uint8_t SCSI_KEY_TAG = 0x53;
const unsigned ADDRESS_OFFSET = 1;
const unsigned CDB_OFFSET = 9;
const unsigned CDB_ROOM = 16;

// Where the allocation length lies in a CDB of the given length: first byte and count.
bool allocationLength(unsigned cdbLength, unsigned& first, unsigned& count)
{
    switch (cdbLength) {
    case 6:
        first = 4;
        count = 1;
        return true;
    case 10:
        first = 7;
        count = 2;
        return true;
    case 12:
        first = 6;
        count = 4;
        return true;
    case 16:
        first = 10;
        count = 4;
        return true;
    default:
        return false;
    }
}

} // namespace

unsigned long long bmicKey(const Interface::SysMod::Command::BMICRequest& request)
{
    return static_cast<unsigned long long>(request.opcode)
        | (static_cast<unsigned long long>(request.target) << 8)
        | (static_cast<unsigned long long>(request.index) << 40);
}

_SCSI_KEY scsiKey(const ParsedDeviceAddress& address, const Interface::SysMod::Command::SCSIRequest& request)
{
    _SCSI_KEY key = {};
    key[0] = SCSI_KEY_TAG;
    std::copy_n(address.addressBytes(), 8, key.begin() + ADDRESS_OFFSET);

    // A null CDB copies nothing, so those 16 key bytes stay zero.
    const unsigned length = request.cdb ? std::min<unsigned>(request.cdbLength, CDB_ROOM) : 0;
    if (length != 0)
        std::memcpy(key.data() + CDB_OFFSET, request.cdb, length);
    unsigned first = 0;
    unsigned count = 0;
    // This runs on the CDB length even when the CDB was null, and the bytes it clears are then
    // already zero. For a 10-byte CDB, bytes 7-8 are cleared, which are key bytes 16-17 (offset 9
    // plus 7).
    if (allocationLength(request.cdbLength, first, count))
        std::fill_n(key.begin() + CDB_OFFSET + first, count, 0);
    return key;
}

} // namespace Detail
} // namespace CommandCache
