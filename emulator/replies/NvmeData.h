#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Admin-command data of an NVMe controller, laid out as the NVM Express base standard
// gives it; numbers least significant byte first.
namespace Emu {
namespace Nvme {

struct ControllerIdentity {
    uint16_t vendor = 0;
    uint16_t subsystemVendor = 0;
    std::string serial;           // 20 characters at byte 4
    std::string model;            // 40 at byte 24
    std::string firmware;         // 8 at byte 64
    uint32_t namespaces = 1;
    uint16_t warningTemperatureK = 343;
    uint16_t criticalTemperatureK = 358;
};
// IDENTIFY with CNS 1: the 4096-byte controller data structure.
std::vector<uint8_t> identifyController(const ControllerIdentity& identity);

struct NamespaceIdentity {
    uint64_t blocks = 0;
    uint32_t blockSize = 512;
};
// IDENTIFY with CNS 0: the namespace data structure (size, capacity, one LBA format).
std::vector<uint8_t> identifyNamespace(const NamespaceIdentity& identity);

struct Health {
    uint8_t criticalWarning = 0;
    uint16_t temperatureK = 310;
    uint8_t availableSparePct = 100;
    uint8_t spareThresholdPct = 10;
    uint8_t usedPct = 0;
    uint64_t powerOnHours = 0;
    uint64_t powerCycles = 0;
};
// GET LOG PAGE 02h, SMART / health information: 512 bytes (warning at 0, temperature at 1,
// spare at 3, used at 5, power cycles at 112, power-on hours at 128).
std::vector<uint8_t> healthLog(const Health& health);

} // namespace Nvme
} // namespace Emu
