/*
 * Reports how far a logical drive's rebuild or expansion has come. The operation runs only when
 * called, and its filter admits a drive only when its status, blocks-per-drive and useable-block
 * attributes are known, along with at least one blocks-left count. visit clears the five progress
 * attributes, reads the live status reply and rewrites the status from it. progressValues then
 * turns the reply's blocks-left count into the attributes that status calls for. publishAll copies
 * that one list onto the drive and into the returned result, so both carry identical values.
 */
#include "operations/info/ReadExpandRebuildInfo.h"

#include "commands/BmicTraits.h"
#include "commands/LogicalDriveCommand.h"
#include "common/NumberParsing.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/ExecuteAndReport.h"
#include "operations/DriveSets.h"
#include "operations/LogicalDriveDriveSets.h"
#include "operations/info/ArrayInfoRecord.h"
#include "operations/info/LogicalDriveProgress.h"
#include "schema/LogicalDrive.h"
#include "schema/LogicalDriveAttributes.h"
#include "schema/LogicalDriveValueTexts.h"
#include "schema/vocabulary/LogicalDriveInfoNames.h"

#include <utility>
#include <vector>

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::LogicalDrive;

// When the 32-bit blocks-left field holds this value, the 64-bit field is used instead. Example:
// dwBlocksLeftToRecover 0xFFFFFFFF with qwBigBlocksLeftToRecover 5000000000 gives 5000000000
// blocks left. If the 64-bit field is 0, the 32-bit value 4294967295 is kept as is.
const std::uint32_t USE_EXTENDED = 0xFFFFFFFFu;

// Attribute name and text pairs, kept in publishing order so the drive and the result receive the
// same entries.
typedef std::vector<std::pair<const char*, std::string> > Values;

class ReadExpandRebuildInfoFilter : public Core::Filter {
public:
    Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn verdict;
        const bool applies = device && device->HasAttribute(Names::ATTR_NAME_STATUS) &&
                             device->HasAttribute(Names::ATTR_NAME_BLOCKS_PER_DRIVE) &&
                             device->HasAttribute(Names::ATTR_NAME_USEABLE_BLOCKS) &&
                             (device->HasAttribute(Names::ATTR_NAME_BLOCKS_LEFT_TO_EXPAND) ||
                              device->HasAttribute(Names::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD));
        if (!applies)
            verdict.setUnavailable(Interface::ZOLTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        return verdict;
    }
};

// Parses an attribute's text with ToNumber; the filter guarantees the block-count attributes read
// through here are present.
std::uint64_t number(const Core::Device& device, const char* name)
{
    return ToNumber<std::uint64_t>(device.GetAttributeString(name));
}

// Rebuild progress is measured against the blocks per drive. The fault-tolerance percentage is
// added only when the overall percentage was worked out and faultTolerancePercent accepts the
// fault-tolerance drive count and the number of drives the reply lists as rebuilding. The
// blocks-left count is always published, even without a percentage.
Values rebuildValues(Schema::LogicalDrive& drive, const Common::copy_ptr<_LOGICAL_DRIVE_STATUS>& reply, std::uint64_t left)
{
    Values values;
    double percent = 0;
    if (progressPercent(number(drive, Names::ATTR_NAME_BLOCKS_PER_DRIVE), left, percent)) {
        const PhysicalDriveMap rebuilding = readDriveSet(reply.get(), reply.byteSize(), LOGICAL_DRIVE_REBUILDING_DRIVES, drive);
        double restored = 0;
        if (faultTolerancePercent(ToNumber<std::uint16_t>(drive.GetAttributeString(Names::ATTR_NAME_DRIVES_FOR_FAULT_TOLERANCE)),
                                  countDrives(rebuilding), percent, restored))
            values.push_back({Names::ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE, percentText(restored)});
        values.push_back({Names::ATTR_NAME_REBUILD_PERCENT_COMPLETE, percentText(percent)});
    }
    values.push_back({Names::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD, std::to_string(left)});
    return values;
}

