#pragma once

#include "commands/BmicCommand.h"
#include "core/transports/Transports.h"
#include "structures/ByteOrder.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace CommandsTest {

using Interface::SysMod::Command::BMICRequest;

// A controller's BMIC transport that records every request as it was sent and answers through
// a script: by default every send reaches the device and reports no status.
class RecordingBmicDevice : public BMICDevice {
public:
    struct Sent {
        BMICRequest request;
        std::vector<std::uint8_t> data; // the bytes offered, as they were at the send
    };

    RecordingBmicDevice(std::uint16_t maxLogical = 32, std::uint16_t maxPhysical = 128)
        : maxLogical(maxLogical), maxPhysical(maxPhysical)
    {
    }

    std::uint16_t getMaxLogicalDevices() override { return maxLogical; }
    std::uint16_t getMaxPhysicalDevices() override { return maxPhysical; }

    bool sendBMIC(BmicCommand& command) override
    {
        BMICRequest& request = command.getRequest();
        Sent sent = {request, {}};
        if (request.data != nullptr)
            sent.data.assign(static_cast<std::uint8_t*>(request.data),
                             static_cast<std::uint8_t*>(request.data) + request.dataLength);
        sends.push_back(sent);
        return answer ? answer(request) : true;
    }

    std::uint32_t getTransferSize(const unsigned char& opcode) override
    {
        std::map<unsigned char, std::uint32_t>::const_iterator size = sizes.find(opcode);
        return size == sizes.end() ? 0 : size->second;
    }

    void setTransferSize(const unsigned char& opcode, const std::uint32_t& size) override { sizes[opcode] = size; }

    std::uint16_t maxLogical;
    std::uint16_t maxPhysical;
    std::map<unsigned char, std::uint32_t> sizes;
    std::vector<Sent> sends;
    std::function<bool(BMICRequest&)> answer;
};

// The 10-byte CDB that carries a request, as hexadecimal bytes joined by blanks: byte 0 read
// (0x26) or write (0x27), byte 1 the index's low byte, bytes 2-5 the target, byte 6 the opcode,
// bytes 7-8 the block count (the data length when it is 0), byte 9 the index's high byte.
inline std::string cdbOf(const BMICRequest& request)
{
    const std::uint16_t length =
        static_cast<std::uint16_t>(request.blockCount != 0 ? request.blockCount : request.dataLength);
    const std::uint8_t bytes[10] = {
        static_cast<std::uint8_t>(request.direction == 0 ? 0x26 : 0x27),
        static_cast<std::uint8_t>(request.index & 0xFF),
        static_cast<std::uint8_t>(request.target >> 24),
        static_cast<std::uint8_t>(request.target >> 16),
        static_cast<std::uint8_t>(request.target >> 8),
        static_cast<std::uint8_t>(request.target),
        request.opcode,
        static_cast<std::uint8_t>(length >> 8),
        static_cast<std::uint8_t>(length),
        static_cast<std::uint8_t>(request.index >> 8),
    };
    std::string text;
    for (std::uint8_t byte : bytes) {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02X", byte);
        text += (text.empty() ? "" : " ") + std::string(digits);
    }
    return text;
}

// Answers: a controller that writes `length` as the reply's total-length member at `offset`.
inline std::function<bool(BMICRequest&)> announcing(std::uint32_t offset, std::uint32_t length)
{
    return [offset, length](BMICRequest& request) {
        const std::uint32_t stored = Common::littleEndian32(length);
        if (request.data != nullptr && offset + sizeof stored <= request.dataLength)
            std::memcpy(static_cast<std::uint8_t*>(request.data) + offset, &stored, sizeof stored);
        return true;
    };
}

// Answers: CHECK CONDITION with fixed-format sense carrying the key and additional sense code.
inline bool checkCondition(BMICRequest& request, std::uint8_t key, std::uint8_t asc, std::uint8_t ascq = 0)
{
    request.scsiStatus = 0x02;
    if (request.sense != nullptr && request.senseLength >= 14) {
        std::uint8_t* sense = static_cast<std::uint8_t*>(request.sense);
        sense[0] = 0x70;
        sense[2] = key;
        sense[12] = asc;
        sense[13] = ascq;
    }
    return false;
}

} // namespace CommandsTest
