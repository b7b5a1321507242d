/*
 * Reads an array's member data drives with identify commands and publishes per-drive geometry on
 * the array: the smallest drive's block count, reserved blocks and logical block size, an
 * alignment, the interface and the shingled-recording support. It also publishes an acceleration
 * mode when the controller supports I/O bypass. readMemberDrives walks the data drive map in
 * drive-number order and folds each present drive into a Smallest record through takeSmallest. The
 * first drive that fails to identify, or that reports no disk, resets the geometry to zero blocks
 * and ends the walk. checkSpareDriveSize reads back the total-blocks figure that readMemberDrives
 * publishes, so it needs that run first.
 */
#include "operations/info/ReadArrayInfo.h"

#include "common/NumberParsing.h"
#include "core/DeviceFinder.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/OwningController.h"
#include "operations/PhysicalDriveIdentify.h"
#include "operations/DriveSets.h"
#include "schema/Array.h"
#include "schema/PhysicalDrive.h"
#include "schema/PhysicalDriveValueTexts.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/ArrayInfoNames.h"
#include "schema/vocabulary/LogicalDriveInfoNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

#include <limits>
#include <string>

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::Array;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Drive = Interface::StorageMod::PhysicalDrive;

// Filled by sendIdentifyPhysicalDrive and read through ->.
typedef Common::copy_ptr<_PHYSICAL_DRIVE_STATUS> IdentifyReply;

// A 32-bit block count of all ones sends usableBlocks to the 64-bit count, but only on controllers
// that report support for drives over 2 TiB.
const std::uint32_t USE_EXTENDED = 0xFFFFFFFFu;
// The alignment published when no present drive yields a nonzero least common multiple.
const std::uint64_t DEFAULT_ALIGNMENT = 512;
const unsigned char DISK_PRESENT = 0x01;
// A bit in wExtraDeviceFlags; any member drive with it set makes readMemberDrives report erasing.
const std::uint16_t BEING_ERASED = 0x10;

// The geometry of the smallest data drive seen so far.
struct Smallest {
    // Starts at the maximum so the first present drive always replaces it; with no data drives in
    // the map, this maximum is what gets published.
    std::uint64_t blocks = std::numeric_limits<std::uint64_t>::max();
    std::uint32_t reservedBlocks = 0;
    std::uint16_t blockSize = 0;
    // Overwritten by each present drive that gives a usable alignment, so it reflects the last
    // such drive rather than a maximum.
    std::uint64_t alignment = DEFAULT_ALIGNMENT;
    // Both strings are overwritten for every member visited, so after a full walk they hold the
    // last member's values.
    std::string interface;
    std::string shingled;
};

void publish(Core::Device& device, const char* name, const std::string& value)
{
    device.addAttribute(Core::Attribute(name, Core::AttributeValue(value)), false);
}