// Expansion, rekeying and encryption migration all measure progress against the useable blocks;
// blocks left is published whether or not a percentage results.
Values expandValues(Schema::LogicalDrive& drive, std::uint64_t left)
{
    Values values;
    double percent = 0;
    if (progressPercent(number(drive, Names::ATTR_NAME_USEABLE_BLOCKS), left, percent))
        values.push_back({Names::ATTR_NAME_EXPAND_PERCENT_COMPLETE, percentText(percent)});
    values.push_back({Names::ATTR_NAME_BLOCKS_LEFT_TO_EXPAND, std::to_string(left)});
    return values;
}

Values progressValues(Schema::LogicalDrive& drive, const Common::copy_ptr<_LOGICAL_DRIVE_STATUS>& reply)
{
    const _LOGICAL_DRIVE_STATUS& status = *reply;
    const std::uint64_t left = status.dwBlocksLeftToRecover == USE_EXTENDED && status.qwBigBlocksLeftToRecover != 0
        ? status.qwBigBlocksLeftToRecover
        : status.dwBlocksLeftToRecover;
    // The status was rewritten from this same reply just before, so it matches the blocks-left
    // value. Any status not listed below yields an empty list, leaving the progress attributes
    // removed.
    const std::string text = drive.GetAttributeString(Names::ATTR_NAME_STATUS);
    if (text == Names::ATTR_VALUE_STATUS_RECOVERING)
        return rebuildValues(drive, reply, left);
    // A drive waiting to start reports zero percent and no blocks-left count.
    if (text == Names::ATTR_VALUE_STATUS_READY_FOR_RECOVERY)
        return {{Names::ATTR_NAME_REBUILD_PERCENT_COMPLETE, percentText(0)}};
    if (text == Names::ATTR_VALUE_STATUS_EXPANDING || text == Names::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEYING ||
        text == Names::ATTR_VALUE_STATUS_ENCRYPTION_MIGRATION)
        return expandValues(drive, left);
    if (text == Names::ATTR_VALUE_STATUS_QUEUED_FOR_EXPANSION)
        return {{Names::ATTR_NAME_EXPAND_PERCENT_COMPLETE, percentText(0)}};
    return {};
}

void publishAll(Core::AttributeSource& target, const Values& values)
{
    for (const auto& value : values)
        target.addAttribute(Core::Attribute(value.first, Core::AttributeValue(value.second)), false);
}

} // namespace

ReadExpandRebuildInfo::ReadExpandRebuildInfo() : Core::DeviceOperation(MASK_NO_PASS)
{
}

Core::OperationReturn ReadExpandRebuildInfo::visit(Schema::LogicalDrive& drive)
{
    // Old progress attributes go first, so a drive whose work ended or whose read fails keeps no
    // stale values.
    for (const char* name : {Names::ATTR_NAME_BLOCKS_LEFT_TO_EXPAND, Names::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD,
                             Names::ATTR_NAME_EXPAND_PERCENT_COMPLETE, Names::ATTR_NAME_REBUILD_PERCENT_COMPLETE,
                             Names::ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE})
        drive.RemoveAttribute(name);
    SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> status(Schema::getDriveNumberAttribute(drive));
    // The cache is bypassed because progress changes between reads and a cached reply would show
    // old counts.
    status.setBypassCache(true);
    Core::OperationReturn result(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    // On a failed read the result from executeAndReport is returned, and the drive is left with no
    // progress attributes.
    if (!executeAndReport(status, drive, result) || !result.IsSuccess())
        return result;
    drive.SetAttribute(Core::Attribute(Names::ATTR_NAME_STATUS, Core::AttributeValue(Schema::logicalDriveStatusValue(status.getPayload()))));
    const Values values = progressValues(drive, status.getPayload());
    publishAll(drive, values);
    publishAll(result, values);
    return result;
}

std::string ReadExpandRebuildInfo::pNameImpl() const
{
    return Interface::StorageMod::LogicalDrive::OPERATION_READ_EXPAND_REBUILD_INFO;
}

int ReadExpandRebuildInfo::pTypeImpl() const
{
    return TYPE_READ;
}

Common::shared_ptr<Core::Filter> ReadExpandRebuildInfo::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new ReadExpandRebuildInfoFilter());
}

} // namespace Operations
