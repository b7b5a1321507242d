/*
 * Serves the CSMI ioctls on an adapter's control node. The common header is checked and logged,
 * then the request takes one of three paths. The information requests in the table become named
 * control exchanges. SMP pass-through sends a frame to the block's SAS address through
 * Exchange::smp. SSP pass-through sends a SCSI command through Exchange::scsi. Each path writes
 * its reply into the same block and sets the header's return code. Any other request is marked
 * unhandled and gets -ENOTTY.
 */
#include "emulator/kernel/Driver.h"
#include "emulator/kernel/Wire.h"

// The CSMI control node shared by the host-bus adapters. Every block starts with the header
// controller@0, length@4 (the whole block), return code@8, timeout@12, direction@16.
namespace Emu {

namespace {

// Payloads and control input start at this offset, just past the five header fields.
const size_t HEADER = 20;
const unsigned long DRIVER_INFO = 0xCC770001;
const unsigned long CONTROLLER_CONFIG = 0xCC770002;
const unsigned long CONTROLLER_STATUS = 0xCC770003;
const unsigned long PHY_INFO = 0xCC770014;
const unsigned long SMP_PASSTHRU = 0xCC770017;
const unsigned long SSP_PASSTHRU = 0xCC770018;
const unsigned long PAUSE = 0xCC770031;
const unsigned long RESUME = 0xCC770032;

// The smallest SMP block: the response frame starts at 1064 and holds 1016 + 4 bytes, so 1064 +
// 1020 = 2084.
const size_t SMP_SIZE = 2084;
const size_t SMP_BYTES = 1016;
// SSP data starts here, so a block must be at least this long, and its data length must fit in
// what follows.
const size_t SSP_DATA = 360;
const size_t SSP_RESPONSE_AREA = 256;
const size_t ACTIVITY_SIZE = 92;

// An information request: its ioctl code, the control name the target sees, and the shortest block
// it accepts.
struct Information {
    unsigned long request;
    const char* name;
    size_t size;
};

const Information INFORMATION[] = {
    {DRIVER_INFO, "CSMI_DRIVER_INFO", 196},
    {CONTROLLER_CONFIG, "CSMI_CONFIG", 200},
    {CONTROLLER_STATUS, "CSMI_STATUS", 56},
    {PHY_INFO, "CSMI_PHY_INFO", 2072},
    {PAUSE, "CSMI_PAUSE", ACTIVITY_SIZE},
    {RESUME, "CSMI_RESUME", ACTIVITY_SIZE},
};

// A request the adapter answers itself: the bytes after the header go in, the reply fills
// the block after the header.
int information(Call& call, const Information& kind, uint8_t* block, uint32_t length)
{
    // A block that is longer than the table size passes its whole body both ways. For example,
    // CSMI_STATUS with length 56 sends 36 bytes and offers 36 bytes of room.
    if (length < kind.size)
        return -EINVAL;
    ControlRequest request;
    request.name = kind.name;
    request.code = Wire::le32(block, 0);
    request.input = Wire::bytes(block + HEADER, length - HEADER);
    request.room = length - HEADER;
    ControlReply reply;
    // False from the exchange means no target answered, which is reported as -ENOTTY.
    if (!Exchange::control(call, request, reply))
        return -ENOTTY;
    if (reply.error != 0)
        return -reply.error;
    Wire::copyOut(block + HEADER, request.room, reply.output);
    // The target's return code goes into the header at 8, after the body has been filled.
    Wire::putLe32(block, 8, reply.returnCode);
    return 0;
}

// SMP: phy@20, port@21, SAS address@24, request length@32, frame type@36, function@37,
// request bytes 2-3@38, request@40; out: connection status@1056, response bytes@1060,
// response frame@1064.
int smpPassThrough(Call& call, uint8_t* block, uint32_t length)
{
    if (length < SMP_SIZE)
        return -EINVAL;
    SmpRequest request;
    request.address = "sas:" + Wire::hex(block + 24, 8);
    request.via = "csmi:" + std::to_string(Wire::le32(block, 0)); // the adapter the header names
    const uint32_t requestLength = Wire::le32(block, 32);
    request.frame = Wire::bytes(block + 36, 4);
    // The request length is capped at 1016, and the frame is the four bytes at 36 followed by
    // these. A request length of 8 gives a 12-byte frame.
    const std::vector<uint8_t> rest = Wire::bytes(block + 40, requestLength < SMP_BYTES ? requestLength : SMP_BYTES);
    request.frame.insert(request.frame.end(), rest.begin(), rest.end());
    // This room matches the area from 1064 that the reply is copied into.
    request.responseRoom = SMP_BYTES + 4;
    call.entry.set("smp.phy", Wire::u8(block, 20));
    call.entry.set("smp.port", Wire::u8(block, 21));
    call.entry.set("smp.requestLength", requestLength);
    const SmpReply reply = Exchange::smp(call, request);
    if (reply.error != 0)
        return -reply.error;
    const size_t written = Wire::copyOut(block + 1064, SMP_BYTES + 4, reply.frame);
    Wire::put8(block, 1056, reply.connectionStatus);
    Wire::putLe32(block, 1060, static_cast<uint32_t>(written));
    // Once the exchange has no error the return code is 0; the outcome is carried by the
    // connection status and the frame.
    Wire::putLe32(block, 8, 0);
    return 0;
}

// SSP: phy@20, port@21, SAS address@24, LUN@32, CDB length@40, CDB@44, flags@60 (1 read,
// 2 write, 4 unspecified), data length@88; out: connection status@92, SSP status@93, data
// present@96, status@97, response length@98 (BE), response@100 (256), data bytes@356;
// data@360.
int sspPassThrough(Call& call, uint8_t* block, uint32_t length)
{
    // The data length is read only when the block reaches the data area. The length test
    // short-circuits first, so length - SSP_DATA cannot wrap.
    const uint32_t dataLength = length >= SSP_DATA ? Wire::le32(block, 88) : 0;
    // The CDB field at 44 ends at 60, where the flags start, hence the limit of 16.
    if (length < SSP_DATA || dataLength > length - SSP_DATA || Wire::u8(block, 40) > 16)
        return -EINVAL;
    const uint32_t flags = Wire::le32(block, 60);
    ScsiRequest request;
    request.carrier = "csmi-ssp";
    request.address = "sas:" + Wire::hex(block + 24, 8);
    request.via = "csmi:" + std::to_string(Wire::le32(block, 0)); // the adapter the header names
    request.cdb = Wire::bytes(block + 44, Wire::u8(block, 40));
    // Bits 1 and 2 set the direction: 3 gives Both, 1 gives In, 2 gives Out, and 4 or 0 gives
    // None.
    request.transfer = (flags & 3) == 3 ? Transfer::Both : (flags & 1) ? Transfer::In : (flags & 2) ? Transfer::Out : Transfer::None;
    if (request.transfer == Transfer::Out || request.transfer == Transfer::Both)
        request.dataOut = Wire::bytes(block + SSP_DATA, dataLength);
    request.dataInLength = request.transfer == Transfer::In || request.transfer == Transfer::Both ? dataLength : 0;
    // The header's timeout is in seconds, so 30 becomes 30000 ms.
    request.timeoutMs = Wire::le32(block, 12) * 1000u;
    request.senseRoom = SSP_RESPONSE_AREA;
    call.entry.set("ssp.phy", Wire::u8(block, 20));
    call.entry.set("ssp.port", Wire::u8(block, 21));
    call.entry.set("ssp.direction", Wire::le16(block, 16));
    Exchange::HeldScsiReply held;
    const ScsiReply& reply = held.get();
    Exchange::scsi(call, request, false, held.get());
    if (reply.error != 0)
        return -reply.error;
    // Data is copied back only for In or Both, within the block's data length.
    const size_t in = request.dataInLength != 0 ? Wire::copyOut(block + SSP_DATA, dataLength, reply.data) : 0;
    const size_t response = Wire::copyOut(block + 100, SSP_RESPONSE_AREA, reply.sense);
    Wire::put8(block, 92, 0);
    Wire::put8(block, 93, 0);
    // Data present is 2 when a response was written, otherwise 1 when data came back, otherwise 0.
    Wire::put8(block, 96, response != 0 ? 2 : in != 0 ? 1 : 0);
    Wire::put8(block, 97, reply.status);
    // Unlike the other fields, the response length is big-endian.
    Wire::putBe16(block, 98, static_cast<uint16_t>(response));
    Wire::putLe32(block, 356, static_cast<uint32_t>(in));
    // The header's return code carries the reply's command status.
    Wire::putLe32(block, 8, reply.commandStatus);
    return 0;
}

class CsmiDriver : public Driver {
public:
    const char* name() const override { return "csmi"; }

