/*
 * readLayout clears the array's previously published layout attributes and seeds a Layout from the
 * array's block size and alignment. It then reads the status and the configuration of each logical
 * drive in the array's map. The flags and each drive's placement are gathered into the Layout,
 * keyed by data offset. From that map publishLayout derives gaps, the used end, the next data
 * offset and the free blocks. Any failing command stops the walk, and then no layout is published.
 * An array without logical drives gets only its next offset and free blocks. The erasing and
 * initializing flags go back to the caller through references.
 */
#include "operations/info/ReadArrayInfo.h"

#include "commands/BmicTraits.h"
#include "commands/LogicalDriveCommand.h"
#include "common/Map.h"
#include "common/NumberParsing.h"
#include "core/DeviceFinder.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/ExecuteAndReport.h"
#include "operations/OwningController.h"
#include "operations/DriveSets.h"
#include "operations/info/ArrayGeometry.h"
#include "operations/info/ArrayInfoRecord.h"
#include "schema/Array.h"
#include "schema/LogicalDriveAttributes.h"
#include "schema/LogicalDriveValueTexts.h"
#include "schema/vocabulary/ArrayInfoNames.h"
#include "schema/vocabulary/ControllerFeatureNames.h"
#include "schema/vocabulary/LogicalDriveNames.h"

#include <string>

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::Array;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Volume = Interface::StorageMod::LogicalDrive;

const unsigned char REDUNDANT_PATH_FAILED = 0x02;
// Only the lowest 21 bits of an offset are scanned. An offset whose lowest 21 bits are all zero
// leaves maxAlignedBlockSize unchanged.
const unsigned LOWEST_ALIGNMENT_BITS = 21;

struct _LogicalDriveInfo {
    std::uint64_t blocksPerDrive = 0;
    std::uint64_t alignment = 0; // bytes
};

// Keyed by data offset, so iteration runs in ascending position on the drives. A second logical
// drive at the same offset replaces the first one's entry.
typedef Common::map<unsigned long long, _LogicalDriveInfo> LayoutMap;

// What the walk over the array's logical drives learns.
struct Layout {
    std::uint64_t blockSize = 512;  // B, bytes
    std::uint64_t alignment = 0;    // A, bytes
    std::uint64_t alignmentBlocks = 1; // G = A / B, at least 1
    bool multiPath = false;
    // This text and faultTolerant are published as they stand, so they stay empty unless some
    // logical drive sets them.
    const char* transforming = "";
    const char* faultTolerant = "";
    bool pathFailure = false;
    bool unaligned = false;
    // This is the smallest block-size multiple found over all drives' offsets, and 0 means none
    // was found.
    std::uint64_t maxAlignedBlockSize = 0;
    std::uint64_t greatestOffset = 0;
    std::uint64_t greatestBlocks = 0;
    unsigned short lastNumber = 0;
    LayoutMap map;
};

void publish(Core::Device& device, const char* name, const std::string& value)
{
    device.addAttribute(Core::Attribute(name, Core::AttributeValue(value)), false);
}

bool isOneOf(const std::string& text, std::initializer_list<const char*> values)
{
    for (const char* value : values)
        if (text == value)
            return true;
    return false;
}

void noteStatus(const std::string& status, bool& erasing, bool& initializing, Layout& layout)
{
    // The categories are checked in order, so one status sets at most one of transforming, erasing
    // or initializing.
    if (isOneOf(status, {Volume::ATTR_VALUE_STATUS_INTERIM_RECOVERY, Volume::ATTR_VALUE_STATUS_READY_FOR_RECOVERY,
                         Volume::ATTR_VALUE_STATUS_RECOVERING, Volume::ATTR_VALUE_STATUS_EXPANDING,
                         Volume::ATTR_VALUE_STATUS_QUEUED_FOR_EXPANSION, Volume::ATTR_VALUE_STATUS_ENCRYPTION_MIGRATION,
                         Volume::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEYING,
                         Volume::ATTR_VALUE_STATUS_VOLUME_ENCODE_REQUESTED,
                         Volume::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEY_REQUESTED}))
        layout.transforming = Names::ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE;
    else if (status == Volume::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS)
        erasing = true;
    else if (isOneOf(status, {Volume::ATTR_VALUE_STATUS_RPI_IN_PROGRESS, Volume::ATTR_VALUE_STATUS_RPI_QUEUED}))
        initializing = true;
}

