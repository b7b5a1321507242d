/*
 * Routes BMIC controller commands and SCSI requests for a device to the transport its address
 * fields name. SendSCSIOnNode chooses by access code first, sending SCSI generic and aacraid to
 * SgioPassThrough. Otherwise it chooses by the address's first four characters: CISS and BMIC
 * addresses become an 8-byte LUN for the controller pass-through, and CSMI addresses go to the
 * CSMI SSP pass-through. SendBMICOnNode builds the 10-byte BMIC CDB, carries it as a SCSI request
 * and chooses controller, CSMI or SCSI generic by access code. Each path copies the status into
 * the request and returns whether the request was delivered.
 */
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

// Passed as the LUN when a BMIC request goes to the controller pass-through.
const uint8_t CONTROLLER_LUN[8] = {};
// Set in LUN byte 3 for a BMIC: logical-drive address, beside the drive number held in bytes 0 and
// 1.
const uint8_t LOGICAL_DRIVE_LUN_MARK = 0x40;

uint16_t accessCodeOf(const DeviceAddressFields& fields)
{
    return ToNumber<unsigned short>(fields[DeviceAddress::FIELD_ACCESS_CODE]);
}

// Sets the invalid-address status and returns false, so a caller can return its result directly.
bool refuseAddress(SCSIRequest& request, const char* message)
{
    DebugLogPrintf(LOG_SCSI, "%s", message);
    request.commandStatus = COMMAND_STATUS_INVALID_ADDRESS;
    return false;
}

// The return value is whether the pass-through delivered the request, not whether the device
// completed it without error.
bool keep(SCSIRequest& request, const PassThroughStatus& status)
{
    KeepStatus(request, status);
    request.residual = status.residual;
    return status.delivered;
}

// A "CISS:" LUN or a "BMIC:" logical-drive number, sent through the controller pass-through.
bool sendToControllerAddress(const OsNode& node, const std::string& address, SCSIRequest& request)
{
    // Takes everything after the prefix; an address no longer than the prefix gives an empty rest
    // and is refused.
    const std::string rest = address.size() > AddressForm::PREFIX_LENGTH ? address.substr(AddressForm::PREFIX_LENGTH) : "";
    if (rest.empty())
        return refuseAddress(request, "Invalid or empty CISS address. Command failed.");
    uint8_t lun[8] = {};
    if (AddressForm::Has(address, AddressForm::BMIC)) {
        // Example: drive number 0x0102 gives LUN bytes 02 01 00 40 followed by zeros, low byte
        // first.
        const uint16_t number = ToNumber<unsigned short>(rest);
        lun[0] = static_cast<uint8_t>(number);
        lun[1] = static_cast<uint8_t>(number >> 8);
        lun[3] = LOGICAL_DRIVE_LUN_MARK;
    } else {
        Common::hexToBytes(rest, lun, sizeof lun);
    }
    // Only the two message directions take the message pass-through; every other direction sends
    // the CDB with its data.
    if (request.direction != DIRECTION_MESSAGE_READ && request.direction != DIRECTION_MESSAGE_WRITE)
        return keep(request, CissPassThrough(node, lun, request));
    PassThroughStatus status = CissMessagePassThrough(node, lun, request);
    // CissMessagePassThrough fills in no SCSI status, so a zero is set before the status is kept.
    status.scsiStatus = 0;
    return keep(request, status);
}

bool sendToCsmiAddress(const OsNode& node, const std::string& address, SCSIRequest& request)
{
    CsmiDestination destination;
    std::string port;
    // A parse failure returns false without setting any command status, unlike the empty-port case
    // below.
    if (!ParseCsmiAddress(address, destination, port))
        return false;
    if (port.empty())
        return refuseAddress(request, "Invalid or empty CSMI address. Command failed.");
    PassThroughStatus status = CsmiSspPassThrough(node, destination, request);
    // On delivery, the request's data length becomes the number of bytes the CSMI path reports as
    // transferred.
    if (status.delivered)
        request.dataLength = status.transferred;
    status.commandStatus = 0;
    return keep(request, status);
}

bool sendByAddress(const OsNode& node, const DeviceAddressFields& fields, SCSIRequest& request)
{
    const uint16_t code = accessCodeOf(fields);
    const std::string& address = fields[DeviceAddress::FIELD_ADDRESS];
    if (code == DeviceAddress::ACCESS_SCSI_GENERIC || code == DeviceAddress::ACCESS_AACRAID) {
        PassThroughStatus status =
            SgioPassThrough(node, PassThroughTarget{code, address, fields[DeviceAddress::FIELD_PARENT_ADDRESS]}, request);
        status.commandStatus = 0;
        return keep(request, status);
    }
    // Only the first four characters decide. An address of any other form, or a shorter one,
    // returns false and leaves the request untouched.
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

PassThroughStatus SendBMICRequest(const OsNode& node, const PassThroughTarget& target, const Command::BMICRequest& request)
{
    uint8_t cdb[BMIC_CDB_LENGTH];
    BuildBmicCdb(request, cdb);
    const SCSIRequest carried = CarriedAsScsi(request, cdb, sizeof cdb);
    if (target.accessCode == DeviceAddress::ACCESS_CONTROLLER_PASS_THROUGH)
        return CissPassThrough(node, CONTROLLER_LUN, carried);
    if (target.accessCode == DeviceAddress::ACCESS_CSMI_BMIC)
        return CsmiSspPassThrough(node, CsmiDestination(), carried);
    return SgioPassThrough(node, target, carried);
}

} // namespace SysMod
} // namespace Interface

bool SendBMICOnNode(const OsNode& node, const DeviceAddressFields& fields, BMICRequest& request)
{
    if (isCommandTraceOn())
        traceBMICRequest(request);
    const std::string& address = fields[DeviceAddress::FIELD_ADDRESS];
    const PassThroughStatus status =
        Interface::SysMod::SendBMICRequest(node, PassThroughTarget{accessCodeOf(fields), address, address}, request);
    KeepStatus(request, status);
    if (isCommandTraceOn())
        traceBMICResult(status.delivered, request);
    return status.delivered;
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
