#include "sysmod/transport/ScsiGenericPassThrough.h"

#include "common/DebugLog.h"
#include "common/HexText.h"
#include "sysmod/transport/AacPassThrough.h"
#include "sysmod/transport/CommandTrace.h"
#include "sysmod/transport/ControllerPassThrough.h"
#include "sysmod/transport/DeviceAddress.h"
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
    const uint32_t driverCode = driver & DRIVER_CODE & ~DRIVER_SENSE_FLAG;
    if (host == 0 && driverCode == 0)
        return 0;
    return host == HOST_TIME_OUT || driverCode == DRIVER_TIMEOUT ? ETIMEDOUT : EIO;
}

void logStatus(const char* name, uint32_t value, bool wide)
{
    const uint16_t narrow = static_cast<uint16_t>(value);
    const std::string text = std::string("SGIO ") + name + ": 0x" + (wide ? formatHex32(value) : Common::toHexString(narrow));
    DebugLogWrite(LOG_SCSI, text.c_str(), true, true);
}

bool version3(uint32_t& lowLevel, const OsNode& node, uint32_t direction, const uint8_t* cdb, uint8_t cdbLength,
              void* data, uint32_t dataLength, uint32_t timeout, void* sense, uint32_t senseLength, uint8_t& scsiStatus)
{
    sg_io_hdr_t header;
    std::memset(&header, 0, sizeof header);
    header.interface_id = 'S';
    header.dxfer_direction = direction == DIRECTION_IN    ? SG_DXFER_FROM_DEV
                             : direction == DIRECTION_OUT  ? SG_DXFER_TO_DEV
                             : direction == DIRECTION_BOTH ? SG_DXFER_TO_FROM_DEV
                                                           : SG_DXFER_NONE;
    header.cmd_len = cdbLength;
    header.mx_sb_len = static_cast<unsigned char>(sense != nullptr ? std::min(senseLength, MAX_SENSE_ROOM) : 0);
    header.dxfer_len = header.dxfer_direction == SG_DXFER_NONE ? 0 : dataLength;
    header.dxferp = header.dxfer_direction == SG_DXFER_NONE ? nullptr : data;
    header.cmdp = const_cast<uint8_t*>(cdb);
    header.sbp = static_cast<unsigned char*>(sense);
    header.timeout = SgioTimeoutMilliseconds(timeout);
    int32_t error = 0;
    const bool sent = IoctlChecked(node.fd, SG_IO, &header, error);
    lowLevel = sent ? transportFailure(header.host_status, header.driver_status) : static_cast<uint32_t>(error);
    scsiStatus = header.status;
    if (lowLevel != 0) {
        logStatus("host_status", header.host_status, false);
        logStatus("driver_status", header.driver_status, false);
    }
    return lowLevel == 0;
}

bool version4(uint32_t& lowLevel, const OsNode& node, uint32_t direction, const uint8_t* cdb, uint8_t cdbLength,
              void* data, uint32_t dataLength, uint32_t timeout, void* sense, uint32_t senseLength, uint8_t& scsiStatus)
{
    sg_io_v4 header;
    FillSgioVersion4(header, direction, cdb, cdbLength, data, dataLength, sense, senseLength,
                     SgioTimeoutMilliseconds(timeout));
    int32_t error = 0;
    const bool sent = IoctlChecked(node.fd, SG_IO, &header, error);
    lowLevel = sent ? transportFailure(header.transport_status, header.driver_status) : static_cast<uint32_t>(error);
    scsiStatus = static_cast<uint8_t>(header.device_status);
    if (lowLevel != 0) {
        logStatus("transport_status", header.transport_status, true);
        logStatus("driver_status", header.driver_status, true);
    }
    return lowLevel == 0;
}

bool controllerRoute(uint32_t& lowLevel, const OsNode& node, const std::string& address, uint32_t direction,
                     const uint8_t* cdb, uint8_t cdbLength, void* data, uint32_t dataLength, uint32_t timeout,
                     void* sense, uint32_t senseLength, uint8_t& scsiStatus)
{
    if (!AddressForm::Has(address, AddressForm::CISS))
        return false;
    uint8_t lun[8] = {};
    Common::hexToBytes(address.substr(AddressForm::PREFIX_LENGTH), lun, sizeof lun);
    PassThroughContext context;
    uint16_t commandStatus = 0;
    const bool sent = CissPassThrough(context, node, lun, direction, cdb, cdbLength, timeout, data, dataLength, sense,
                                      senseLength, scsiStatus, commandStatus);
    lowLevel = context.lowLevelStatus;
    return sent;
}

bool aacraidRoute(uint32_t& lowLevel, const OsNode& node, const std::string& address, const std::string& parentAddress,
                  uint32_t direction, const uint8_t* cdb, uint8_t cdbLength, void* data, uint32_t dataLength,
                  void* sense, uint32_t senseLength, uint8_t& scsiStatus)
{
    if (AddressForm::Has(address, AddressForm::SCSI)) {
        uint8_t bus = 0, target = 0, lun = 0, srbStatus = 0;
        ParseScsiAddress(address, bus, target, lun);
        uint32_t transferred = 0, returnedSense = 0;
        return AacRawSrb(node, bus, target, lun, cdbLength, cdb, transferred, data, dataLength, direction, returnedSense,
                         sense, senseLength, scsiStatus, srbStatus, lowLevel);
    }
    if (AddressForm::Has(address, AddressForm::CISS))
        return AacSspCarrier(lowLevel, node, address, parentAddress, direction, cdb, cdbLength, data, dataLength, sense,
                             senseLength, scsiStatus);
    return false;
}

} // namespace

bool SgioPassThrough(uint32_t& lowLevel, const OsNode& node, uint16_t accessCode, const std::string& address,
                     const std::string& parentAddress, const std::string&, uint32_t direction, const uint8_t* cdb,
                     uint8_t cdbLength, void* data, uint32_t& dataLength, uint32_t timeout, void* sense,
                     uint32_t& senseLength, uint8_t& scsiStatus)
{
    if (!node.IsOpen()) {
        lowLevel = static_cast<uint32_t>(node.error);
        return false;
    }
    switch (accessCode) {
    case DeviceAddress::ACCESS_CONTROLLER_PASS_THROUGH:
        return controllerRoute(lowLevel, node, address, direction, cdb, cdbLength, data, dataLength, timeout, sense,
                               senseLength, scsiStatus);
    case DeviceAddress::ACCESS_AACRAID:
        return aacraidRoute(lowLevel, node, address, parentAddress, direction, cdb, cdbLength, data, dataLength, sense,
                            senseLength, scsiStatus);
    default:
        return node.bsg ? version4(lowLevel, node, direction, cdb, cdbLength, data, dataLength, timeout, sense,
                                   senseLength, scsiStatus)
                        : version3(lowLevel, node, direction, cdb, cdbLength, data, dataLength, timeout, sense,
                                   senseLength, scsiStatus);
    }
}