// The alignment of a logical drive in bytes: what its exponent says when its offset keeps to it,
// else the block size.
std::uint64_t layoutAlignment(unsigned char exponent, std::uint64_t offset, std::uint64_t blockSize)
{
    const std::uint64_t bytes = alignmentBytes(exponent);
    // The first test also keeps the divisor nonzero when alignmentBytes returned 0. The offset is
    // in blocks: exponent 3 at 512-byte blocks gives a step of 8, so offset 2048 keeps 4096 while
    // offset 2050 falls back to 512.
    if (bytes < blockSize || offset % (bytes / blockSize) != 0)
        return blockSize;
    return bytes;
}

// Where one logical drive lies and what it is aligned to.
void notePlacement(Schema::Array& array, unsigned short number, const Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>& config,
                   Layout& layout)
{
    if (config->wFaultToleranceMode != 0)
        layout.faultTolerant = Names::ATTR_VALUE_HAS_FAULT_TOLERANT_DRIVE_TRUE;
    std::uint64_t offset = 0, blocks = 0;
    Schema::getDataOffsetAndBlocksPerDrive(array, config, offset, blocks);
    const std::uint64_t alignment = layoutAlignment(config->bLogicalDriveAlignment, offset, layout.blockSize);
    // A drive counts as unaligned only when its own alignment is below the array's and its nonzero
    // offset is off the array's unit. For example, with G = 2048, offset 100 is unaligned.
    if (alignment < layout.alignment && offset != 0 && offset % layout.alignmentBlocks != 0)
        layout.unaligned = true;
    // The lowest set bit of the offset gives the largest block size that divides it. For example,
    // offset 24 has its lowest set bit at 3, so with 512-byte blocks it gives 4096. The smallest
    // such value over all drives is kept, and an offset of 0 is skipped.
    for (unsigned bit = 0; offset != 0 && bit < LOWEST_ALIGNMENT_BITS; ++bit) {
        if ((offset >> bit & 1u) == 0)
            continue;
        const std::uint64_t candidate = layout.blockSize << bit;
        if (layout.maxAlignedBlockSize == 0 || candidate < layout.maxAlignedBlockSize)
            layout.maxAlignedBlockSize = candidate;
        break;
    }
    layout.map[offset] = _LogicalDriveInfo{blocks, alignment};
    // The test uses >=, so for equal offsets the later, higher-numbered drive becomes the last
    // one.
    if (offset >= layout.greatestOffset) {
        layout.greatestOffset = offset;
        layout.greatestBlocks = blocks;
        layout.lastNumber = number;
    }
}

void readLogicalDrive(Schema::Array& array, unsigned short number, bool& erasing, bool& initializing, Layout& layout,
                      Core::OperationReturn& result)
{
    SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> status(number);
    // On failure the function returns early with the failure in the result. readLayout's loop
    // checks the result and stops there.
    if (!executeAndReport(status, array, result) || !result.IsSuccess())
        return;
    noteStatus(Schema::logicalDriveStatusValue(status.getPayload()), erasing, initializing, layout);
    // The path-failure bit is only consulted when the owning controller supports multiple paths.
    if (layout.multiPath && (status.getPayload()->bRedundantCablingFlags & REDUNDANT_PATH_FAILED) != 0)
        layout.pathFailure = true;
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> configuration(number);
    if (!executeAndReport(configuration, array, result) || !result.IsSuccess())
        return;
    notePlacement(array, number, configuration.getPayload(), layout);
}

