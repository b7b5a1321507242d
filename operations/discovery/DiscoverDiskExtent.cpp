/*
 * Lists the disk partitions of a storage volume by the volume's address and adds one disk extent
 * child per partition, carrying its number, start, size and mount points, under the volume's
 * disk-extent discovery operation name.
 */
#include "operations/discovery/DiscoverDiskExtent.h"

#include "commands/transports/VolumeLists.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "schema/DiskExtent.h"
#include "schema/StorageVolume.h"

namespace Operations {

DiscoverDiskExtent::DiscoverDiskExtent() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn DiscoverDiskExtent::visit(Schema::StorageVolume& volume)
{
    // An empty partition list adds no children and the visit still reports success.
    const DiskPartitionList partitions(volume.getAddress());
    for (const Interface::SysMod::Discovery::DiskPartitionRecord& partition : partitions)
        volume.AddDevice(Common::shared_ptr<Core::Device>(
            new Schema::DiskExtent(partition.number, partition.start, partition.size, partition.mountPoints)));
    return Core::OperationReturn(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
}

std::string DiscoverDiskExtent::pNameImpl() const
{
    return Interface::StorageMod::StorageVolume::OPERATION_DISCOVER_DISK_EXTENTS;
}

int DiscoverDiskExtent::pTypeImpl() const
{
    return TYPE_DISCOVER;
}

} // namespace Operations
