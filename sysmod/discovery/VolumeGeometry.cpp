/*
 * Reads a volume's size and geometry into VolumeGeometry, setting a flag bit for each value a
 * probe produced. ClassifyStorageVolume splits the volume record, opens its node, and finds the
 * sysfs size file, either in the volume's directory or behind its first block* entry. The
 * SCSI-like bus types then use MODE SENSE pages and READ CAPACITY(16); every other bus type uses
 * the HDIO_GETGEO ioctl and an ATA IDENTIFY DEVICE. Later probes overwrite values that earlier
 * ones set.
 */
#include "sysmod/discovery/StorageVolumes.h"

#include "common/NumberParsing.h"
#include "common/StringUtils.h"
#include "sysmod/transport/AtaPassThrough.h"
#include "sysmod/transport/BlockBytes.h"
#include "sysmod/requests/DeviceAddress.h"
#include "sysmod/discovery/FileEntry.h"
#include "sysmod/discovery/NodeCommands.h"
#include "sysmod/discovery/EntrySearch.h"
#include "sysmod/discovery/PathFunctions.h"
#include "sysmod/transport/ProtocolSteps.h"
#include "sysmod/requests/Requests.h"

#include <cstring>

namespace {

namespace Address = DeviceAddress;
using Interface::SysMod::Discovery::VolumeGeometry;
using namespace BlockBytes;

const std::uint8_t FORMAT_DEVICE_PAGE = 0x03;
const std::uint8_t RIGID_DISK_GEOMETRY_PAGE = 0x04;
const std::size_t REPLY_LENGTH = 64;
const std::uint32_t DEFAULT_BLOCK = 512;

// The kernel's disk geometry record.
struct DiskGeometry {
    std::uint8_t heads;
    std::uint8_t sectors;
    std::uint16_t cylinders;
    unsigned long start;
};

bool ModeSense(OsNode& node, std::uint8_t page, std::uint8_t (&reply)[REPLY_LENGTH])
{
    // MODE SENSE(10) with DBD set, so no block descriptors follow and the page starts right after
    // the 8-byte header; the allocation length is 64.
    const std::uint8_t cdb[10] = {0x5A, 0x08, page, 0, 0, 0, 0, 0, REPLY_LENGTH, 0};
    std::memset(reply, 0, sizeof reply);
    // The low six bits of reply[8] are the page code; a reply for another page counts as failure.
    return NodeCommands::ReadScsi(node, cdb, sizeof cdb, reply, sizeof reply) &&
           (reply[8] & 0x3F) == page;
}

void ProbeScsiGeometry(OsNode& node, VolumeGeometry& geometry)
{
    std::uint8_t reply[REPLY_LENGTH];
    if (ModeSense(node, FORMAT_DEVICE_PAGE, reply)) {
        // Offsets are the 8-byte header plus the field's place in the page: sectors per track at
        // page byte 10, bytes per sector at 12.
        geometry.sectors = big16(reply + 18);
        geometry.blockSize = geometry.nativeBlockSize = big16(reply + 20);
        geometry.flags |= VolumeGeometry::SECTORS | VolumeGeometry::BLOCK_SIZE | VolumeGeometry::NATIVE_BLOCK_SIZE;
    }
    if (ModeSense(node, RIGID_DISK_GEOMETRY_PAGE, reply)) {
        geometry.cylinders = big24(reply + 10);
        geometry.heads = reply[13];
        geometry.flags |= VolumeGeometry::CYLINDERS | VolumeGeometry::HEADS;
    }
    // READ CAPACITY(16): bytes 8-11 give the logical block length and byte 13's low nibble the
    // log2 of logical blocks per physical block.
    const std::uint8_t readCapacity[16] = {0x9E, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, REPLY_LENGTH, 0, 0};
    std::memset(reply, 0, sizeof reply);
    if (NodeCommands::ReadScsi(node, readCapacity, sizeof readCapacity, reply, sizeof reply)) {
        const std::uint32_t exponent = reply[13] & 0x0F;
        // Example: 512-byte blocks with exponent 3 give a native size of 4096; exponent 0 keeps
        // the format page's value.
        if (exponent >= 1) {
            geometry.nativeBlockSize = static_cast<std::uint64_t>(big32(reply + 8)) << exponent;
            geometry.flags |= VolumeGeometry::NATIVE_BLOCK_SIZE;
        }
    }
}

// IDENTIFY DEVICE word 106 tells the logical sector size (words 117-118, a count of 16-bit
// words) and how many logical sectors make a physical one.
void BlockSizesFromIdentify(const std::uint8_t* identify, VolumeGeometry& geometry)
{
    // Byte 212 holds word 106; bits 15-12 choose the case and bits 3-0 the exponent.
    const std::uint16_t word106 = little16(identify + 212);
    const unsigned exponent = word106 & 0x0F;
    switch (word106 >> 12) {
    // Example: word 106 of 0x6003 gives 512-byte logical and 4096-byte native sectors.
    case 0x6:
        geometry.blockSize = DEFAULT_BLOCK;
        geometry.nativeBlockSize = static_cast<std::uint64_t>(DEFAULT_BLOCK) << exponent;
        break;
    case 0x5:
        // Words 117-118 count 16-bit words, so the count is doubled into bytes.
        geometry.blockSize = static_cast<std::uint64_t>(little32(identify + 234)) * 2;
        geometry.nativeBlockSize = geometry.blockSize << exponent;
        break;
    // Every other top nibble takes 512 for both sizes, and both flags are still set.
    default:
        geometry.blockSize = geometry.nativeBlockSize = DEFAULT_BLOCK;
        break;
    }
    geometry.flags |= VolumeGeometry::BLOCK_SIZE | VolumeGeometry::NATIVE_BLOCK_SIZE;
}

// The pass-through asks for the registers back, so a good command ends in CHECK CONDITION
// with a sense that carries the ATA status.
bool IdentifyCompleted(const Interface::SysMod::Command::ATARequest& request, const std::uint8_t (&sense)[32])
{
    return request.scsiStatus == 0 || AtaStatusOk(sense, sizeof sense);
}

void ProbeAtaGeometry(OsNode& node, const DeviceAddressFields& volume, VolumeGeometry& geometry)
{
    DiskGeometry disk = {};
    // The geometry from this ioctl is set before IDENTIFY runs; the identify data changes only the
    // block sizes.
    if (NodeCommands::Ioctl(node, NodeCommands::HDIO_GETGEO_REQUEST, &disk)) {
        geometry.heads = disk.heads;
        geometry.sectors = disk.sectors;
        geometry.cylinders = disk.cylinders;
        geometry.flags |= VolumeGeometry::HEADS | VolumeGeometry::SECTORS | VolumeGeometry::CYLINDERS;
    }
    std::uint8_t identify[512] = {};
    std::uint8_t sense[32] = {};
    Interface::SysMod::Command::ATARequest request = {};
    request.direction = Interface::SysMod::Command::DIRECTION_IN;
    request.timeout = NodeCommands::DISCOVERY_TIMEOUT;
    // 0xEC is ATA IDENTIFY DEVICE, reading 512 bytes in.
    request.command = 0xEC;
    request.data = identify;
    request.dataLength = sizeof identify;
    request.sense = sense;
    request.senseLength = sizeof sense;
    if (SendATAOnNode(node, volume, request) && IdentifyCompleted(request, sense))
        BlockSizesFromIdentify(identify, geometry);
}

} // namespace

