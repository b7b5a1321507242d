/*
 * Publishes parity initialisation and surface analysis attributes of one logical drive from a
 * surface status reply that covers many drives, picking this drive's entry by its drive number.
 * Each field lives either in a fixed member sized for 32 drives or in an extended array located by
 * an offset in the reply, and each helper chooses between the two. The public method clears its
 * five attributes first, then returns early for mirror or stripe levels and failed drives, so
 * those drives end with none of them.
 */
#include "operations/info/ReadLogicalDriveInfo.h"

#include "operations/info/ReplyEntries.h"
#include "schema/LogicalDrive.h"
#include "schema/LogicalDriveAttributes.h"
#include "schema/vocabulary/LogicalDriveInfoNames.h"

#include <cstddef>
#include <string>

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::LogicalDrive;

// The extended initialisation percent array is used only when the reply's declared fixed length
// exceeds this.
const std::uint32_t PERCENT_ARRAY_END = 1442;
// Entries in each fixed per-drive member; drive numbers from 32 up need an extended array.
const unsigned FIXED_ENTRIES = 32;

// Bits of one drive's surface analysis status flags.
const unsigned char COMPLETED = 0x01;
const unsigned char FAILED = 0x02;
const unsigned char NOT_STARTED = 0x04;
const unsigned char PREVIOUS_PASS_ERROR = 0x10;
const unsigned char CURRENT_PASS_ERROR = 0x20;
const unsigned char IN_PROGRESS = 0x80;

void publish(Core::Device& device, const char* name, const Core::AttributeValue& value)
{
    device.addAttribute(Core::Attribute(name, value), false);
}

bool isMirrorOrStripe(const std::string& raid)
{
    // A drive at any of these levels skips surface status entirely.
    for (const char* level : {Names::ATTR_VALUE_RAID_0, Names::ATTR_VALUE_RAID_1, Names::ATTR_VALUE_RAID_10,
                              Names::ATTR_VALUE_RAID_1E, Names::ATTR_VALUE_RAID_1KXM, Names::ATTR_VALUE_RAID_10KXM})
        if (raid == level)
            return true;
    return false;
}

// The status flags of the logical drive: its word of the extended status array, or, when the
// reply gives that array no place, its byte of the 32-entry form.
bool statusFlags(const ReadLogicalDriveInfo::SurfaceReply& reply, unsigned short number, unsigned char& flags)
{
    std::uint64_t entry = 0;
    const std::uint32_t offset = reply->dwOffsetToExtendedSurfaceAnalysisStatus;
    // An extended entry is 2 bytes, but only its low byte is kept. With no extended offset, drive
    // 32 or higher reads nothing.
    const bool read = offset != 0 ? replyEntry(reply, offset, number, 2, entry)
                                  : number < FIXED_ENTRIES &&
                                        replyEntry(reply, offsetof(_SURFACE_STATUS, pbBigSurfaceAnalysisStatus), number, 1, entry);
    flags = static_cast<unsigned char>(entry & 0xFFu);
    return read;
}

const char* uncorrectedError(unsigned char flags)
{
    const bool current = (flags & CURRENT_PASS_ERROR) != 0;
    const bool previous = (flags & PREVIOUS_PASS_ERROR) != 0;
    // Both error bits give the both-passes value; neither bit gives the empty text.
    if (current && previous)
        return Names::ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_BOTH_PASSES;
    if (current)
        return Names::ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_CURRENT_PASS;
    return previous ? Names::ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_PREVIOUS_PASS : "";
}

void publishPercentage(Schema::LogicalDrive& drive, const ReadLogicalDriveInfo::SurfaceReply& reply, unsigned short number)
{
    std::uint64_t percent = 0;
    // With the extended array each drive has its own byte. Otherwise the single fixed byte belongs
    // only to wCurrentVolume, and other drives get no percentage.
    const bool read = reply->dwFixedStructureLength > PERCENT_ARRAY_END
        ? replyEntry(reply, reply->dwOffsetToExtendedInitializationPercentComplete, number, 1, percent)
        : reply->wCurrentVolume == number &&
              replyNumber(reply, offsetof(_SURFACE_STATUS, bInitializationPercentageComplete), 1, percent);
    if (read)
        publish(drive, Names::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE, static_cast<unsigned char>(percent));
}

