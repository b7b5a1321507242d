#pragma once

#include "core/transports/Transports.h"
#include "sysmod/requests/Requests.h"

// One SMP frame exchange with an expander. The caller fills the request (its frame buffer must
// outlive execute) and reads the response fields back; there is no status decoding.
class SMPCommand {
public:
    SMPCommand();
    virtual ~SMPCommand();

    Interface::SysMod::Command::SMPRequest& getRequest() { return m_request; }

    // False when the transport failed or reported an error.
    bool execute(SCSIDevice& device);
    virtual bool send(SCSIDevice& device);

protected:
    Interface::SysMod::Command::SMPRequest m_request;
};
