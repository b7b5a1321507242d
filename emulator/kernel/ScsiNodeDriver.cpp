/*
 * Decodes the ioctl blocks that callers hand to SCSI-style nodes and turns them into ScsiRequest
 * or ControlRequest values for Exchange, which asks the node's target. After the target answers,
 * it writes the reply back into the caller's block and buffers at the fixed offsets each layout
 * uses. sgVersion3 handles the sg header, passThrough handles both controller pass-through blocks,
 * and information and rescan forward named control requests. One driver class serves all three
 * node kinds; the factories differ only in the name they give it. Each decoder first copies the
 * raw block into the call's log entry, so the entry holds what the caller sent even when decoding
 * fails.
 */
#include "emulator/kernel/Driver.h"
#include "emulator/kernel/Wire.h"

// The drivers of nodes that take SCSI generic version-3 requests and the legacy controller
// driver's pass-through and information requests: legacy controller nodes, sg nodes and
// block volumes. What a node answers beyond decoding is its target's business.
namespace Emu {

namespace {

// Request numbers and block layouts of this emulated kernel (64-bit caller).
const unsigned long SG_IO = 0x2285;
// The two pass-through layouts differ in size and in where the buffer length and buffer pointer
// sit; passThrough picks the offsets from the big flag.
const unsigned long PASSTHRU = 0xC058420B;     // 88-byte block
const unsigned long BIG_PASSTHRU = 0xC0604212; // 96-byte block
const unsigned long GETDRIVVER = 0x80044209;   // u32
const unsigned long GETPCIINFO = 0x80084201;   // 8 bytes
const unsigned long GETLUNINFO = 0x800C4211;   // 12 bytes
const unsigned long REGISTER_NEW_DISKS = 0x420E;
const unsigned long HDIO_GETGEO = 0x0301;      // 16 bytes
const unsigned long HDIO_GET_IDENTITY = 0x030D; // 512 bytes

// The sg header is logged as 88 bytes. Its last field read or written here is info at offset 80.
const size_t SG_V3_SIZE = 88;
// The controller block has room for exactly 32 sense bytes at offset 44.
const size_t SENSE_AREA = 32;

// Maps the sg header's direction codes: -2 to the device, -3 from it, -4 both ways. Any other
// value, including -1, means no data.
Transfer sgTransfer(int32_t direction)
{
    switch (direction) {
    case -2:
        return Transfer::Out;
    case -3:
        return Transfer::In;
    case -4:
        return Transfer::Both;
    default:
        return Transfer::None;
    }
}

bool carriesIn(Transfer transfer)
{
    return transfer == Transfer::In || transfer == Transfer::Both;
}

bool carriesOut(Transfer transfer)
{
    return transfer == Transfer::Out || transfer == Transfer::Both;
}

// sg_io_hdr: interface_id@0, dxfer_direction@4, cmd_len@8, mx_sb_len@9, iovec_count@10,
// dxfer_len@12, dxferp@16, cmdp@24, sbp@32, timeout@40; out: status@64, masked_status@65,
// sb_len_wr@67, host_status@68, driver_status@70, resid@72, duration@76, info@80.
int sgVersion3(Call& call, void* header)
{
    call.entry.block = Wire::bytes(header, SG_V3_SIZE);
    // Only headers whose interface id is 'S' are taken; any other value answers ENOSYS.
    if (Wire::le32(header, 0) != 'S')
        return -ENOSYS;
    const uint8_t cdbLength = Wire::u8(header, 8);
    const uint8_t senseRoom = Wire::u8(header, 9);
    const uint32_t length = Wire::le32(header, 12);
    void* data = Wire::pointer(header, 16);
    const void* cdb = Wire::pointer(header, 24);
    void* sense = Wire::pointer(header, 32);
    // Scatter lists (a non-zero iovec count) are refused, and the CDB must be 6 to 16 bytes long.
    if (Wire::le16(header, 10) != 0 || cdbLength < 6 || cdbLength > 16 || cdb == nullptr)
        return -EINVAL;
    ScsiRequest request;
    request.carrier = "sg";
    request.cdb = Wire::bytes(cdb, cdbLength);
    request.transfer = sgTransfer(static_cast<int32_t>(Wire::le32(header, 4)));
    // A missing data pointer is tolerated only when there is no length or no direction.
    if (length != 0 && data == nullptr && request.transfer != Transfer::None)
        return -EFAULT;
    if (carriesOut(request.transfer))
        request.dataOut = Wire::bytes(data, length);
    request.dataInLength = carriesIn(request.transfer) ? length : 0;
    request.timeoutMs = Wire::le32(header, 40);
    request.senseRoom = senseRoom;
    // The reply is read through a reference to the held object, which Exchange::scsi fills.
    Exchange::HeldScsiReply held;
    const ScsiReply& reply = held.get();
    Exchange::scsi(call, request, false, held.get());
    if (reply.error != 0)
        return -reply.error;
    // At most length bytes reach the caller; in counts how many did.
    const size_t in = carriesIn(request.transfer) ? Wire::copyOut(data, length, reply.data) : 0;
    const size_t senseWritten = Wire::copyOut(sense, senseRoom, reply.sense);
    Wire::put8(header, 64, reply.status);
    // The masked status is the SCSI status shifted right by one and cut to 7 bits, so a status of
    // 0x02 becomes 0x01.
    Wire::put8(header, 65, static_cast<uint8_t>((reply.status >> 1) & 0x7F));
    Wire::put8(header, 67, static_cast<uint8_t>(senseWritten));
    Wire::putLe16(header, 68, reply.hostStatus);
    // Bit 0x08 is added to the driver status whenever any sense bytes were written.
    Wire::putLe16(header, 70, static_cast<uint16_t>(reply.driverStatus | (senseWritten != 0 ? 0x08 : 0)));
    // The residual is the shortfall of the data returned: a 512-byte read that got 36 bytes
    // reports 476.
    Wire::putLe32(header, 72, carriesIn(request.transfer) ? static_cast<uint32_t>(length - in) : 0);
    // Info is 1 when any of the three statuses is non-zero, and 0 otherwise.
    Wire::putLe32(header, 80, reply.status != 0 || reply.hostStatus != 0 || reply.driverStatus != 0 ? 1 : 0);
    return 0;
}

// Pass-through block: LUN@0 (8), cdb length@8, type@9 (bits 6-7: 1 write, 2 read; type 1 a
// message), timeout@10 (u16 s), CDB@12 (16); out: SCSI status@28, sense length@29, command
// status@30, residual@32, sense@44 (32). Then buffer size@76 (u16) and buffer@80; the big
// block has malloc size@76, buffer size@80 (u32) and buffer@88.
int passThrough(Call& call, void* block, bool big)
{
    // The whole block, 96 or 88 bytes, is logged before any check.
    call.entry.block = Wire::bytes(block, big ? 96 : 88);
    const uint8_t cdbLength = Wire::u8(block, 8);
    const uint8_t type = Wire::u8(block, 9);
    const uint32_t length = big ? Wire::le32(block, 80) : Wire::le16(block, 76);
    void* data = Wire::pointer(block, big ? 88 : 80);
    // Unlike the sg path, no minimum CDB length is enforced here.
    if (cdbLength > 16 || (length != 0 && data == nullptr))
        return -EINVAL;
    if (big) {
        call.entry.set("mallocSize", Wire::le32(block, 76));
        // On the big block, a transfer with a non-zero length also needs a non-zero malloc size.
        if (length != 0 && Wire::le32(block, 76) == 0)
            return -EINVAL;
    }
    ScsiRequest request;
    request.carrier = big ? "tciss-big" : "tciss";
    // The address is "lun:" followed by 16 uppercase hex digits of the eight LUN bytes, which is
    // the form onScsi rules match on.
    request.address = "lun:" + Wire::hex(static_cast<const uint8_t*>(block), 8);
    request.cdb = Wire::bytes(static_cast<const uint8_t*>(block) + 12, cdbLength);
    // The top two bits of the type byte give the direction: 1 write, 2 read, 3 both, 0 none.
    const unsigned direction = type >> 6;
    request.transfer = direction == 1 ? Transfer::Out : direction == 2 ? Transfer::In : direction == 3 ? Transfer::Both : Transfer::None;
    // The low three bits equal to 1 mark a message rather than a command.
    request.message = (type & 0x07) == 1;
    if (carriesOut(request.transfer))
        request.dataOut = Wire::bytes(data, length);
    request.dataInLength = carriesIn(request.transfer) ? length : 0;
    // The block's timeout is in seconds, so 30 becomes 30000 ms.
    request.timeoutMs = Wire::le16(block, 10) * 1000u;
    request.senseRoom = SENSE_AREA;
    call.entry.set("type", type);
    call.entry.set("lengthField", length);
    Exchange::HeldScsiReply held;
    const ScsiReply& reply = held.get();
    Exchange::scsi(call, request, true, held.get());
    if (reply.error != 0)
        return -reply.error;
    const size_t in = carriesIn(request.transfer) ? Wire::copyOut(data, length, reply.data) : 0;
    // Sense bytes go back into the block itself at offset 44, truncated to 32 bytes.
    const size_t senseWritten = Wire::copyOut(static_cast<uint8_t*>(block) + 44, SENSE_AREA, reply.sense);
    Wire::put8(block, 28, reply.status);
    Wire::put8(block, 29, static_cast<uint8_t>(senseWritten));
    Wire::putLe16(block, 30, reply.commandStatus);
    // The residual is 0 for writes and for commands without data.
    Wire::putLe32(block, 32, carriesIn(request.transfer) ? static_cast<uint32_t>(length - in) : 0);
    return 0;
}

// An information request answered by the node's target into a reply area of fixed size.
int information(Call& call, const char* name, void* area, size_t room)
{
    // An information request needs somewhere to write its fixed-size answer.
    if (area == nullptr)
        return -EFAULT;
    ControlRequest request;
    request.name = name;
    request.room = room;
    ControlReply reply;
    // If no rule handles the request, the node answers as if it did not know the request number.
    if (!Exchange::control(call, request, reply))
        return -ENOTTY;
    if (reply.error != 0)
        return -reply.error;
    // Only up to room bytes are copied; a shorter reply leaves the rest of the caller's area as it
    // was.
    Wire::copyOut(area, room, reply.output);
    return 0;
}

int rescan(Call& call)
{
    ControlRequest request;
    request.name = "RESCAN";
    ControlReply reply;
    if (!Exchange::control(call, request, reply))
        return -ENOTTY;
    // A handled rescan returns 0 when the reply carries no error.
    return -reply.error;
}

class ScsiNodeDriver : public Driver {
public:
    explicit ScsiNodeDriver(const char* name) : m_name(name) {}

