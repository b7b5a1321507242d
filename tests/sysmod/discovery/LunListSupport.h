#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "emulator/kernel/DeviceRequests.h"
#include "emulator/kernel/Kernel.h"

// CISS LUN reports as a controller answers them: a big-endian list length, four reserved
// bytes, then 24-byte entries.
typedef std::vector<std::uint8_t> Bytes;

inline Bytes LunEntry(std::initializer_list<std::pair<std::size_t, std::uint8_t>> set)
{
    Bytes entry(24, 0);
    for (const auto& byte : set)
        entry[byte.first] = byte.second;
    return entry;
}

inline Bytes LunList(const std::vector<Bytes>& entries, std::uint32_t announced)
{
    Bytes reply = {static_cast<std::uint8_t>(announced >> 24), static_cast<std::uint8_t>(announced >> 16),
                   static_cast<std::uint8_t>(announced >> 8), static_cast<std::uint8_t>(announced), 0, 0, 0, 0};
    for (const Bytes& entry : entries)
        reply.insert(reply.end(), entry.begin(), entry.end());
    return reply;
}

inline Bytes LunList(const std::vector<Bytes>& entries)
{
    return LunList(entries, static_cast<std::uint32_t>(entries.size() * 24));
}

inline Emu::ScsiReply DataReply(const Bytes& data)
{
    Emu::ScsiReply reply;
    reply.data = data;
    return reply;
}

// The allocation lengths (CDB bytes 6-9) of the commands with this opcode, in order.
inline std::vector<std::uint32_t> AllocationLengths(const Emu::Kernel& kernel, std::uint8_t opcode)
{
    std::vector<std::uint32_t> lengths;
    for (const Emu::LogEntry& entry : kernel.log()) {
        const std::string cdb = entry.get("cdb");
        if (cdb.size() >= 20 && std::stoul(cdb.substr(0, 2), nullptr, 16) == opcode)
            lengths.push_back(static_cast<std::uint32_t>(std::stoul(cdb.substr(12, 8), nullptr, 16)));
    }
    return lengths;
}