// The logical drive's blocks in the array's alignment unit: its own alignment when that is a
// whole multiple of the array's and larger, else the array's.
std::uint64_t stepOf(const _LogicalDriveInfo& drive, const Layout& layout)
{
    // For example, an array aligned to 1 MiB uses a 4 MiB drive's own blocks. A 3 MiB drive is not
    // a whole multiple, so it falls back to G.
    if (drive.alignment > layout.alignment && layout.alignment != 0 && drive.alignment % layout.alignment == 0)
        return alignmentInBlocks(drive.alignment, layout.blockSize);
    return layout.alignmentBlocks;
}

bool hasGaps(const Layout& layout)
{
    std::uint64_t position = 0;
    for (LayoutMap::const_iterator it = layout.map.begin(); it != layout.map.end(); ++it) {
        const std::uint64_t offset = it->first;
        // A hole smaller than the logical drive's own alignment is only its alignment.
        if (offset != position && (offset < position ||
                                   offset - position > alignmentInBlocks(it->second.alignment, layout.blockSize) - 1))
            return true;
        position = addBlocks(offset, it->second.blocksPerDrive);
    }
    return false;
}

// Where the logical drives end: packed from the first, each on its own alignment, or after the
// last one when the array has gaps.
std::uint64_t usedEnd(const Layout& layout, bool gaps)
{
    std::uint64_t end = 0;
    if (gaps) {
        // With gaps the drives cannot be assumed packed, so the end is taken after the drive at
        // the greatest offset.
        end = addBlocks(layout.greatestOffset, layout.greatestBlocks);
    } else if (!layout.map.empty()) {
        // For example, with G = 2048, a drive at 0 of 3000 blocks followed by a drive of step 2048
        // and 100 blocks gives 4096 + 100 = 4196. The final rounding makes that 6144.
        end = layout.map.begin()->first;
        for (LayoutMap::const_iterator it = layout.map.begin(); it != layout.map.end(); ++it)
            end = addBlocks(roundUp(end, stepOf(it->second, layout)), it->second.blocksPerDrive);
    }
    return roundUp(end, layout.alignmentBlocks);
}

std::uint64_t usableBlocksPerDrive(const Schema::Array& array)
{
    const std::uint64_t total =
        ToNumber<std::uint64_t>(array.GetAttributeString(Names::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE));
    const std::uint64_t reserved =
        ToNumber<std::uint32_t>(array.GetAttributeString(Names::ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE));
    // When reserved blocks exceed the total, the usable size is 0 rather than a wrapped value.
    return total > reserved ? total - reserved : 0;
}

std::string freeBlocks(const Schema::Array& array, std::uint64_t end)
{
    const std::uint64_t usable = usableBlocksPerDrive(array);
    if (end >= usable)
        return "0";
    // The free blocks are the per-drive room beyond the used end times the number of data drives,
    // saturating.
    return std::to_string(multiplyBlocks(usable - end, countDrives(array.GetDataDriveMap())));
}

void publishLayout(Schema::Array& array, bool membersNotOk, Layout& layout)
{
    const bool gaps = hasGaps(layout);
    // The gaps attribute is published only when gaps exist. readLayout removed it beforehand, so
    // an earlier true cannot linger.
    if (gaps)
        publish(array, Names::ATTR_NAME_ARRAY_HAS_GAPS, Names::ATTR_VALUE_ARRAY_HAS_GAPS_TRUE);
    const std::uint64_t end = usedEnd(layout, gaps);
    publish(array, Names::ATTR_NAME_HAS_FAULT_TOLERANT_DRIVE, layout.faultTolerant);
    publish(array, Names::ATTR_NAME_IS_ARRAY_TRANSFORMING, layout.transforming);
    publish(array, Names::ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE, std::to_string(layout.lastNumber));
    publish(array, Names::ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES,
            layout.unaligned ? Names::ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_TRUE
                             : Names::ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_FALSE);
    // The next data offset always follows the drive at the greatest offset, gaps or not. For
    // example, offset 4096 with 100 blocks and G = 2048 gives 6144.
    publish(array, Names::ATTR_NAME_NEXT_DATA_OFFSET,
            std::to_string(roundUp(addBlocks(layout.greatestOffset, layout.greatestBlocks), layout.alignmentBlocks)));
    publish(array, Names::ATTR_NAME_MAX_ALIGNED_PHYSICAL_DRIVE_BLOCK_SIZE, std::to_string(layout.maxAlignedBlockSize));
    publish(array, Names::ATTR_NAME_FREE_BLOCKS, membersNotOk ? std::string("0") : freeBlocks(array, end));
}

