#pragma once

#include "core/transports/Transports.h"
#include "sysmod/requests/Requests.h"

#include <cstdint>

// One block read or write of a logical drive through its operating-system block device. The
// data buffer belongs to the caller and must outlive execute.
class LogicalIOCommand {
public:
    LogicalIOCommand(bool write, void* data, std::uint32_t size, std::uint16_t count, std::uint64_t lba);
    virtual ~LogicalIOCommand();

    Interface::SysMod::Command::LogicalIORequest& getRequest() { return m_request; }

    // False when the transport failed or reported an error.
    bool execute(LogicalIODevice& device);
    virtual bool send(LogicalIODevice& device);

protected:
    Interface::SysMod::Command::LogicalIORequest m_request;
};
