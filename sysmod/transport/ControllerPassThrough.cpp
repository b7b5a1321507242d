/*
 * Sends SCSI requests and controller messages to a CISS LUN through the controller's node. When
 * the node is a bsg node, CissPassThrough uses an SG_IO version 4 header and no LUN. Otherwise it
 * fills the legacy driver's pass-through block, switching to the big block for transfers over
 * 0xFFFF bytes. Both block routes clamp the timeout, copy at most 16 CDB bytes and return the
 * driver's status, residual and up to 32 sense bytes. CissMessagePassThrough sends a one-byte
 * message block and reports only the command status.
 */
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

// Block timeouts are held between 30 and 600 seconds, while the bsg route takes at least 30000
// milliseconds.
const uint32_t MIN_TIMEOUT = 30;
const uint32_t MAX_TIMEOUT = 600;
const uint32_t MIN_BSG_TIMEOUT_MS = 30000;
const uint8_t TYPE_COMMAND = 0x20;     // type 0 command, attribute 4 simple
const uint8_t TYPE_MESSAGE = 0x21;     // type 1 message, attribute 4 simple
// The transfer code goes in the type byte's top two bits, which is why it is multiplied by 64 when
// the type is formed.
const uint8_t TRANSFER_WRITE = 1;
const uint8_t TRANSFER_READ = 2;
const uint32_t BIG_PIECES = 31;
const uint32_t PIECE_UNIT = 1024;

uint16_t clampedTimeout(uint32_t seconds)
{
    // Example: 5 becomes 30, 1000 becomes 600, and 120 stays 120; the result always fits the
    // 16-bit timeout field.
    return static_cast<uint16_t>(std::min(std::max(seconds, MIN_TIMEOUT), MAX_TIMEOUT));
}

uint8_t transferOf(uint32_t direction, uint32_t dataLength)
{
    // No data means no transfer whatever the direction; BOTH is sent as a write, and any unknown
    // direction as no transfer.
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
    // Example: 100000 bytes divided by 31 gives 3225, which rounds up to the next multiple of
    // 1024, that is 4096.
    return piece == 0 ? PIECE_UNIT : (piece + PIECE_UNIT - 1) / PIECE_UNIT * PIECE_UNIT;
}

template <typename Block>
void fillCommand(Block& block, const uint8_t lun[8], const SCSIRequest& request, uint8_t type, void* data)
{
    std::memset(&block, 0, sizeof block);
    std::memcpy(block.lun, lun, sizeof block.lun);
    // A CDB longer than the block's 16 bytes is cut short, and a null CDB leaves the zeros written
    // by the memset.
    block.cdbLength = std::min<uint8_t>(request.cdbLength, sizeof block.cdb);
    if (request.cdb != nullptr)
        std::memcpy(block.cdb, request.cdb, block.cdbLength);
    block.type = type;
    block.timeout = clampedTimeout(request.timeout);
    block.buffer = data;
}

template <typename Block>
void readCompletion(const Block& block, const SCSIRequest& request, PassThroughStatus& status)
{
    status.delivered = true;
    status.scsiStatus = block.scsiStatus;
    status.commandStatus = block.commandStatus;
    status.residual = block.residual;
    // The block holds 32 sense bytes whatever length the driver reports.
    if (request.sense != nullptr) {
        status.senseLength = std::min<uint32_t>(request.senseLength, sizeof block.sense);
        std::memcpy(request.sense, block.sense, status.senseLength);
    }
}

PassThroughStatus bsgPassThrough(const OsNode& node, const SCSIRequest& request)
{
    sg_io_v4 header;
    // The request's timeout, converted to milliseconds, is raised to the bsg minimum.
    FillSgioVersion4(header, request, std::max(SgioTimeoutMilliseconds(request.timeout), MIN_BSG_TIMEOUT_MS));
    int32_t error = 0;
    if (!IoctlChecked(node.fd, SG_IO, &header, error))
        return PassThroughStatus::failure(static_cast<uint32_t>(error));
    PassThroughStatus status;
    status.delivered = true;
    status.scsiStatus = static_cast<uint8_t>(header.device_status);
    status.commandStatus = static_cast<uint16_t>(header.transport_status);
    status.senseLength = header.response_len;
    // Only the data-in residual counts; zero or a negative value reads as no residual.
    status.residual = header.din_resid > 0 ? static_cast<uint32_t>(header.din_resid) : 0;
    return status;
}

