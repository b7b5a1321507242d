#pragma once

#include "commands/CdbCommand.h"

#include <cstdint>

// The enclosure's switch configuration buffer (buffer 1, 352 bytes); its 16-bit fields at bytes
// 2-3 and 16-17 are big-endian on the wire and in host order in memory.
class ReadSwitchConfiguration : public CdbCommand {
public:
    static const std::uint32_t CONFIGURATION_LENGTH = 352;

    explicit ReadSwitchConfiguration(void* buffer);

private:
    bool decode() override;
};

// Writes the switch configuration, then waits for the device with TEST UNIT READY every 2 s,
// 120 times at most; a device that never answers still counts as done.
class WriteSwitchConfiguration : public CdbCommand {
public:
    explicit WriteSwitchConfiguration(const void* configuration);

    bool send(SCSIDevice& device) override;

private:
    std::uint8_t m_configuration[ReadSwitchConfiguration::CONFIGURATION_LENGTH];
    std::uint8_t m_wire[ReadSwitchConfiguration::CONFIGURATION_LENGTH];
};

class ReadChassisSerialNumber : public CdbCommand {
public:
    static const std::uint32_t SERIAL_LENGTH = 32;

    explicit ReadChassisSerialNumber(void* buffer);
};

// Writes the chassis serial number, then waits for the device with TEST UNIT READY every 500 ms,
// 59 times at most; a device that never answers still counts as done.
class WriteChassisSerialNumber : public CdbCommand {
public:
    explicit WriteChassisSerialNumber(const void* serialNumber);

    bool send(SCSIDevice& device) override;

private:
    std::uint8_t m_serialNumber[ReadChassisSerialNumber::SERIAL_LENGTH];
};

// The controller message that makes it scan for its devices again.
class CISSScan : public CdbCommand {
public:
    CISSScan();
};
