/*
 * Builds BMIC and SCSI request structures around buffers held in the returned Outcome and sends
 * them through the program's send entry points. It copies back whether the send succeeded and both
 * status values. It also splits device address records and builds a CISS LUN record.
 */
#include "SysmodSend.h"

#include "sysmod/transport/SendEntryPoints.h"

#include <cstdio>

namespace SysmodSend {

namespace {

// A controller command: direction 0 reads into `data`, 2 writes it, 5 sends none.
Outcome bmic(const std::string& record, uint32_t direction, uint8_t opcode, uint32_t target, uint16_t index,
             std::vector<uint8_t> data, uint32_t blockCount)
{
    Outcome out;
    // The request points into out.data and out.sense, so both are filled before the request is
    // built, and the reply lands in the Outcome itself.
    out.data = std::move(data);
    out.sense.assign(32, 0);
    Interface::SysMod::Command::BMICRequest r{};
    r.direction = direction;
    r.timeout = 30;
    r.opcode = opcode;
    r.target = target;
    r.index = index;
    // An empty buffer is passed as a null pointer with length 0.
    r.data = out.data.empty() ? nullptr : out.data.data();
    r.dataLength = static_cast<uint32_t>(out.data.size());
    r.sense = out.sense.data();
    r.senseLength = 32;
    r.blockCount = blockCount;
    out.sent = Interface::SysMod::SendBMICCommand(record, r);
    out.scsiStatus = r.scsiStatus;
    out.commandStatus = r.commandStatus;
    return out;
}

} // namespace

Outcome bmicRead(const std::string& record, uint8_t opcode, uint32_t target, uint16_t index, uint32_t length)
{
    return bmic(record, 0, opcode, target, index, std::vector<uint8_t>(length, 0), 0);
}

Outcome bmicWrite(const std::string& record, uint8_t opcode, const std::vector<uint8_t>& data, uint32_t blockCount)
{
    return bmic(record, 2, opcode, 0, 0, data, blockCount);
}

Outcome bmicNoData(const std::string& record, uint8_t opcode, uint32_t target)
{
    return bmic(record, 5, opcode, target, 0, {}, 0);
}

Outcome scsiRead(const std::string& record, const std::vector<uint8_t>& cdb, uint32_t length)
{
    Outcome out;
    out.data.assign(length, 0);
    out.sense.assign(32, 0);
    Interface::SysMod::Command::SCSIRequest r{};
    // A length of 0 selects direction 5 and a null data pointer.
    r.direction = length != 0 ? 0 : 5;
    r.timeout = 30;
    r.cdb = cdb.data();
    r.cdbLength = static_cast<uint8_t>(cdb.size());
    r.data = length != 0 ? out.data.data() : nullptr;
    r.dataLength = length;
    r.sense = out.sense.data();
    r.senseLength = 32;
    out.sent = Interface::SysMod::SendSCSICommand(record, r);
    out.scsiStatus = r.scsiStatus;
    out.commandStatus = r.commandStatus;
    return out;
}

DeviceAddressFields fields(const std::string& record)
{
    DeviceAddressFields f;
    SplitDeviceAddress(record, f);
    return f;
}

std::string lunRecord(const std::string& controllerRecord, const std::vector<uint8_t>& lun)
{
    DeviceAddressFields controller = fields(controllerRecord);
    DeviceAddressFields device;
    // The LUN record keeps the controller's fields 3, 4 and 20, and moves its field 21 to field
    // 24.
    device[3] = controller[3];
    device[4] = controller[4];
    device[20] = controller[20];
    std::string hex;
    // Each LUN byte becomes two uppercase hex digits, so {0x00, 0x4A} gives "CISS:004A".
    for (uint8_t b : lun) {
        char two[3];
        std::snprintf(two, sizeof two, "%02X", b);
        hex += two;
    }
    device[21] = "CISS:" + hex;
    device[24] = controller[21];
    return JoinDeviceAddress(device);
}

} // namespace SysmodSend
