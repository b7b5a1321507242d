#pragma once

#include "commands/CdbCommand.h"

#include <cstdint>

// MODE SENSE(10) of one page without block descriptors, into the caller's buffer.
class SCSIModeSense : public CdbCommand {
public:
    SCSIModeSense(void* buffer, const std::uint32_t& length, std::uint8_t pageCode, std::uint8_t subpageCode);
};

class ModeSelect6 : public CdbCommand {
public:
    ModeSelect6(void* buffer, std::uint8_t length);
};

// MODE SELECT(10).
class SCSIModeSelect : public CdbCommand {
public:
    SCSIModeSelect(void* buffer, const std::uint32_t& length, std::uint8_t pf, std::uint8_t sp);
};
