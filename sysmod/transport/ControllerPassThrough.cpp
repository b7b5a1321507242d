#include "sysmod/transport/ControllerPassThrough.h"

#include "sysmod/transport/BlockBytes.h"
#include "sysmod/transport/CommandTrace.h"
#include "sysmod/transport/SgioHeader.h"
#include "sysmod/platform/Platform.h"

#include <scsi/sg.h>

#include <algorithm>
#include <cstring>

using namespace Interface::SysMod::Command;

namespace {

const uint32_t MIN_TIMEOUT = 30;
const uint32_t MAX_TIMEOUT = 600;
const uint32_t MIN_BSG_TIMEOUT_MS = 30000;
const uint8_t TYPE_COMMAND = 0x20;     // type 0 command, attribute 4 simple
const uint8_t TYPE_MESSAGE = 0x21;     // type 1 message, attribute 4 simple
const uint8_t TRANSFER_WRITE = 1;
const uint8_t TRANSFER_READ = 2;
const uint32_t BIG_PIECES = 31;
const uint32_t PIECE_UNIT = 1024;

uint16_t clampedTimeout(uint32_t seconds)
{
    return static_cast<uint16_t>(std::min(std::max(seconds, MIN_TIMEOUT), MAX_TIMEOUT));
}

uint8_t transferOf(uint32_t direction, uint32_t dataLength)
{
    if (dataLength == 0)
        return 0;
    if (direction == DIRECTION_IN)
        return TRANSFER_READ;
    if (direction == DIRECTION_OUT || direction == DIRECTION_BOTH)
        return TRANSFER_WRITE;
    return 0;
}

// The driver splits its bounce buffer into at most 31 pieces of whole kibibytes.
uint32_t bigMallocSize(uint32_t dataLength)
{
    const uint32_t piece = dataLength / BIG_PIECES;
    return piece == 0 ? PIECE_UNIT : (piece + PIECE_UNIT - 1) / PIECE_UNIT * PIECE_UNIT;
}

template <typename Block>
void fillCommand(Block& block, const uint8_t lun[8], const uint8_t* cdb, uint8_t cdbLength, uint8_t type,
                 uint32_t timeout, void* data)
{
    std::memset(&block, 0, sizeof block);
    std::memcpy(block.lun, lun, sizeof block.lun);
    block.cdbLength = std::min<uint8_t>(cdbLength, sizeof block.cdb);
    if (cdb != nullptr)
        std::memcpy(block.cdb, cdb, block.cdbLength);
    block.type = type;
    block.timeout = clampedTimeout(timeout);
    block.buffer = data;
}

template <typename Block>
void readCompletion(const Block& block, void* sense, uint32_t senseLength, uint8_t& scsiStatus, uint16_t& commandStatus)
{
    scsiStatus = block.scsiStatus;
    commandStatus = block.commandStatus;
    // The block holds 32 sense bytes whatever length the driver reports.
    if (sense != nullptr)
        std::memcpy(sense, block.sense, std::min<size_t>(senseLength, sizeof block.sense));
}

bool bsgPassThrough(PassThroughContext& context, const OsNode& node, uint32_t direction, const uint8_t* cdb,
                    uint8_t cdbLength, uint32_t timeout, void* data, uint32_t dataLength, void* sense,
                    uint32_t senseLength, uint8_t& scsiStatus, uint16_t& commandStatus)
{
    sg_io_v4 header;
    FillSgioVersion4(header, direction, cdb, cdbLength, data, dataLength, sense, senseLength,
                     std::max(SgioTimeoutMilliseconds(timeout), MIN_BSG_TIMEOUT_MS));
    int32_t error = 0;
    if (!IoctlChecked(node.fd, SG_IO, &header, error)) {
        context.lowLevelStatus = static_cast<uint32_t>(error);
        return false;
    }
    scsiStatus = static_cast<uint8_t>(header.device_status);
    commandStatus = static_cast<uint16_t>(header.transport_status);
    context.residual = header.din_resid > 0 ? static_cast<uint32_t>(header.din_resid) : 0;
    return true;
}

bool characterPassThrough(PassThroughContext& context, const OsNode& node, const uint8_t lun[8], uint32_t direction,
                          const uint8_t* cdb, uint8_t cdbLength, uint32_t timeout, void* data, uint32_t dataLength,
                          void* sense, uint32_t senseLength, uint8_t& scsiStatus, uint16_t& commandStatus)
{
    const uint8_t type = static_cast<uint8_t>(TYPE_COMMAND + 64 * transferOf(direction, dataLength));
    int32_t error = 0;
    bool sent;
    if (dataLength <= TCISS_PASSTHRU_MAX_DATA) {
        TcissPassThroughBlock block;
        fillCommand(block, lun, cdb, cdbLength, type, timeout, data);
        block.bufferSize = static_cast<uint16_t>(dataLength);
        sent = IoctlChecked(node.fd, TCISS_PASSTHRU, &block, error);
        if (sent) {
            readCompletion(block, sense, senseLength, scsiStatus, commandStatus);
            context.residual = block.residual;
        }
    } else {
        TcissBigPassThroughBlock block;
        fillCommand(block, lun, cdb, cdbLength, type, timeout, data);
        block.bufferSize = dataLength;
        block.mallocSize = bigMallocSize(dataLength);
        sent = IoctlChecked(node.fd, TCISS_BIG_PASSTHRU, &block, error);
        if (sent) {
            readCompletion(block, sense, senseLength, scsiStatus, commandStatus);
            context.residual = block.residual;
        }
    }
    if (!sent)
        context.lowLevelStatus = static_cast<uint32_t>(error);
    return sent;
}

} // namespace