    const char* name() const override { return m_name; }

    int ioctl(Call& call, unsigned long request, void* argument) override
    {
        switch (request) {
        case SG_IO:
            // A null argument block answers EFAULT before any decoding.
            return argument != nullptr ? sgVersion3(call, argument) : -EFAULT;
        case PASSTHRU:
        case BIG_PASSTHRU:
            return argument != nullptr ? passThrough(call, argument, request == BIG_PASSTHRU) : -EFAULT;
        case GETDRIVVER:
            return information(call, "GETDRIVVER", argument, 4);
        case GETPCIINFO:
            return information(call, "GETPCIINFO", argument, 8);
        case GETLUNINFO:
            return information(call, "GETLUNINFO", argument, 12);
        case HDIO_GETGEO:
            return information(call, "HDIO_GETGEO", argument, 16);
        case HDIO_GET_IDENTITY:
            return information(call, "HDIO_GET_IDENTITY", argument, 512);
        case REGISTER_NEW_DISKS:
            return rescan(call);
        default:
            // Request numbers not listed here are marked unhandled in the log.
            call.entry.unhandled = true;
            return -ENOTTY;
        }
    }

private:
    const char* m_name;
};

} // namespace

// The three factories build the same driver and differ only in the name it reports.
std::unique_ptr<Driver> makeLegacyControllerDriver()
{
    return std::unique_ptr<Driver>(new ScsiNodeDriver("tciss"));
}

std::unique_ptr<Driver> makeScsiGenericDriver()
{
    return std::unique_ptr<Driver>(new ScsiNodeDriver("sg"));
}

std::unique_ptr<Driver> makeBlockDriver()
{
    return std::unique_ptr<Driver>(new ScsiNodeDriver("block"));
}

} // namespace Emu
