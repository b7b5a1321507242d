/*
 * Prepares a discovered tree so that association operations have their inputs. For each array
 * controller it finds the emulator model by slot, sets the attributes the controller needs, and
 * re-enumerates it. It then builds Schema::Array devices from the model's logical drives and fills
 * in each logical drive's RAID level and unique identifier. Each step returns failure text that
 * the callers concatenate, with an empty string meaning success. stageAssociationInputs ends with
 * a whole-tree association pass, and associateByName offers a second walk that performs each
 * available association operation directly.
 */
#include "AssociationStaging.h"

#include "common/HexText.h"
#include "core/OperationRegistry.h"
#include "emulator/devices/EmuController.h"
#include "schema/Array.h"
#include "schema/ArrayController.h"
#include "schema/LogicalDrive.h"

#include <cctype>
#include <map>
#include <memory>
#include <vector>

namespace ControlTest {

namespace {

void set(Core::Device& device, const char* name, const std::string& value)
{
    device.SetAttribute(Core::Attribute(name, Core::AttributeValue(value)));
}

// The bundled and test machines give each controller a slot of its own.
std::shared_ptr<Emu::EmuController> modelOf(DiscoveryTest::DiscoveryServer& server, Core::Device& controller)
{
    // Slots are compared as decimal text against the controller's slot attribute; a controller
    // with no matching model gets nullptr, and the caller skips it.
    for (const Emu::Model::Controller& c : server.server().machine().controllers)
        if (std::to_string(c.slot) == controller.GetAttributeString("ATTR_NAME_SLOT"))
            return server.models().controller(c.id);
    return nullptr;
}

// Builds a bitmap of the given numbers: number n sets bit n % 8 of byte n / 8, so 10 sets bit 2 of
// byte 1. Numbers past the map's size are dropped.
template <typename Map>
Map mapOf(const std::vector<unsigned>& numbers, std::size_t bytes)
{
    Map map(static_cast<std::uint32_t>(bytes));
    for (unsigned n : numbers)
        if (n / 8 < bytes)
            map.data()[n / 8] = static_cast<unsigned char>(map.data()[n / 8] | 1u << (n % 8));
    return map;
}

// Upper-cases the model's level text and adds the prefix, so "5" becomes ATTR_VALUE_RAID_5 and
// letters come out in upper case.
std::string raidValue(std::string level)
{
    for (char& c : level)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return "ATTR_VALUE_RAID_" + level;
}

// Each modelled array with its logical drives, its data and spare maps; its logical drives get
// their RAID level and unique identifier.
std::string stageArrays(DiscoveryTest::DiscoveryServer& server, Core::Device& controller,
                        const Emu::ControllerModel& model)
{
    // Groups logical drive numbers by array, with order recording each array at its first
    // appearance; the map is keyed by pointer, so its own order would follow addresses.
    std::map<const Emu::Model::Array*, std::vector<unsigned>> logicalDrives;
    std::vector<const Emu::Model::Array*> order;
    for (const auto& ld : model.logicalDrives()) {
        if (logicalDrives.count(ld.second.array) == 0)
            order.push_back(ld.second.array);
        logicalDrives[ld.second.array].push_back(ld.first);
    }
    std::string failures;
    // Arrays are numbered from 0 in that order.
    unsigned short number = 0;
    for (const Emu::Model::Array* modelled : order) {
        // front() is valid because every group received a drive when it was created; the array's
        // data and spare maps come from this first drive.
        const Emu::LogicalDriveInfo& first = *model.logicalDrive(logicalDrives[modelled].front());
        const PhysicalDriveMap none(static_cast<std::uint32_t>(model.mapBytes()));
        Common::shared_ptr<Core::Device> array(new Schema::Array(
            number++, mapOf<LogicalDriveMap>(logicalDrives[modelled], 16), mapOf<PhysicalDriveMap>(first.data, model.mapBytes()),
            none, mapOf<PhysicalDriveMap>(first.spares, model.mapBytes()), none, none, Schema::Array::LogicalDriveList(),
            0, false));
        controller.AddDevice(array);
        // The loop below walks the children this re-enumeration leaves under the array.
        failures += server.reenumerate(array);
        for (Core::DeviceList::iterator ld = array->ChildrenBegin(); ld != array->ChildrenEnd(); ++ld) {
            // The drive number attribute is parsed back to find the drive's model entry;
            // std::stoul throws on text that is not a number.
            const Emu::LogicalDriveInfo& info = *model.logicalDrive(std::stoul((*ld)->GetAttributeString("ATTR_NAME_DRIVE_NUMBER")));
            set(**ld, "ATTR_NAME_RAID", raidValue(info.ld->raid));
            set(**ld, "ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER",
                Common::toHexString(info.ld->uniqueId.data(), info.ld->uniqueId.size(), ""));
            failures += server.reenumerate(*ld); // its parity groups, by its RAID level
        }
    }
    return failures;
}

// The ports publish their modes only on a controller with mixed-mode support: it is
// re-enumerated with it.
std::string stageController(DiscoveryTest::DiscoveryServer& server, const Common::shared_ptr<Core::Device>& controller,
                            const Emu::ControllerModel& model)
{
    set(*controller, "ATTR_NAME_LOGICAL_DRIVE_COUNT", std::to_string(model.logicalDrives().size()));
    set(*controller, "ATTR_NAME_HBA_MIXED_MODE_SUPPORTED", "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE");
    const std::string failures = server.reenumerate(controller);
    return failures + stageArrays(server, *controller, model);
}

} // namespace

std::string associateTree(DiscoveryTest::DiscoveryServer& server)
{
    // Answers false to the predicate's discover, read and mark-deleted questions, so none of those
    // steps is requested during the re-enumeration from the root.
    class AssociationsOnly : public Core::Device::ReenumeratePredicate {
    public:
        bool RunDiscoverOperation(Common::shared_ptr<Core::Device>&, std::string&) override { return false; }
        bool RunReadOperation(Common::shared_ptr<Core::Device>&, std::string&) override { return false; }
        bool MarkChildrenDeleted(Common::shared_ptr<Core::Device>&) override { return false; }
    } associations;
    std::string failures;
    const Core::OperationReturnList results = server.root()->Reenumerate(associations);
    // Only failing returns add text, so an empty result means every step succeeded.
    for (Core::OperationReturnList::const_iterator it = results.begin(); it != results.end(); ++it)
        if (!it->IsSuccess())
            failures += DiscoveryTest::failureText(*it);
    return failures;
}

void associateByName(Core::Device& device)
{
    // Only devices that register operations are searched; the children are visited afterwards
    // either way, depth first.
    if (Core::OperationRegistry* registry = dynamic_cast<Core::OperationRegistry*>(&device)) {
        for (Core::OperationRegistry::iterator it = registry->begin(); it != registry->end(); ++it) {
            // An association operation runs only where its filter offers it for this device; the
            // results of PerformOperation are not checked.
            if ((*it)->type() == Core::DeviceOperation::TYPE_ASSOCIATION
                && (*it)->filter()->apply(device.GetSharedThis()).available)
                device.PerformOperation(*it);
        }
    }
    for (Core::DeviceList::iterator child = device.ChildrenBegin(); child != device.ChildrenEnd(); ++child)
        associateByName(**child);
}

std::string stageAssociationInputs(DiscoveryTest::DiscoveryServer& server)
{
    // Controllers are collected before any staging starts, so the walk over the root's children is
    // finished before any re-enumeration runs.
    std::vector<Common::shared_ptr<Core::Device>> controllers;
    for (Core::DeviceList::iterator it = server.root()->ChildrenBegin(); it != server.root()->ChildrenEnd(); ++it)
        if (dynamic_cast<Schema::ArrayController*>(it->get()))
            controllers.push_back(*it);
    std::string failures;
    for (const Common::shared_ptr<Core::Device>& controller : controllers) {
        const std::shared_ptr<Emu::EmuController> model = modelOf(server, *controller);
        if (model)
            failures += stageController(server, controller, model->model());
    }
    // The whole-tree association pass runs only after every controller has been staged.
    return failures + associateTree(server);
}

} // namespace ControlTest
