#include "sysmod/transport/CsmiTransport.h"

#include "common/DebugLog.h"
#include "common/HexText.h"
#include "common/NumberParsing.h"
#include "sysmod/transport/AacPassThrough.h"
#include "sysmod/transport/BlockBytes.h"
#include "sysmod/transport/CommandTrace.h"
#include "sysmod/transport/DeviceAddress.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

using namespace Interface::SysMod::Command;
namespace Ssp = CsmiLayout::SspPassThrough;
namespace Smp = CsmiLayout::CarriedSmp;

namespace {

const uint32_t CSMI_TIMEOUT = 60;
const uint8_t ANY_PORT = 0xFF;
const uint8_t RESPONSE_DATA_PRESENT = 2;
const uint32_t WRITE_DIRECTION = 1;
const uint32_t CARRIER_TARGET_SMP = 0x17;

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

template <typename Buffer>
bool information(Buffer& buffer, const OsNode& node, uint32_t request)
{
    std::memset(buffer.bytes, 0, sizeof buffer.bytes);
    if (!node.IsOpen()) {
        buffer.context.lowLevelStatus = static_cast<uint32_t>(node.error);
        return false;
    }
    return CsmiIoctl(buffer.context, node, request, buffer.bytes, sizeof buffer.bytes, buffer.returnCode);
}

bool sspExchange(PassThroughContext& context, const OsNode& node, uint32_t direction, const CsmiDestination& destination,
                 const uint8_t* cdb, uint8_t cdbLength, void* data, uint32_t& dataLength, void* sense,
                 uint32_t senseLength, uint8_t& scsiStatus)
{
    if (dataLength > UINT32_MAX - Ssp::DATA - Ssp::ALLOCATION_SLACK) {
        context.lowLevelStatus = EOVERFLOW;
        return false;
    }
    const uint32_t size = static_cast<uint32_t>(dataLength + Ssp::DATA);
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[size + Ssp::ALLOCATION_SLACK]());
    if (!block) {
        context.lowLevelStatus = ENOMEM;
        return false;
    }
    block[Ssp::PHY_IDENTIFIER] = destination.port;
    block[Ssp::PORT_IDENTIFIER] = ANY_PORT;
    std::memcpy(block.get() + Ssp::SAS_ADDRESS, destination.sasAddress, 8);
    block[Ssp::CDB_LENGTH] = cdbLength;
    if (cdb != nullptr)
        std::memcpy(block.get() + Ssp::CDB, cdb, std::min<size_t>(cdbLength, 16));
    BlockBytes::putLittle32(block.get() + Ssp::FLAGS, sspFlags(direction));
    BlockBytes::putLittle32(block.get() + Ssp::DATA_LENGTH, dataLength);
    if ((direction == DIRECTION_OUT || direction == DIRECTION_BOTH) && data != nullptr) {
        BlockBytes::putLittle16(block.get() + CsmiLayout::DIRECTION, WRITE_DIRECTION);
        std::memcpy(block.get() + Ssp::DATA, data, dataLength);
    }
    uint32_t returnCode = 0;
    if (!CsmiIoctl(context, node, CsmiLayout::SSP_PASSTHRU, block.get(), size, returnCode))
        return false;
    scsiStatus = block[Ssp::STATUS];
    if (returnCode != 0) {
        DebugLogPrintf(LOG_CSMI, "CSMIPT Failed. Code 0x%08X", returnCode);
        return false;
    }
    // The device's count is believed only as far as the caller's buffer reaches.
    const uint32_t returned = std::min(BlockBytes::little32(block.get() + Ssp::DATA_BYTES), dataLength);
    if ((direction == DIRECTION_IN || direction == DIRECTION_BOTH) && data != nullptr)
        std::memcpy(data, block.get() + Ssp::DATA, returned);
    dataLength = returned;
    DebugLogPrintf(LOG_CSMI, "BSSPStatus = 0x%02X", block[Ssp::SSP_STATUS]);
    if (block[Ssp::DATA_PRESENT] == RESPONSE_DATA_PRESENT && sense != nullptr && senseLength != 0) {
        const size_t response = BlockBytes::big16(block.get() + Ssp::RESPONSE_LENGTH);
        std::memcpy(sense, block.get() + Ssp::RESPONSE, std::min<size_t>({senseLength, response, Ssp::RESPONSE_AREA}));
    }
    return true;
}

} // namespace

