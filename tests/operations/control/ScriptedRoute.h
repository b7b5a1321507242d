#pragma once

#include "commands/ATACommand.h"
#include "commands/BmicCommand.h"
#include "commands/SMPCommand.h"
#include "commands/ScsiCommand.h"
#include "sysmod/requests/TransportRoute.h"
#include "tests/schema/RouteAnswer.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The installed transport route for a test's lifetime: every controller command, SCSI command,
// ATA command and SMP exchange is recorded as it reached the route and answered by the script
// of its opcode (a BMIC opcode, a CDB's first byte, an ATA command, an SMP function). Without a
// script a send succeeds with nothing written.
namespace ControlTest {

using Interface::SysMod::Command::ATARequest;
using Interface::SysMod::Command::BMICRequest;
using Interface::SysMod::Command::SCSIRequest;
using Interface::SysMod::Command::SMPRequest;

struct SentBmic {
    std::string address;
    BMICRequest request;
    std::vector<std::uint8_t> data; // the bytes offered, as they were at the send
    CacheMode mode;
};

class ScriptedRoute : public RefusingRoute {
public:
    typedef std::function<bool(BMICRequest&)> BmicScript;
    typedef std::function<bool(SCSIRequest&)> ScsiScript;
    typedef std::function<bool(ATARequest&)> AtaScript;
    typedef std::function<bool(SMPRequest&)> SmpScript;

    ScriptedRoute() : m_previous(TransportRoute::install(std::shared_ptr<TransportRoute>(this, [](TransportRoute*) {}))) {}
    ~ScriptedRoute() override { TransportRoute::install(m_previous); }

    Completion sendBMIC(const ParsedDeviceAddress& address, BMICRequest& request, CacheMode mode) override
    {
        SentBmic sent = {address.text(), request, {}, mode};
        if (request.data != nullptr && request.direction != 0)
            sent.data.assign(static_cast<std::uint8_t*>(request.data),
                             static_cast<std::uint8_t*>(request.data) + request.dataLength);
        bmics.push_back(sent);
        const auto script = bmic.find(request.opcode);
        return routeAnswer(script == bmic.end() || script->second(request));
    }
    Completion sendSCSI(const ParsedDeviceAddress& address, SCSIRequest& request, CacheMode) override
    {
        scsis.push_back(address.text());
        const auto script = scsi.find(request.cdb != nullptr && request.cdbLength > 0 ? request.cdb[0] : 0);
        return routeAnswer(script == scsi.end() || script->second(request));
    }
    Completion sendSMP(const ParsedDeviceAddress& address, SMPRequest& request) override
    {
        smps.push_back(address.text());
        const auto script = smp.find(request.function);
        return routeAnswer(script == smp.end() || script->second(request));
    }
    Completion sendATA(const ParsedDeviceAddress& address, ATARequest& request, CacheMode) override
    {
        atas.push_back(address.text());
        const auto script = ata.find(request.command);
        return routeAnswer(script == ata.end() || script->second(request));
    }
    bool rescan(const ParsedDeviceAddress&) override { return true; }

    // The BMIC sends of one opcode.
    std::vector<SentBmic> sentBmic(std::uint8_t opcode) const
    {
        std::vector<SentBmic> found;
        for (const SentBmic& sent : bmics)
            if (sent.request.opcode == opcode)
                found.push_back(sent);
        return found;
    }

    std::map<std::uint8_t, BmicScript> bmic;
    std::map<std::uint8_t, ScsiScript> scsi;
    std::map<std::uint8_t, AtaScript> ata;
    std::map<std::uint8_t, SmpScript> smp;
    std::vector<SentBmic> bmics;
    std::vector<std::string> scsis;
    std::vector<std::string> atas;
    std::vector<std::string> smps;

private:
    std::shared_ptr<TransportRoute> m_previous;
};

// A script that writes a reply into the request's data buffer, cut to its length.
inline ScriptedRoute::BmicScript replyWith(const std::vector<std::uint8_t>& bytes)
{
    return [bytes](BMICRequest& request) {
        if (request.data != nullptr)
            std::memcpy(request.data, bytes.data(), bytes.size() < request.dataLength ? bytes.size() : request.dataLength);
        return true;
    };
}

// A controller command the controller refuses (command status 4, no SCSI status).
inline bool refused(BMICRequest& request)
{
    request.commandStatus = 4;
    return true;
}

} // namespace ControlTest
