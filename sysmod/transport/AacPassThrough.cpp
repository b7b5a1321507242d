/*
 * Sends SCSI requests through the aacraid driver's raw SRB ioctl, and reads an aacraid
 * controller's own bus address and driver revision for discovery. AacRawSrb builds the SRB block
 * in a zeroed buffer that has room right after it for the reply the driver writes. SendCarrier
 * wraps a CSMI block in a controller write and sends it through AacRawSrb; AacSspCarrier fills
 * such a block with an SSP request and unpacks the device's answer from it. ReadAacAdapterInfo
 * opens the adapter node, sends two FIBs in order to learn the address the controller answers at,
 * then reads the driver revision.
 */
#include "sysmod/transport/AacPassThrough.h"

#include "common/DebugLog.h"
#include "common/HexText.h"
#include "common/NumberParsing.h"
#include "sysmod/transport/BlockBytes.h"
#include "sysmod/transport/SspBlock.h"
#include "sysmod/requests/Requests.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

using namespace Interface::SysMod::Command;
namespace Ssp = CsmiLayout::SspPassThrough;

namespace {

// logSrbFailure logs this error apart from the others, as the driver not knowing the ioctl.
const uint32_t ERROR_NOT_IMPLEMENTED = ENOTTY;
const uint32_t SRB_DATA_IN = 0x40;
const uint32_t SRB_DATA_OUT = 0x80;
const uint32_t CARRIER_TIMEOUT = 60;
const uint32_t SSP_CONTROL_CODE = 24;
const uint32_t CSMI_CARRIER_TARGET = 0x18;
const uint8_t CSMI_CARRIER_OPCODE = 0x68;
const uint32_t SRB_SENSE_SIZE = 32;


// Message reads and writes (codes 1 and 3) and DIRECTION_NONE all get no data flag.
uint32_t srbFlags(uint32_t direction)
{
    switch (direction) {
    case DIRECTION_IN:
        return SRB_DATA_IN;
    case DIRECTION_OUT:
        return SRB_DATA_OUT;
    case DIRECTION_BOTH:
        return SRB_DATA_IN | SRB_DATA_OUT;
    default:
        return 0;
    }
}

// Only these directions have data copied back out of an SSP carrier into the caller's buffer.
bool receivesData(uint32_t direction)
{
    return direction == DIRECTION_IN || direction == DIRECTION_BOTH;
}

void logSrbFailure(int32_t error)
{
    if (error == static_cast<int32_t>(ERROR_NOT_IMPLEMENTED))
        DebugLogPrintf(LOG_SCSI, "ioctl FSACTL_SEND_RAW_SRB not implemented by driver");
    else
        DebugLogPrintf(LOG_SCSI, "Failed ioctl:FSACTL_SEND_RAW_SRB, errno=%d:%s\n", error, std::strerror(error));
}

} // namespace

ScsiBusAddress ParseScsiAddress(const std::string& address)
{
    ScsiBusAddress device;
    // The prefix may be left out: "SCSI:2:5:0" and "2:5:0" both give bus 2, target 5, LUN 0.
    const std::string rest = address.compare(0, AddressForm::PREFIX_LENGTH, AddressForm::SCSI) == 0
                                 ? address.substr(AddressForm::PREFIX_LENGTH)
                                 : address;
    const std::string::size_type first = rest.find(':');
    if (first == std::string::npos)
        return device;
    device.bus = ToNumber<unsigned char>(rest.substr(0, first));
    const std::string::size_type second = rest.find(':', first + 1);
    if (second == std::string::npos)
        return device;
    device.target = ToNumber<unsigned char>(rest.substr(first + 1, second - first - 1));
    device.lun = ToNumber<unsigned char>(rest.substr(second + 1));
    return device;
}

