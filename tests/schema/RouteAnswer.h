#pragma once

#include "sysmod/requests/TransportRoute.h"

// The completion a test route hands up for an answer it decided itself: delivered cleanly or
// not. The statuses it wrote stay in the request, where the command reads them.
inline TransportRoute::Completion routeAnswer(bool deliveredCleanly)
{
    TransportRoute::Completion completion;
    completion.delivered = deliveredCleanly;
    return completion;
}

// A test route that refuses every send and rescan: a double overrides only what it scripts.
class RefusingRoute : public TransportRoute {
public:
    Completion sendBMIC(const ParsedDeviceAddress&, Interface::SysMod::Command::BMICRequest&, CacheMode) override
    {
        return routeAnswer(false);
    }
    Completion sendSCSI(const ParsedDeviceAddress&, Interface::SysMod::Command::SCSIRequest&, CacheMode) override
    {
        return routeAnswer(false);
    }
    Completion sendSMP(const ParsedDeviceAddress&, Interface::SysMod::Command::SMPRequest&) override
    {
        return routeAnswer(false);
    }
    bool rescan(const ParsedDeviceAddress&) override { return false; }
    Completion sendATA(const ParsedDeviceAddress&, Interface::SysMod::Command::ATARequest&, CacheMode) override
    {
        return routeAnswer(false);
    }
    bool sendCSMI(const ParsedDeviceAddress&, const unsigned char&) override { return false; }
    Completion sendNVMe(const ParsedDeviceAddress&, Interface::SysMod::Command::NVMERequest&) override
    {
        return routeAnswer(false);
    }
    Completion sendLogicalIO(const ParsedDeviceAddress&, Interface::SysMod::Command::LogicalIORequest&) override
    {
        return routeAnswer(false);
    }
};
