/*
 * Builds device model replies. Data-in is cut to the smaller of the CDB's allocation length and
 * the caller's room, with GOOD status. CHECK CONDITION carries fixed sense for the common ILLEGAL
 * REQUEST cases. An absent device is marked only in the transport and controller status fields.
 */
#include "emulator/devices/ScsiAnswer.h"

#include "emulator/replies/ByteFields.h"
#include "emulator/replies/Sense.h"

namespace Emu {
namespace Answer {

namespace {

const uint8_t CHECK_CONDITION = 0x02;
const uint8_t ILLEGAL_REQUEST = 0x05;

// Reads a big-endian CDB field, or 0 when the CDB is too short to hold it, so a truncated CDB asks
// for no data.
uint32_t field(const std::vector<uint8_t>& cdb, size_t offset, size_t width)
{
    return offset + width <= cdb.size() ? static_cast<uint32_t>(Bytes::getBe(cdb, offset, width)) : 0;
}

} // namespace

uint32_t allocationLength(const ScsiRequest& request)
{
    const std::vector<uint8_t>& cdb = request.cdb;
    uint32_t asked = request.dataInLength;
    if (cdb.empty())
        return 0;
    // Example: INQUIRY 12 00 00 00 60 00 reads bytes 3-4 as 0x0060 = 96, and with dataInLength 255
    // the result is 96. Opcodes not listed keep dataInLength, so the minimum below gives the
    // caller's room.
    switch (cdb[0]) {
    case 0x03: // REQUEST SENSE
    case 0x1A: // MODE SENSE(6)
        asked = field(cdb, 4, 1);
        break;
    case 0x12: // INQUIRY
    case 0x1C: // RECEIVE DIAGNOSTIC RESULTS
        asked = field(cdb, 3, 2);
        break;
    case 0x3C: // READ BUFFER
        asked = field(cdb, 6, 3);
        break;
    case 0x4D: // LOG SENSE
    case 0x5A: // MODE SENSE(10)
        asked = field(cdb, 7, 2);
        break;
    case 0x9E: // SERVICE ACTION IN(16)
        asked = field(cdb, 10, 4);
        break;
    case 0xA0: // REPORT LUNS
    case 0xA3: // MAINTENANCE IN
    case 0xC2: // the controller's LUN reports
    case 0xC3:
    case 0xC4:
        asked = field(cdb, 6, 4);
        break;
    default:
        break;
    }
    return asked < request.dataInLength ? asked : request.dataInLength;
}

void data(const ScsiRequest& request, ScsiReply& reply, const std::vector<uint8_t>& bytes)
{
    const size_t length = allocationLength(request);
    reply.status = 0;
    reply.data.assign(bytes.begin(), bytes.begin() + (bytes.size() < length ? bytes.size() : length));
}

void check(ScsiReply& reply, uint8_t key, uint8_t asc, uint8_t ascq)
{
    reply.status = CHECK_CONDITION;
    reply.sense = Sense::fixed(key, asc, ascq);
    reply.data.clear();
}

void invalidField(ScsiReply& reply)
{
    check(reply, ILLEGAL_REQUEST, 0x24, 0x00);
}

void lbaOutOfRange(ScsiReply& reply)
{
    check(reply, ILLEGAL_REQUEST, 0x21, 0x00);
}

void invalidOpcode(ScsiReply& reply)
{
    check(reply, ILLEGAL_REQUEST, 0x20, 0x00);
}

// Status, sense and data are left as they were; only the host and controller fields mark the
// absence.
void absent(ScsiReply& reply)
{
    reply.hostStatus = 0x01; // DID_NO_CONNECT
    reply.commandStatus = 4;
}

} // namespace Answer
} // namespace Emu
