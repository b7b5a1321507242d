#pragma once

#include "core/transports/Transports.h"

#include <cstdint>

// A request to a device behind a CSMI host-bus adapter. The transport reads the request's
// first byte; the rest of the request buffer is zero.
class CSMICommand {
public:
    static constexpr unsigned REQUEST_LENGTH = 8;

    virtual ~CSMICommand();

    // Builds the request in a zeroed buffer of its own and hands it to the device's transport.
    bool send(CSMIDevice& device);

protected:
    // Fills the request buffer (REQUEST_LENGTH bytes) and passes it to the transport.
    virtual bool transmit(CSMIDevice& device, unsigned char* request) = 0;
};

// Pauses (any non-zero action) or resumes (0) the background activity of a device behind a CSMI
// host-bus adapter, the way a controller's pause and resume commands do for its own devices.
class CSMIPauseResumeActivity : public CSMICommand {
public:
    static constexpr std::uint8_t PAUSE = 1;
    static constexpr std::uint8_t RESUME = 0;

    explicit CSMIPauseResumeActivity(unsigned char action) : m_action(action) {}

protected:
    bool transmit(CSMIDevice& device, unsigned char* request) override;

private:
    const unsigned char m_action;
};
