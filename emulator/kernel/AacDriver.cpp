#include "emulator/kernel/Driver.h"
#include "emulator/kernel/Wire.h"

#include <string>

// The aacraid control node: adapter FIBs, the revision check and raw SRBs. A raw SRB that
// carries a controller command 0x68 holds a CSMI SSP or SMP block as its data; those are
// opened up and handed to the target as the SCSI or SMP request they carry.
namespace Emu {

namespace {

const unsigned long SEND_FIB = 0x42008;
const unsigned long REVISION_CHECK = 0x420EC;
const unsigned long SEND_RAW_SRB = 0x4204C;

const size_t FIB_HEADER = 32;
const size_t SRB_WITHOUT_DATA = 56;
const size_t SRB_WITH_ENTRY = 72; // one 64-bit scatter entry: address@56, length@64
const size_t SRB_SENSE_AREA = 32;

const uint8_t CSMI_CARRIER_OPCODE = 0x68;
const uint32_t CARRIER_SMP = 23;
const uint32_t CARRIER_SSP = 24;
const size_t CARRIER_HEADER = 28;
const size_t SSP_DATA = 368;
const size_t SSP_RESPONSE_AREA = 256;
const size_t SMP_BLOCK = 2092;
const size_t SMP_BYTES = 1016;

// FIB header: XferState@0, Command@4 (u16), StructType@6, Size@8 (u16), SenderSize@10
// (u16); the data area starts at 32 and the sender's size bounds the whole FIB.
int sendFib(Call& call, void* fib)
{
    const uint16_t senderSize = Wire::le16(fib, 10);
    if (senderSize < FIB_HEADER)
        return -EINVAL;
    call.entry.block = Wire::bytes(fib, senderSize);
    ControlRequest request;
    request.name = "FIB";
    request.code = Wire::le16(fib, 4);
    request.input = Wire::bytes(static_cast<uint8_t*>(fib) + FIB_HEADER, senderSize - FIB_HEADER);
    request.room = senderSize - FIB_HEADER;
    ControlReply reply;
    if (!Exchange::control(call, request, reply))
        return -ENOTTY;
    if (reply.error != 0)
        return -reply.error;
    Wire::copyOut(static_cast<uint8_t*>(fib) + FIB_HEADER, request.room, reply.output);
    return 0;
}

// Compatibility word@0 in; version@4 (dash, type, minor, major) and build@8 out.
int revisionCheck(Call& call, void* block)
{
    call.entry.block = Wire::bytes(block, 12);
    ControlRequest request;
    request.name = "REV_CHECK";
    request.input = Wire::bytes(block, 4);
    request.room = 8;
    ControlReply reply;
    if (!Exchange::control(call, request, reply))
        return -ENOTTY;
    if (reply.error != 0)
        return -reply.error;
    Wire::copyOut(static_cast<uint8_t*>(block) + 4, request.room, reply.output);
    return 0;
}

struct Srb {
    std::string address; // "aac:bus:target:lun"
    std::vector<uint8_t> cdb;
    Transfer transfer;
    uint8_t* data;
    uint32_t length;
};

struct SrbOutcome {
    uint32_t firmwareStatus = 0;
    uint8_t scsiStatus = 0;
    uint32_t transferred = 0;
    std::vector<uint8_t> sense;
};

std::string sasAddress(const uint8_t* bytes)
{
    return "sas:" + Wire::hex(bytes, 8);
}

// The SSP carrier: phy@28, port@29, SAS address@32, LUN@40, CDB length@48, CDB@52, flags@68
// (1 read, 2 write, 3 both, 4 none), data length@96; out: connection status@100, SSP
// status@101, data present@104, status@105, response length@106 (BE), response@108 (256),
// data bytes@364; data@368.
SrbOutcome sspCarrier(Call& call, const Srb& srb, uint32_t total)
{
    uint8_t* block = srb.data;
    SrbOutcome outcome;
    const uint32_t length = Wire::le32(block, 96);
    if (total < SSP_DATA || length > total - SSP_DATA || Wire::u8(block, 48) > 16) {
        outcome.scsiStatus = 0x02;
        outcome.sense = Exchange::fixedSense(0x05, 0x24, 0x00);
        return outcome;
    }
    const uint32_t flags = Wire::le32(block, 68);
    ScsiRequest request;
    request.carrier = "aac-csmi-ssp";
    request.address = "lun:" + Wire::hex(block + 40, 8);
    request.via = srb.address;
    request.cdb = Wire::bytes(block + 52, Wire::u8(block, 48));
    request.transfer = flags == 1 ? Transfer::In : flags == 2 ? Transfer::Out : flags == 3 ? Transfer::Both : Transfer::None;
    if (request.transfer == Transfer::Out || request.transfer == Transfer::Both)
        request.dataOut = Wire::bytes(block + SSP_DATA, length);
    request.dataInLength = request.transfer == Transfer::In || request.transfer == Transfer::Both ? length : 0;
    request.timeoutMs = Wire::le32(block, 12) * 1000u;
    request.senseRoom = SSP_RESPONSE_AREA;
    call.entry.set("carrier.total", total);
    Exchange::HeldScsiReply held;
    const ScsiReply& reply = held.get();
    Exchange::scsi(call, request, false, held.get());
    const size_t in = request.dataInLength != 0 ? Wire::copyOut(block + SSP_DATA, length, reply.data) : 0;
    const size_t response = Wire::copyOut(block + 108, SSP_RESPONSE_AREA, reply.sense);
    Wire::put8(block, 104, response != 0 ? 2 : in != 0 ? 1 : 0);
    Wire::put8(block, 105, reply.status);
    Wire::putBe16(block, 106, static_cast<uint16_t>(response));
    Wire::putLe32(block, 364, static_cast<uint32_t>(in));
    Wire::putLe32(block, 20, 0);
    outcome.transferred = total;
    return outcome;
}

// The SMP carrier: phy@28, port@29, SAS address@32, request length@40, frame type@44,
// function@45, request bytes 2-3@46, request@48; out: connection status@1064, response
// bytes@1068, response frame@1072.
SrbOutcome smpCarrier(Call& call, const Srb& srb, uint32_t total)
{
    uint8_t* block = srb.data;
    SrbOutcome outcome;
    if (total < SMP_BLOCK) {
        outcome.scsiStatus = 0x02;
        outcome.sense = Exchange::fixedSense(0x05, 0x24, 0x00);
        return outcome;
    }
    SmpRequest request;
    request.address = sasAddress(block + 32);
    request.via = srb.address;
    const uint32_t requestLength = Wire::le32(block, 40);
    request.frame = Wire::bytes(block + 44, 4);
    const std::vector<uint8_t> rest = Wire::bytes(block + 48, requestLength < SMP_BYTES ? requestLength : SMP_BYTES);
    request.frame.insert(request.frame.end(), rest.begin(), rest.end());
    request.responseRoom = SMP_BYTES + 4;
    call.entry.set("smp.phy", Wire::u8(block, 28));
    call.entry.set("smp.port", Wire::u8(block, 29));
    call.entry.set("smp.requestLength", requestLength);
    const SmpReply reply = Exchange::smp(call, request);
    const size_t written = Wire::copyOut(block + 1072, SMP_BYTES + 4, reply.frame);
    Wire::put8(block, 1064, reply.connectionStatus);
    Wire::putLe32(block, 1068, static_cast<uint32_t>(written));
    Wire::putLe32(block, 20, 0);
    outcome.transferred = total;
    return outcome;
}

SrbOutcome plainSrb(Call& call, const Srb& srb, ScsiReply& reply)
{
    ScsiRequest request;
    request.carrier = "aac-srb";
    request.address = srb.address;
    request.cdb = srb.cdb;
    request.transfer = srb.transfer;
    if (srb.transfer == Transfer::Out || srb.transfer == Transfer::Both)
        request.dataOut = Wire::bytes(srb.data, srb.length);
    request.dataInLength = srb.transfer == Transfer::In || srb.transfer == Transfer::Both ? srb.length : 0;
    request.senseRoom = SRB_SENSE_AREA;
    Exchange::scsi(call, request, false, reply);
    SrbOutcome outcome;
    outcome.firmwareStatus = reply.commandStatus;
    outcome.scsiStatus = reply.status;
    outcome.sense = reply.sense;
    outcome.transferred = request.dataInLength != 0 ? static_cast<uint32_t>(Wire::copyOut(srb.data, srb.length, reply.data))
                                                    : static_cast<uint32_t>(request.dataOut.size());
    return outcome;
}

// Raw SRB: function@0, channel@4, id@8, lun@12, timeout@16, flags@20 (0x40 in, 0x80 out),
// count@24 (56, or 72 with one entry), retry limit@28, CDB size@32, CDB@36, entry count@52,
// entry address@56, entry length@64. The reply follows at count: status@0, SRB status@4,
// SCSI status@8, data transfer length@12, sense size@16, sense@20 (32).
int rawSrb(Call& call, void* block)
{
    const uint32_t count = Wire::le32(block, 24);
    if (count != SRB_WITHOUT_DATA && count != SRB_WITH_ENTRY)
        return -EINVAL;
    call.entry.block = Wire::bytes(block, count);
    const uint32_t cdbSize = Wire::le32(block, 32);
    if (cdbSize < 1 || cdbSize > 16 || (count == SRB_WITH_ENTRY && Wire::le32(block, 52) != 1))
        return -EINVAL;
    Srb srb;
    srb.address = "aac:" + std::to_string(Wire::le32(block, 4)) + ":" + std::to_string(Wire::le32(block, 8)) + ":" +
                  std::to_string(Wire::le32(block, 12));
    srb.cdb = Wire::bytes(static_cast<uint8_t*>(block) + 36, cdbSize);
    const uint32_t flags = Wire::le32(block, 20) & 0xC0;
    srb.transfer = flags == 0xC0 ? Transfer::Both : flags == 0x80 ? Transfer::Out : flags == 0x40 ? Transfer::In : Transfer::None;
    srb.data = count == SRB_WITH_ENTRY ? static_cast<uint8_t*>(Wire::pointer(block, 56)) : nullptr;
    srb.length = count == SRB_WITH_ENTRY ? Wire::le32(block, 64) : 0;
    if (srb.length != 0 && srb.data == nullptr)
        return -EFAULT;
    SrbOutcome outcome;
    Exchange::HeldScsiReply held;
    ScsiReply& plain = held.get();
    const bool carrier = srb.cdb.size() >= 9 && srb.cdb[0] == 0x27 && srb.cdb[6] == CSMI_CARRIER_OPCODE;
    const uint32_t total = carrier ? Wire::be16(srb.cdb.data(), 7) : 0;
    const uint32_t code = carrier ? Wire::be32(srb.cdb.data(), 2) : 0;
    if (carrier && (code == CARRIER_SSP || code == CARRIER_SMP) && total <= srb.length && total >= CARRIER_HEADER) {
        call.entry.set("carrier.code", code);
        outcome = code == CARRIER_SSP ? sspCarrier(call, srb, total) : smpCarrier(call, srb, total);
    } else {
        outcome = plainSrb(call, srb, plain);
        if (plain.error != 0)
            return -plain.error;
    }
    uint8_t* reply = static_cast<uint8_t*>(block) + count;
    const size_t senseSize = Wire::copyOut(reply + 20, SRB_SENSE_AREA, outcome.sense);
    Wire::putLe32(reply, 0, outcome.firmwareStatus);
    Wire::putLe32(reply, 4, outcome.scsiStatus == 0 ? 1 : 4);
    Wire::putLe32(reply, 8, outcome.scsiStatus);
    Wire::putLe32(reply, 12, outcome.transferred);
    Wire::putLe32(reply, 16, static_cast<uint32_t>(senseSize));
    return 0;
}

class AacDriver : public Driver {
public:
    const char* name() const override { return "aac"; }

    int ioctl(Call& call, unsigned long request, void* argument) override
    {
        if (argument == nullptr && (request == SEND_FIB || request == REVISION_CHECK || request == SEND_RAW_SRB))
            return -EFAULT;
        switch (request) {
        case SEND_FIB:
            return sendFib(call, argument);
        case REVISION_CHECK:
            return revisionCheck(call, argument);
        case SEND_RAW_SRB:
            return rawSrb(call, argument);
        default:
            call.entry.unhandled = true;
            return -ENOTTY;
        }
    }
};

} // namespace

std::unique_ptr<Driver> makeAacDriver()
{
    return std::unique_ptr<Driver>(new AacDriver);
}

} // namespace Emu
