/*
 * Serves SG_IO on a block SCSI generic node. The version-4 header is checked, its CDB and data-out
 * buffer are read through the pointers it carries, and one SCSI request goes through
 * Exchange::scsi. The reply's data and sense are copied back into the caller's buffers, within the
 * sizes the caller gave. The status words and the residue are then written into the header.
 */
#include "emulator/kernel/Driver.h"
#include "emulator/kernel/Wire.h"

// Block SCSI generic nodes: SG_IO with the version-4 header only.
namespace Emu {

namespace {

const unsigned long SG_IO = 0x2285;
const size_t SG_V4_SIZE = 160;

// sg_io_v4: guard@0 ('Q'), protocol@4, subprotocol@8, request_len@12, request@16,
// max_response_len@44, response@48, dout_iovec_count@56, dout_xfer_len@60,
// din_iovec_count@64, din_xfer_len@68, dout_xferp@72, din_xferp@80, timeout@88; out:
// driver_status@108, transport_status@112, device_status@116, response_len@132,
// din_resid@136, dout_resid@140.
int sgVersion4(Call& call, void* header)
{
    // The header is logged before any check, so a rejected call still shows what arrived.
    call.entry.block = Wire::bytes(header, SG_V4_SIZE);
    // Only the 'Q' guard with protocol 0 and subprotocol 0 is accepted; anything else fails before
    // any pointer is followed.
    if (Wire::le32(header, 0) != 'Q' || Wire::le32(header, 4) != 0 || Wire::le32(header, 8) != 0)
        return -EINVAL;
    // Nonzero iovec counts are refused, because dout_xferp and din_xferp are used as flat buffers.
    if (Wire::le32(header, 56) != 0 || Wire::le32(header, 64) != 0)
        return -EINVAL;
    const uint32_t cdbLength = Wire::le32(header, 12);
    const void* cdb = Wire::pointer(header, 16);
    const uint32_t senseRoom = Wire::le32(header, 44);
    void* sense = Wire::pointer(header, 48);
    const uint32_t outLength = Wire::le32(header, 60);
    const uint32_t inLength = Wire::le32(header, 68);
    const void* out = Wire::pointer(header, 72);
    void* in = Wire::pointer(header, 80);
    // A nonzero length with a null buffer is refused, while a zero length allows a null pointer.
    if (cdbLength < 6 || cdbLength > 16 || cdb == nullptr || (outLength != 0 && out == nullptr) ||
        (inLength != 0 && in == nullptr))
        return -EINVAL;
    ScsiRequest request;
    request.carrier = "bsg";
    request.cdb = Wire::bytes(cdb, cdbLength);
    // The direction follows which lengths are nonzero: dout 512 with din 0 gives Out, and both
    // nonzero gives Both.
    request.transfer = outLength != 0 && inLength != 0 ? Transfer::Both
                       : outLength != 0                ? Transfer::Out
                       : inLength != 0                 ? Transfer::In
                                                       : Transfer::None;
    request.dataOut = Wire::bytes(out, outLength);
    request.dataInLength = inLength;
    // The header's timeout is passed on unchanged as milliseconds.
    request.timeoutMs = Wire::le32(header, 88);
    request.senseRoom = senseRoom;
    Exchange::HeldScsiReply held;
    const ScsiReply& reply = held.get();
    Exchange::scsi(call, request, true, held.get());
    // On a reply error the call returns -errno before anything is written, so the header and
    // buffers keep the caller's values.
    if (reply.error != 0)
        return -reply.error;
    const size_t received = Wire::copyOut(in, inLength, reply.data);
    const size_t senseWritten = Wire::copyOut(sense, senseRoom, reply.sense);
    // A controller behind the node reports its command status in the transport word; a
    // transport failure of the host takes the word over.
    const uint32_t transport = reply.hostStatus != 0 ? reply.hostStatus : reply.commandStatus;
    // Bit 0x08 is added whenever sense reached the caller.
    Wire::putLe32(header, 108, reply.driverStatus | (senseWritten != 0 ? 0x08u : 0u));
    Wire::putLe32(header, 112, transport);
    Wire::putLe32(header, 116, reply.status);
    Wire::putLe32(header, 132, static_cast<uint32_t>(senseWritten));
    // The residue is what was asked minus what was copied: din_xfer_len 512 with 36 bytes copied
    // gives 476.
    Wire::putLe32(header, 136, static_cast<uint32_t>(inLength - received));
    Wire::putLe32(header, 140, 0);
    return 0;
}

class BsgDriver : public Driver {
public:
    const char* name() const override { return "bsg"; }

    int ioctl(Call& call, unsigned long request, void* argument) override
    {
        // A null argument gives -EFAULT. Any other request is marked unhandled and fails with
        // -ENOTTY.
        if (request == SG_IO)
            return argument != nullptr ? sgVersion4(call, argument) : -EFAULT;
        call.entry.unhandled = true;
        return -ENOTTY;
    }
};

} // namespace

std::unique_ptr<Driver> makeBsgDriver()
{
    return std::unique_ptr<Driver>(new BsgDriver);
}

} // namespace Emu