namespace Interface {
namespace SysMod {
namespace Discovery {

bool ClassifyStorageVolume(const std::string& volumeRecord, VolumeGeometry& geometry)
{
    // Flags are reset first, so bits the caller left set never survive.
    geometry.flags = 0;
    DeviceAddressFields volume;
    SplitDeviceAddress(volumeRecord, volume);
    OsNode node;
    // A node that does not open still gives true, with every flag clear.
    if (!node.Open(volume, 0)) {
        node.Close();
        return true;
    }
    FileEntry directory(volume[Address::FIELD_SYSFS_PATH]);
    if (FindFirstEntry(directory, "size", false).empty()) {
        const std::string block = FindFirstEntry(directory, "block*", false);
        if (!block.empty())
            directory = FileEntry(RealPath(block));
    }
    FileEntry size(directory.Path() + "/size");
    // Without a size file no probe runs at all.
    if (size.IsRegularFile()) {
        geometry.usableBlocks = ToNumber<unsigned long long>(size.ReadFirstLine());
        geometry.flags |= VolumeGeometry::USABLE_BLOCKS;
        const std::string& bus = volume[Address::FIELD_BUS_TYPE];
        // SCSI, RAID and OTHER take the SCSI path; ATA, SCSIPT, NVME and any other type take the
        // ATA path.
        if (bus == "SCSI" || bus == "RAID" || bus == "OTHER")
            ProbeScsiGeometry(node, geometry);
        else
            ProbeAtaGeometry(node, volume, geometry);
    }
    node.Close();
    return true;
}

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
