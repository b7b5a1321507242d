/*
 * Adds physical drive children to an array controller or to a drive cage. discoverPhysicalDrives
 * first identifies the controller. It then fills DriveSets from several sources: drive placement,
 * the logical drive maps, arrays without logical drives, and the identify reply's present and
 * non-disk maps. walkDrives classifies each drive number into a drive-type code. It adds a drive
 * for every number that has a code and whose placement matches the visited device. Drives in the
 * placement set go to a cage, and the rest go to the controller.
 */
#include "operations/discovery/DiscoverPhysicalDrive.h"

#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "commands/transports/UnmaskedDeviceMap.h"
#include "core/DeviceFinder.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/ExecuteAndReport.h"
#include "operations/OwningController.h"
#include "operations/discovery/DiscoveryPublish.h"
#include "operations/DriveSets.h"
#include "operations/discovery/EnclosureBuses.h"
#include "operations/discovery/LogicalDriveMaps.h"
#include "schema/Array.h"
#include "schema/ArrayController.h"
#include "schema/DriveCage.h"
#include "schema/PhysicalDrive.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/ControllerFeatureNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

#include <cstddef>

namespace Operations {

namespace {

namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Controller = Interface::StorageMod::ArrayController;
using Interface::ZOLTMod::Device::ATTR_NAME_TYPE;

// The device type recorded when a drive number has no address yet and must be added to the
// unmasked device map.
const unsigned char DEVICE_TYPE_PHYSICAL_DRIVE = 0;

// The drive sets one run works with.
struct DriveSets {
    PhysicalDriveMap placement;   // drives on enclosure buses, or the cage's own drives
    LogicalDriveSets logical;
    PhysicalDriveMap arrayData;   // data drives and spares of arrays without a logical drive
    PhysicalDriveMap arraySpares;
    PhysicalDriveMap unassigned;
    PhysicalDriveMap transient;   // drives only an original configuration still names
};

// hba reflects the current controller mode and hbaPending the pending mode. Both fall back to the
// HBA-mode-enabled attribute.
struct Modes {
    bool hba;
    bool hbaPending;
};

bool isCage(Core::Device& device)
{
    return device.HasAttributeValue(ATTR_NAME_TYPE, Interface::StorageMod::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE);
}

// Only arrays that hold no logical drive contribute drives here. Their data and spare drives later
// classify as marked data or marked spare.
void addEmptyArrays(const Common::shared_ptr<Core::Device>& controller, DriveSets& sets)
{
    Core::DeviceFinder finder(controller);
    finder.AddCriterion(ATTR_NAME_TYPE, Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY);
    Core::DeviceList arrays;
    finder.Find(arrays, Core::DeviceFinder::DIRECTION_DOWN);
    for (Core::DeviceList::iterator it = arrays.begin(); it != arrays.end(); ++it) {
        const Schema::Array* array = dynamic_cast<const Schema::Array*>(it->get());
        if (array == nullptr || holdsAnyDrive(array->GetLogicalDriveMap()))
            continue;
        addDrives(sets.arrayData, array->GetDataDriveMap());
        addDrives(sets.arraySpares, array->GetSpareDriveMap());
    }
}

// unassigned becomes the drives present, minus the non-disk drives, minus every data and spare
// set. transient becomes the original configuration's drives, minus those same sets and the active
// spares. Example: a present disk named by no set stays unassigned.
void deriveSets(const SenseControllerCommand<IdentifyControllerTrait>& identify, BMICDevice& transport,
                DriveSets& sets)
{
    const Common::copy_ptr<_IDENTIFY_CONTROLLER>& reply = identify.getPayload();
    // Each place gives readDriveSet two offsets into the identify reply. One is the offset of the
    // big map, and the other is the offset of the field holding the extended map's offset.
    const DriveSetPlace present = {offsetof(_IDENTIFY_CONTROLLER, pbBigDrivePresentMap),
                                   offsetof(_IDENTIFY_CONTROLLER, wOffsetToExtendedDrivePresentMap)};
    const DriveSetPlace nonDisk = {offsetof(_IDENTIFY_CONTROLLER, pbBigNonDiskMap),
                                   offsetof(_IDENTIFY_CONTROLLER, wOffsetToExtendedNonDiskMap)};
    const PhysicalDriveMap* const assigned[] = {&sets.logical.data, &sets.arrayData, &sets.logical.spares,
                                                &sets.arraySpares};
    sets.unassigned = readDriveSet(reply.get(), reply.byteSize(), present, transport);
    removeDrives(sets.unassigned, readDriveSet(reply.get(), reply.byteSize(), nonDisk, transport));
    // transient starts from the original configuration and is narrowed in the loop that follows.
    sets.transient = sets.logical.original;
    for (const PhysicalDriveMap* set : assigned) {
        removeDrives(sets.unassigned, *set);
        removeDrives(sets.transient, *set);
    }
    removeDrives(sets.transient, sets.logical.activeSpares);
}

// HBA mode, and HBA mode pending, as the controller information read left them.
Modes modesOf(Core::Device& controller)
{
    const bool enabled = controller.HasAttributeValue(Controller::ATTR_NAME_HBA_MODE_ENABLED,
                                                      Controller::ATTR_VALUE_HBA_MODE_ENABLED_TRUE);
    Modes modes;
    // When a mode attribute is missing, HBA mode enabled decides that mode as well. A controller
    // with neither mode attribute therefore reports the same value for both.
    modes.hba = controller.HasAttribute(Controller::ATTR_NAME_CONTROLLER_MODE)
        ? controller.HasAttributeValue(Controller::ATTR_NAME_CONTROLLER_MODE, Controller::ATTR_VALUE_CONTROLLER_MODE_HBA)
        : enabled;
    modes.hbaPending = controller.HasAttribute(Controller::ATTR_NAME_PENDING_CONTROLLER_MODE)
        ? controller.HasAttributeValue(Controller::ATTR_NAME_PENDING_CONTROLLER_MODE,
                                       Controller::ATTR_VALUE_PENDING_CONTROLLER_MODE_HBA)
        : enabled;
    return modes;
}

// The drive-type code of a drive number; -1 when no set names it.
int classify(const DriveSets& sets, const Modes& modes, std::uint32_t k)
{
    using Schema::PhysicalDrive;
    if (sets.logical.data.isSet(k))
        return sets.arrayData.isSet(k) ? PhysicalDrive::DRIVE_TYPE_MARKED_DATA : PhysicalDrive::DRIVE_TYPE_DATA;
    if (sets.arrayData.isSet(k))
        return PhysicalDrive::DRIVE_TYPE_MARKED_DATA;
    if (sets.transient.isSet(k))
        return PhysicalDrive::DRIVE_TYPE_DATA;
    if (sets.logical.spares.isSet(k))
        return sets.arraySpares.isSet(k) ? PhysicalDrive::DRIVE_TYPE_MARKED_SPARE : PhysicalDrive::DRIVE_TYPE_SPARE;
    if (sets.arraySpares.isSet(k))
        return PhysicalDrive::DRIVE_TYPE_MARKED_SPARE;
    // This covers drives that are not present, or are non-disk, and are named by no data or spare
    // set. They get no drive child.
    if (!sets.unassigned.isSet(k))
        return -1;
    return modes.hba ? PhysicalDrive::DRIVE_TYPE_HBA_MODE
                     : modes.hbaPending ? PhysicalDrive::DRIVE_TYPE_HBA_MODE_PENDING : PhysicalDrive::DRIVE_TYPE_UNASSIGNED;
}

bool isData(int code)
{
    return code == Schema::PhysicalDrive::DRIVE_TYPE_DATA || code == Schema::PhysicalDrive::DRIVE_TYPE_MARKED_DATA;
}

bool isSpare(int code)
{
    return code == Schema::PhysicalDrive::DRIVE_TYPE_SPARE || code == Schema::PhysicalDrive::DRIVE_TYPE_MARKED_SPARE;
}

void addDrive(Core::Device& visited, const std::string& address, std::uint32_t k, int code, const DriveSets& sets)
{
    Common::shared_ptr<Core::Device> drive(new Schema::PhysicalDrive(address, static_cast<unsigned short>(k), code));
    // deriveSets removes every data set from transient. So a data code together with a transient
    // drive number occurs only for drives classified through the transient branch.
    if (isData(code) && sets.transient.isSet(k))
        publishAlways(*drive, Drive::ATTR_NAME_TRANSIENT_DATA_DRIVE, Drive::ATTR_VALUE_TRANSIENT_DATA_DRIVE_TRUE);
    if (isSpare(code))
        publish(*drive, Drive::ATTR_NAME_IS_ACTIVE_SPARE,
                sets.logical.activeSpares.isSet(k) ? Drive::ATTR_VALUE_IS_ACTIVE_SPARE_TRUE
                                                   : Drive::ATTR_VALUE_IS_ACTIVE_SPARE_FALSE);
    visited.AddDevice(drive);
}

// The counter is 32 bits wide: a map of a controller that supports 65535 devices holds
// drive numbers up to 65535, and a 16-bit counter would never pass its end.
void walkDrives(Core::Device& visited, Schema::ArrayController& controller, const DriveSets& sets)
{
    const bool underCage = isCage(visited);
    const Modes modes = modesOf(controller);
    const std::string controllerAddress = controller.ConcreteSCSIDevice::getAddress();
    UnmaskedDeviceMap devices(controllerAddress);
    // The capacity of logical.data bounds the walk for every set.
    const std::uint32_t capacity = driveCapacity(sets.logical.data);
    for (std::uint32_t k = 0; k < capacity; ++k) {
        const int code = classify(sets, modes, k);
        // A drive is added under a cage only if placement holds it, and under the controller only
        // if placement does not. This way each drive lands on exactly one of the two.
        if (code < 0 || sets.placement.isSet(k) != underCage)
            continue;
        const unsigned short number = static_cast<unsigned short>(k);
        std::string address = devices.addressOf(number);
        // A drive missing from the unmasked device map is registered there with the controller's
        // address and its number. The address that call returns is the one used.
        if (address.empty())
            address = devices.addDevice(controllerAddress, number, DEVICE_TYPE_PHYSICAL_DRIVE);
        addDrive(visited, address, k, code, sets);
    }
}

} // namespace

Core::OperationReturn discoverPhysicalDrives(Core::Device& visited, BMICDevice& transport)
{
    Core::OperationReturn result(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    SenseControllerCommand<IdentifyControllerTrait> identify;
    // A failed identify is reported in the result, and no drives are added.
    if (!executeAndReport(identify, transport, result))
        return result;
    const Common::shared_ptr<Core::Device> owner = getOwningArrayController(visited.GetSharedThis());
    Schema::ArrayController* controller = dynamic_cast<Schema::ArrayController*>(owner.get());
    const bool underCage = isCage(visited);
    // The visited device must be a cage, or must be the owning controller itself. Otherwise the
    // call returns success without adding drives.
    if (controller == nullptr || (!underCage && static_cast<Core::Device*>(controller) != &visited))
        return result;

    // The initialisers follow the field order of DriveSets. The logical maps and array sets start
    // as empty sets sized by the transport. unassigned and transient start default-constructed,
    // because deriveSets fills them.
    DriveSets sets = {underCage ? static_cast<Schema::DriveCage&>(visited).GetDriveMap()
                                : enclosureBusDrives(transport, *identify.getPayload()),
                      {emptyDriveSet(transport), emptyDriveSet(transport), emptyDriveSet(transport),
                       emptyDriveSet(transport)},
                      emptyDriveSet(transport), emptyDriveSet(transport), PhysicalDriveMap(), PhysicalDriveMap()};
    addEmptyArrays(owner, sets);
    collectLogicalDriveMaps(transport, *identify.getPayload(), sets.logical, result);
    // A failure while collecting the logical drive maps stops the call before any drive is added.
    if (!result.IsSuccess())
        return result;
    deriveSets(identify, transport, sets);
    walkDrives(visited, *controller, sets);
    return result;
}

DiscoverPhysicalDrive::DiscoverPhysicalDrive() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

// Controllers and cages take the same path, with the device acting as both the visited parent and
// the transport.
Core::OperationReturn DiscoverPhysicalDrive::visit(Schema::ArrayController& device)
{
    return discoverPhysicalDrives(device, device);
}

Core::OperationReturn DiscoverPhysicalDrive::visit(Schema::DriveCage& device)
{
    return discoverPhysicalDrives(device, device);
}

std::string DiscoverPhysicalDrive::pNameImpl() const
{
    return Interface::StorageMod::ArrayController::OPERATION_DISCOVER_PHYSICAL_DRIVES;
}

int DiscoverPhysicalDrive::pTypeImpl() const
{
    return TYPE_DISCOVER;
}

} // namespace Operations
