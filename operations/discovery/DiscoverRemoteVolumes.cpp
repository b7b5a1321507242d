/*
 * Gives an array controller one remote volume child for each record in the external logical device
 * list read at the controller's SCSI address. remoteVolumeOf splits a record into its address
 * fields and publishes the volume's identifier, device number and box index from them. The visit
 * returns success whatever the list holds, and an empty list adds nothing. The filter passes every
 * device.
 */
#include "operations/discovery/DiscoverRemoteVolumes.h"

#include "commands/transports/LogicalDeviceList.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/discovery/DiscoveryPublish.h"
#include "schema/ArrayController.h"
#include "schema/RemoteVolume.h"
#include "schema/vocabulary/RemoteVolumeNames.h"
#include "sysmod/requests/DeviceAddress.h"

namespace Operations {

namespace {
namespace Names = Interface::StorageMod::RemoteVolume;
}

Common::shared_ptr<Core::Device> remoteVolumeOf(const std::string& record)
{
    DeviceAddressFields fields;
    SplitDeviceAddress(record, fields);
    Common::shared_ptr<Core::Device> volume(new Schema::RemoteVolume());
    publish(*volume, Names::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, fields[DeviceAddress::FIELD_IDENTIFIER]);
    // The box index is the record's logical drive number cast to unsigned short.
    publish(*volume, Names::ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX,
            static_cast<unsigned short>(DeviceAddress::GetLogicalDriveNumber(record)));
    publish(*volume, Names::ATTR_NAME_VOLUME_NUMBER, fields[DeviceAddress::FIELD_DEVICE_NUMBER]);
    return volume;
}

DiscoverRemoteVolumes::DiscoverRemoteVolumes() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn DiscoverRemoteVolumes::visit(Schema::ArrayController& controller)
{
    const LogicalDeviceList devices(controller.ConcreteSCSIDevice::getAddress());
    // Records are not compared with each other or with existing children: each one becomes a new
    // remote volume.
    for (const std::string& record : devices.addresses)
        controller.AddDevice(remoteVolumeOf(record));
    return Core::OperationReturn(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
}

Common::shared_ptr<Core::Filter> DiscoverRemoteVolumes::pFilterImpl() const
{
    // Every controller may reach external arrays.
    class DiscoverRemoteVolumeFilter : public Core::Filter {
    public:
        Core::FilterReturn apply(const Common::shared_ptr<Core::Device>&) override { return Core::FilterReturn(); }
    };
    return Common::shared_ptr<Core::Filter>(new DiscoverRemoteVolumeFilter());
}

std::string DiscoverRemoteVolumes::pNameImpl() const
{
    return Interface::StorageMod::ArrayController::OPERATION_DISCOVER_REMOTE_VOLUMES;
}

int DiscoverRemoteVolumes::pTypeImpl() const
{
    return TYPE_DISCOVER;
}

} // namespace Operations