bool CsmiIoctl(PassThroughContext& context, const OsNode& node, uint32_t request, void* buffer, uint32_t bufferSize,
               uint32_t& returnCode)
{
    DebugLogPrintf(LOG_CSMI, "CSMI(Opcode: 0x%08X) BS:%d", request, static_cast<int>(bufferSize));
    if (!node.IsOpen()) {
        context.lowLevelStatus = static_cast<uint32_t>(node.error);
        DebugLogPrintf(LOG_CSMI, "CSMI(Opcode: 0x%08X) Failed. LLError: 0x%08X", request, context.lowLevelStatus);
        return false;
    }
    context.lowLevelStatus = 0;
    uint8_t* block = static_cast<uint8_t*>(buffer);
    BlockBytes::putLittle32(block + CsmiLayout::CONTROLLER_NUMBER, static_cast<uint32_t>(node.csmiDeviceId));
    BlockBytes::putLittle32(block + CsmiLayout::LENGTH, bufferSize);
    BlockBytes::putLittle32(block + CsmiLayout::TIMEOUT, CSMI_TIMEOUT);
    int32_t error = 0;
    const bool sent = IoctlChecked(node.fd, request, buffer, error);
    if (!sent)
        context.lowLevelStatus = static_cast<uint32_t>(error);
    returnCode = BlockBytes::little32(block + CsmiLayout::RETURN_CODE);
    DebugLogPrintf(LOG_CSMI, "CSMI(Opcode: 0x%08X) Status: %s, ReturnCode: 0x%08X, LLError: 0x%08X", request,
                   sent ? "OK" : "Failed", returnCode, context.lowLevelStatus);
    return sent;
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

bool ParseCsmiAddress(const std::string& address, CsmiDestination& destination, std::string& portText)
{
    std::string sasAddress;
    if (!AddressForm::SplitCsmi(address, portText, sasAddress))
        return false;
    destination.port = ToNumber<unsigned char>(portText);
    std::memset(destination.sasAddress, 0, sizeof destination.sasAddress);
    Common::hexToBytes(sasAddress, destination.sasAddress, sizeof destination.sasAddress);
    return true;
}

bool CsmiSspPassThrough(PassThroughContext& context, const OsNode& node, uint32_t direction,
                        const CsmiDestination& destination, const uint8_t* cdb, uint8_t cdbLength, void* data,
                        uint32_t& dataLength, void* sense, uint32_t senseLength, uint8_t& scsiStatus)
{
    if (isCommandTraceOn())
        traceCSMIPassThroughRequest(destination.port, destination.sasAddress, direction, cdb, cdbLength, dataLength,
                                    senseLength);
    bool sent = false;
    if (!node.IsOpen())
        context.lowLevelStatus = static_cast<uint32_t>(node.error);
    else
        sent = sspExchange(context, node, direction, destination, cdb, cdbLength, data, dataLength, sense, senseLength,
                           scsiStatus);
    if (isCommandTraceOn())
        traceCSMIPassThroughResult(sent, cdb, cdbLength, dataLength, scsiStatus, context.lowLevelStatus);
    return sent;
}

bool CsmiPauseResume(PassThroughContext& context, const OsNode& node, const CsmiDestination& destination, bool pause)
{
    if (!node.IsOpen()) {
        context.lowLevelStatus = static_cast<uint32_t>(node.error);
        return false;
    }
    uint8_t block[CsmiLayout::Activity::SIZE] = {};
    std::memcpy(block + CsmiLayout::Activity::SAS_ADDRESS, destination.sasAddress, 8);
    uint32_t returnCode = 0;
    return CsmiIoctl(context, node, pause ? CsmiLayout::PAUSE_ACTIVITY : CsmiLayout::RESUME_ACTIVITY, block,
                     sizeof block, returnCode);
}

bool AacCsmiSmpPassThrough(uint32_t& lowLevel, const OsNode& node, uint16_t accessCode, const std::string& address,
                           const std::string& parentAddress, const std::string& deviceType, SMPRequest& request)
{
    if (!node.IsOpen()) {
        lowLevel = static_cast<uint32_t>(node.error);
        return false;
    }
    if (accessCode != DeviceAddress::ACCESS_AACRAID)
        return false;
    uint8_t bus = 0, target = 0, lun = 0;
    ParseScsiAddress(deviceType == DeviceAddress::KIND_ARRAY_CONTROLLER ? address : parentAddress, bus, target, lun);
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
    uint8_t cdb[16];
    FillCarrierCdb(cdb, CARRIER_TARGET_SMP, Smp::SIZE);
    uint8_t sense[32];
    uint32_t transferred = 0, senseLength = 0;
    uint8_t scsiStatus = 0, srbStatus = 0;
    if (!AacRawSrb(node, bus, target, lun, sizeof cdb, cdb, transferred, block, Smp::SIZE, DIRECTION_BOTH, senseLength,
                   sense, sizeof sense, scsiStatus, srbStatus, lowLevel))
        return false;
    request.frameType = block[Smp::RESPONSE_FRAME_TYPE];
    request.function = block[Smp::RESPONSE_FUNCTION];
    request.functionResult = block[Smp::FUNCTION_RESULT];
    request.responseByte3 = block[Smp::RESPONSE_BYTE_3];
    if (request.frame != nullptr)
        std::memcpy(request.frame, block + Smp::RESPONSE, std::min<size_t>(request.responseLength, Smp::FRAME_BYTES));
    return true;
}
