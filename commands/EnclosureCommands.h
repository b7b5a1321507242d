#pragma once

#include "commands/CdbCommand.h"

#include <cstdint>
#include <string>

// The enclosure's configuration diagnostic page (page 1), 1,032 bytes; its page length and
// generation code are turned to host order.
class ReadEnclosureConfigurationDiagnosticPage : public CdbCommand {
public:
    static const std::uint32_t PAGE_LENGTH = 0x408;

    explicit ReadEnclosureConfigurationDiagnosticPage(void* buffer);

    // The enclosure processor's own version: the digits and dots of the product revision of
    // the first enclosure descriptor (page bytes 44-47).
    std::string getSEPVersion() const;

private:
    bool decode() override;
};

// The expander ASIC revision record of buffer 0xD0, 24 bytes; its word at bytes 20-23 is turned
// to host order.
class ReadExpanderAsicRevision : public CdbCommand {
public:
    static const std::uint32_t RECORD_LENGTH = 24;

    explicit ReadExpanderAsicRevision(void* buffer);

private:
    bool decode() override;
};

// A sub-component NVRAM area of the enclosure processor, as the bytes came. The READ BUFFER
// CDB carries 24 bits of length; the transfer takes no more than the CDB asks.
class ReadSEPSubComponentNVRAM : public CdbCommand {
public:
    ReadSEPSubComponentNVRAM(std::uint8_t bufferId, void* buffer, const std::uint32_t& length);
};

// Zoning and configuration-mode registers of the enclosure processor (READ(10)/WRITE(10)
// shaped vendor CDBs).
class ReadSEPZoning : public CdbCommand {
public:
    explicit ReadSEPZoning(void* buffer); // 2 bytes
};

class WriteSEPZoning : public CdbCommand {
public:
    explicit WriteSEPZoning(std::uint8_t enable);
};

class ReadSEPConfigurationMode : public CdbCommand {
public:
    explicit ReadSEPConfigurationMode(void* buffer); // 4 bytes
};

class WriteSEPConfigurationMode : public CdbCommand {
public:
    explicit WriteSEPConfigurationMode(std::uint8_t mode);
};
