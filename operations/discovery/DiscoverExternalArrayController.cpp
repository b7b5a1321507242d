/*
 * Discovers the external array controllers that an array controller reports in its unmasked device
 * map under device type 7, adding each one as a child. For each address, the local controller's
 * identify data supply vendor, product, firmware, ports and world-wide identifier. When the
 * external device's own device identification page can be read, it adds the enclosure and dotted
 * addresses. The address's logical drive number becomes the remote enclosure box index. The first
 * failed identify is kept as the visit's result, while the remaining addresses are still tried.
 */
#include "operations/discovery/DiscoverExternalArrayController.h"

#include "commands/InquiryCommands.h"
#include "commands/transports/UnmaskedDeviceMap.h"
#include "common/HexText.h"
#include "common/StringUtils.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/PhysicalDriveIdentify.h"
#include "operations/discovery/DiscoveryPublish.h"
#include "schema/ArrayController.h"
#include "schema/ExternalArrayController.h"
#include "schema/vocabulary/ExternalArrayControllerNames.h"
#include "sysmod/requests/DeviceAddress.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::ExternalArrayController;

const unsigned char EXTERNAL_ARRAY_CONTROLLER = 7;
const std::uint8_t DESIGNATOR_VENDOR_SPECIFIC = 0;
const std::uint8_t DESIGNATOR_NAA = 3;
const std::size_t NAA_LENGTH = 8;
const std::size_t DOTTED_ADDRESS_END = 20;
const unsigned PATHS = 8;

// The local port text; "??" means the controller does not know it.
void publishControllerPort(Core::Device& external, const _PHYSICAL_DRIVE_STATUS& identify)
{
    const std::string port = FieldText(identify.sPhysicalPort, sizeof identify.sPhysicalPort);
    // Two blanks publish nothing; any other text is published as the port.
    if (port == "??")
        publish(external, Names::ATTR_NAME_CONTROLLER_PORT, Names::ATTR_VALUE_CONTROLLER_PORT_UNKNOWN);
    else if (port != "  ")
        publish(external, Names::ATTR_NAME_CONTROLLER_PORT, port);
}

// The port of the active path, when that path is present. Paths are numbered 0 to 7: another
// number names no path.
void publishActivePort(Core::Device& external, const _PHYSICAL_DRIVE_STATUS& identify)
{
    const char* const ports[PATHS] = {identify.sMultiPathPort1, identify.sMultiPathPort2, identify.sMultiPathPort3,
                                      identify.sMultiPathPort4, identify.sMultiPathPort5, identify.sMultiPathPort6,
                                      identify.sMultiPathPort7, identify.sMultiPathPort8};
    const unsigned path = identify.bActivePathNumber;
    // The active path counts only when its bit in the present map is set: path 2 with map 0x05
    // (bits 0 and 2) publishes the third port, while path 2 with map 0x03 publishes nothing.
    if (path < PATHS && (identify.bRedundantPathPresentMap >> path) & 1)
        publish(external, Names::ATTR_NAME_ACTIVE_PORT, FieldText(ports[path], sizeof identify.sMultiPathPort1));
}

std::string dottedAddress(const std::string& designator)
{
    std::string text;
    // Takes bytes 16 to 19 of the identifier, writes each in decimal and joins them with dots, so
    // bytes 10, 0, 0, 5 give 10.0.0.5.
    for (std::size_t i = DOTTED_ADDRESS_END - 4; i < DOTTED_ADDRESS_END; ++i)
        text += (text.empty() ? "" : ".") + std::to_string(static_cast<unsigned char>(designator[i]));
    return text;
}

