/*
 * Publishes a logical drive's size and layout from its configuration reply, and its full-stripe
 * size from attributes already on the drive and its array. publishGeometry takes heads, sectors,
 * cylinders, block counts, block size and alignment straight from the reply. publishFullStripeSize
 * reads the RAID level, parity group count and strip size attributes, plus the parent array's data
 * drive map, so those values must already be on the drive. The full stripe is then compared with
 * the owning controller's transform limit.
 */
#include "operations/info/ReadLogicalDriveInfo.h"

#include "common/NumberParsing.h"
#include "core/DeviceFinder.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/OwningController.h"
#include "operations/info/ArrayGeometry.h"
#include "operations/info/ArrayInfoRecord.h"
#include "schema/Array.h"
#include "schema/LogicalDrive.h"
#include "schema/LogicalDriveAttributes.h"
#include "schema/vocabulary/LogicalDriveInfoNames.h"

#include <algorithm>
#include <string>

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::LogicalDrive;
namespace Controller = Interface::StorageMod::ArrayController;

const std::uint32_t USE_EXTENDED = 0xFFFFFFFFu;
const std::uint16_t DEFAULT_BLOCK_SIZE = 512;
const unsigned char BIG_LOGICAL_DRIVE = 0x01;
const unsigned char CACHE_LOGICAL_UNIT = 0x04;

void publish(Core::Device& device, const char* name, const Core::AttributeValue& value)
{
    device.addAttribute(Core::Attribute(name, value), false);
}

std::uint64_t number(const Core::Device& device, const char* name)
{
    return ToNumber<std::uint64_t>(device.GetAttributeString(name));
}

// The alignment in bytes when the data offset keeps to the configuration's alignment, else the
// block size. An alignment smaller than a block, or too large for 64 bits, is none.
std::uint64_t alignmentOf(unsigned char exponent, std::uint64_t dataOffset, std::uint64_t blockSize)
{
    const std::uint64_t bytes = alignmentBytes(exponent);
    const std::uint64_t blocks = bytes / blockSize;
    // With 65536-byte alignment and 512-byte blocks, blocks is 128: a data offset of 2048 gives
    // 65536, while an offset of 2000 or 0 gives 512.
    return dataOffset != 0 && blocks != 0 && dataOffset % blocks == 0 ? bytes : blockSize;
}

std::uint64_t dataDriveCount(Schema::LogicalDrive& drive)
{
    // Only a parent that is an array has a data drive map; any other parent, or no parent, counts
    // 0 drives.
    const Schema::Array* array = drive.HasParent() ? dynamic_cast<const Schema::Array*>(drive.GetParent().get()) : nullptr;
    return array ? countDrives(array->GetDataDriveMap()) : 0;
}

// The data of one full stripe, in strips of the strip size: the data drives of each parity
// group, over all groups. A level that needs parity groups and has none, or fewer drives than
// its parity takes, has no full stripe.
std::uint64_t fullStripe(const std::string& raid, std::uint64_t groups, std::uint64_t drives, std::uint64_t strip)
{
    std::uint64_t dataDrives = drives;
    // RAID 5 with 4 drives and a strip of 128 gives 3 × 128 = 384; levels not listed here count
    // every drive as data.
    if (raid == Names::ATTR_VALUE_RAID_5)
        dataDrives = drives >= 1 ? drives - 1 : 0;
    else if (raid == Names::ATTR_VALUE_RAID_6)
        dataDrives = drives >= 2 ? drives - 2 : 0;
    else if (raid == Names::ATTR_VALUE_RAID_50)
        dataDrives = groups != 0 && drives >= groups ? (drives - groups) / groups : 0;
    else if (raid == Names::ATTR_VALUE_RAID_60)
        dataDrives = groups != 0 && drives / 2 >= groups ? (drives - 2 * groups) / groups : 0;
    return multiplyBlocks(dataDrives, strip);
}

void publishTooLargeForTransform(Schema::LogicalDrive& drive, std::uint64_t full)
{
    const Common::shared_ptr<Core::Device> controller = getOwningArrayController(drive.GetSharedThis());
    if (!controller || !controller->HasAttribute(Controller::ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE))
        return;
    // The smaller of the two controller limits applies.
    const std::uint64_t limit =
        std::min(StringToU64(controller->GetAttributeString(Controller::ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE)),
                 StringToU64(controller->GetAttributeString(Controller::ATTR_NAME_TRANSFORMATION_CACHE_SIZE)));
    // A limit of 0 publishes nothing; with a full stripe of 1536 and a limit of 1024 the flag is
    // true.
    if (limit != 0)
        publish(drive, Names::ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM,
                full > limit ? Names::ATTR_VALUE_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM_TRUE
                             : Names::ATTR_VALUE_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM_FALSE);
}

} // namespace