PassThroughStatus AacRawSrb(const OsNode& node, const ScsiBusAddress& device, const SCSIRequest& request)
{
    // Every direction except NONE counts as moving data, so the request then needs a buffer and a
    // non-zero length.
    const bool withData = request.direction != DIRECTION_NONE;
    if (request.cdbLength > sizeof(AacSrbBlock::cdb) || request.cdb == nullptr ||
        (withData && (request.data == nullptr || request.dataLength == 0)))
        return PassThroughStatus::failure(EINVAL);
    // The count tells the driver the block's size. With data it covers the scatter entry; without
    // data the block ends where the entry would start (56 bytes), so the entry is never copied.
    const uint32_t count = withData ? AAC_SRB_WITH_DATA : AAC_SRB_WITHOUT_DATA;
    // The buffer holds the block followed by the reply, which the driver writes at offset count.
    // It is value-initialized, so any byte not copied reads as zero.
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[count + sizeof(AacSrbReply)]());
    if (!buffer)
        return PassThroughStatus::failure(ENOMEM);
    AacSrbBlock block;
    // The whole first count bytes are copied raw, padding included, so the block is cleared first.
    std::memset(&block, 0, sizeof block);
    block.channel = device.bus;
    block.id = device.target;
    block.lun = device.lun;
    block.flags = srbFlags(request.direction);
    block.count = count;
    block.cdbSize = request.cdbLength;
    std::memcpy(block.cdb, request.cdb, request.cdbLength);
    if (withData) {
        block.entryCount = 1;
        // The driver gets the address of the caller's own buffer, and no copy of the data is made
        // here.
        block.entry.address = reinterpret_cast<uintptr_t>(request.data);
        block.entry.length = request.dataLength;
    }
    std::memcpy(buffer.get(), &block, count);
    int32_t error = 0;
    if (!IoctlChecked(node.fd, FSACTL_SEND_RAW_SRB, buffer.get(), error)) {
        logSrbFailure(error);
        return PassThroughStatus::failure(static_cast<uint32_t>(error));
    }
    AacSrbReply reply;
    std::memcpy(&reply, buffer.get() + count, sizeof reply);
    // A non-zero firmware status means the command never ran, so it is reported as EIO with
    // nothing delivered.
    if (reply.status != 0) {
        DebugLogPrintf(LOG_SCSI, "SCSI command not sent, Firmware Status: %d\n", static_cast<int>(reply.status));
        return PassThroughStatus::failure(EIO);
    }
    PassThroughStatus status;
    status.delivered = true;
    status.transferred = reply.dataTransferLength;
    status.scsiStatus = static_cast<uint8_t>(reply.scsiStatus);
    DebugLogPrintf(LOG_SCSI, "SCSI Status: %d, SRB Status: %d\n", *status.scsiStatus, static_cast<uint8_t>(reply.srbStatus));
    // Sense is copied only when the caller gave room for it. Its length is the smallest of the
    // size the reply reports, the room given and 32 bytes.
    if (request.sense != nullptr && request.senseLength != 0) {
        // The reply holds 32 sense bytes whatever size it reports.
        status.senseLength = std::min<uint32_t>({reply.senseDataSize, request.senseLength, sizeof reply.sense});
        std::memcpy(request.sense, reply.sense, status.senseLength);
    }
    return status;
}

void FillCarrierHeader(uint8_t* block, uint32_t controlCode, uint32_t total)
{
    // The header holds its own length at 0, the timeout at 12, the control code at 16 and the
    // length of what follows the header at 24. For example, 512 data bytes give a total of 884, so
    // 856 goes at offset 24. The other header bytes are left as the caller's buffer had them.
    BlockBytes::putLittle32(block, CARRIER_HEADER_LENGTH);
    BlockBytes::putLittle32(block + 12, CARRIER_TIMEOUT);
    BlockBytes::putLittle32(block + 16, controlCode);
    BlockBytes::putLittle32(block + 24, total - CARRIER_HEADER_LENGTH);
}

