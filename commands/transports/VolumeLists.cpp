/*
 * Both lists fill themselves in their constructors: volumes through the reply cache, partitions
 * straight from operating-system discovery.
 */
#include "commands/transports/VolumeLists.h"

#include "commands/transports/CommandCache.h"

StorageVolumeList::StorageVolumeList(const std::string& adapterAddress)
{
    CommandCache::discoverStorageVolumes(adapterAddress, *this);
}

DiskPartitionList::DiskPartitionList(const std::string& diskAddress)
{
    Interface::SysMod::Discovery::DiscoverDiskPartitions(diskAddress, *this);
}
