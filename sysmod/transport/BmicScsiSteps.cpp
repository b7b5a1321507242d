#include "sysmod/transport/ProtocolSteps.h"

#include "common/DebugLog.h"
#include "common/HexText.h"
#include "common/NumberParsing.h"
#include "sysmod/transport/CommandTrace.h"
#include "sysmod/transport/ControllerPassThrough.h"
#include "sysmod/transport/CsmiTransport.h"
#include "sysmod/transport/ScsiGenericPassThrough.h"

using namespace Interface::SysMod::Command;

namespace {

const uint8_t CONTROLLER_LUN[8] = {};
const uint8_t LOGICAL_DRIVE_LUN_MARK = 0x40;

uint16_t accessCodeOf(const DeviceAddressFields& fields)
{
    return ToNumber<unsigned short>(fields[DeviceAddress::FIELD_ACCESS_CODE]);
}

bool refuseAddress(SCSIRequest& request, const char* message)
{
    DebugLogPrintf(LOG_SCSI, "%s", message);
    request.commandStatus = COMMAND_STATUS_INVALID_ADDRESS;
    return false;
}

// A "CISS:" LUN or a "BMIC:" logical-drive number, sent through the controller pass-through.
bool sendToControllerAddress(const OsNode& node, const std::string& address, SCSIRequest& request)
{
    const std::string rest = address.size() > AddressForm::PREFIX_LENGTH ? address.substr(AddressForm::PREFIX_LENGTH) : "";
    if (rest.empty())
        return refuseAddress(request, "Invalid or empty CISS address. Command failed.");
    uint8_t lun[8] = {};
    if (AddressForm::Has(address, AddressForm::BMIC)) {
        const uint16_t number = ToNumber<unsigned short>(rest);
        lun[0] = static_cast<uint8_t>(number);
        lun[1] = static_cast<uint8_t>(number >> 8);
        lun[3] = LOGICAL_DRIVE_LUN_MARK;
    } else {
        Common::hexToBytes(rest, lun, sizeof lun);
    }
    PassThroughContext context;
    bool sent;
    if (request.direction == DIRECTION_MESSAGE_READ || request.direction == DIRECTION_MESSAGE_WRITE) {
        sent = CissMessagePassThrough(context, node, lun, request.direction, request.cdb, request.cdbLength,
                                      request.timeout, request.commandStatus);
        request.scsiStatus = 0;
    } else {
        sent = CissPassThrough(context, node, lun, request.direction, request.cdb, request.cdbLength, request.timeout,
                               request.data, request.dataLength, request.sense, request.senseLength,
                               request.scsiStatus, request.commandStatus);
    }
    request.lowLevelStatus = context.lowLevelStatus;
    request.residual = context.residual;
    return sent;
}

bool sendToCsmiAddress(const OsNode& node, const std::string& address, SCSIRequest& request)
{
    CsmiDestination destination;
    std::string port;
    if (!ParseCsmiAddress(address, destination, port))
        return false;
    if (port.empty())
        return refuseAddress(request, "Invalid or empty CSMI address. Command failed.");
    PassThroughContext context;
    const bool sent = CsmiSspPassThrough(context, node, request.direction, destination, request.cdb, request.cdbLength,
                                         request.data, request.dataLength, request.sense, request.senseLength,
                                         request.scsiStatus);
    request.commandStatus = 0;
    request.lowLevelStatus = context.lowLevelStatus;
    return sent;
}

bool sendByAddress(const OsNode& node, const DeviceAddressFields& fields, SCSIRequest& request)
{
    const uint16_t code = accessCodeOf(fields);
    const std::string& address = fields[DeviceAddress::FIELD_ADDRESS];
    if (code == DeviceAddress::ACCESS_SCSI_GENERIC || code == DeviceAddress::ACCESS_AACRAID) {
        uint32_t lowLevel = 0;
        const bool sent = SgioPassThrough(lowLevel, node, code, address, fields[DeviceAddress::FIELD_PARENT_ADDRESS],
                                          fields[DeviceAddress::FIELD_KIND], request.direction, request.cdb,
                                          request.cdbLength, request.data, request.dataLength, request.timeout,
                                          request.sense, request.senseLength, request.scsiStatus);
        request.commandStatus = 0;
        request.lowLevelStatus = lowLevel;
        return sent;
    }
    const std::string form = address.substr(0, 4);
    if (form == "CISS" || form == "BMIC")
        return sendToControllerAddress(node, address, request);
    if (form == "CSMI")
        return sendToCsmiAddress(node, address, request);
    return false;
}

} // namespace

namespace Interface {
namespace SysMod {

bool SendBMICRequest(uint32_t& lowLevel, const OsNode& node, uint16_t accessCode, const std::string& address,
                     Command::BMICRequest& request)
{
    lowLevel = 0;
    uint8_t cdb[BMIC_CDB_LENGTH];
    BuildBmicCdb(request, cdb);
    if (accessCode == DeviceAddress::ACCESS_CONTROLLER_PASS_THROUGH) {
        PassThroughContext context;
        const bool sent = CissPassThrough(context, node, CONTROLLER_LUN, request.direction, cdb, sizeof cdb,
                                          request.timeout, request.data, request.dataLength, request.sense,
                                          request.senseLength, request.scsiStatus, request.commandStatus);
        lowLevel = context.lowLevelStatus;
        return sent;
    }
    uint32_t dataLength = request.dataLength;
    if (accessCode == DeviceAddress::ACCESS_CSMI_BMIC) {
        PassThroughContext context;
        const bool sent = CsmiSspPassThrough(context, node, request.direction, CsmiDestination(), cdb, sizeof cdb,
                                             request.data, dataLength, request.sense, request.senseLength,
                                             request.scsiStatus);
        lowLevel = context.lowLevelStatus;
        return sent;
    }
    uint32_t senseLength = request.senseLength;
    return SgioPassThrough(lowLevel, node, accessCode, address, address, DeviceAddress::KIND_ARRAY_CONTROLLER,
                           request.direction, cdb, sizeof cdb, request.data, dataLength, request.timeout, request.sense,
                           senseLength, request.scsiStatus);
}

} // namespace SysMod
} // namespace Interface

bool SendBMICOnNode(const OsNode& node, const DeviceAddressFields& fields, BMICRequest& request)
{
    if (isCommandTraceOn())
        traceBMICRequest(request);
    uint32_t lowLevel = 0;
    const bool sent = Interface::SysMod::SendBMICRequest(lowLevel, node, accessCodeOf(fields),
                                                         fields[DeviceAddress::FIELD_ADDRESS], request);
    request.lowLevelStatus = lowLevel;
    if (isCommandTraceOn())
        traceBMICResult(sent, request);
    return sent;
}

bool SendSCSIOnNode(const OsNode& node, const DeviceAddressFields& fields, SCSIRequest& request)
{
    if (isCommandTraceOn())
        traceSCSIRequest(request);
    const bool sent = sendByAddress(node, fields, request);
    if (isCommandTraceOn())
        traceSCSIResult(sent, request);
    return sent;
}