template <typename Block>
PassThroughStatus sendBlock(const OsNode& node, uint32_t ioctlRequest, Block& block, const SCSIRequest& request)
{
    int32_t error = 0;
    if (!IoctlChecked(node.fd, ioctlRequest, &block, error))
        return PassThroughStatus::failure(static_cast<uint32_t>(error));
    PassThroughStatus status;
    readCompletion(block, request, status);
    return status;
}

PassThroughStatus characterPassThrough(const OsNode& node, const uint8_t lun[8], const SCSIRequest& request)
{
    // Example: a 512-byte read gives 0x20 + 64 × 2 = 0xA0, and a request with no data gives 0x20.
    const uint8_t type = static_cast<uint8_t>(TYPE_COMMAND + 64 * transferOf(request.direction, request.dataLength));
    // Lengths up to 0xFFFF fit the standard block's 16-bit size field.
    if (request.dataLength <= TCISS_PASSTHRU_MAX_DATA) {
        TcissPassThroughBlock block;
        fillCommand(block, lun, request, type, request.data);
        block.bufferSize = static_cast<uint16_t>(request.dataLength);
        return sendBlock(node, TCISS_PASSTHRU, block, request);
    }
    TcissBigPassThroughBlock block;
    fillCommand(block, lun, request, type, request.data);
    block.bufferSize = request.dataLength;
    block.mallocSize = bigMallocSize(request.dataLength);
    return sendBlock(node, TCISS_BIG_PASSTHRU, block, request);
}

} // namespace

void BuildBmicCdb(const BMICRequest& request, uint8_t cdb[BMIC_CDB_LENGTH])
{
    std::memset(cdb, 0, BMIC_CDB_LENGTH);
    // Any direction other than IN gets BMIC_WRITE.
    cdb[0] = request.direction == DIRECTION_IN ? BMIC_READ : BMIC_WRITE;
    // The 16-bit index is split: its low byte goes in byte 1 and its high byte in byte 9.
    cdb[1] = static_cast<uint8_t>(request.index);
    // Example: target 0x00000102 fills bytes 2 to 5 with 00 00 01 02.
    BlockBytes::putBig32(cdb + 2, request.target);
    cdb[6] = request.opcode;
    // The byte length is used only when there is no block count, and putBig16 keeps only the low
    // 16 bits of either.
    BlockBytes::putBig16(cdb + 7, request.blockCount != 0 ? request.blockCount : request.dataLength);
    cdb[9] = static_cast<uint8_t>(request.index >> 8);
}

PassThroughStatus CissPassThrough(const OsNode& node, const uint8_t lun[8], const SCSIRequest& request)
{
    // A node that did not open reports its open error as the low-level code, and nothing is sent.
    if (!node.IsOpen())
        return PassThroughStatus::failure(static_cast<uint32_t>(node.error));
    if (isCommandTraceOn())
        traceSCSIPassThroughRequest(request);
    // The bsg node is the target itself: the LUN is not used on that path.
    const PassThroughStatus status = node.bsg ? bsgPassThrough(node, request) : characterPassThrough(node, lun, request);
    if (isCommandTraceOn())
        traceSCSIPassThroughResult(request, status);
    return status;
}

PassThroughStatus CissMessagePassThrough(const OsNode& node, const uint8_t lun[8], const SCSIRequest& request)
{
    if (!node.IsOpen())
        return PassThroughStatus::failure(static_cast<uint32_t>(node.error));
    // The message carries a single local byte as its buffer; its contents are never returned to
    // the caller.
    uint8_t byte = 0;
    const uint8_t transfer = request.direction == DIRECTION_MESSAGE_READ ? TRANSFER_READ : TRANSFER_WRITE;
    TcissPassThroughBlock block;
    fillCommand(block, lun, request, static_cast<uint8_t>(TYPE_MESSAGE + 64 * transfer), &byte);
    block.bufferSize = 1;
    int32_t error = 0;
    if (!IoctlChecked(node.fd, TCISS_PASSTHRU, &block, error))
        return PassThroughStatus::failure(static_cast<uint32_t>(error));
    PassThroughStatus status;
    // Only delivery and the command status are reported; the SCSI status, sense length and
    // residual stay unset.
    status.delivered = true;
    status.commandStatus = block.commandStatus;
    return status;
}
