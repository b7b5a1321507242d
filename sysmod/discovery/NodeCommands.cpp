/*
 * Sends discovery's own requests on a node it opened. ReadScsi runs one data-in command through
 * SCSI generic pass-through, and InquireVpdPage builds the six-byte INQUIRY for a VPD page on top
 * of it. VpdSerialNumber then takes the serial text out of the reply buffer that call filled.
 */
#include "sysmod/discovery/NodeCommands.h"

#include "common/StringUtils.h"
#include "sysmod/requests/DeviceAddress.h"
#include "sysmod/transport/ScsiGenericPassThrough.h"
#include "sysmod/requests/Requests.h"

#include <algorithm>

namespace NodeCommands {

namespace {

const std::size_t VPD_HEADER = 4;

} // namespace

bool ReadScsi(OsNode& node, const std::uint8_t* cdb, std::uint8_t cdbLength, void* data, std::uint32_t length,
              std::uint32_t* status)
{
    Interface::SysMod::Command::SCSIRequest request = {};
    request.direction = Interface::SysMod::Command::DIRECTION_IN;
    request.timeout = DISCOVERY_TIMEOUT;
    request.cdb = cdb;
    request.cdbLength = cdbLength;
    request.data = data;
    request.dataLength = length;
    const std::string none;
    const PassThroughStatus result =
        SgioPassThrough(node, PassThroughTarget{DeviceAddress::ACCESS_SCSI_GENERIC, none, none}, request);
    // The low-level status is handed back whether or not the command completed.
    if (status != nullptr)
        *status = result.lowLevel;
    // A reply that carries no SCSI status counts as status 0, so delivery alone decides it.
    return result.delivered && result.scsiStatus.value_or(0) == 0;
}

bool Ioctl(OsNode& node, unsigned long request, void* argument)
{
    std::int32_t error = 0;
    // A closed node fails without any ioctl being issued, and the error code is not passed on.
    return node.IsOpen() && IoctlChecked(node.fd, static_cast<std::uint32_t>(request), argument, error);
}

bool InquireVpdPage(OsNode& node, std::uint8_t page, std::uint8_t (&reply)[96], std::uint32_t* status)
{
    const std::uint8_t cdb[6] = {0x12, 0x01, page, 0x00, sizeof reply, 0x00};
    return ReadScsi(node, cdb, sizeof cdb, reply, sizeof reply, status);
}

bool VpdSerialNumber(const std::uint8_t (&reply)[96], std::string& serial)
{
    const std::size_t length = reply[3];
    if (length <= 4)
        return false;
    // Bytes 0-3 are the page header, so at most 92 serial bytes fit: a page length of 20 takes 20
    // bytes, and one of 200 takes 92.
    const std::size_t held = std::min(length, sizeof reply - VPD_HEADER);
    serial = Trim(std::string(reinterpret_cast<const char*>(reply) + VPD_HEADER, held));
    return true;
}

} // namespace NodeCommands
