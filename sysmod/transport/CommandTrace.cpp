/*
 * Builds the command-trace lines for BMIC, SCSI, SCSI pass-through and CSMI pass-through requests,
 * and writes each as one debug-log line under its family's category. Request lines show the opcode
 * or CDB in hexadecimal along with the direction and buffer sizes. Result lines repeat the opcode
 * or CDB and add OK or Failed, plus status codes. Text is built only when a caller has first seen
 * isCommandTraceOn return true.
 */
#include "sysmod/transport/CommandTrace.h"

#include "common/DebugLog.h"
#include "common/HexText.h"

using Interface::SysMod::Command::BMICRequest;
using Interface::SysMod::Command::SCSIRequest;

namespace {

std::string directionText(uint32_t direction)
{
    switch (direction) {
    case Interface::SysMod::Command::DIRECTION_IN:
        return "In";
    case Interface::SysMod::Command::DIRECTION_OUT:
        return "Out";
    case Interface::SysMod::Command::DIRECTION_BOTH:
        return "InOut";
    case Interface::SysMod::Command::DIRECTION_NONE:
        return "None";
    default:
        // An unknown direction prints as empty text after "Dir:".
        return std::string();
    }
}

std::string outcome(bool success)
{
    return success ? "OK" : "Failed";
}

std::string hexRun(const uint8_t* bytes, unsigned length)
{
    return Common::toHexString(bytes, length, "");
}

std::string decimal(uint32_t value)
{
    return std::to_string(value);
}

void writeLine(int mask, const std::string& line)
{
    DebugLogWrite(mask, line.c_str(), true, true);
}

} // namespace

bool isCommandTraceOn()
{
    return DebugLogIsActive();
}

std::string formatHex32(const uint32_t* value)
{
    // The bytes are taken by shifts, most significant first, so 0x0000ABCD prints as 0000ABCD
    // whatever the host's byte order.
    const uint8_t bytes[4] = {static_cast<uint8_t>(*value >> 24), static_cast<uint8_t>(*value >> 16),
                              static_cast<uint8_t>(*value >> 8), static_cast<uint8_t>(*value)};
    return hexRun(bytes, sizeof bytes);
}

void traceBMICRequest(const BMICRequest& request)
{
    // A nonzero block count replaces the byte length and gets a tag; for example, 4 blocks prints
    // as DBS:(Blocks)4.
    const std::string size = request.blockCount != 0 ? "(Blocks)" + decimal(request.blockCount) : decimal(request.dataLength);
    writeLine(LOG_TRACE_BMIC, "BMIC(" + Common::toHexString(request.opcode) + "," + formatHex32(request.target) +
                                  ") Dir:" + directionText(request.direction) + ",DBS:" + size);
}

void traceBMICResult(bool success, const BMICRequest& request)
{
    writeLine(LOG_TRACE_BMIC, "BMIC(" + Common::toHexString(request.opcode) + ") Status:" + outcome(success));
}

void traceSCSIRequest(const SCSIRequest& request)
{
    writeLine(LOG_TRACE_SCSI, "SCSI(" + hexRun(request.cdb, request.cdbLength) + ")");
}

void traceSCSIResult(bool success, const SCSIRequest& request)
{
    // The low-level code is printed even on success here, whereas the pass-through result line
    // prints it only on failure.
    writeLine(LOG_TRACE_SCSI, "SCSI(" + hexRun(request.cdb, request.cdbLength) + ") Status:" + outcome(success) +
                                  ",bStatus:" + decimal(request.scsiStatus) + ",LLCode:0x" +
                                  formatHex32(request.lowLevelStatus));
}

void traceSCSIPassThroughRequest(const SCSIRequest& request)
{
    writeLine(LOG_TRACE_SCSI, "SCSIPT(" + hexRun(request.cdb, request.cdbLength) + ") Dir:" +
                                  directionText(request.direction) + ",DBS:" + decimal(request.dataLength) +
                                  ",SBS:" + decimal(request.senseLength));
}

void traceSCSIPassThroughResult(const SCSIRequest& request, const PassThroughStatus& status)
{
    // The low-level code is added only when the request was not delivered.
    const std::string code = status.delivered ? std::string() : ",LLCode:0x" + formatHex32(status.lowLevel);
    writeLine(LOG_TRACE_SCSI, "SCSIPT(" + hexRun(request.cdb, request.cdbLength) + ") Status:" +
                                  outcome(status.delivered) + code + ",DBS:" + decimal(request.dataLength));
}

void traceCSMIPassThroughRequest(uint8_t portIdentifier, const uint8_t* sasAddress, const SCSIRequest& request)
{
    writeLine(LOG_TRACE_CSMI, "CSMIPT(" + hexRun(request.cdb, request.cdbLength) + ") Address:" +
                                  Common::toHexString(portIdentifier) + "," + hexRun(sasAddress, 8) +
                                  ",Dir:" + directionText(request.direction) + ",DBS:" +
                                  decimal(request.dataLength) + ",SBS:" + decimal(request.senseLength));
}

void traceCSMIPassThroughResult(const SCSIRequest& request, const PassThroughStatus& status)
{
    const uint32_t dataLength = status.delivered ? status.transferred : request.dataLength;
    // The SCSI status comes from the pass-through when it holds one; otherwise the request's own
    // value is printed.
    writeLine(LOG_TRACE_CSMI, "CSMIPT(" + hexRun(request.cdb, request.cdbLength) + "),Status:" +
                                  outcome(status.delivered) + ",DBS:" + decimal(dataLength) + ",bStatus:" +
                                  decimal(status.scsiStatus.value_or(request.scsiStatus)) + ",LLCode:" + formatHex32(status.lowLevel));
}
