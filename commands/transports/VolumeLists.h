#pragma once

#include "common/Containers.h"
#include "sysmod/discovery/StorageVolumes.h"

#include <string>

// The storage volumes (block devices) of a controller or adapter, as address records: scanned
// once per controller entry while the reply cache serves it, else at every construction.
class StorageVolumeList : public Common::list<std::string> {
public:
    explicit StorageVolumeList(const std::string& adapterAddress);
};

// The partitions in use of one disk, always asked of the operating system.
class DiskPartitionList : public Common::list<Interface::SysMod::Discovery::DiskPartitionRecord> {
public:
    explicit DiskPartitionList(const std::string& diskAddress);
};
