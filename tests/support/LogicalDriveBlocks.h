#pragma once

#include "emulator/kernel/ScriptedTarget.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The 512-byte blocks of one logical drive behind an emulated controller, as READ(16) and
// WRITE(16) to its LUN reach them. A block never written reads as zeros; every transfer is
// noted as "R <lba>" or "W <lba>".
class LogicalDriveBlocks {
public:
    typedef std::vector<std::uint8_t> Bytes;
    static const std::size_t BLOCK = 512;

    // address: the emulated kernel's address of the drive ("lun:...").
    LogicalDriveBlocks(Emu::ScriptedTarget& controller, const std::string& address) : m_address(address)
    {
        controller.onScsi([this](const Emu::ScsiRequest& request, Emu::ScsiReply& reply) {
            return transfer(request, reply);
        });
    }

    Bytes& block(std::uint64_t lba)
    {
        Bytes& bytes = m_blocks[lba];
        bytes.resize(BLOCK, 0);
        return bytes;
    }

    std::vector<std::string> transfers;

private:
    static std::uint64_t big(const std::vector<std::uint8_t>& cdb, std::size_t offset, std::size_t width)
    {
        std::uint64_t value = 0;
        for (std::size_t index = 0; index < width; ++index)
            value = value << 8 | cdb[offset + index];
        return value;
    }

    bool transfer(const Emu::ScsiRequest& request, Emu::ScsiReply& reply)
    {
        if (request.address != m_address || request.cdb.size() != 16
            || (request.cdb[0] != 0x88 && request.cdb[0] != 0x8A))
            return false;
        const std::uint64_t lba = big(request.cdb, 2, 8);
        const std::uint64_t count = big(request.cdb, 10, 4);
        const bool read = request.cdb[0] == 0x88;
        transfers.push_back((read ? "R " : "W ") + std::to_string(lba));
        for (std::uint64_t index = 0; index < count; ++index) {
            Bytes& bytes = block(lba + index);
            if (read) {
                reply.data.insert(reply.data.end(), bytes.begin(), bytes.end());
            } else if (request.dataOut.size() >= (index + 1) * BLOCK) {
                bytes.assign(request.dataOut.begin() + static_cast<long>(index * BLOCK),
                             request.dataOut.begin() + static_cast<long>((index + 1) * BLOCK));
            }
        }
        return true;
    }

    std::string m_address;
    std::map<std::uint64_t, Bytes> m_blocks;
};
