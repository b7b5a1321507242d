/*
 * Builds CSMI control blocks for an adapter's node and issues them as ioctls. The requests are the
 * driver, configuration and status queries, an SSP pass-through to a device named by port and SAS
 * address, pausing or resuming a device's activity, and an SMP frame carried in a raw SRB to an
 * aacraid controller. The native CSMI requests go through CsmiIoctl, which stamps the shared
 * header (controller number, length, timeout) and reads back the driver's return code. Callers
 * check that the node is open, lay out their own fields, and after the call copy results out of
 * the same block. Lengths are little-endian, except the SSP response length, which is big-endian.
 */
#include "sysmod/transport/CsmiTransport.h"

#include "common/DebugLog.h"
#include "common/HexText.h"
#include "common/NumberParsing.h"
#include "sysmod/transport/AacPassThrough.h"
#include "sysmod/transport/BlockBytes.h"
#include "sysmod/transport/CommandTrace.h"
#include "sysmod/requests/DeviceAddress.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

using namespace Interface::SysMod::Command;
namespace Ssp = CsmiLayout::SspPassThrough;
namespace Smp = CsmiLayout::CarriedSmp;

namespace {

// Written into the timeout field of every block CsmiIoctl sends.
const uint32_t CSMI_TIMEOUT = 60;
const uint8_t ANY_PORT = 0xFF;
// The data-present byte must hold this value before the response area is copied out as sense.
const uint8_t RESPONSE_DATA_PRESENT = 2;
const uint32_t WRITE_DIRECTION = 1;
const uint32_t CARRIER_TARGET_SMP = 0x17;

// In gives 1, out and both give 2, none gives 4, and any other direction gives 0.
uint32_t sspFlags(uint32_t direction)
{
    switch (direction) {
    case DIRECTION_IN:
        return 1;
    case DIRECTION_OUT:
    case DIRECTION_BOTH:
        return 2;
    case DIRECTION_NONE:
        return 4;
    default:
        return 0;
    }
}

// Shared by the three information queries. It clears the whole block so no stale bytes reach the
// driver, and keeps the outcome in the buffer's status. A closed node records its error without
// any ioctl.
template <typename Buffer>
bool information(Buffer& buffer, const OsNode& node, uint32_t request)
{
    std::memset(buffer.bytes, 0, sizeof buffer.bytes);
    buffer.status = node.IsOpen() ? CsmiIoctl(node, request, buffer.bytes, sizeof buffer.bytes)
                                  : PassThroughStatus::failure(static_cast<uint32_t>(node.error));
    return buffer.status.delivered;
}

PassThroughStatus sspExchange(const OsNode& node, const CsmiDestination& destination, const SCSIRequest& request)
{
    // Refuses lengths whose block plus slack would wrap 32 bits. For example, a dataLength of
    // UINT32_MAX - DATA - ALLOCATION_SLACK + 1 gives EOVERFLOW before any allocation.
    if (request.dataLength > UINT32_MAX - Ssp::DATA - Ssp::ALLOCATION_SLACK)
        return PassThroughStatus::failure(EOVERFLOW);
    const uint32_t size = static_cast<uint32_t>(request.dataLength + Ssp::DATA);
    // Value-initialised, so every field not set below is zero; the slack lies beyond the size the
    // ioctl is told.
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[size + Ssp::ALLOCATION_SLACK]());
    if (!block)
        return PassThroughStatus::failure(ENOMEM);
    block[Ssp::PHY_IDENTIFIER] = destination.port;
    block[Ssp::PORT_IDENTIFIER] = ANY_PORT;
    std::memcpy(block.get() + Ssp::SAS_ADDRESS, destination.sasAddress, 8);
    block[Ssp::CDB_LENGTH] = request.cdbLength;
    // At most 16 CDB bytes are copied, whatever cdbLength says.
    if (request.cdb != nullptr)
        std::memcpy(block.get() + Ssp::CDB, request.cdb, std::min<size_t>(request.cdbLength, 16));
    BlockBytes::putLittle32(block.get() + Ssp::FLAGS, sspFlags(request.direction));
    BlockBytes::putLittle32(block.get() + Ssp::DATA_LENGTH, request.dataLength);
    if ((request.direction == DIRECTION_OUT || request.direction == DIRECTION_BOTH) && request.data != nullptr) {
        BlockBytes::putLittle16(block.get() + CsmiLayout::DIRECTION, WRITE_DIRECTION);
        std::memcpy(block.get() + Ssp::DATA, request.data, request.dataLength);
    }
    PassThroughStatus status = CsmiIoctl(node, CsmiLayout::SSP_PASSTHRU, block.get(), size);
    if (!status.delivered)
        return status;
    // The SCSI status is kept even when the return code below marks the request as failed.
    status.scsiStatus = block[Ssp::STATUS];
    if (status.returnCode != 0) {
        DebugLogPrintf(LOG_CSMI, "CSMIPT Failed. Code 0x%08X", status.returnCode);
        status.delivered = false;
        return status;
    }
    // The device's count is believed only as far as the caller's buffer reaches.
    status.transferred = std::min(BlockBytes::little32(block.get() + Ssp::DATA_BYTES), request.dataLength);
    if ((request.direction == DIRECTION_IN || request.direction == DIRECTION_BOTH) && request.data != nullptr)
        std::memcpy(request.data, block.get() + Ssp::DATA, status.transferred);
    DebugLogPrintf(LOG_CSMI, "BSSPStatus = 0x%02X", block[Ssp::SSP_STATUS]);
    // Sense is taken only when the response is flagged present and the caller gave room. Its
    // length is the least of the caller's space, the big-endian response length and the area's
    // size, so 32, 18 and a larger area give 18.
    if (block[Ssp::DATA_PRESENT] == RESPONSE_DATA_PRESENT && request.sense != nullptr && request.senseLength != 0) {
        const size_t response = BlockBytes::big16(block.get() + Ssp::RESPONSE_LENGTH);
        status.senseLength =
            static_cast<uint32_t>(std::min<size_t>({request.senseLength, response, Ssp::RESPONSE_AREA}));
        std::memcpy(request.sense, block.get() + Ssp::RESPONSE, status.senseLength);
    }
    return status;
}

} // namespace

