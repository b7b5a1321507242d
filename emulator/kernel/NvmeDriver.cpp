/*
 * Decodes the NVMe admin pass-through ioctl. It reads the caller's 72-byte block by fixed offsets
 * into an NvmeRequest, asks the target, then writes data in back to the caller's buffer and the
 * result dword into the block. The ioctl returns the completion status: zero means success, a
 * positive value is a device status, and a negative value is an errno. Every other request code is
 * unhandled and gets ENOTTY.
 */
#include "emulator/kernel/Driver.h"
#include "emulator/kernel/Wire.h"

// NVMe controller nodes: the admin pass-through.
namespace Emu {

namespace {

const unsigned long ADMIN_COMMAND = 0xC0484E41;
const size_t BLOCK = 72;
const uint16_t INVALID_OPCODE = 0x4001; // do not retry, invalid command opcode

// opcode@0, flags@1, nsid@4, cdw2@8, cdw3@12, metadata@16, addr@24, metadata_len@32,
// data_len@36, cdw10-15@40, timeout_ms@64, result@68 (out). The opcode's low two bits
// give the direction: 1 to the controller, 2 from it.
int adminCommand(Call& call, void* block)
{
    // The raw block is logged before decoding, so even an -EFAULT request leaves its bytes in the
    // entry.
    call.entry.block = Wire::bytes(block, BLOCK);
    NvmeRequest request;
    request.opcode = Wire::u8(block, 0);
    request.nsid = Wire::le32(block, 4);
    for (unsigned i = 0; i < 6; ++i)
        request.cdw[i] = Wire::le32(block, 40 + 4 * i);
    const uint32_t length = Wire::le32(block, 36);
    void* data = Wire::pointer(block, 24);
    // Only a nonzero length with no buffer fails; a zero length with null data is a command
    // without data.
    if (length != 0 && data == nullptr)
        return -EFAULT;
    // For example, opcode 0x06 has low bits 2, giving In with dataInLength set to the length. 0x09
    // has low bits 1, giving Out with the bytes copied from the buffer. Low bits 3 do both on the
    // same buffer.
    const unsigned direction = request.opcode & 3;
    request.transfer = direction == 3 ? Transfer::Both : direction == 1 ? Transfer::Out : direction == 2 ? Transfer::In : Transfer::None;
    if (direction & 1)
        request.dataOut = Wire::bytes(data, length);
    request.dataInLength = (direction & 2) ? length : 0;
    request.timeoutMs = Wire::le32(block, 64);
    call.entry.set("nvme.opcode", Wire::hex(&request.opcode, 1));
    call.entry.set("nvme.nsid", request.nsid);
    call.entry.set("nvme.cdw10", request.cdw[0]);
    call.entry.set("nvme.length", length);
    NvmeReply reply;
    if (call.target == nullptr || !call.target->nvme(request, reply)) {
        call.entry.unhandled = true;
        // Drops anything a declining target wrote, so the result written back is 0.
        reply = NvmeReply();
        reply.status = INVALID_OPCODE;
    }
    // A reply errno fails the whole ioctl before the buffer or the result field are touched.
    if (reply.error != 0)
        return -reply.error;
    if (request.dataInLength != 0) {
        Wire::copyOut(data, length, reply.data);
        call.entry.setReply("reply.dataIn", reply.data, length);
    }
    // The result dword is written whether or not the target answered.
    Wire::putLe32(block, 68, reply.result);
    return reply.status;
}

class NvmeDriver : public Driver {
public:
    const char* name() const override { return "nvme"; }

    int ioctl(Call& call, unsigned long request, void* argument) override
    {
        if (request == ADMIN_COMMAND)
            return argument != nullptr ? adminCommand(call, argument) : -EFAULT;
        call.entry.unhandled = true;
        return -ENOTTY;
    }
};

} // namespace

std::unique_ptr<Driver> makeNvmeDriver()
{
    return std::unique_ptr<Driver>(new NvmeDriver);
}

} // namespace Emu