void publishEmptyArray(Schema::Array& array)
{
    // Without a total-blocks attribute nothing is published for an empty array.
    if (!array.HasAttribute(Names::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE))
        return;
    publish(array, Names::ATTR_NAME_NEXT_DATA_OFFSET, "0");
    publish(array, Names::ATTR_NAME_FREE_BLOCKS,
            std::to_string(multiplyBlocks(usableBlocksPerDrive(array), countDrives(array.GetDataDriveMap()))));
}

bool multiPathSupported(Schema::Array& array)
{
    const Common::shared_ptr<Core::Device> owner = getOwningController(array.GetSharedThis());
    if (!owner)
        return false;
    Core::DeviceFinder finder(owner);
    finder.AddCriterion(Interface::ZOLTMod::Device::ATTR_NAME_TYPE, Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    // The finder searches downward from the owning device for the first device typed as an array
    // controller.
    const Common::shared_ptr<Core::Device> controller = finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
    return controller && controller->HasAttributeValue(Controller::ATTR_NAME_MULTI_PATH_SUPPORTED,
                                                       Controller::ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE);
}

} // namespace

void ReadArrayInfo::readLayout(Schema::Array& array, bool membersNotOk, bool& erasing, bool& initializing,
                               Core::OperationReturn& result)
{
    // These attributes are removed first so that none survive from an earlier read. The
    // empty-array path does not publish them again.
    for (const char* name : {Names::ATTR_NAME_HAS_FAULT_TOLERANT_DRIVE, Names::ATTR_NAME_IS_ARRAY_TRANSFORMING,
                             Names::ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE, Names::ATTR_NAME_ARRAY_HAS_GAPS,
                             Names::ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES})
        array.RemoveAttribute(name);
    Layout layout;
    const std::uint64_t blockSize =
        ToNumber<std::uint16_t>(array.GetAttributeString(Names::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE));
    // The block size is parsed as 16 bits, and a value of 0 falls back to 512.
    layout.blockSize = blockSize != 0 ? blockSize : 512;
    layout.alignment = ToNumber<std::uint64_t>(array.GetAttributeString(Names::ATTR_NAME_ALIGNMENT_SIZE));
    // G is at least 1, so the modulo and roundUp steps that use it never see 0.
    layout.alignmentBlocks = alignmentInBlocks(layout.alignment, layout.blockSize);
    layout.multiPath = multiPathSupported(array);
    const LogicalDriveMap& drives = array.GetLogicalDriveMap();
    if (!holdsAnyDrive(drives)) {
        publishEmptyArray(array);
        return;
    }
    // Numbers are capped at 0xFFFF to fit an unsigned short, and the walk stops at the first
    // unsuccessful result.
    for (std::uint32_t number = 0; number < driveCapacity(drives) && number <= 0xFFFF && result.IsSuccess(); ++number)
        if (drives.isSet(number))
            readLogicalDrive(array, static_cast<unsigned short>(number), erasing, initializing, layout, result);
    // The multi-domain status is published even when the walk stopped early.
    if (layout.multiPath)
        publish(array, Names::ATTR_NAME_MULTI_DOMAIN_STATUS,
                layout.pathFailure ? Names::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE
                                   : Names::ATTR_VALUE_MULTI_DOMAIN_STATUS_OK);
    if (result.IsSuccess())
        publishLayout(array, membersNotOk, layout);
}

} // namespace Operations