// The header is written before the ioctl. The status's lowLevel holds the ioctl's error number
// only when the ioctl failed.
PassThroughStatus CsmiIoctl(const OsNode& node, uint32_t request, void* buffer, uint32_t bufferSize)
{
    DebugLogPrintf(LOG_CSMI, "CSMI(Opcode: 0x%08X) BS:%d", request, static_cast<int>(bufferSize));
    if (!node.IsOpen()) {
        DebugLogPrintf(LOG_CSMI, "CSMI(Opcode: 0x%08X) Failed. LLError: 0x%08X", request,
                       static_cast<uint32_t>(node.error));
        return PassThroughStatus::failure(static_cast<uint32_t>(node.error));
    }
    uint8_t* block = static_cast<uint8_t*>(buffer);
    BlockBytes::putLittle32(block + CsmiLayout::CONTROLLER_NUMBER, static_cast<uint32_t>(node.csmiDeviceId));
    BlockBytes::putLittle32(block + CsmiLayout::LENGTH, bufferSize);
    BlockBytes::putLittle32(block + CsmiLayout::TIMEOUT, CSMI_TIMEOUT);
    int32_t error = 0;
    PassThroughStatus status;
    status.delivered = IoctlChecked(node.fd, request, buffer, error);
    if (!status.delivered)
        status.lowLevel = static_cast<uint32_t>(error);
    // Read even after a failed ioctl, so it is then whatever the block held.
    status.returnCode = BlockBytes::little32(block + CsmiLayout::RETURN_CODE);
    DebugLogPrintf(LOG_CSMI, "CSMI(Opcode: 0x%08X) Status: %s, ReturnCode: 0x%08X, LLError: 0x%08X", request,
                   status.delivered ? "OK" : "Failed", status.returnCode, status.lowLevel);
    return status;
}

bool CsmiGetDriverInfo(CsmiDriverInfoBuffer& buffer, const OsNode& node)
{
    return information(buffer, node, CsmiLayout::GET_DRIVER_INFO);
}

bool CsmiGetControllerConfig(CsmiControllerConfigBuffer& buffer, const OsNode& node)
{
    return information(buffer, node, CsmiLayout::GET_CONTROLLER_CONFIG);
}

bool CsmiGetControllerStatus(CsmiControllerStatusBuffer& buffer, const OsNode& node)
{
    return information(buffer, node, CsmiLayout::GET_CONTROLLER_STATUS);
}

