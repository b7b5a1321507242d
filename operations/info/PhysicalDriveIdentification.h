#pragma once

#include "commands/Designators.h"
#include "common/List.h"
#include "common/SharedPtr.h"
#include "core/Device.h"

#include <cstddef>
#include <cstdint>
#include <string>

// How a drive found outside the controller family is identified: by SCSI (INQUIRY, vital
// product data, mode page, READ CAPACITY), by ATA IDENTIFY DEVICE, or by NVMe IDENTIFY with the
// capacity through SCSI. Each sets the drive's identifier, publishes its identity and tells
// whether the drive is to be added.
namespace Operations {

bool identifySCSIDrive(const Common::shared_ptr<Core::Device>& drive, bool nvme, bool skipIdentity);
bool identifyATADrive(const Common::shared_ptr<Core::Device>& drive);
bool identifyNVMEDrive(const Common::shared_ptr<Core::Device>& drive);

// The world-wide identifier a device identification page gives: the second binary NAA
// designator when there are two or more, else the only one; without one, the first SCSI name
// string or binary EUI-64.
std::string worldWideIdentifier(const Common::list<DesignationDescriptor>& descriptors);

// The serial number of a unit serial number page (255 bytes read): as many characters as byte 3
// says, never past the bytes held, cut at a NUL and trimmed.
std::string unitSerialNumber(const std::uint8_t* page, std::size_t held);

// The block count READ CAPACITY gives, in 512-byte units for blocks larger than 512 bytes.
std::uint64_t capacityBlocks(std::uint64_t lastLba, std::uint32_t blockLength);

// ATA IDENTIFY DEVICE data (already in reading order): the pieces the routine publishes.
struct AtaIdentity {
    std::string worldWideName; // 16 hexadecimal digits
    std::string serial;
    std::string model;
    std::string firmware;
    std::uint64_t sectors = 0;
    bool solidState = false;
};
AtaIdentity decodeAtaIdentity(const std::uint8_t* data, std::size_t length);

// NVMe IDENTIFY CONTROLLER data: serial number, model and the last four characters of the
// firmware revision, cut and trimmed.
struct NvmeIdentity {
    std::string serial;
    std::string model;
    std::string firmware;
};
NvmeIdentity decodeNvmeIdentity(const std::uint8_t* data, std::size_t length);

} // namespace Operations
