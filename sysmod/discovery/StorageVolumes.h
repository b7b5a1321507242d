#pragma once

#include "common/Containers.h"

#include <cstdint>
#include <string>

namespace Interface {
namespace SysMod {
namespace Discovery {

// Mounted devices: the device name as the mount table writes it, and its mount points joined
// by ",". Rebuilt by every volume discovery from /etc/mtab and the swap entries of /etc/fstab.
extern Common::map<std::string, std::string> s_PartitionMountMap;

// One partition in use (mounted or a swap entry); the whole volume is number 0.
struct DiskPartitionRecord {
    std::string partitionTableType = "UNKNOWN";
    std::string guid;
    std::string typeGuid;
    std::uint32_t number = 0;
    std::uint64_t start = 0; // 512-byte units, as sysfs gives them
    std::uint64_t size = 0;
    std::string mountPoints;
};

// A volume's size and geometry; a member is valid only when its flag bit is set.
struct VolumeGeometry {
    enum Flag : std::uint16_t {
        USABLE_BLOCKS = 0x0001,
        BLOCK_SIZE = 0x0002,
        NATIVE_BLOCK_SIZE = 0x0004,
        CYLINDERS = 0x0008,
        HEADS = 0x0010,
        SECTORS = 0x0020,
        BUS = 0x0040,
        TARGET = 0x0080,
        LUN = 0x0100,
    };
    std::uint16_t flags = 0;
    std::uint64_t usableBlocks = 0;
    std::uint64_t blockSize = 0;
    std::uint64_t nativeBlockSize = 0;
    std::uint64_t cylinders = 0;
    std::uint64_t heads = 0;
    std::uint64_t sectors = 0;
    std::uint8_t bus = 0;
    std::uint8_t target = 0;
    std::uint8_t lun = 0;
};

// Appends one record per block device below the adapter (its record from the adapter
// discovery) and returns how many; rebuilds s_PartitionMountMap on the way.
int DiscoverStorageVolumes(const std::string& adapter, Common::list<std::string>& volumes);

// The volume's partitions that are in use, as the last volume discovery saw the mount tables.
int DiscoverDiskPartitions(const std::string& volume, Common::list<DiskPartitionRecord>& partitions);

// Always true: what cannot be probed leaves its flags clear.
bool ClassifyStorageVolume(const std::string& volume, VolumeGeometry& geometry);

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