    int ioctl(Call& call, unsigned long request, void* argument) override
    {
        if (argument == nullptr)
            return -EFAULT;
        uint8_t* block = static_cast<uint8_t*>(argument);
        const uint32_t length = Wire::le32(block, 4);
        // The length counts the whole block, so it must cover at least the header.
        if (length < HEADER)
            return -EINVAL;
        // For SSP only the first 360 bytes are logged, which leaves the data area out.
        call.entry.block = Wire::bytes(block, request == SSP_PASSTHRU && length > SSP_DATA ? SSP_DATA : length);
        call.entry.set("controller", Wire::le32(block, 0));
        call.entry.set("length", length);
        call.entry.set("timeout", Wire::le32(block, 12));
        // The table is checked first. SMP and SSP pass-through are not in it.
        for (const Information& kind : INFORMATION)
            if (kind.request == request)
                return information(call, kind, block, length);
        if (request == SMP_PASSTHRU)
            return smpPassThrough(call, block, length);
        if (request == SSP_PASSTHRU)
            return sspPassThrough(call, block, length);
        call.entry.unhandled = true;
        return -ENOTTY;
    }
};

} // namespace

std::unique_ptr<Driver> makeCsmiDriver()
{
    return std::unique_ptr<Driver>(new CsmiDriver);
}

} // namespace Emu
