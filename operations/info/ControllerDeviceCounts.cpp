/*
 * Counts the arrays, logical drives and physical drives found below one controller in the device
 * tree and publishes each count as a decimal controller attribute. publishDeviceCounts clears the
 * old count attributes first, then fills one DeviceCounts through countArrays, countLogicalDrives
 * and countPhysicalDrives, publishing each group as soon as it is counted. It also derives two
 * warning flags, one for more than one cache array and one for write-back SSD caching without a
 * working battery. Each flag is removed before it may be set again.
 */
#include "core/DeviceAssociation.h"
#include "core/DeviceFinder.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/info/ControllerIdentify.h"
#include "operations/info/ControllerPublish.h"
#include "operations/info/ReadArrayControllerInfo.h"
#include "schema/Array.h"
#include "schema/ArrayController.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/ArrayNames.h"
#include "schema/vocabulary/ControllerFeatureNames.h"
#include "schema/vocabulary/ControllerInfoNames.h"
#include "schema/vocabulary/LogicalDriveNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

#include <bitset>

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::ArrayController;
namespace ArrayNames = Interface::StorageMod::Array;
namespace Volume = Interface::StorageMod::LogicalDrive;
namespace Drive = Interface::StorageMod::PhysicalDrive;
using namespace ControllerPublish;

// The counters of one call, 16 bits each as published.
struct DeviceCounts {
    std::uint16_t arrays = 0;
    std::uint16_t cacheArrays = 0;
    std::uint16_t encryptionDrives = 0;
    std::uint16_t dataVolumes = 0;
    std::uint16_t encryptedDataVolumes = 0;
    std::uint16_t cacheVolumes = 0;
    std::uint16_t dataDrives = 0;
    std::uint16_t cacheDrives = 0;
    std::uint16_t spareDrives = 0;
    std::uint16_t unassignedDrives = 0;
    std::uint16_t hbaModeDrives = 0;
};

// Adds in 16-bit arithmetic, so a count wraps rather than growing past the published width: 65535
// plus 1 gives 0.
void increment(std::uint16_t& counter, unsigned by = 1)
{
    counter = static_cast<std::uint16_t>(counter + by);
}

// Collects every device whose type attribute equals type, searching downward from start; an empty
// list means none was found.
Core::DeviceList findOfType(const Common::shared_ptr<Core::Device>& start, const char* type)
{
    Core::DeviceList found;
    Core::DeviceFinder finder(start);
    finder.AddCriterion(Interface::ZOLTMod::Device::ATTR_NAME_TYPE, type);
    finder.Find(found, Core::DeviceFinder::DIRECTION_DOWN);
    return found;
}

// Counts the set bits of every byte of the map, one bit per drive. Example: bytes 0x0F and 0x01
// give 4 plus 1, so 5 drives.
unsigned mapDriveCount(const PhysicalDriveMap& map)
{
    unsigned count = 0;
    for (std::uint32_t i = 0; i < map.getLength(); ++i)
        count += static_cast<unsigned>(std::bitset<8>(map.data()[i]).count());
    return count;
}

bool isEncrypted(const Core::Device& volume)
{
    return volume.HasAttributeValue(Volume::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION, Volume::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON);
}

// An array's data drives count once for encryption when one of its logical drives is encrypted.
void countArrays(const Common::shared_ptr<Core::Device>& controller, DeviceCounts& counts)
{
    // Every array device counts toward arrays and, when its type is cache, toward cacheArrays,
    // even when it is not a Schema::Array and is therefore skipped for encryption.
    for (const Common::shared_ptr<Core::Device>& device : findOfType(controller, ArrayNames::ATTR_VALUE_TYPE_ARRAY)) {
        increment(counts.arrays);
        if (device->HasAttributeValue(ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_CACHE))
            increment(counts.cacheArrays);
        const Schema::Array* array = dynamic_cast<const Schema::Array*>(device.get());
        if (!array)
            continue;
        for (const Common::shared_ptr<Core::Device>& volume : findLogicalDrives(device)) {
            if (isEncrypted(*volume)) {
                increment(counts.encryptionDrives, mapDriveCount(array->GetDataDriveMap()));
                // Stops at the first encrypted logical drive, so the array's drives are added only
                // once however many of its logical drives are encrypted.
                break;
            }
        }
    }
}

