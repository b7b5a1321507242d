#include "operations/LogicalDriveDeletion.h"

#include "commands/BmicLeafCommands.h"
#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "commands/LogicalDriveCommand.h"
#include "common/NumberParsing.h"
#include "core/DeviceFinder.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/BusRescanSwitches.h"
#include "operations/ExecuteAndReport.h"
#include "operations/OwningController.h"
#include "schema/HeldReply.h"
#include "schema/LogicalDriveAttributes.h"
#include "operations/LogicalDriveBootRecords.h"
#include "schema/LogicalDriveShared.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/ArrayNames.h"
#include "schema/vocabulary/LogicalDriveNames.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace Operations {

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;

namespace Device = Interface::ZOLTMod::Device;
namespace Drive = Interface::StorageMod::LogicalDrive;
namespace ArrayNames = Interface::StorageMod::Array;
namespace Controller = Interface::StorageMod::ArrayController;

const std::uint32_t DESTROY_WITH_CACHE_ACTION = 2;
const std::uint32_t DESTROY_WITHOUT_CACHE_ACTION = 3;
const std::size_t BOOT_LUN_LENGTH = 16;

std::string text(const DevicePtr& device, const std::string& name)
{
    return device->GetAttributeString(name);
}

bool isCacheArray(const DevicePtr& device)
{
    return text(device, Device::ATTR_NAME_TYPE) == ArrayNames::ATTR_VALUE_TYPE_ARRAY
        && text(device, ArrayNames::ATTR_NAME_ARRAY_TYPE) == ArrayNames::ATTR_VALUE_ARRAY_TYPE_CACHE;
}

// The devices of the kind in the subtree, the start included, in walk order.
Core::DeviceList devicesBelow(const DevicePtr& from, const std::string& kind)
{
    Core::DeviceList found;
    if (!from)
        return found;
    Core::DeviceFinder finder(from);
    finder.AddCriterion(Device::ATTR_NAME_TYPE, kind);
    finder.Find(found, Core::DeviceFinder::DIRECTION_DOWN);
    return found;
}

Core::DeviceList logicalDrivesByOffset(const DevicePtr& from)
{
    Core::DeviceList drives = devicesBelow(from, Drive::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
    Schema::sortDevicesByAttribute(drives.begin(), drives.end(), Drive::ATTR_NAME_DATA_OFFSET, true);
    return drives;
}

DevicePtr firstCacheArray(const DevicePtr& from)
{
    for (const DevicePtr& array : devicesBelow(from, ArrayNames::ATTR_VALUE_TYPE_ARRAY))
        if (isCacheArray(array))
            return array;
    return DevicePtr();
}

DevicePtr logicalDriveNumbered(const DevicePtr& controller, const std::string& number)
{
    for (const DevicePtr& drive : devicesBelow(controller, Drive::ATTR_VALUE_TYPE_LOGICAL_DRIVE))
        if (text(drive, Drive::ATTR_NAME_DRIVE_NUMBER) == number)
            return drive;
    return DevicePtr();
}

// The primaries of a cache array first, in the order of the cache drives that name them;
// false when a cache drive names a primary outside the drives being deleted.
bool putPrimariesFirst(const DevicePtr& array, Core::DeviceList& drives)
{
    std::vector<std::string> primaryNumbers;
    std::map<std::string, DevicePtr> primaries;
    Core::DeviceList rest;
    for (const DevicePtr& drive : drives) {
        if (text(drive, Drive::ATTR_NAME_CACHING_ASSOCIATION) != Drive::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN) {
            rest.push_back(drive);
            continue;
        }
        const std::string number = text(drive, Drive::ATTR_NAME_DRIVE_NUMBER);
        primaryNumbers.push_back(number);
        primaries[number] = drive;
    }
    if (primaryNumbers.empty())
        return true;
    const DevicePtr cacheArray = firstCacheArray(getOwningController(array));
    if (!cacheArray)
        return true;

    Core::DeviceList ordered;
    std::size_t matched = 0;
    for (const DevicePtr& cacheDrive : logicalDrivesByOffset(cacheArray)) {
        if (matched >= primaryNumbers.size())
            break;
        const auto primary = primaries.find(text(cacheDrive, Drive::ATTR_NAME_PRIMARY_LUN));
        if (primary == primaries.end())
            return false;
        ordered.push_back(primary->second);
        ++matched;
    }
    for (const DevicePtr& drive : rest)
        ordered.push_back(drive);
    drives = ordered;
    return true;
}

// Zeroes the controller's primary and secondary boot entries that name the drive's volume.
// Failures are not reported.
void clearBootEntries(const DevicePtr& controller, const DevicePtr& drive)
{
    BMICDevice* transport = dynamic_cast<BMICDevice*>(controller.get());
    if (!transport)
        return;
    unsigned char volume[BOOT_LUN_LENGTH] = {};
    Schema::hexToBytes(text(drive, Drive::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER), volume, BOOT_LUN_LENGTH);

    SenseControllerCommand<SenseControllerParametersTrait> read;
    if (!read.execute(*transport))
        return;
    Common::copy_ptr<_CONTROLLER_PARAMETERS> parameters = read.getPayload();
    if (!SCHEMA_HOLDS_MEMBER(parameters, _CONTROLLER_PARAMETERS, sSecondaryBootLUN))
        return;
    bool cleared = false;
    for (unsigned char* entry : {parameters->sPrimaryBootLUN, parameters->sSecondaryBootLUN}) {
        if (std::memcmp(entry, volume, BOOT_LUN_LENGTH) == 0) {
            std::memset(entry, 0, BOOT_LUN_LENGTH);
            cleared = true;
        }
    }
    if (!cleared)
        return;
    SetControllerCommand<SetControllerParametersTrait> write(parameters);
    write.execute(*transport);
}

void dismantleCacheRelations(const Core::DeviceList& drives, const DevicePtr& controller, bool cacheAction)
{
    for (const DevicePtr& drive : drives) {
        if (text(drive, Drive::ATTR_NAME_STATUS) == Drive::ATTR_VALUE_STATUS_NOT_CONFIGURED)
            continue;
        if (!destroySSDCacheLUN(*drive, cacheAction) || !controller)
            continue;
        const DevicePtr cacheDrive = logicalDriveNumbered(controller, text(drive, Drive::ATTR_NAME_CACHE_LUN));
        if (cacheDrive)
            unassignLogicalDrive(*cacheDrive);
    }
}

void withdraw(const DevicePtr& drive, const DevicePtr& controller, Core::OperationReturn& result)
{
    if (text(drive, Drive::ATTR_NAME_CACHING_ASSOCIATION) != Drive::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN
        && Schema::isDataAccessibleStatus(*drive)) {
        hideBootSignature(*drive);
        hideGPTHeaders(*drive);
    }
    const bool keepsBootEntries = controller && text(controller, Controller::ATTR_NAME_BOOT_VOLUME_SUPPORTED)
                                                    == Controller::ATTR_VALUE_BOOT_VOLUME_SUPPORTED_TRUE;
    if (keepsBootEntries && drive->HasAttribute(Drive::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER))
        clearBootEntries(controller, drive);
    result.Merge(unassignLogicalDrive(*drive));
}

// A cache array below the device that is not the device itself goes first, then the device's
// other arrays one by one; true when that took the whole deletion.
bool deletedCacheArrayFirst(const DevicePtr& device, bool cacheAction)
{
    const DevicePtr cacheArray = firstCacheArray(device);
    if (!cacheArray)
        return false;
    if (text(cacheArray, Device::ATTR_NAME_UNIQUE_ID) == text(device, Device::ATTR_NAME_UNIQUE_ID))
        return false;
    deleteLogicalDrives(cacheArray, cacheAction, false);
    for (Core::DeviceList::iterator child = device->ChildrenBegin(); child != device->ChildrenEnd(); ++child)
        if (text(*child, Device::ATTR_NAME_TYPE) == ArrayNames::ATTR_VALUE_TYPE_ARRAY && !isCacheArray(*child))
            deleteLogicalDrives(*child, cacheAction, true);
    return true;
}

} // namespace

