/*
 * Stages the discovery of a machine's devices the way the full report runs it. First the root is
 * re-enumerated. Then each array controller below it gets the attributes that the report's
 * information read would set, and it is re-enumerated again. ScopedReportDiscovery sets up the
 * operation tables first, and its member restores them when it goes. The staging functions return
 * the failure texts of the server's re-enumerations, concatenated in the order they ran.
 */
#include "DeviceStaging.h"

#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/StorageModOperations.h"
#include "identity/ControllerFirmwareFamily.h"
#include "operations/registration/StorageRegistrations.h"
#include "schema/ArrayController.h"

#include <vector>

namespace DiscoveryTest {

namespace {

namespace Storage = Interface::StorageMod;

// Overwrites or adds one string-valued attribute on the device.
void set(Core::Device& device, const char* name, const std::string& value)
{
    device.SetAttribute(Core::Attribute(name, Core::AttributeValue(value)));
}

// The firmware family is derived from the controller's ATTR_NAME_CONTROLLER_NAME, so an earlier
// discovery must already have set that attribute. The other values are fixed.
void stageInformation(Core::Device& controller)
{
    set(controller, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK");
    set(controller, "ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY",
        getControllerFirmwareFamily(controller.GetAttributeString("ATTR_NAME_CONTROLLER_NAME")));
    set(controller, "ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED", "ATTR_VALUE_LONG_CONNECTOR_NAMES_SUPPORTED_TRUE");
    set(controller, "ATTR_NAME_MULTI_PATH_SUPPORTED", "ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE");
    set(controller, "ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED",
        "ATTR_VALUE_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED_TRUE");
    set(controller, "ATTR_NAME_SSD_CACHING_SUPPORTED", "ATTR_VALUE_SSD_CACHING_SUPPORTED_TRUE");
}

} // namespace

ScopedReportDiscovery::ScopedReportDiscovery()
{
    // Base registration runs first so that the enabling below applies to the start-up tables. The
    // member has already been constructed before this body runs.
    registerBaseOperations();
    const char* const kinds[] = {Storage::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
                                 Storage::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE};
    for (const char* kind : kinds) {
        enableOperation(kind, Storage::ArrayController::OPERATION_DISCOVER_SEPS);
        enableOperation(kind, Storage::ArrayController::OPERATION_DISCOVER_EXPANDERS);
    }
}

std::string stageDeviceDiscovery(DiscoveryServer& server)
{
    // Controllers are collected first so that no iterator over the root's children is held while
    // their re-enumeration runs.
    std::vector<Common::shared_ptr<Core::Device> > controllers;
    for (Core::DeviceList::iterator it = server.root()->ChildrenBegin(); it != server.root()->ChildrenEnd(); ++it)
        if (dynamic_cast<Schema::ArrayController*>(it->get()))
            controllers.push_back(*it);
    std::string failures;
    for (Common::shared_ptr<Core::Device>& controller : controllers) {
        stageInformation(*controller);
        // Each controller's failures are appended in the order the root lists the controllers.
        failures += server.reenumerate(controller);
    }
    return failures;
}

std::string discoverDevices(DiscoveryServer& server)
{
    // The root pass must come first because it creates the controllers that staging looks for, and
    // its failures lead the result.
    const std::string failures = server.reenumerate();
    return failures + stageDeviceDiscovery(server);
}

} // namespace DiscoveryTest
