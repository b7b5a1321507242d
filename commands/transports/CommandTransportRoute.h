#pragma once

#include "sysmod/requests/TransportRoute.h"

// The command layer's route for the transports of the device kinds: every send goes through
// the command reply cache to the operating-system layer and comes back as how its request
// ended. With command profiling on each send logs the processor time it took. The storage
// adapters come from the cache's lists.
class CommandTransportRoute : public TransportRoute {
public:
    bool listStorageAdapters(StorageAdapterIterator& adapters) override;
    Completion sendBMIC(const ParsedDeviceAddress& address, Interface::SysMod::Command::BMICRequest& request,
                        CacheMode mode) override;
    Completion sendSCSI(const ParsedDeviceAddress& address, Interface::SysMod::Command::SCSIRequest& request,
                        CacheMode mode) override;
    Completion sendSMP(const ParsedDeviceAddress& address, Interface::SysMod::Command::SMPRequest& request) override;
    bool rescan(const ParsedDeviceAddress& address) override;
    Completion sendATA(const ParsedDeviceAddress& address, Interface::SysMod::Command::ATARequest& request,
                       CacheMode mode) override;
    bool sendCSMI(const ParsedDeviceAddress& address, const unsigned char& action) override;
    Completion sendNVMe(const ParsedDeviceAddress& address, Interface::SysMod::Command::NVMERequest& request) override;
    Completion sendLogicalIO(const ParsedDeviceAddress& address,
                             Interface::SysMod::Command::LogicalIORequest& request) override;
};