void publishParityInitialization(Schema::LogicalDrive& drive, const ReadLogicalDriveInfo::SurfaceReply& reply,
                                 unsigned short number, unsigned char flags)
{
    const bool completed = (flags & COMPLETED) != 0;
    const bool notStarted = (flags & NOT_STARTED) != 0;
    const char* status = Names::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_COMPLETED;
    // Checked in order: failed wins; completed together with not-started reads completed; the
    // in-progress bit gives in progress without a percentage; neither completed nor not-started
    // gives in progress with one. Flags 0x04 give not started, 0x01 falls through to the completed
    // default, and 0x81 reads in progress.
    if ((flags & FAILED) != 0) {
        status = Names::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_FAILED;
    } else if (completed && notStarted) {
        status = Names::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_COMPLETED;
    } else if ((flags & IN_PROGRESS) != 0) {
        status = Names::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_IN_PROGRESS;
    } else if (!completed && !notStarted) {
        status = Names::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_IN_PROGRESS;
        publishPercentage(drive, reply, number);
    } else if (notStarted) {
        status = Names::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_NOT_STARTED;
    }
    publish(drive, Names::ATTR_NAME_PARITY_INITIALIZATION_STATUS, status);
}

// Entry `number` of a 32-bit per-logical-drive array: the fixed member on a controller of at
// most 32 logical drives, else the extended array at the offset the reply holds.
void publishCounter(Schema::LogicalDrive& drive, const ReadLogicalDriveInfo::SurfaceReply& reply, unsigned short number,
                    std::size_t fixed, std::uint32_t extendedOffset, const char* name)
{
    std::uint64_t value = 0;
    // On a controller with at most the regular logical device count, drive 32 and above read
    // nothing; values are cut to unsigned int.
    const bool read = drive.getMaxLogicalDevices() <= BMICDevice::REGULAR_MAX_LOGICAL_DEVICES
        ? number < FIXED_ENTRIES && replyEntry(reply, fixed, number, 4, value)
        : replyEntry(reply, extendedOffset, number, 4, value);
    if (read)
        publish(drive, name, static_cast<unsigned int>(value));
}

} // namespace

void ReadLogicalDriveInfo::publishParityAndSurfaceStatus(Schema::LogicalDrive& drive, const SurfaceReply& reply)
{
    for (const char* name : {Names::ATTR_NAME_PARITY_INITIALIZATION_STATUS, Names::ATTR_NAME_SURFACE_ANALYSIS_PASS_TIME,
                             Names::ATTR_NAME_SURFACE_ANALYSIS_PASS_COUNT,
                             Names::ATTR_NAME_SURFACE_ANALYSIS_BLOCKS_REASSIGNED,
                             Names::ATTR_NAME_SURFACE_ANALYSIS_UNCORRECTED_ERROR})
        drive.RemoveAttribute(name);
    const unsigned short number = Schema::getDriveNumberAttribute(drive);
    // The RAID and status attributes come from the configuration and status reads, so both must
    // run before this.
    if (isMirrorOrStripe(drive.GetAttributeString(Names::ATTR_NAME_RAID)) ||
        drive.HasAttributeValue(Names::ATTR_NAME_STATUS, Names::ATTR_VALUE_STATUS_FAILED))
        return;
    unsigned char flags = 0;
    // Runs only when this drive's flags can be read; the counters below are published regardless.
    if (statusFlags(reply, number, flags)) {
        publish(drive, Names::ATTR_NAME_SURFACE_ANALYSIS_UNCORRECTED_ERROR, uncorrectedError(flags));
        publishParityInitialization(drive, reply, number, flags);
    }
    publishCounter(drive, reply, number, offsetof(_SURFACE_STATUS, pdwSurfaceAnalysisPassTime),
                   reply->dwOffsetToExtendedSurfaceAnalysisPassTime, Names::ATTR_NAME_SURFACE_ANALYSIS_PASS_TIME);
    publishCounter(drive, reply, number, offsetof(_SURFACE_STATUS, pdwSurfaceAnalysisPassCount),
                   reply->dwOffsetToExtendedSurfaceAnalysisPassCount, Names::ATTR_NAME_SURFACE_ANALYSIS_PASS_COUNT);
    publishCounter(drive, reply, number, offsetof(_SURFACE_STATUS, pdwBlocksReassigned),
                   reply->dwOffsetToExtendedBlocksReassigned, Names::ATTR_NAME_SURFACE_ANALYSIS_BLOCKS_REASSIGNED);
}

} // namespace Operations
