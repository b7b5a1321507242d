#include "StagedDiscovery.h"

#include "commands/transports/UnmaskedDeviceMap.h"
#include "common/StringUtils.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/discovery/DiscoverPhy.h"
#include "schema/Array.h"
#include "schema/ArrayController.h"
#include "schema/PhysicalDrive.h"
#include "sysmod/transport/DeviceAddress.h"

#include <map>
#include <vector>

namespace DiscoveryTest {

namespace {

void set(Core::Device& device, const char* name, const std::string& value)
{
    device.SetAttribute(Core::Attribute(name, Core::AttributeValue(value)));
}

// The bundled machines give each controller a slot of its own.
std::shared_ptr<Emu::EmuController> modelOf(DiscoveryServer& server, Schema::ArrayController& controller)
{
    for (const Emu::Model::Controller& c : server.server().machine().controllers)
        if (std::to_string(c.slot) == controller.GetAttributeString("ATTR_NAME_SLOT"))
            return server.models().controller(c.id);
    return nullptr;
}

template <typename Map>
Map mapOf(const std::vector<unsigned>& numbers, std::size_t bytes)
{
    Map map(static_cast<std::uint32_t>(bytes));
    for (unsigned n : numbers)
        if (n / 8 < bytes)
            map.data()[n / 8] |= static_cast<unsigned char>(1u << (n % 8));
    return map;
}

std::string raidValue(const std::string& level)
{
    std::string upper = level;
    for (char& c : upper)
        c = UpperByte(c);
    return "ATTR_VALUE_RAID_" + upper;
}

struct ModelArray {
    std::vector<unsigned> logicalDrives;
    std::vector<unsigned> dataDrives;
    std::map<unsigned, std::string> raid;
};

std::vector<ModelArray> arraysOf(const Emu::ControllerModel& model)
{
    std::map<const Emu::Model::Array*, ModelArray> arrays;
    std::vector<const Emu::Model::Array*> order;
    for (const auto& entry : model.logicalDrives()) {
        if (arrays.count(entry.second.array) == 0)
            order.push_back(entry.second.array);
        ModelArray& array = arrays[entry.second.array];
        array.logicalDrives.push_back(entry.first);
        array.dataDrives = entry.second.data;
        array.raid[entry.first] = raidValue(entry.second.ld->raid);
    }
    std::vector<ModelArray> ordered;
    for (const Emu::Model::Array* array : order)
        ordered.push_back(arrays[array]);
    return ordered;
}

// Drive maps as long as the controller's replies carry them.
std::string stageArray(DiscoveryServer& server, Schema::ArrayController& controller, unsigned short number,
                       const ModelArray& modelled, std::size_t mapBytes)
{
    const PhysicalDriveMap none(static_cast<std::uint32_t>(mapBytes));
    Common::shared_ptr<Core::Device> array(new Schema::Array(
        number, mapOf<LogicalDriveMap>(modelled.logicalDrives, 16), mapOf<PhysicalDriveMap>(modelled.dataDrives, mapBytes),
        none, none, none, none, Schema::Array::LogicalDriveList(), 0, false));
    controller.AddDevice(array);
    std::string failures = server.reenumerate(array);
    for (Core::DeviceList::iterator it = array->ChildrenBegin(); it != array->ChildrenEnd(); ++it) {
        const unsigned drive = std::stoul((*it)->GetAttributeString("ATTR_NAME_DRIVE_NUMBER"));
        set(**it, "ATTR_NAME_RAID", modelled.raid.at(drive));
        failures += server.reenumerate(*it);
    }
    return failures;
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
        const std::shared_ptr<Emu::EmuController> model = modelOf(server, controller);
        if (!model)
            continue;
        unsigned short number = 0;
        for (const ModelArray& array : arraysOf(model->model()))
            failures += stageArray(server, controller, number++, array, model->model().mapBytes());
        failures += stagePhys(controller, model->model());
    }
    return failures;
}

} // namespace DiscoveryTest