void ReadLogicalDriveInfo::publishGeometry(Schema::LogicalDrive& drive, const ConfigReply& reply)
{
    const _LOGICAL_DRIVE_CONFIG& config = *reply;
    publish(drive, Names::ATTR_NAME_HEADS, std::to_string(config.logicalDriveParamTable.bMaxHeads));
    publish(drive, Names::ATTR_NAME_SECTORS, std::to_string(config.logicalDriveParamTable.bSectorsPerTrack));
    publish(drive, Names::ATTR_NAME_CYLINDERS, std::to_string(config.logicalDriveParamTable.wMaxCylinders));
    std::uint64_t dataOffset = 0, blocksPerDrive = 0;
    Schema::getDataOffsetAndBlocksPerDrive(drive, reply, dataOffset, blocksPerDrive);
    publish(drive, Names::ATTR_NAME_TOTAL_BLOCKS, std::to_string(multiplyBlocks(config.wAssignedDrives, blocksPerDrive)));
    publish(drive, Names::ATTR_NAME_BLOCKS_PER_DRIVE, std::to_string(blocksPerDrive));
    publish(drive, Names::ATTR_NAME_USEABLE_BLOCKS,
            std::to_string(config.dwBlocksOnVolume == USE_EXTENDED ? config.qwBigBlocksInLogicalDrive
                                                                   : config.dwBlocksOnVolume));
    // A block size of 0 is taken as 512, both for publishing and for the alignment below.
    const std::uint16_t blockSize = config.wBlockSize != 0 ? config.wBlockSize : DEFAULT_BLOCK_SIZE;
    publish(drive, Names::ATTR_NAME_BLOCK_SIZE, std::to_string(blockSize));
    if ((config.bLogicalDriveProperty & BIG_LOGICAL_DRIVE) != 0)
        publish(drive, Names::ATTR_NAME_IS_BIG_LOGICAL_DRIVE, Names::ATTR_VALUE_IS_BIG_LOGICAL_DRIVE_TRUE);
    publish(drive, Names::ATTR_NAME_ALIGNMENT_SIZE,
            std::to_string(alignmentOf(config.bLogicalDriveAlignment, dataOffset, blockSize)));
}

void ReadLogicalDriveInfo::publishFullStripeSize(Schema::LogicalDrive& drive, const ConfigReply& reply)
{
    drive.RemoveAttribute(Controller::ATTR_NAME_STRIPE_SIZE_FULL_VOLUME);
    // A cache logical unit gets no full-stripe size attribute.
    if ((reply->bLogicalDriveProperty & CACHE_LOGICAL_UNIT) != 0)
        return;
    // This stays 0 when the drive has no RAID attribute, and 0 is still published.
    std::uint64_t full = 0;
    if (drive.HasAttribute(Names::ATTR_NAME_RAID)) {
        const std::string raid = drive.GetAttributeString(Names::ATTR_NAME_RAID);
        const bool grouped = raid == Names::ATTR_VALUE_RAID_50 || raid == Names::ATTR_VALUE_RAID_60;
        // The group count is read only for RAID 50 and 60; other levels ignore it.
        const std::uint64_t groups =
            grouped && drive.HasAttribute(Names::ATTR_NAME_PARITY_GROUP_COUNT) ? number(drive, Names::ATTR_NAME_PARITY_GROUP_COUNT) : 0;
        full = fullStripe(raid, groups, dataDriveCount(drive), number(drive, Names::ATTR_NAME_STRIPE_SIZE));
    }
    // The flag is cleared before it is recomputed, so a controller without a limit leaves no
    // earlier value behind.
    drive.RemoveAttribute(Names::ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM);
    drive.SetAttribute(Core::Attribute(Controller::ATTR_NAME_STRIPE_SIZE_FULL_VOLUME,
                                       Core::AttributeValue(static_cast<unsigned long long>(full))));
    publishTooLargeForTransform(drive, full);
}

} // namespace Operations
