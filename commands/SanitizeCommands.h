#pragma once

#include "commands/CdbCommand.h"

#include <cstdint>

// SANITIZE, immediate. Overwrite sends its own one-pass zero-pattern parameter list; block
// erase, cryptographic erase and exit-failure-mode send none. The buffer of the constructor is
// not sent: every list the command sends is its own.
class SCSISanitize : public CdbCommand {
public:
    static const std::uint8_t OVERWRITE = 0x01;
    static const std::uint8_t BLOCK_ERASE = 0x02;
    static const std::uint8_t CRYPTOGRAPHIC_ERASE = 0x03;
    static const std::uint8_t EXIT_FAILURE_MODE = 0x1F;

    SCSISanitize(void* buffer, const std::uint32_t& length, std::uint8_t serviceAction, std::uint8_t ause);

private:
    std::uint8_t m_parameters[8];
};

// REQUEST SENSE; never served from or kept in the reply cache.
class SCSIRequestSense : public CdbCommand {
public:
    SCSIRequestSense(void* buffer, const std::uint32_t& length);
    bool send(SCSIDevice& device) override;
};

// REPORT SUPPORTED OPERATION CODES; never served from or kept in the reply cache.
class SCSIReportSupportedOpCodes : public CdbCommand {
public:
    SCSIReportSupportedOpCodes(void* buffer, const std::uint32_t& length, std::uint8_t operationCode,
                               std::uint8_t serviceAction, std::uint8_t reportingOptions);
    bool send(SCSIDevice& device) override;
};

class TestUnitReady : public CdbCommand {
public:
    TestUnitReady();
};
