#pragma once

#include <string>

class BmicCommand;
class ScsiCommand;
class SMPCommand;
class ATACommand;
class NVMECommand;
class LogicalIOCommand;

namespace Schema {

// Where the concrete transports of the device kinds hand their commands: the command layer
// implements this with its reply cache and the operating-system sends, and installs it once.
// Each call carries the address record of the device the transport belongs to and answers
// whether the command was delivered under its family's success rule.
class TransportRoute {
public:
    virtual ~TransportRoute();

    virtual bool sendBMIC(const std::string& address, BmicCommand& command) = 0;
    virtual bool sendSCSI(const std::string& address, ScsiCommand& command) = 0;
    virtual bool sendSMP(const std::string& address, SMPCommand& command) = 0;
    virtual bool rescan(const std::string& address) = 0;
    virtual bool sendATA(const std::string& address, ATACommand& command) = 0;
    virtual bool sendCSMI(const std::string& address, const unsigned char& action) = 0;
    virtual bool sendNVMe(const std::string& address, NVMECommand& command) = 0;
    virtual bool sendLogicalIO(const std::string& address, LogicalIOCommand& command) = 0;
};

// The installed route, or null before one is installed: every send then answers false.
TransportRoute* transportRoute();

// Installs a route (not owned) and returns the one it replaces.
TransportRoute* setTransportRoute(TransportRoute* route);

} // namespace Schema