Core::OperationReturn deleteLogicalDrives(const DevicePtr& device, bool cacheAction, bool nested)
{
    Core::OperationReturn result;
    if (!device)
        return result;
    Core::DeviceList drives = logicalDrivesByOffset(device);
    if (deletedCacheArrayFirst(device, cacheAction))
        return result;
    const bool isArray = text(device, Device::ATTR_NAME_TYPE) == ArrayNames::ATTR_VALUE_TYPE_ARRAY;
    if (!firstCacheArray(device) && isArray && !nested && !putPrimariesFirst(device, drives))
        return Core::OperationReturn(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE);

    const DevicePtr controller = getOwningArrayController(device);
    if (!nested)
        dismantleCacheRelations(drives, controller, cacheAction);
    for (Core::DeviceList::iterator drive = drives.begin(); drive != drives.end() && result.IsSuccess(); ++drive)
        withdraw(*drive, controller, result);

    SCSIDevice* scsi = dynamic_cast<SCSIDevice*>(controller.get());
    if (scsi && isBusRescanEnabled())
        scsi->rescan();
    return result;
}

bool destroySSDCacheLUN(Core::Device& logicalDrive, bool cacheAction)
{
    const std::uint32_t action = cacheAction ? DESTROY_WITH_CACHE_ACTION : DESTROY_WITHOUT_CACHE_ACTION;
    const std::string association = logicalDrive.GetAttributeString(Drive::ATTR_NAME_CACHING_ASSOCIATION);
    const bool primary = association == Drive::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN;
    if (!primary && association != Drive::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN)
        return false;
    const unsigned short lun = primary
        ? ToNumber<unsigned short>(logicalDrive.GetAttributeString(Drive::ATTR_NAME_CACHE_LUN))
        : Schema::getDriveNumberAttribute(logicalDrive);
    BMICDevice* transport = dynamic_cast<BMICDevice*>(&logicalDrive);
    if (transport) {
        SetSSDCacheDestroy command(action, lun);
        command.execute(*transport);
    }
    return primary;
}

Core::OperationReturn unassignLogicalDrive(Core::Device& logicalDrive)
{
    BMICDevice* transport = dynamic_cast<BMICDevice*>(&logicalDrive);
    if (!transport)
        return Core::OperationReturn(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE);
    const unsigned short number = Schema::getDriveNumberAttribute(logicalDrive);
    Core::OperationReturn result;
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> read(number);
    executeAndReport(read, *transport, result);
    if (!result.IsSuccess())
        return result;
    Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> configuration = read.getPayload();
    if (SCHEMA_HOLDS_MEMBER(configuration, _LOGICAL_DRIVE_CONFIG, wAssignedDrives))
        configuration->wAssignedDrives = 0;
    SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> write(number, 0, configuration);
    executeAndReport(write, *transport, result);
    return result;
}

} // namespace Operations
