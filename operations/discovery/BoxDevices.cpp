/*
 * Walks the devices of one type in a controller's unmasked device map and sends identify physical
 * drive for each. It calls found only for devices whose reported box index is in the given set.
 * The walk stops at the first failed identify and returns that failure. describeBoxDevice then
 * publishes a found device's port, box, identity strings, WWID and active path from its identify
 * reply.
 */
#include "operations/discovery/BoxDevices.h"

#include "commands/transports/UnmaskedDeviceMap.h"
#include "common/HexText.h"
#include "common/StringUtils.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/PhysicalDriveIdentify.h"
#include "operations/discovery/ConnectorPort.h"
#include "operations/discovery/DiscoveryPublish.h"
#include "operations/MultiDomainPaths.h"
#include "schema/ConcreteTransports.h"
#include "schema/vocabulary/SEPNames.h"
#include "sysmod/requests/DeviceAddress.h"

namespace Operations {

namespace {

// Expanders' attributes bear the same names.
namespace Names = Interface::StorageMod::SEP;

// Box numbers 0 and 0xFF are never published.
const unsigned char NO_BOX = 0, OUTSIDE_ANY_BOX = 0xFF;
const unsigned WWID_BYTES = 8;

} // namespace

Core::OperationReturn walkBoxDevices(Core::Device& controller, BMICDevice& transport, unsigned char deviceType,
                                     const BoxIndexes& boxIndexes, const BoxDeviceFound& found)
{
    Core::OperationReturn result(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    // A controller that is not a SCSI device yields success without visiting any device.
    Schema::ConcreteSCSIDevice* scsi = dynamic_cast<Schema::ConcreteSCSIDevice*>(&controller);
    if (scsi == nullptr)
        return result;
    UnmaskedDeviceMap devices(scsi->getAddress());
    const UnmaskedDeviceMap::iterator last = devices.end(deviceType);
    // After a failed identify, the result.IsSuccess() check ends the loop, so no further device is
    // identified.
    for (UnmaskedDeviceMap::iterator it = devices.begin(deviceType); it != last && result.IsSuccess(); ++it) {
        Common::copy_ptr<_PHYSICAL_DRIVE_STATUS> identify;
        result.Assign(sendIdentifyPhysicalDrive(transport, DeviceAddress::GetDeviceNumber(*it), identify));
        // found receives the map entry and the identify reply only when the identify succeeded.
        if (result.IsSuccess() && boxIndexes.test(identify->bBoxIndex))
            found(*it, *identify);
    }
    return result;
}

void describeBoxDevice(Core::Device& device, const Core::Device& controller, const Core::Device& multiPathController,
                       const _PHYSICAL_DRIVE_STATUS& identify, const std::string& productId)
{
    publish(device, Names::ATTR_NAME_PORT,
            devicePortText(controller, identify.bLongConnectorName, identify.sPhysicalPort, Names::ATTR_VALUE_PORT_UNKNOWN));
    if (identify.bPhysicalBox != NO_BOX && identify.bPhysicalBox != OUTSIDE_ANY_BOX)
        publish(device, Names::ATTR_NAME_BOX, identify.bPhysicalBox);
    // The vendor id comes from the first 8 bytes of the model field, while the product id is
    // supplied by the caller.
    publish(device, Names::ATTR_NAME_VENDOR_ID, FieldText(identify.sDriveModel, 8));
    publish(device, Names::ATTR_NAME_PRODUCT_ID, productId);
    publish(device, Names::ATTR_NAME_FIRMWARE_REVISION,
            FieldText(identify.sDriveFirmwareRevision, sizeof identify.sDriveFirmwareRevision));
    // 8 WWID bytes written without separators give 16 hex characters.
    publish(device, Names::ATTR_NAME_WWID, Common::toHexString(identify.bWWID, WWID_BYTES, ""));
    const ActivePath active = activePath(multiPathController, pathTableOf(identify));
    // Without an active path, the two active-path attributes are not published.
    if (!active.present)
        return;
    publish(device, Names::ATTR_NAME_ACTIVE_PATH_PORT, active.port);
    publish(device, Names::ATTR_NAME_ACTIVE_PATH_BOX, active.box);
}

} // namespace Operations
