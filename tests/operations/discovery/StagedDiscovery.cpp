/*
 * Stages discovery one controller at a time. Each array controller directly under the root is
 * first re-enumerated. Then, if the emulated machine models a controller in its slot, DiscoverPhy
 * runs on every modelled drive. Failure texts from both steps are concatenated, so an empty result
 * means every step succeeded.
 */
#include "StagedDiscovery.h"

#include "commands/transports/UnmaskedDeviceMap.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/discovery/DiscoverPhy.h"
#include "schema/ArrayController.h"
#include "schema/PhysicalDrive.h"
#include "sysmod/requests/DeviceAddress.h"

#include <vector>

namespace DiscoveryTest {

namespace {

// The bundled machines give each controller a slot of its own.
std::shared_ptr<Emu::EmuController> modelOf(DiscoveryServer& server, Schema::ArrayController& controller)
{
    // Slot numbers are compared as text; the first machine controller whose slot equals
    // ATTR_NAME_SLOT supplies the model.
    for (const Emu::Model::Controller& c : server.server().machine().controllers)
        if (std::to_string(c.slot) == controller.GetAttributeString("ATTR_NAME_SLOT"))
            return server.models().controller(c.id);
    // No slot matched: the caller skips phy staging for this controller.
    return nullptr;
}

std::string stagePhys(Schema::ArrayController& controller, const Emu::ControllerModel& model)
{
    std::string failures;
    // Maps each modelled drive number to the address the new PhysicalDrive is built with.
    UnmaskedDeviceMap devices(controller.ConcreteSCSIDevice::getAddress());
    for (const Emu::PhysicalDevice& device : model.devices()) {
        if (device.kind != Emu::PhysicalDevice::Drive)
            continue;
        Common::shared_ptr<Core::Device> drive(
            new Schema::PhysicalDrive(devices.addressOf(device.number), device.number, 0));
        // A drive that discovery already placed under the controller is the one to read.
        controller.AddDevice(drive);
        // AddDevice may keep an existing equal child instead of the new drive. FindSameChild finds
        // the child the controller now holds, so DiscoverPhy runs on the device in the tree.
        const Core::DeviceList::iterator held = controller.FindSameChild(drive.get());
        if (held != controller.ChildrenEnd())
            drive = *held;
        const Core::OperationReturn result =
            drive->PerformOperation(Common::shared_ptr<Core::DeviceOperation>(new Operations::DiscoverPhy()));
        // A successful result adds nothing, so an empty string means every drive got its phys.
        if (!result.IsSuccess())
            failures += failureText(result);
    }
    return failures;
}

} // namespace

std::string stageControllers(DiscoveryServer& server)
{
    // Controllers are collected first, so the root's child list is not walked while they are
    // re-enumerated.
    std::vector<Common::shared_ptr<Core::Device> > controllers;
    for (Core::DeviceList::iterator it = server.root()->ChildrenBegin(); it != server.root()->ChildrenEnd(); ++it)
        if (dynamic_cast<Schema::ArrayController*>(it->get()))
            controllers.push_back(*it);
    std::string failures;
    for (Common::shared_ptr<Core::Device>& device : controllers) {
        // The dynamic_cast filter above guarantees every entry is an ArrayController.
        Schema::ArrayController& controller = static_cast<Schema::ArrayController&>(*device);
        // Re-enumeration runs before the phys are read, so drives already placed under the
        // controller are found and reused.
        failures += server.reenumerate(device);
        const std::shared_ptr<Emu::EmuController> model = modelOf(server, controller);
        if (model)
            failures += stagePhys(controller, model->model());
    }
    return failures;
}

} // namespace DiscoveryTest