// Searches downward from the array's owning controller for the first device typed as an array
// controller; returns null when the array has no owner.
Common::shared_ptr<Core::Device> arrayControllerOf(Schema::Array& array)
{
    const Common::shared_ptr<Core::Device> owner = getOwningController(array.GetSharedThis());
    if (!owner)
        return owner;
    Core::DeviceFinder finder(owner);
    finder.AddCriterion(Interface::ZOLTMod::Device::ATTR_NAME_TYPE, Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    return finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
}

bool hasTrue(const Common::shared_ptr<Core::Device>& device, const char* name, const char* value)
{
    // A null device counts as not having the value, so controller features read as unsupported.
    return device && device->HasAttributeValue(name, value);
}

bool diskPresent(const IdentifyReply& reply)
{
    return (reply->bDeviceFlags & DISK_PRESENT) != 0;
}

std::uint64_t usableBlocks(const IdentifyReply& reply, bool largeDrives)
{
    // For example, dwTotalBlocks 0xFFFFFFFF gives qwBIGTotalBlockCount with largeDrives set, but
    // 4294967295 without it.
    if (largeDrives && reply->dwTotalBlocks == USE_EXTENDED)
        return reply->qwBIGTotalBlockCount;
    return reply->dwTotalBlocks;
}

// The physical block in bytes; 0 when it does not fit in 64 bits.
std::uint64_t physicalBlockBytes(const IdentifyReply& reply)
{
    const std::uint64_t logical = reply->wLogicalBlockSize;
    // The reply field is used as a shift count, reduced mod 64 so the shift is always defined; for
    // example, 512 with 3 gives 4096.
    const unsigned exponent = reply->bLogicalBlocksPerPhysicalBlock % 64u;
    const std::uint64_t bytes = logical << exponent;
    // Shifting back detects lost bits: 512 shifted by 60 wraps to 0, and 0 shifted back is not
    // 512, so the result is 0.
    return (bytes >> exponent) == logical ? bytes : 0;
}

// The interface of the first data drive that reports a disk, for an array whose member walk
// stopped at a drive that does not.
void interfaceOfFirstPresentDrive(Schema::Array& array, Smallest& smallest)
{
    const PhysicalDriveMap& data = array.GetDataDriveMap();
    // The bound keeps every number within unsigned short for the identify call.
    for (std::uint32_t number = 0; number < driveCapacity(data) && number <= 0xFFFF; ++number) {
        if (!data.isSet(number))
            continue;
        IdentifyReply reply;
        sendIdentifyPhysicalDrive(array, static_cast<unsigned short>(number), reply);
        // Only the reply's disk-present flag picks the drive; if none reports a disk, the caller's
        // interface and shingled values remain.
        if (diskPresent(reply)) {
            smallest.shingled = Schema::shingledRecordingSupportNone();
            smallest.interface = Schema::driveInterfaceValueWithSSD(reply);
            return;
        }
    }
}

void takeSmallest(const IdentifyReply& reply, std::uint64_t blocks, Smallest& smallest)
{
    // Only a strictly smaller count replaces the record, so among equal sizes the first drive's
    // reserved blocks and block size are kept.
    if (blocks < smallest.blocks) {
        smallest.blocks = blocks;
        smallest.reservedBlocks = reply->dwReservedBlocks;
        smallest.blockSize = reply->wLogicalBlockSize;
    }
    // A zero block size (of this drive or the smallest) leaves the alignment as it was.
    const std::uint64_t alignment = ReadArrayInfo::leastCommonMultiple(physicalBlockBytes(reply), smallest.blockSize);
    // leastCommonMultiple returns the other argument when one is 0, and 0 on overflow, hence the
    // extra tests; for example, physical 4096 with block size 512 gives 4096.
    if (alignment != 0 && physicalBlockBytes(reply) != 0 && smallest.blockSize != 0)
        smallest.alignment = alignment;
}

void publishGeometry(Schema::Array& array, const Smallest& smallest)
{
    // Every value goes out as decimal text; this runs even after a failed member, publishing the
    // zeroed geometry.
    publish(array, Names::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE, std::to_string(smallest.blocks));
    publish(array, Names::ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE, std::to_string(smallest.reservedBlocks));
    publish(array, Names::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE, std::to_string(smallest.blockSize));
    publish(array, Names::ATTR_NAME_INTERFACE, smallest.interface);
    publish(array, Names::ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT, smallest.shingled);
    publish(array, Names::ATTR_NAME_ALIGNMENT_SIZE, std::to_string(smallest.alignment));
}

bool inMap(const PhysicalDriveMap& map, unsigned short number)
{
    return map.isSet(number);
}

// The physical drives of a drive type at and below the array's owning controller.
Core::DeviceList drivesOfType(Schema::Array& array, const char* driveType)
{
    Core::DeviceList found;
    const Common::shared_ptr<Core::Device> owner = getOwningController(array.GetSharedThis());
    // With no owner the list is empty, so the callers' loops do nothing.
    if (!owner)
        return found;
    Core::DeviceFinder finder(owner);
    finder.AddCriterion(Interface::ZOLTMod::Device::ATTR_NAME_TYPE, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
    finder.AddCriterion(Drive::ATTR_NAME_DRIVE_TYPE, driveType);
    finder.Find(found, Core::DeviceFinder::DIRECTION_DOWN);
    return found;
}

} // namespace

std::uint64_t ReadArrayInfo::leastCommonMultiple(std::uint64_t a, std::uint64_t b)
{
    // A zero argument returns the other, so 0 and 512 give 512, and 0 and 0 give 0.
    if (a == 0 || b == 0)
        return a == 0 ? b : a;
    std::uint64_t x = a, y = b;
    // Euclid's algorithm leaves the greatest common divisor in x; for 4096 and 512 that is 512.
    while (y != 0) {
        const std::uint64_t rest = x % y;
        x = y;
        y = rest;
    }
    const std::uint64_t quotient = a / x;
    // Dividing before multiplying keeps the product small (4096 / 512 × 512 = 4096); a product
    // beyond 64 bits returns 0.
    return quotient > std::numeric_limits<std::uint64_t>::max() / b ? 0 : quotient * b;
}

// Returns false when a member fails to identify or reports no disk; erasing is only ever set to
// true, so the caller must initialise it.
bool ReadArrayInfo::readMemberDrives(Schema::Array& array, bool& erasing)
{
    const Common::shared_ptr<Core::Device> controller = arrayControllerOf(array);
    const bool largeDrives = hasTrue(controller, Controller::ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED,
                                     Controller::ATTR_VALUE_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED_TRUE);
    Smallest smallest;
    bool membersOk = true;
    const PhysicalDriveMap& data = array.GetDataDriveMap();
    for (std::uint32_t number = 0; number < driveCapacity(data) && number <= 0xFFFF; ++number) {
        if (!data.isSet(number))
            continue;
        IdentifyReply reply;
        const bool sent = sendIdentifyPhysicalDrive(array, static_cast<unsigned short>(number), reply).IsSuccess();
        const bool driveOk = sent && diskPresent(reply);
        // Checked before the presence test, so a member being erased marks the array even when it
        // is the drive that ends the walk.
        if ((reply->wExtraDeviceFlags & BEING_ERASED) != 0)
            erasing = true;
        if (driveOk)
            takeSmallest(reply, usableBlocks(reply, largeDrives), smallest);
        smallest.interface = Schema::driveInterfaceValueWithSSD(reply);
        smallest.shingled = Schema::shingledRecordingSupportNone();
        // A failed member resets everything to a fresh record with zero blocks, zero reserved
        // blocks, zero block size and the default alignment, keeping the interface. The first
        // present drive's interface then replaces it where one exists. Drives after this one are
        // not identified.
        if (!driveOk) {
            Smallest unknown;
            unknown.blocks = 0;
            unknown.interface = smallest.interface;
            unknown.shingled = smallest.shingled;
            smallest = unknown;
            membersOk = false;
            interfaceOfFirstPresentDrive(array, smallest);
            break;
        }
    }
    publishGeometry(array, smallest);
    // Without I/O bypass support the acceleration mode attribute is left as it was.
    if (hasTrue(controller, Controller::ATTR_NAME_IO_BYPASS_SUPPORTED, Controller::ATTR_VALUE_IO_BYPASS_SUPPORTED_TRUE))
        publish(array, Names::ATTR_NAME_ACCELERATION_MODE,
                array.IsIOBypassEnabled() ? Names::ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH
                                          : Names::ATTR_VALUE_ACCELERATION_MODE_INDEPENDENT);
    return membersOk;
}

// Returns false at the first spare under the owning controller that is in this array's spare map,
// has a total-blocks attribute and holds fewer blocks than the array needs. For example, needed
// 1000 and spare 999 gives false. Spares outside the map or without the attribute are skipped, and
// no spares gives true.
bool ReadArrayInfo::checkSpareDriveSize(Schema::Array& array)
{
    const std::uint64_t needed =
        ToNumber<std::uint64_t>(array.GetAttributeString(Names::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE));
    const Core::DeviceList spares = drivesOfType(array, Drive::ATTR_VALUE_DRIVE_TYPE_SPARE);
    for (Core::DeviceList::const_iterator it = spares.begin(); it != spares.end(); ++it) {
        const Schema::PhysicalDrive* spare = dynamic_cast<const Schema::PhysicalDrive*>(it->get());
        if (!spare || !inMap(array.GetSpareDriveMap(), spare->GetDriveNumber()) ||
            !spare->HasAttribute(Drive::ATTR_NAME_TOTAL_BLOCKS))
            continue;
        if (ToNumber<std::uint64_t>(spare->GetAttributeString(Drive::ATTR_NAME_TOTAL_BLOCKS)) < needed)
            return false;
    }
    return true;
}

// True at the first data drive under the owning controller whose status is the predictive-spare
// failure and whose number is in this array's data map.
bool ReadArrayInfo::hasFailedDriveFromPredictiveSpare(Schema::Array& array)
{
    const Core::DeviceList data = drivesOfType(array, Drive::ATTR_VALUE_DRIVE_TYPE_DATA);
    for (Core::DeviceList::const_iterator it = data.begin(); it != data.end(); ++it) {
        const Schema::PhysicalDrive* drive = dynamic_cast<const Schema::PhysicalDrive*>(it->get());
        if (drive && drive->HasAttributeValue(Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_FAILED_DUE_TO_PSA) &&
            inMap(array.GetDataDriveMap(), drive->GetDriveNumber()))
            return true;
    }
    return false;
}

} // namespace Operations
