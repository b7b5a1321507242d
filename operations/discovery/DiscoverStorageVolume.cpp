/*
 * Adds one storage volume child per record of the storage volume list read at an array
 * controller's or host-bus adapter's address. The two visits differ only in which address they
 * pass. storageVolumeOf builds each volume from its record's address fields, publishing access
 * name, bus type and in-use state. It then asks ClassifyStorageVolume for geometry and publishes
 * each measure whose flag is set. Discovery returns success whatever the list holds.
 */
#include "operations/discovery/DiscoverStorageVolume.h"

#include "commands/transports/VolumeLists.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/discovery/DiscoveryPublish.h"
#include "schema/ArrayController.h"
#include "schema/HostBusAdapter.h"
#include "schema/StorageVolume.h"
#include "schema/vocabulary/StorageVolumeNames.h"
#include "sysmod/requests/DeviceAddress.h"
#include "sysmod/discovery/StorageVolumes.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::StorageVolume;
using Interface::SysMod::Discovery::VolumeGeometry;

const char* busType(const std::string& interfaceClass)
{
    // Matching is exact and case-sensitive. SCSI and SCSIPT share one bus type, and an empty or
    // unlisted class becomes other.
    if (interfaceClass == "RAID")
        return Names::ATTR_VALUE_VOLUME_BUS_TYPE_RAID;
    if (interfaceClass == "SCSI" || interfaceClass == "SCSIPT")
        return Names::ATTR_VALUE_VOLUME_BUS_TYPE_SCSI;
    if (interfaceClass == "ATA")
        return Names::ATTR_VALUE_VOLUME_BUS_TYPE_ATA;
    if (interfaceClass == "NVME")
        return Names::ATTR_VALUE_VOLUME_BUS_TYPE_NVME;
    return Names::ATTR_VALUE_VOLUME_BUS_TYPE_OTHER;
}

void publishMeasure(Core::Device& volume, const VolumeGeometry& geometry, VolumeGeometry::Flag flag, const char* name,
                    std::uint64_t value)
{
    // Unflagged measures stay unpublished even when their value is nonzero. For example, a flagged
    // block size of 512 is published as the text 512.
    if (geometry.flags & flag)
        publishAlways(volume, name, std::to_string(value));
}

void publishGeometry(Core::Device& volume, const std::string& record)
{
    VolumeGeometry geometry;
    // When classification fails, the volume keeps only the attributes taken from its record.
    if (!Interface::SysMod::Discovery::ClassifyStorageVolume(record, geometry))
        return;
    publishMeasure(volume, geometry, VolumeGeometry::BLOCK_SIZE, Names::ATTR_NAME_BLOCK_SIZE, geometry.blockSize);
    publishMeasure(volume, geometry, VolumeGeometry::CYLINDERS, Names::ATTR_NAME_CYLINDERS, geometry.cylinders);
    publishMeasure(volume, geometry, VolumeGeometry::HEADS, Names::ATTR_NAME_HEADS, geometry.heads);
    publishMeasure(volume, geometry, VolumeGeometry::SECTORS, Names::ATTR_NAME_SECTORS, geometry.sectors);
    publishMeasure(volume, geometry, VolumeGeometry::USABLE_BLOCKS, Names::ATTR_NAME_USEABLE_BLOCKS, geometry.usableBlocks);
    publishMeasure(volume, geometry, VolumeGeometry::NATIVE_BLOCK_SIZE, Names::ATTR_NAME_NATIVE_BLOCK_SIZE,
                   geometry.nativeBlockSize);
    publishMeasure(volume, geometry, VolumeGeometry::BUS, Names::ATTR_NAME_VOLUME_BUS_ID, geometry.bus);
    publishMeasure(volume, geometry, VolumeGeometry::TARGET, Names::ATTR_NAME_VOLUME_TARGET_ID, geometry.target);
    publishMeasure(volume, geometry, VolumeGeometry::LUN, Names::ATTR_NAME_VOLUME_LUN_ID, geometry.lun);
}

Core::OperationReturn discoverVolumes(Core::Device& adapter, const std::string& adapterAddress)
{
    const StorageVolumeList volumes(adapterAddress);
    // Each record yields a new child, with no check against volumes already present.
    for (const std::string& record : volumes)
        adapter.AddDevice(storageVolumeOf(record));
    return Core::OperationReturn(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
}

} // namespace

Common::shared_ptr<Core::Device> storageVolumeOf(const std::string& record)
{
    DeviceAddressFields fields;
    SplitDeviceAddress(record, fields);
    // The constructor receives the whole record along with its identifier, volume identity and
    // serial number fields.
    Common::shared_ptr<Core::Device> volume(new Schema::StorageVolume(record, fields[DeviceAddress::FIELD_IDENTIFIER],
                                                                      fields[DeviceAddress::FIELD_VOLUME_IDENTITY],
                                                                      fields[DeviceAddress::FIELD_SERIAL_NUMBER]));
    publishAlways(*volume, Names::ATTR_NAME_DRIVE_ACCESS_NAME, fields[DeviceAddress::FIELD_SECONDARY_PATH]);
    publishAlways(*volume, Names::ATTR_NAME_VOLUME_BUS_TYPE, busType(fields[DeviceAddress::FIELD_BUS_TYPE]));
    // Only the exact text YES counts as in use; yes, an empty field or anything else publishes
    // false.
    publishAlways(*volume, Names::ATTR_NAME_VOLUME_IN_USE,
                  fields[DeviceAddress::FIELD_IN_USE] == "YES" ? Names::ATTR_VALUE_VOLUME_IN_USE_TRUE
                                                              : Names::ATTR_VALUE_VOLUME_IN_USE_FALSE);
    // Geometry is read after the address fields are published, so a failed probe still leaves a
    // named volume.
    publishGeometry(*volume, record);
    return volume;
}

DiscoverStorageVolume::DiscoverStorageVolume() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn DiscoverStorageVolume::visit(Schema::ArrayController& controller)
{
    return discoverVolumes(controller, controller.ConcreteSCSIDevice::getAddress());
}

Core::OperationReturn DiscoverStorageVolume::visit(Schema::HostBusAdapter& adapter)
{
    // Here the adapter's own getAddress supplies the list address.
    return discoverVolumes(adapter, adapter.getAddress());
}

std::string DiscoverStorageVolume::pNameImpl() const
{
    return Interface::StorageMod::ArrayController::OPERATION_DISCOVER_STORAGE_VOLUMES;
}

int DiscoverStorageVolume::pTypeImpl() const
{
    return TYPE_DISCOVER;
}

} // namespace Operations
