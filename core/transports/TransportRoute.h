#pragma once

#include "core/transports/Transports.h"

#include <memory>
#include <string>

class StorageAdapterIterator;

// The one way from the device kinds and discovery to the machine: the transports the device
// kinds carry hand their commands here, and discovery asks here for the storage adapters. The
// command layer's implementation sends through the reply cache to the operating-system layer.
// Each send carries the address record of the device the transport belongs to and answers
// whether the command was delivered under its family's success rule.
//
// The program's start-up installs one route for the process, and this class owns it; a test
// installs its own (emulated or recorded) for a scope. Before any is installed every send fails.
class TransportRoute {
public:
    virtual ~TransportRoute();

    // Fills the iterator's lists with the adapters the route keeps (the reply cache's lists, a
    // test's records) and answers true; false, with nothing filled, for a route that keeps none,
    // and the iterator asks the operating system itself.
    virtual bool listStorageAdapters(StorageAdapterIterator& adapters);

    virtual bool sendBMIC(const std::string& address, BmicCommand& command) = 0;
    virtual bool sendSCSI(const std::string& address, ScsiCommand& command) = 0;
    virtual bool sendSMP(const std::string& address, SMPCommand& command) = 0;
    virtual bool rescan(const std::string& address) = 0;
    virtual bool sendATA(const std::string& address, ATACommand& command) = 0;
    virtual bool sendCSMI(const std::string& address, const unsigned char& action) = 0;
    virtual bool sendNVMe(const std::string& address, NVMECommand& command) = 0;
    virtual bool sendLogicalIO(const std::string& address, LogicalIOCommand& command) = 0;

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
