/*
 * Lists the mounted parts of one block volume: the whole disk as number 0, and each partition
 * whose sysfs entry sits in the disk's directory. Each is paired with its mount points from
 * s_PartitionMountMap and with its start and size read from sysfs.
 */
#include "sysmod/discovery/StorageVolumes.h"

#include "common/NumberParsing.h"
#include "common/StringUtils.h"
#include "sysmod/requests/DeviceAddress.h"
#include "sysmod/discovery/FileEntry.h"
#include "sysmod/discovery/EntrySearch.h"
#include "sysmod/discovery/PathFunctions.h"

namespace {

namespace Address = DeviceAddress;
using Interface::SysMod::Discovery::DiskPartitionRecord;
using Interface::SysMod::Discovery::s_PartitionMountMap;

// A sysfs number, 0 when the file is missing or not a regular file.
std::uint64_t Number(const std::string& path)
{
    FileEntry entry(path);
    return ToNumber<unsigned long long>(Trim(entry.ReadFirstLine()));
}

// Appends the record when the node is in the mount map.
bool AddIfInUse(const std::string& node, const std::string& directory, std::uint32_t number,
                Common::list<DiskPartitionRecord>& partitions)
{
    Common::map<std::string, std::string>::const_iterator mount = s_PartitionMountMap.find(node);
    if (mount == s_PartitionMountMap.end())
        return false;
    DiskPartitionRecord record;
    record.number = number;
    // Start and size are read from the directory passed in, not derived from the node.
    record.start = Number(directory + "/start");
    record.size = Number(directory + "/size");
    record.mountPoints = mount->second;
    partitions.push_back(record);
    return true;
}

} // namespace

namespace Interface {
namespace SysMod {
namespace Discovery {

int DiscoverDiskPartitions(const std::string& volumeRecord, Common::list<DiskPartitionRecord>& partitions)
{
    partitions.clear();
    DeviceAddressFields volume;
    SplitDeviceAddress(volumeRecord, volume);
    FileEntry directory(volume[Address::FIELD_SYSFS_PATH]);
    // Older sysfs layouts keep a "block:" link in the device directory.
    const std::string block = FindFirstEntry(directory, "block*", false);
    if (!block.empty())
        directory = FileEntry(RealPath(block));
    const std::string& node = volume[Address::FIELD_NODE];
    const bool legacy = volume[Address::FIELD_DRIVER] == "tciss";
    // For tciss, sysfs names partitions like "tciss!c0d0p1" while the node is "/dev/tciss/c0d0p1",
    // so the prefix and the rebuilt node differ. Otherwise node /dev/sda and entry sda2 give node
    // /dev/sda2 and number 2.
    const std::string prefix = legacy ? "tciss!" + BaseName(node) + "p" : BaseName(node);

    // The whole disk is recorded as partition 0 and counted only when mounted.
    int count = AddIfInUse(node, directory.Path(), 0, partitions) ? 1 : 0;
    Common::list<FileEntry> entries;
    FindEntries(directory, prefix + "*", entries, false, false);
    for (const FileEntry& entry : entries) {
        const std::string name = entry.BaseName();
        if (name.size() < prefix.size())
            continue;
        const std::string suffix = name.substr(prefix.size());
        const std::string partitionNode = legacy ? node + "p" + suffix : node + suffix;
        // Only partitions found in the mount map are counted, so the result can be smaller than
        // the number of matching entries.
        if (AddIfInUse(partitionNode, entry.Path(), ToNumber<unsigned int>(suffix), partitions))
            ++count;
    }
    return count;
}

} // namespace Discovery
} // namespace SysMod
} // namespace Interface