void BuildBmicCdb(const BMICRequest& request, uint8_t cdb[BMIC_CDB_LENGTH])
{
    std::memset(cdb, 0, BMIC_CDB_LENGTH);
    cdb[0] = request.direction == DIRECTION_IN ? BMIC_READ : BMIC_WRITE;
    cdb[1] = static_cast<uint8_t>(request.index);
    BlockBytes::putBig32(cdb + 2, request.target);
    cdb[6] = request.opcode;
    BlockBytes::putBig16(cdb + 7, request.blockCount != 0 ? request.blockCount : request.dataLength);
    cdb[9] = static_cast<uint8_t>(request.index >> 8);
}

bool CissPassThrough(PassThroughContext& context, const OsNode& node, const uint8_t lun[8], uint32_t direction,
                     const uint8_t* cdb, uint8_t cdbLength, uint32_t timeout, void* data, uint32_t dataLength,
                     void* sense, uint32_t senseLength, uint8_t& scsiStatus, uint16_t& commandStatus)
{
    if (!node.IsOpen()) {
        context.lowLevelStatus = static_cast<uint32_t>(node.error);
        return false;
    }
    context.lowLevelStatus = 0;
    context.residual = 0;
    if (isCommandTraceOn())
        traceSCSIPassThroughRequest(direction, cdb, cdbLength, dataLength, senseLength);
    // The bsg node is the target itself: the LUN is not used on that path.
    const bool sent = node.bsg ? bsgPassThrough(context, node, direction, cdb, cdbLength, timeout, data, dataLength,
                                                sense, senseLength, scsiStatus, commandStatus)
                               : characterPassThrough(context, node, lun, direction, cdb, cdbLength, timeout, data,
                                                      dataLength, sense, senseLength, scsiStatus, commandStatus);
    if (isCommandTraceOn())
        traceSCSIPassThroughResult(sent, cdb, cdbLength, dataLength, context.lowLevelStatus);
    return sent;
}

bool CissMessagePassThrough(PassThroughContext& context, const OsNode& node, const uint8_t lun[8], uint32_t direction,
                            const uint8_t* cdb, uint8_t cdbLength, uint32_t timeout, uint16_t& commandStatus)
{
    if (!node.IsOpen()) {
        context.lowLevelStatus = static_cast<uint32_t>(node.error);
        return false;
    }
    context.lowLevelStatus = 0;
    uint8_t byte = 0;
    const uint8_t transfer = direction == DIRECTION_MESSAGE_READ ? TRANSFER_READ : TRANSFER_WRITE;
    TcissPassThroughBlock block;
    fillCommand(block, lun, cdb, cdbLength, static_cast<uint8_t>(TYPE_MESSAGE + 64 * transfer), timeout, &byte);
    block.bufferSize = 1;
    int32_t error = 0;
    if (!IoctlChecked(node.fd, TCISS_PASSTHRU, &block, error)) {
        context.lowLevelStatus = static_cast<uint32_t>(error);
        return false;
    }
    commandStatus = block.commandStatus;
    return true;
}
