#pragma once

#include "sysmod/requests/CompletionStatus.h"
#include "sysmod/requests/DeviceAddress.h"
#include "sysmod/requests/Requests.h"

#include <memory>

class StorageAdapterIterator;

// What a send may do with the reply cache: look a read up and keep a missed reply, look up only,
// or neither (a command that must reach the device, and whose reply must not be kept).
enum class CacheMode { USE, LOOK_UP_ONLY, BYPASS };

// A command's two cache flags as one mode; bypassing wins.
inline CacheMode cacheModeOf(bool bypassCache, bool noCacheUpdate)
{
    return bypassCache ? CacheMode::BYPASS : noCacheUpdate ? CacheMode::LOOK_UP_ONLY : CacheMode::USE;
}

// The one way from the device kinds and discovery to the machine: the transports the device
// kinds carry hand their requests here, and discovery asks here for the storage adapters. The
// command layer's implementation sends through the reply cache to the operating-system layer.
// A send takes the address record of the device (parsed once, when the device's transport was
// made), the request the command filled and what the cache may do; it never sees the command.
// It answers how the request ended, whole: the device kinds apply their family's success rule.
//
// The report library's start-up installs the command layer's route for the process unless one is
// installed already, and this class owns it; a test installs its own (emulated or recorded) for
// a scope. Before any is installed every send fails.
class TransportRoute {
public:
    virtual ~TransportRoute();

    // Fills the iterator's lists with the adapters the route keeps (the reply cache's lists, a
    // test's records) and answers true; false, with nothing filled, for a route that keeps none,
    // and the iterator asks the operating system itself.
    virtual bool listStorageAdapters(StorageAdapterIterator& adapters);

    typedef Interface::SysMod::Command::CompletionStatus Completion;

    virtual Completion sendBMIC(const ParsedDeviceAddress& address, Interface::SysMod::Command::BMICRequest& request,
                                CacheMode mode) = 0;
    virtual Completion sendSCSI(const ParsedDeviceAddress& address, Interface::SysMod::Command::SCSIRequest& request,
                                CacheMode mode) = 0;
    virtual Completion sendSMP(const ParsedDeviceAddress& address, Interface::SysMod::Command::SMPRequest& request) = 0;
    virtual bool rescan(const ParsedDeviceAddress& address) = 0;
    // ATA replies are never kept: the mode is taken and changes nothing.
    virtual Completion sendATA(const ParsedDeviceAddress& address, Interface::SysMod::Command::ATARequest& request,
                               CacheMode mode) = 0;
    virtual bool sendCSMI(const ParsedDeviceAddress& address, const unsigned char& action) = 0;
    virtual Completion sendNVMe(const ParsedDeviceAddress& address, Interface::SysMod::Command::NVMERequest& request) = 0;
    virtual Completion sendLogicalIO(const ParsedDeviceAddress& address,
                                     Interface::SysMod::Command::LogicalIORequest& request) = 0;

    // The installed route, borrowed for one call; null while none is installed.
    static TransportRoute* current();
    // Takes a share of the route and installs it; returns the one it replaces.
    static std::shared_ptr<TransportRoute> install(std::shared_ptr<TransportRoute> route);
};

// Installs a route for the lifetime of a scope, then puts the previous one back.
class ScopedTransportRoute {
public:
    explicit ScopedTransportRoute(std::shared_ptr<TransportRoute> route);
    ~ScopedTransportRoute();
    ScopedTransportRoute(const ScopedTransportRoute&) = delete;
    ScopedTransportRoute& operator=(const ScopedTransportRoute&) = delete;

private:
    std::shared_ptr<TransportRoute> m_previous;
};
