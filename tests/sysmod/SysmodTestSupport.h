#pragma once

#include "emulator/kernel/Wire.h"
#include "sysmod/requests/Requests.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Small readers of blocks and a request builder the transport tests share.

inline std::string hexOf(const uint8_t* bytes, size_t length)
{
    return Emu::Wire::hex(bytes, length);
}

// Bytes offset to offset + length of a block, as far as the block reaches.
inline std::string hexOf(const std::vector<uint8_t>& bytes, size_t offset, size_t length)
{
    if (offset >= bytes.size())
        return std::string();
    return Emu::Wire::hex(bytes.data() + offset, std::min(length, bytes.size() - offset));
}

inline uint32_t little32(const std::vector<uint8_t>& bytes, size_t offset)
{
    return offset + 4 <= bytes.size() ? Emu::Wire::le32(bytes.data(), offset) : 0;
}

inline Interface::SysMod::Command::SCSIRequest scsiRequest(const uint8_t* cdb, uint8_t length, uint32_t direction,
                                                           std::vector<uint8_t>& data, std::vector<uint8_t>& sense)
{
    Interface::SysMod::Command::SCSIRequest request = {};
    request.direction = direction;
    request.timeout = 30;
    request.cdb = cdb;
    request.cdbLength = length;
    request.data = data.data();
    request.dataLength = static_cast<uint32_t>(data.size());
    request.sense = sense.data();
    request.senseLength = static_cast<uint32_t>(sense.size());
    return request;
}