PassThroughStatus SendCarrier(const OsNode& node, const ScsiBusAddress& controller, uint32_t carrierTarget,
                              uint8_t* block, uint32_t total)
{
    // Byte 0 is 0x27, the controller write, with the target big-endian in bytes 2-5 and the opcode
    // in byte 6. Only the low 16 bits of total fit in bytes 7-8, which is why AacSspCarrier
    // refuses blocks above AAC_CARRIER_MAX.
    uint8_t cdb[16] = {};
    cdb[0] = 0x27;
    BlockBytes::putBig32(cdb + 2, carrierTarget);
    cdb[6] = CSMI_CARRIER_OPCODE;
    BlockBytes::putBig16(cdb + 7, total);
    uint8_t sense[SRB_SENSE_SIZE];
    SCSIRequest request = {};
    // DIRECTION_BOTH sends the block out and lets the controller write its answer back over the
    // same bytes.
    request.direction = DIRECTION_BOTH;
    request.cdb = cdb;
    request.cdbLength = sizeof cdb;
    request.data = block;
    request.dataLength = total;
    request.sense = sense;
    request.senseLength = sizeof sense;
    PassThroughStatus status = AacRawSrb(node, controller, request);
    // The SRB's sense belongs to the controller write and not to the carried request, so none is
    // reported.
    status.senseLength = 0;
    return status;
}

PassThroughStatus AacSspCarrier(const OsNode& node, const PassThroughTarget& target, const SCSIRequest& request)
{
    // The carrier's length travels in 16 bits: what it cannot hold is refused, not cut.
    if (request.dataLength > AAC_CARRIER_MAX - AAC_SSP_CARRIER_OVERHEAD)
        return PassThroughStatus::failure(EOVERFLOW);
    const uint32_t total = request.dataLength + AAC_SSP_CARRIER_OVERHEAD;
    // The buffer is zero-filled, so the SSP fields and header bytes left unset go out as zero.
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[total]());
    if (!block)
        return PassThroughStatus::failure(ENOMEM);
    FillCarrierHeader(block.get(), SSP_CONTROL_CODE, total);
    const SspBlock ssp(block.get(), CARRIER_HEADER_LENGTH);
    // The address after its 5-character prefix is read as hexadecimal into the 8-byte LUN field,
    // for example the 16 digits of a "CISS:" address.
    Common::hexToBytes(target.address.substr(AddressForm::PREFIX_LENGTH), ssp.field(Ssp::LUN), 8);
    ssp.putRequest(request, SspBlock::flags(request.direction));
    // The controller is found from the target's parent address, and the carrier always goes to
    // carrier target 0x18.
    PassThroughStatus status =
        SendCarrier(node, ParseScsiAddress(target.parentAddress), CSMI_CARRIER_TARGET, block.get(), total);
    // When the carrier was not delivered, nothing is read back from the block.
    if (!status.delivered)
        return status;
    // dataLength bytes are copied back, whatever count the SRB reported as transferred.
    if (receivesData(request.direction) && request.data != nullptr)
        std::memcpy(request.data, ssp.field(Ssp::DATA), request.dataLength);
    // The device's own status stands behind a carrier the controller accepted.
    if (status.scsiStatus.value_or(0) == 0)
        status.scsiStatus = *ssp.field(Ssp::STATUS);
    // A carrier that states no response length is read for all the sense the request has room for.
    const uint32_t response = ssp.responseLength();
    status.senseLength = ssp.copySense(request, response == 0 ? request.senseLength : response);
    return status;
}