void countLogicalDrives(const Common::shared_ptr<Core::Device>& controller, DeviceCounts& counts)
{
    // Logical drives whose type is neither data nor cache are in no count.
    for (const Common::shared_ptr<Core::Device>& volume : findLogicalDrives(controller)) {
        if (volume->HasAttributeValue(Volume::ATTR_NAME_LOGICAL_DRIVE_TYPE, Volume::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA)) {
            increment(counts.dataVolumes);
            if (isEncrypted(*volume))
                increment(counts.encryptedDataVolumes);
        } else if (volume->HasAttributeValue(Volume::ATTR_NAME_LOGICAL_DRIVE_TYPE, Volume::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE)) {
            increment(counts.cacheVolumes);
        }
    }
}

// A data drive of a cache array belongs to the SSD cache.
bool inCacheArray(Core::Device& drive)
{
    // A drive with no data-drive association is in no array, so it counts as a plain data drive.
    if (!drive.HasAssociation(Drive::ASSOCIATION_DATA_DRIVE))
        return false;
    const Common::shared_ptr<Core::DeviceAssociation> arrays = drive.GetAssociation(Drive::ASSOCIATION_DATA_DRIVE);
    // Any one associated array of cache type is enough.
    for (Core::DeviceList::iterator it = arrays->DevicesBegin(); it != arrays->DevicesEnd(); ++it)
        if ((*it)->GetAttributeString(ArrayNames::ATTR_NAME_ARRAY_TYPE) == ArrayNames::ATTR_VALUE_ARRAY_TYPE_CACHE)
            return true;
    return false;
}

bool exposed(const Core::Device& drive)
{
    return drive.HasAttributeValue(Drive::ATTR_NAME_DRIVE_EXPOSED_TO_OS, Drive::ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE);
}

// Drives of the 4K-native kind have a type of their own and are in no count.
void countPhysicalDrives(const Common::shared_ptr<Core::Device>& controller, DeviceCounts& counts)
{
    for (const Common::shared_ptr<Core::Device>& drive : findOfType(controller, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)) {
        const std::string type = drive->GetAttributeString(Drive::ATTR_NAME_DRIVE_TYPE);
        if (type == Drive::ATTR_VALUE_DRIVE_TYPE_DATA) {
            // A data drive goes into exactly one of cacheDrives and dataDrives.
            increment(inCacheArray(*drive) ? counts.cacheDrives : counts.dataDrives);
        } else if (type == Drive::ATTR_VALUE_DRIVE_TYPE_SPARE) {
            increment(counts.spareDrives);
        } else if (type == Drive::ATTR_VALUE_DRIVE_TYPE_HBA_MODE) {
            increment(counts.hbaModeDrives);
        } else if (type == Drive::ATTR_VALUE_DRIVE_TYPE_HBA_MODE_PENDING) {
            // A drive pending the change to HBA mode counts only once it is exposed to the OS.
            if (exposed(*drive))
                increment(counts.hbaModeDrives);
        } else if (type == Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED) {
            increment(counts.unassignedDrives);
            // An unassigned drive exposed to the OS is counted twice: as unassigned and as HBA
            // mode.
            if (exposed(*drive))
                increment(counts.hbaModeDrives);
        }
    }
}

// A write-back SSD cache whose controller writes to its cache without a working battery.
bool needsBatteryWarning(const Common::shared_ptr<Core::Device>& controller)
{
    const Core::Device& c = *controller;
    // Each guard ends the check with no warning: no-battery write cache not enabled, battery
    // status OK, SSD caching not enabled, or SSD caching version "1".
    if (!c.HasAttributeValue(Volume::ATTR_NAME_NO_BATTERY_WRITE_CACHE, Volume::ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED) ||
        c.HasAttributeValue(Names::ATTR_NAME_BATTERY_STATUS, Names::ATTR_VALUE_BATTERY_STATUS_OK) ||
        !c.HasAttributeValue(Names::ATTR_NAME_SSD_CACHING_ENABLED, Names::ATTR_VALUE_SSD_CACHING_ENABLED_TRUE) ||
        c.HasAttributeValue(Names::ATTR_NAME_SSD_CACHING_VERSION, "1"))
        return false;
    // Once every guard has passed, a single write-back logical drive is enough for the warning.
    for (const Common::shared_ptr<Core::Device>& volume : findLogicalDrives(controller))
        if (volume->HasAttributeValue(Volume::ATTR_NAME_CACHE_WRITE_POLICY, Volume::ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK))
            return true;
    return false;
}

