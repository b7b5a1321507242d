#pragma once

// Transports that record what a command hands them and answer from a script of replies, so
// that command tests see the exact CDBs, registers and buffers without any device.

#include "commands/ATACommand.h"
#include "commands/LogicalIOCommand.h"
#include "commands/NVMECommand.h"
#include "commands/SMPCommand.h"
#include "commands/ScsiCommand.h"
#include "common/HexText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace TestSupport {

// One scripted answer of a transport.
struct ScriptedReply {
    std::vector<std::uint8_t> data;  // copied into a data-in buffer, at most its length
    std::uint8_t scsiStatus = 0;
    std::uint16_t commandStatus = 0;
    std::vector<std::uint8_t> sense; // copied into the request's sense buffer, at most its length
    std::uint32_t lowLevelStatus = 0;
    bool delivered = true;           // the transport's own answer
};

inline ScriptedReply replyWithData(const std::vector<std::uint8_t>& data)
{
    ScriptedReply reply;
    reply.data = data;
    return reply;
}

inline ScriptedReply checkCondition(const std::vector<std::uint8_t>& sense, std::uint8_t status = 0x02)
{
    ScriptedReply reply;
    reply.scsiStatus = status;
    reply.sense = sense;
    return reply;
}

// Copies as much of the bytes as the room takes.
inline void copyAtMost(void* destination, std::size_t room, const std::vector<std::uint8_t>& bytes)
{
    std::size_t count = std::min(bytes.size(), room);
    if (destination != nullptr && count > 0)
        std::memcpy(destination, bytes.data(), count);
}

inline std::string hexOf(const std::uint8_t* bytes, std::size_t count)
{
    return Common::toHexString(bytes, static_cast<unsigned>(count), " ");
}

// A sent SCSI request as the device saw it.
struct SentScsi {
    std::string cdb;                 // "12 01 83 00 9D 00"
    std::uint32_t direction;
    std::uint32_t dataLength;
    std::vector<std::uint8_t> dataOut; // the buffer's bytes when data goes out
    bool bypassCache;
    bool noCacheUpdate;
    std::uint32_t timeout;
};

class RecordingScsiDevice : public SCSIDevice {
public:
    std::vector<SentScsi> sent;
    std::deque<ScriptedReply> replies;
    ScriptedReply otherwise;          // the answer once the script is used up
    std::function<void()> onSend;     // runs inside every send, before the answer
    std::vector<Interface::SysMod::Command::SMPRequest> smpSent;
    ScriptedReply smpReply;

    void script(const ScriptedReply& reply) { replies.push_back(reply); }

    bool sendSCSI(ScsiCommand& command) override
    {
        Interface::SysMod::Command::SCSIRequest& request = command.getRequest();
        SentScsi record = {hexOf(request.cdb, request.cdbLength), request.direction, request.dataLength, {},
                           command.getBypassCache(), command.getNoCacheUpdate(), request.timeout};
        const std::uint8_t* data = static_cast<const std::uint8_t*>(request.data);
        bool out = request.direction == 2 || request.direction == 3 || request.direction == 4;
        if (out && data != nullptr)
            record.dataOut.assign(data, data + request.dataLength);
        sent.push_back(record);
        if (onSend)
            onSend();
        ScriptedReply reply = otherwise;
        if (!replies.empty()) {
            reply = replies.front();
            replies.pop_front();
        }
        bool in = request.direction == 0 || request.direction == 4;
        if (in)
            copyAtMost(request.data, request.dataLength, reply.data);
        copyAtMost(request.sense, request.senseLength, reply.sense);
        request.scsiStatus = reply.scsiStatus;
        request.commandStatus = reply.commandStatus;
        request.lowLevelStatus = reply.lowLevelStatus;
        return reply.delivered;
    }

    bool rescan() override { return false; }
    bool isExpander() override { return true; }

    bool sendSMP(SMPCommand& command) override
    {
        Interface::SysMod::Command::SMPRequest& request = command.getRequest();
        smpSent.push_back(request);
        request.functionResult = smpReply.scsiStatus;
        if (smpReply.lowLevelStatus != 0)
            request.lowLevelStatus = smpReply.lowLevelStatus;
        return smpReply.delivered;
    }

    std::vector<std::string> cdbs() const
    {
        std::vector<std::string> list;
        for (const SentScsi& s : sent)
            list.push_back(s.cdb);
        return list;
    }
};

class RecordingAtaDevice : public ATADevice {
public:
    std::vector<Interface::SysMod::Command::ATARequest> sent;
    std::vector<std::uint8_t> data;      // copied into a data-in buffer
    std::uint8_t returned[11] = {};
    std::uint8_t senseResponseCode = 0;
    bool delivered = true;

    bool sendATA(ATACommand& command) override
    {
        Interface::SysMod::Command::ATARequest& request = *command.getRequest();
        sent.push_back(request);
        if (request.direction == 0)
            copyAtMost(request.data, request.dataLength, data);
        std::memcpy(request.returnedRegisters, returned, sizeof returned);
        request.senseResponseCode = senseResponseCode;
        return delivered;
    }
};

class RecordingNvmeDevice : public NVMEDevice {
public:
    std::vector<Interface::SysMod::Command::NVMERequest> sent;
    std::vector<std::uint8_t> data; // written at the block's address, at most its data length
    bool delivered = true;

    bool sendNVMe(NVMECommand& command) override
    {
        Interface::SysMod::Command::NVMERequest& request = *command.getRequest();
        sent.push_back(request);
        std::uint64_t address;
        std::uint32_t length;
        std::memcpy(&address, request.command + 24, sizeof address);
        std::memcpy(&length, request.command + 36, sizeof length);
        copyAtMost(reinterpret_cast<void*>(static_cast<std::uintptr_t>(address)), length, data);
        return delivered;
    }
};

class RecordingLogicalIODevice : public LogicalIODevice {
public:
    std::vector<Interface::SysMod::Command::LogicalIORequest> sent;
    std::uint32_t lowLevelStatus = 0;
    bool delivered = true;

    bool sendLogicalIO(LogicalIOCommand& command) override
    {
        sent.push_back(command.getRequest());
        if (lowLevelStatus != 0)
            command.getRequest().lowLevelStatus = lowLevelStatus;
        return delivered;
    }
};

} // namespace TestSupport