// A failed identify leaves the external controller out, and the result keeps the first such
// failure; the other external controllers are still discovered.
void discoverExternal(Schema::ArrayController& controller, const std::string& address, Core::OperationReturn& result)
{
    Common::shared_ptr<Core::Device> device(new Schema::ExternalArrayController(address));
    // The device was created as an external controller just above, which this downcast relies on.
    Schema::ExternalArrayController& external = static_cast<Schema::ExternalArrayController&>(*device);
    Common::copy_ptr<_PHYSICAL_DRIVE_STATUS> identify;
    const Core::OperationReturn identified =
        sendIdentifyPhysicalDrive(static_cast<BMICDevice&>(controller), external.GetDeviceNumber(), identify);
    if (!identified.IsSuccess()) {
        // Only a result that is still successful takes the failure, so a later failure never hides
        // an earlier one.
        if (result.IsSuccess())
            result.Assign(identified);
        return;
    }
    describeExternalIdentity(external, *identify);
    VPDPage83 page;
    // An unreadable identification page is not an error; the two designator addresses are then
    // left out.
    if (page.execute(static_cast<SCSIDevice&>(external)))
        describeExternalDesignators(external, page.begin(), page.end());
    publish(external, Names::ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX,
            static_cast<unsigned short>(DeviceAddress::GetLogicalDriveNumber(address)));
    controller.AddDevice(device);
}

} // namespace

void describeExternalIdentity(Core::Device& external, const _PHYSICAL_DRIVE_STATUS& identify)
{
    // The model field holds the vendor in its first eight characters and the product in the next
    // sixteen.
    publish(external, Names::ATTR_NAME_VENDOR_ID, FieldText(identify.sDriveModel, 8));
    publish(external, Names::ATTR_NAME_PRODUCT_ID, FieldText(identify.sDriveModel + 8, 16));
    publish(external, Names::ATTR_NAME_FIRMWARE_REVISION,
            FieldText(identify.sDriveFirmwareRevision, sizeof identify.sDriveFirmwareRevision));
    publishControllerPort(external, identify);
    // The identifier is written as eight bytes in hex with no separator.
    publish(external, Names::ATTR_NAME_WWID, Common::toHexString(identify.bWWID, 8, ""));
    publishActivePort(external, identify);
}

// Of the NAA designators of eight bytes the first names the external controller itself; a later
// one names its enclosure.
void describeExternalDesignators(Core::Device& external, Common::list<DesignationDescriptor>::const_iterator first,
                                 Common::list<DesignationDescriptor>::const_iterator last)
{
    bool seenNaa = false;
    for (; first != last; ++first) {
        const DesignationDescriptor& designator = *first;
        const std::string& bytes = designator.bIdentifier;
        if (designator.bIdentifierType == DESIGNATOR_NAA && designator.bIdentifierLength == NAA_LENGTH &&
            bytes.size() >= NAA_LENGTH) {
            // The first NAA designator only sets the flag; each later one publishes the enclosure
            // address.
            if (seenNaa)
                publish(external, Names::ATTR_NAME_ENCLOSURE_ADDRESS, Common::toHexString(bytes.data(), NAA_LENGTH, ""));
            seenNaa = true;
        } else if (designator.bIdentifierType == DESIGNATOR_VENDOR_SPECIFIC &&
                   designator.bIdentifierLength >= DOTTED_ADDRESS_END && bytes.size() >= DOTTED_ADDRESS_END) {
            publish(external, Names::ATTR_NAME_TBM_ADDRESS, dottedAddress(bytes));
        }
    }
}

DiscoverExternalArrayController::DiscoverExternalArrayController()
    : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn DiscoverExternalArrayController::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    UnmaskedDeviceMap devices(controller.ConcreteSCSIDevice::getAddress());
    // When no device of that type is listed, the visit returns success with no children.
    if (devices.count(EXTERNAL_ARRAY_CONTROLLER) == 0)
        return result;
    const UnmaskedDeviceMap::iterator last = devices.end(EXTERNAL_ARRAY_CONTROLLER);
    for (UnmaskedDeviceMap::iterator it = devices.begin(EXTERNAL_ARRAY_CONTROLLER); it != last; ++it)
        discoverExternal(controller, *it, result);
    return result;
}

std::string DiscoverExternalArrayController::pNameImpl() const
{
    return Interface::StorageMod::ArrayController::OPERATION_DISCOVER_EXTERNAL_ARRAY_CONTROLLERS;
}

int DiscoverExternalArrayController::pTypeImpl() const
{
    return TYPE_DISCOVER;
}

} // namespace Operations