// portText stays as SplitCsmi set it, even when the SAS part is then rejected.
bool ParseCsmiAddress(const std::string& address, CsmiDestination& destination, std::string& portText)
{
    std::string sasAddress;
    if (!AddressForm::SplitCsmi(address, portText, sasAddress))
        return false;
    // Anything but the 16 digits of 8 bytes would name another device's address.
    if (sasAddress.size() != 2 * sizeof destination.sasAddress ||
        !std::all_of(sasAddress.begin(), sasAddress.end(), [](char c) { return Common::hexDigitValue(c) >= 0; }))
        return false;
    destination.port = ToNumber<unsigned char>(portText);
    // Cleared first so that any byte the hex conversion does not fill stays zero.
    std::memset(destination.sasAddress, 0, sizeof destination.sasAddress);
    Common::hexToBytes(sasAddress, destination.sasAddress, sizeof destination.sasAddress);
    return true;
}

PassThroughStatus CsmiSspPassThrough(const OsNode& node, const CsmiDestination& destination,
                                     const SCSIRequest& request)
{
    // Tracing wraps the exchange, so a closed node's failure is traced too.
    if (isCommandTraceOn())
        traceCSMIPassThroughRequest(destination.port, destination.sasAddress, request);
    const PassThroughStatus status = node.IsOpen() ? sspExchange(node, destination, request)
                                                   : PassThroughStatus::failure(static_cast<uint32_t>(node.error));
    if (isCommandTraceOn())
        traceCSMIPassThroughResult(request, status);
    return status;
}

PassThroughStatus CsmiPauseResume(const OsNode& node, const CsmiDestination& destination, bool pause)
{
    if (!node.IsOpen())
        return PassThroughStatus::failure(static_cast<uint32_t>(node.error));
    uint8_t block[CsmiLayout::Activity::SIZE] = {};
    std::memcpy(block + CsmiLayout::Activity::SAS_ADDRESS, destination.sasAddress, 8);
    return CsmiIoctl(node, pause ? CsmiLayout::PAUSE_ACTIVITY : CsmiLayout::RESUME_ACTIVITY, block, sizeof block);
}

PassThroughStatus AacCsmiSmpPassThrough(const OsNode& node, const PassThroughTarget& target, SMPRequest& request)
{
    if (!node.IsOpen())
        return PassThroughStatus::failure(static_cast<uint32_t>(node.error));
    // Only aacraid targets are served; any other access code returns a default status without I/O.
    if (target.accessCode != DeviceAddress::ACCESS_AACRAID)
        return PassThroughStatus();
    uint8_t block[Smp::SIZE] = {};
    FillCarrierHeader(block, Smp::CONTROL_CODE, Smp::SIZE);
    block[Smp::PHY_IDENTIFIER] = request.phyIdentifier;
    block[Smp::PORT_IDENTIFIER] = request.portIdentifier;
    std::memcpy(block + Smp::SAS_ADDRESS, request.destinationSasAddress, 8);
    BlockBytes::putLittle32(block + Smp::REQUEST_LENGTH, request.requestLength);
    block[Smp::FRAME_TYPE] = request.frameType;
    block[Smp::FUNCTION] = request.function;
    block[Smp::REQUEST_BYTE_2] = request.requestByte2;
    block[Smp::REQUEST_BYTE_3] = request.requestByte3;
    if (request.frame != nullptr)
        std::memcpy(block + Smp::REQUEST, request.frame, std::min<size_t>(request.requestLength, Smp::FRAME_BYTES));
    DebugLogPrintf(LOG_PAYLOAD, "CSMI Payload. Total Length: %d", static_cast<int>(Smp::SIZE));
    DebugLogHexDump(LOG_PAYLOAD, block, static_cast<int>(Smp::SIZE));
    // The block goes to the controller parsed from target.address, and the same block comes back
    // holding the response.
    const PassThroughStatus status = SendCarrier(node, ParseScsiAddress(target.address), CARRIER_TARGET_SMP, block, Smp::SIZE);
    if (!status.delivered)
        return status;
    request.frameType = block[Smp::RESPONSE_FRAME_TYPE];
    request.function = block[Smp::RESPONSE_FUNCTION];
    request.functionResult = block[Smp::FUNCTION_RESULT];
    request.responseByte3 = block[Smp::RESPONSE_BYTE_3];
    // Response bytes are capped both by the caller's responseLength and by FRAME_BYTES.
    if (request.frame != nullptr)
        std::memcpy(request.frame, block + Smp::RESPONSE, std::min<size_t>(request.responseLength, Smp::FRAME_BYTES));
    return status;
}
