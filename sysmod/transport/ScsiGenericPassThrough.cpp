/*
 * Carries one SCSI request to an opened node by the target's access code. CISS addresses go
 * through the controller pass-through, aacraid targets through an SRB or an SSP carrier, and any
 * other code through SG_IO, with the version-4 header on bsg nodes. Each SG_IO path folds the
 * ioctl error, or the host and driver status, into one low-level code. A request counts as
 * delivered only when that code is 0.
 */
#include "sysmod/transport/ScsiGenericPassThrough.h"

#include "common/DebugLog.h"
#include "common/HexText.h"
#include "sysmod/transport/AacPassThrough.h"
#include "sysmod/transport/CommandTrace.h"
#include "sysmod/transport/ControllerPassThrough.h"
#include "sysmod/requests/DeviceAddress.h"
#include "sysmod/transport/SgioHeader.h"
#include "sysmod/requests/Requests.h"

#include <scsi/sg.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

using namespace Interface::SysMod::Command;

namespace {

const uint32_t DRIVER_SENSE_FLAG = 0x08;
const uint32_t DRIVER_CODE = 0x0F;
const uint32_t DRIVER_TIMEOUT = 0x06;
const uint32_t HOST_TIME_OUT = 0x03;
const uint32_t MAX_SENSE_ROOM = 0xFF; // the version-3 header's sense room is one byte

// A transport that did not carry the command through: the host or the driver failed, or the
// command timed out. Its status byte says nothing then.
uint32_t transportFailure(uint32_t host, uint32_t driver)
{
    // Masking out the sense flag means a driver status that only reports written sense counts as
    // success. For example, 0x08 gives 0, while 0x0E gives 6, a time-out.
    const uint32_t driverCode = driver & DRIVER_CODE & ~DRIVER_SENSE_FLAG;
    if (host == 0 && driverCode == 0)
        return 0;
    return host == HOST_TIME_OUT || driverCode == DRIVER_TIMEOUT ? ETIMEDOUT : EIO;
}

void logStatus(const char* name, uint32_t value, bool wide)
{
    // Version-3 codes are logged as 16-bit hex, version-4 codes as full 32-bit hex.
    const uint16_t narrow = static_cast<uint16_t>(value);
    const std::string text = std::string("SGIO ") + name + ": 0x" + (wide ? formatHex32(value) : Common::toHexString(narrow));
    DebugLogWrite(LOG_SCSI, text.c_str(), true, true);
}

PassThroughStatus version3(const OsNode& node, const SCSIRequest& request)
{
    sg_io_hdr_t header;
    std::memset(&header, 0, sizeof header);
    header.interface_id = 'S';
    header.dxfer_direction = request.direction == DIRECTION_IN    ? SG_DXFER_FROM_DEV
                             : request.direction == DIRECTION_OUT  ? SG_DXFER_TO_DEV
                             : request.direction == DIRECTION_BOTH ? SG_DXFER_TO_FROM_DEV
                                                                   : SG_DXFER_NONE;
    header.cmd_len = request.cdbLength;
    // The sense room is capped at 255 because mx_sb_len is one byte. No sense buffer means no
    // room.
    header.mx_sb_len =
        static_cast<unsigned char>(request.sense != nullptr ? std::min(request.senseLength, MAX_SENSE_ROOM) : 0);
    // For an unrecognised direction the data pointer and length are cleared, so the request's data
    // fields are not handed to the kernel.
    header.dxfer_len = header.dxfer_direction == SG_DXFER_NONE ? 0 : request.dataLength;
    header.dxferp = header.dxfer_direction == SG_DXFER_NONE ? nullptr : request.data;
    header.cmdp = const_cast<uint8_t*>(request.cdb);
    header.sbp = static_cast<unsigned char*>(request.sense);
    header.timeout = SgioTimeoutMilliseconds(request.timeout);
    int32_t error = 0;
    const bool sent = IoctlChecked(node.fd, SG_IO, &header, error);
    PassThroughStatus status;
    // A failed ioctl reports its own error number. Only a completed ioctl is judged by its host
    // and driver status.
    status.lowLevel = sent ? transportFailure(header.host_status, header.driver_status) : static_cast<uint32_t>(error);
    status.delivered = status.lowLevel == 0;
    status.scsiStatus = header.status;
    // sb_len_wr is clamped to the room offered, so senseLength never exceeds what sbp could hold.
    status.senseLength = std::min<uint32_t>(header.sb_len_wr, header.mx_sb_len);
    if (status.lowLevel != 0) {
        logStatus("host_status", header.host_status, false);
        logStatus("driver_status", header.driver_status, false);
    }
    return status;
}

PassThroughStatus version4(const OsNode& node, const SCSIRequest& request)
{
    sg_io_v4 header;
    FillSgioVersion4(header, request, SgioTimeoutMilliseconds(request.timeout));
    int32_t error = 0;
    const bool sent = IoctlChecked(node.fd, SG_IO, &header, error);
    PassThroughStatus status;
    status.lowLevel = sent ? transportFailure(header.transport_status, header.driver_status) : static_cast<uint32_t>(error);
    status.delivered = status.lowLevel == 0;
    status.scsiStatus = static_cast<uint8_t>(header.device_status);
    // This is the same clamp as in version 3, but against the full 32-bit room, since version 4
    // has no one-byte limit.
    status.senseLength = std::min(header.response_len, header.max_response_len);
    if (status.lowLevel != 0) {
        logStatus("transport_status", header.transport_status, true);
        logStatus("driver_status", header.driver_status, true);
    }
    return status;
}

// A CISS address through the controller pass-through; any other form is not sent.
PassThroughStatus controllerRoute(const OsNode& node, const PassThroughTarget& target, const SCSIRequest& request)
{
    // A default status is not delivered and has lowLevel 0, so a wrong address form carries no
    // error number.
    if (!AddressForm::Has(target.address, AddressForm::CISS))
        return PassThroughStatus();
    uint8_t lun[8] = {};
    // lun starts zeroed, and the hex after the address prefix is converted into it.
    Common::hexToBytes(target.address.substr(AddressForm::PREFIX_LENGTH), lun, sizeof lun);
    return CissPassThrough(node, lun, request);
}

PassThroughStatus aacraidRoute(const OsNode& node, const PassThroughTarget& target, const SCSIRequest& request)
{
    // The SCSI form is tested before the CISS form.
    if (AddressForm::Has(target.address, AddressForm::SCSI))
        return AacRawSrb(node, ParseScsiAddress(target.address), request);
    if (AddressForm::Has(target.address, AddressForm::CISS))
        return AacSspCarrier(node, target, request);
    return PassThroughStatus();
}

} // namespace

PassThroughStatus SgioPassThrough(const OsNode& node, const PassThroughTarget& target, const SCSIRequest& request)
{
    // A node that failed to open sends nothing and reports its open error.
    if (!node.IsOpen())
        return PassThroughStatus::failure(static_cast<uint32_t>(node.error));
    switch (target.accessCode) {
    case DeviceAddress::ACCESS_CONTROLLER_PASS_THROUGH:
        return controllerRoute(node, target, request);
    case DeviceAddress::ACCESS_AACRAID:
        return aacraidRoute(node, target, request);
    default:
        // bsg was set from the node path when the node opened.
        return node.bsg ? version4(node, request) : version3(node, request);
    }
}