// Removed at the start of each run so that a count this run does not write cannot keep a value
// from an earlier run, for example the encryption count when encryption is off.
const char* const REMOVED_FIRST[] = {
    Names::ATTR_NAME_ARRAY_COUNT,
    Names::ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT,
    Names::ATTR_NAME_CACHE_ARRAY_COUNT,
    Names::ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT,
    Names::ATTR_NAME_DATA_PHYSICAL_DRIVE_COUNT,
    Names::ATTR_NAME_CACHE_PHYSICAL_DRIVE_COUNT,
    Names::ATTR_NAME_SPARE_PHYSICAL_DRIVE_COUNT,
    Names::ATTR_NAME_UNASSIGNED_PHYSICAL_DRIVE_COUNT,
    Names::ATTR_NAME_ENCRYPTION_PHYSICAL_DRIVE_COUNT,
    Names::ATTR_NAME_HBA_MODE_PHYSICAL_DRIVE_COUNT,
};

void publishCount(Core::Device& controller, const char* name, std::uint16_t count)
{
    // Goes through setUnlessEmpty, which writes nothing when the decimal text is empty.
    setUnlessEmpty(controller, name, decimal(count));
}

} // namespace

void ReadArrayControllerInfo::publishDeviceCounts(Schema::ArrayController& controller)
{
    for (const char* name : REMOVED_FIRST)
        controller.RemoveAttribute(name);
    const Common::shared_ptr<Core::Device> self = controller.GetSharedThis();
    DeviceCounts counts;
    // Arrays and logical drives are counted and published before the physical drives, and the
    // cache-array error below uses this run's cacheArrays.
    countArrays(self, counts);
    countLogicalDrives(self, counts);
    publishCount(controller, Names::ATTR_NAME_ARRAY_COUNT, counts.arrays);
    publishCount(controller, Names::ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT, counts.dataVolumes);
    publishCount(controller, Names::ATTR_NAME_CACHE_ARRAY_COUNT, counts.cacheArrays);
    publishCount(controller, Names::ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT, counts.cacheVolumes);
    publishCount(controller, Names::ATTR_NAME_ENCRYPTED_DATA_LOGICAL_DRIVE_COUNT, counts.encryptedDataVolumes);
    // Cleared each run and set again only when more than one cache array was found, for example 2;
    // with 0 or 1 the attribute stays absent.
    controller.RemoveAttribute(Names::ATTR_NAME_CACHE_ARRAY_COUNT_ERROR);
    if (counts.cacheArrays > 1)
        setFlag(controller, Names::ATTR_NAME_CACHE_ARRAY_COUNT_ERROR, true);
    countPhysicalDrives(self, counts);
    publishCount(controller, Names::ATTR_NAME_DATA_PHYSICAL_DRIVE_COUNT, counts.dataDrives);
    publishCount(controller, Names::ATTR_NAME_CACHE_PHYSICAL_DRIVE_COUNT, counts.cacheDrives);
    publishCount(controller, Names::ATTR_NAME_SPARE_PHYSICAL_DRIVE_COUNT, counts.spareDrives);
    publishCount(controller, Names::ATTR_NAME_UNASSIGNED_PHYSICAL_DRIVE_COUNT, counts.unassignedDrives);
    publishCount(controller, Names::ATTR_NAME_HBA_MODE_PHYSICAL_DRIVE_COUNT, counts.hbaModeDrives);
    // Reads the encryption-enabled attribute as it already stands on the controller; when it is
    // not true, the encryption count removed above stays absent.
    if (controller.HasAttributeValue(Names::ATTR_NAME_ENCRYPTION_ENABLED, Names::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE))
        publishCount(controller, Names::ATTR_NAME_ENCRYPTION_PHYSICAL_DRIVE_COUNT, counts.encryptionDrives);
    // The battery warning follows the same remove-then-maybe-set pattern, so a condition that has
    // cleared also clears the flag.
    controller.RemoveAttribute(Names::ATTR_NAME_SSD_CACHING_NOBATTERY_WARNING);
    if (needsBatteryWarning(self))
        setFlag(controller, Names::ATTR_NAME_SSD_CACHING_NOBATTERY_WARNING, true);
}

} // namespace Operations
