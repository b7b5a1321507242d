#include "StagedDiscovery.h"

#include "commands/transports/UnmaskedDeviceMap.h"
#include "core/vocabulary/ZOLTMod.h"
#include "identity/ControllerFirmwareFamily.h"
#include "operations/discovery/DiscoverPhy.h"
#include "schema/ArrayController.h"
#include "schema/PhysicalDrive.h"
#include "sysmod/transport/DeviceAddress.h"

#include <vector>

namespace DiscoveryTest {

namespace {

void set(Core::Device& device, const char* name, const std::string& value)
{
    device.SetAttribute(Core::Attribute(name, Core::AttributeValue(value)));
}

void stageInformation(Core::Device& controller)
{
    set(controller, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK");
    set(controller, "ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED",
        "ATTR_VALUE_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED_TRUE");
    set(controller, "ATTR_NAME_SSD_CACHING_SUPPORTED", "ATTR_VALUE_SSD_CACHING_SUPPORTED_TRUE");
    set(controller, "ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY",
        getControllerFirmwareFamily(controller.GetAttributeString("ATTR_NAME_CONTROLLER_NAME")));
    set(controller, "ATTR_NAME_LICENSE_KEYS_SUPPORTED", "ATTR_VALUE_LICENSE_KEYS_SUPPORTED_TRUE");
    set(controller, "ATTR_NAME_HBA_MIXED_MODE_SUPPORTED", "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE");
    set(controller, "ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED", "ATTR_VALUE_LONG_CONNECTOR_NAMES_SUPPORTED_TRUE");
    set(controller, "ATTR_NAME_SSD_CACHING_ENABLED", "ATTR_VALUE_SSD_CACHING_ENABLED_TRUE");
}

// The bundled machines give each controller a slot of its own.
std::shared_ptr<Emu::EmuController> modelOf(DiscoveryServer& server, Schema::ArrayController& controller)
{
    for (const Emu::Model::Controller& c : server.server().machine().controllers)
        if (std::to_string(c.slot) == controller.GetAttributeString("ATTR_NAME_SLOT"))
            return server.models().controller(c.id);
    return nullptr;
}

std::string stagePhys(Schema::ArrayController& controller, const Emu::ControllerModel& model)
{
    std::string failures;
    UnmaskedDeviceMap devices(controller.ConcreteSCSIDevice::getAddress());
    for (const Emu::PhysicalDevice& device : model.devices()) {
        if (device.kind != Emu::PhysicalDevice::Drive)
            continue;
        Common::shared_ptr<Core::Device> drive(
            new Schema::PhysicalDrive(devices.addressOf(device.number), device.number, 0));
        // A drive that discovery already placed under the controller is the one to read.
        controller.AddDevice(drive);
        const Core::DeviceList::iterator held = controller.FindSameChild(drive.get());
        if (held != controller.ChildrenEnd())
            drive = *held;
        const Core::OperationReturn result =
            drive->PerformOperation(Common::shared_ptr<Core::DeviceOperation>(new Operations::DiscoverPhy()));
        if (!result.IsSuccess())
            failures += failureText(result);
    }
    return failures;
}

} // namespace

std::string stageControllers(DiscoveryServer& server)
{
    std::vector<Common::shared_ptr<Core::Device> > controllers;
    for (Core::DeviceList::iterator it = server.root()->ChildrenBegin(); it != server.root()->ChildrenEnd(); ++it)
        if (dynamic_cast<Schema::ArrayController*>(it->get()))
            controllers.push_back(*it);
    std::string failures;
    for (Common::shared_ptr<Core::Device>& device : controllers) {
        Schema::ArrayController& controller = static_cast<Schema::ArrayController&>(*device);
        stageInformation(controller);
        failures += server.reenumerate(device);
        const std::shared_ptr<Emu::EmuController> model = modelOf(server, controller);
        if (model)
            failures += stagePhys(controller, model->model());
    }
    return failures;
}

} // namespace DiscoveryTest