namespace {

const size_t FIB_BUFFER = 2048;
const size_t FIB_ZEROED = 512;
const size_t FIB_DATA = 32;
const uint16_t FIB_ADAPTER_INFO = 703;
const uint16_t FIB_SUPPLEMENTAL_INFO = 706;
const size_t OPTIONS_WORD = FIB_DATA + 80;
const uint32_t SUPPLEMENTAL_PRESENT = 1u << 16;
const size_t CONTROLLER_BUS = FIB_DATA + 200;
const size_t CONTROLLER_TARGET = FIB_DATA + 202;
const size_t CONTROLLER_LUN = FIB_DATA + 204;

// Header: XferState@0 (u32), Command@4 (u16), StructType@6 (u8), Size@8 (u16), SenderSize@10
// (u16); data from 32 on.
bool sendAdapterFib(const OsNode& node, uint8_t* fib, uint16_t command)
{
    // Only the first 512 bytes are cleared and SenderSize says 512, so the same 2048-byte buffer
    // can serve the second FIB.
    std::memset(fib, 0, FIB_ZEROED);
    BlockBytes::putLittle32(fib, 1);
    BlockBytes::putLittle16(fib + 4, command);
    fib[6] = 4;
    BlockBytes::putLittle16(fib + 8, 4);
    BlockBytes::putLittle16(fib + 10, FIB_ZEROED);
    int32_t error = 0;
    // The error number is taken here but not passed up; callers learn only whether the FIB
    // succeeded.
    return AacSendFib(node, fib, error);
}

// Compatibility word@0, version@4 (dash, type, minor, major), build@8.
bool readDriverRevision(const OsNode& node, std::string& revision)
{
    uint8_t block[12] = {};
    int32_t error = 0;
    if (!IoctlChecked(node.fd, FSACTL_MINIPORT_REV_CHECK, block, error))
        return false;
    char text[64];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", block[7], block[6], block[4],
                  static_cast<int>(BlockBytes::little32(block + 8)));
    revision = text;
    return true;
}

// False when the adapter refused a FIB; usable is false for an address of bus 0 and LUN 0.
bool readControllerAddress(const OsNode& node, DeviceAddressFields& fields, bool& usable)
{
    std::unique_ptr<uint8_t[]> fib(new (std::nothrow) uint8_t[FIB_BUFFER]());
    if (!fib)
        return false;
    if (!sendAdapterFib(node, fib.get(), FIB_ADAPTER_INFO)) {
        DebugLogPrintf(LOG_DISCOVERY, "SendFIB Failed");
        return false;
    }
    // The supplemental FIB is sent only when bit 16 of the first reply's options word is set. Its
    // reply overwrites the first one in the same buffer.
    if ((BlockBytes::little32(fib.get() + OPTIONS_WORD) & SUPPLEMENTAL_PRESENT) == 0) {
        DebugLogPrintf(LOG_DISCOVERY, "Supplemental adapter info flag not found");
        return false;
    }
    if (!sendAdapterFib(node, fib.get(), FIB_SUPPLEMENTAL_INFO)) {
        DebugLogPrintf(LOG_DISCOVERY, "Error in supplemental adapter info FIB");
        return false;
    }
    // Bus, target and LUN are little-endian 16-bit words of the supplemental reply. For example,
    // 1, 3, 0 gives "SCSI:1:3:0" for both field 21 and field 24.
    const unsigned bus = BlockBytes::little16(fib.get() + CONTROLLER_BUS);
    const unsigned target = BlockBytes::little16(fib.get() + CONTROLLER_TARGET);
    const unsigned lun = BlockBytes::little16(fib.get() + CONTROLLER_LUN);
    const std::string address = std::string(AddressForm::SCSI) + std::to_string(bus) + ":" + std::to_string(target) +
                                ":" + std::to_string(lun);
    fields[DeviceAddress::FIELD_ADDRESS] = address;
    fields[DeviceAddress::FIELD_PARENT_ADDRESS] = address;
    // The fields are written even when the address is not usable: bus 0, target 3, LUN 0 is
    // stored, but usable comes back false.
    usable = bus != 0 || lun != 0;
    return true;
}

} // namespace

bool ReadAacAdapterInfo(DeviceAddressFields& fields)
{
    OsNode node;
    if (!node.Open(fields, false)) {
        DebugLogPrintf(LOG_DISCOVERY, "Could not open device node");
        return false;
    }
    bool usable = false;
    if (!readControllerAddress(node, fields, usable))
        return false;
    std::string revision;
    // A revision failure is only logged, and the answer still depends on the address alone.
    if (readDriverRevision(node, revision))
        fields[DeviceAddress::FIELD_DRIVER_VERSION] = revision;
    else
        DebugLogPrintf(LOG_DISCOVERY, "Error calling Rev. Check IOCTL");
    // True needs the node to open, both FIBs to succeed and a non-zero bus or LUN.
    return usable;
}
