#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// What a CSMI adapter writes after the 20-byte ioctl header of its control-node blocks, and the
// SMP response frames of an expander. Offsets in the comments count from the block's start,
// header included, as the driver interface lays the blocks out.
namespace Emu {
namespace Csmi {

const size_t HEADER = 20;

struct Revision {
    uint16_t major = 0, minor = 0, build = 0, release = 0;
};
// "20.100.0.0" -> 20, 100, 0, 0; missing parts are 0.
Revision parseRevision(const std::string& text);

// Driver information (196 bytes): name at 20, description at 101, revision at 182-188, CSMI
// revision at 190-192.
std::vector<uint8_t> driverInfo(const std::string& name, const std::string& description, const Revision& driver);

struct Configuration {
    uint32_t boardId = 0;
    uint16_t slot = 0xFFFF;
    uint8_t bus = 0, device = 0, function = 0;
    std::string serial;
    Revision firmware, bios;
};
// Controller configuration (200 bytes): board id at 32, slot at 36, class 38, bus type 39, PCI
// bus, device and function at 40-42, serial number at 72, firmware revision at 154-160, BIOS
// revision at 162-168.
std::vector<uint8_t> controllerConfiguration(const Configuration& configuration);
// Controller status (56 bytes): status at 20 (1 good), offline reason at 24.
std::vector<uint8_t> controllerStatus(uint32_t status);

// Device types and target protocols of the identify frames.
const uint8_t END_DEVICE = 0x10;
const uint8_t EDGE_EXPANDER = 0x20;
const uint8_t FANOUT_EXPANDER = 0x30;
const uint8_t PROTOCOL_SATA = 0x01, PROTOCOL_SMP = 0x02, PROTOCOL_STP = 0x04, PROTOCOL_SSP = 0x08;

struct Phy {
    uint8_t identifier = 0;
    uint8_t port = 0;
    uint64_t sasAddress = 0;      // the adapter's own
    uint8_t linkRate = 0x0A;      // negotiated: 6 Gbit/s
    uint8_t attachedType = 0;     // 0: nothing attached
    uint8_t attachedProtocols = 0;
    uint64_t attachedSasAddress = 0;
    uint8_t attachedPhy = 0;
};
// Phy information (2072 bytes): the phy count at 20, then 32 entities of 64 bytes from 24:
// own device type +0, initiator protocols +2, SAS address +12, phy +20, port +28, link rate
// +29, attached device type +36, attached target protocols +39, attached SAS address +48,
// attached phy +56. Phys beyond 32 are counted but have no entity.
std::vector<uint8_t> phyInfo(const std::vector<Phy>& phys, unsigned count);

} // namespace Csmi

namespace Smp {

// REPORT GENERAL response: frame type 0x41, function 0x00, result 0, the number of phys at 9.
std::vector<uint8_t> reportGeneral(uint8_t phys, uint16_t changeCount);

struct Discovered {
    uint8_t phy = 0;
    uint64_t sasAddress = 0;      // the expander's own
    uint8_t attachedType = 0;     // 0 nothing, 1 end device, 2 edge expander, 3 fan-out expander
    uint8_t attachedTargetProtocols = 0; // SATA 0x01, SMP 0x02, STP 0x04, SSP 0x08
    uint64_t attachedSasAddress = 0;
    uint8_t attachedPhy = 0;
    uint8_t linkRate = 0x0A;
    bool virtualPhy = false;
};
// DISCOVER response: function 0x10; phy at 9, attached device type in bits 6-4 of 12, link
// rate at 13, attached target protocols at 15, SAS address at 16, attached SAS address at 24,
// attached phy at 32, virtual phy in bit 7 of 43.
std::vector<uint8_t> discover(const Discovered& phy);
// A response that reports a function result (0x10: phy does not exist).
std::vector<uint8_t> failure(uint8_t function, uint8_t result);

} // namespace Smp
} // namespace Emu
