#pragma once

#include "sysmod/requests/DeviceAddress.h"

#include <cstdint>
#include <string>
#include <vector>

// Requests sent the way the program sends them: through the operating-system layer's send
// entry points, to a device address record, down to the emulated kernel and its models.
namespace SysmodSend {

struct Outcome {
    bool sent = false;
    uint8_t scsiStatus = 0;
    uint16_t commandStatus = 0;
    std::vector<uint8_t> data;
    std::vector<uint8_t> sense;
};

// A controller command reading `length` bytes.
Outcome bmicRead(const std::string& record, uint8_t opcode, uint32_t target, uint16_t index, uint32_t length);
// A controller command writing `data`; `blockCount` goes into CDB bytes 7-8 when not 0.
Outcome bmicWrite(const std::string& record, uint8_t opcode, const std::vector<uint8_t>& data, uint32_t blockCount = 0);
// A controller command without data.
Outcome bmicNoData(const std::string& record, uint8_t opcode, uint32_t target = 0);
// A SCSI command reading `length` bytes (direction 0), or without data when length is 0.
Outcome scsiRead(const std::string& record, const std::vector<uint8_t>& cdb, uint32_t length);

DeviceAddressFields fields(const std::string& record);
// A device address record for a CISS LUN behind the controller of `controllerRecord`.
std::string lunRecord(const std::string& controllerRecord, const std::vector<uint8_t>& lun);

} // namespace SysmodSend
