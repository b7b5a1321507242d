/*
 * Fills the reply fields that describe a logical drive's place and state on its member drives.
 * placementOf walks the logical drives of the wanted drive's array in model order and stops at the
 * wanted one; setConfigurationDetails and setStatusDetails both start from that placement. The
 * split-mirror and cache helpers search for a partner in both directions, because only one side of
 * each pair names the other in the model. setStatusDetails may swap the reply for a longer one so
 * it can append per-drive rebuild percentages.
 */
#include "emulator/devices/LogicalDriveLayout.h"

#include "emulator/devices/ControllerReplies.h"

#include <algorithm>
#include <ctime>

namespace Emu {

namespace {

// The 32-bit fields saturate at this value, while their 64-bit twins always carry the exact count.
const uint32_t USE_EXTENDED = 0xFFFFFFFFu;
const uint8_t SPLIT_MIRROR_BACKUP = 0x02, CACHE_LOGICAL_UNIT = 0x04, BIG_LOGICAL_DRIVE = 0x01;
const uint8_t HIDDEN = 0x02;
const uint8_t CACHE_UNIT = 0x01, PRIMARY_UNIT = 0x02;
const uint8_t ALGORITHM_HASHING = 1, WRITE_BACK = 3;
const uint8_t NO_DRIVE = 0xFF;

// Step 0 leaves the value as it is. For example, roundUp(1000, 256) is 1000 + 256 - 232 = 1024.
uint64_t roundUp(uint64_t value, uint64_t step)
{
    return step == 0 || value % step == 0 ? value : value + step - value % step;
}

// Taken from the first member that is a drive with a nonzero block size. With no such member,
// including a logical drive with no members, it is 512.
uint32_t memberBlockSize(const ControllerModel& m, const LogicalDriveInfo& ld)
{
    for (unsigned number : ld.data)
        if (const PhysicalDevice* p = m.device(number))
            if (p->drive != nullptr && p->drive->blockSize != 0)
                return p->drive->blockSize;
    return 512;
}

// The alignment is 2^(alignExp + 9) bytes, converted to member blocks. For example, alignExp 11 is
// 1 MiB, which is 256 blocks of 4096 bytes. An exponent that would shift by 64 or more gives 0
// bytes, and the max then yields 1 block.
uint64_t alignmentBlocks(const Model::LogicalDrive& ld, uint32_t blockSize)
{
    const uint64_t bytes = ld.alignExp + 9 < 64 ? uint64_t(1) << (ld.alignExp + 9) : 0;
    return std::max<uint64_t>(bytes / blockSize, 1);
}

// The capacity is counted in 512-byte units. It is converted to member blocks, split over the data
// drives rounding up, then rounded up to a whole stripe unit. For example, 10,000,000 units on
// four data drives with 512-byte blocks and a 256 KiB stripe: 2,500,000 per drive, which rounds up
// to 2,500,096 (a multiple of 512).
uint64_t blocksPerDrive(const LogicalDriveInfo& ld, uint32_t blockSize)
{
    const uint64_t bytes = ld.blocks * 512;
    const uint64_t data = Derive::dataDrives(ld.ld->raid, ld.data.size());
    const uint64_t perDrive = (bytes / blockSize + data - 1) / data;
    return roundUp(perDrive, std::max<uint64_t>(uint64_t(ld.ld->stripeKiB) * 1024 / blockSize, 1));
}

// Year, month, day, hour and minute of the machine's start, as a backup time stamp packs them.
uint32_t packedTime(time_t when)
{
    std::tm utc{};
    gmtime_r(&when, &utc);
    // Year sits at bit 20 and up, month in bits 16-19, day in bits 11-15, hour in bits 6-10 and
    // minute in bits 0-5.
    return static_cast<uint32_t>(utc.tm_year + 1900) << 20 | static_cast<uint32_t>(utc.tm_mon + 1) << 16 |
           static_cast<uint32_t>(utc.tm_mday) << 11 | static_cast<uint32_t>(utc.tm_hour) << 6 |
           static_cast<uint32_t>(utc.tm_min);
}

// The number is ORed into the low half of a fixed pattern, so numbers up to 0xFFFF each give a
// distinct signature.
uint32_t signatureOf(unsigned number)
{
    return 0x4C440000u | number;
}

// The logical drive whose split-off backup this one is, or whose backup this one names.
const LogicalDriveInfo* splitPartner(const ControllerModel& m, unsigned number, bool& backup)
{
    // The result is dereferenced without a check, so number must name an existing logical drive;
    // setConfigurationDetails checks this before it calls.
    const LogicalDriveInfo* ld = m.logicalDrive(number);
    backup = ld->ld->backupOf.has_value();
    if (backup)
        return m.logicalDrive(*ld->ld->backupOf);
    // Not a backup itself, so look for a drive that names this one as its source. The first one in
    // map order wins.
    for (const auto& other : m.logicalDrives())
        if (other.second.ld->backupOf == number)
            return &other.second;
    return nullptr;
}

// The logical drive that caches this one, or that this one caches.
const LogicalDriveInfo* cachePartner(const ControllerModel& m, unsigned number, bool& cache)
{
    // Same precondition as splitPartner: number must name an existing logical drive.
    const LogicalDriveInfo* ld = m.logicalDrive(number);
    cache = ld->ld->cacheFor.has_value();
    if (cache)
        return m.logicalDrive(*ld->ld->cacheFor);
    // Not a cache, so look for the first drive in map order that caches this one.
    for (const auto& other : m.logicalDrives())
        if (other.second.ld->cacheFor == number)
            return &other.second;
    return nullptr;
}

// Both sides get the other's signature. Only the backup side gets the property bit, the hidden
// flag and a timestamp taken from the controller's start time.
void setSplitMirror(BmicReply& r, const ControllerModel& m, unsigned number, uint8_t& property)
{
    bool backup = false;
    const LogicalDriveInfo* partner = splitPartner(m, number, backup);
    if (partner == nullptr)
        return;
    r.set("dwOtherVolumeSignature", signatureOf(partner->ld->number));
    if (!backup)
        return;
    property |= SPLIT_MIRROR_BACKUP;
    r.set("bBIOSDisableFlag", HIDDEN);
    r.set("dwBackupTimestamp", packedTime(m.start()));
}

// The cache side gets the property bit, CACHE_UNIT and one primary unit; the primary side gets
// PRIMARY_UNIT and zero. Both sides get the same algorithm, write policy and 128-block line size.
void setCache(BmicReply& r, const ControllerModel& m, unsigned number, uint8_t& property)
{
    bool cache = false;
    const LogicalDriveInfo* partner = cachePartner(m, number, cache);
    if (partner == nullptr)
        return;
    if (cache)
        property |= CACHE_LOGICAL_UNIT;
    r.set("bLUCacheBits", cache ? CACHE_UNIT : PRIMARY_UNIT);
    r.set("bLUCacheNumberOfPrimaryUnits", cache ? 1 : 0);
    r.set("wLUCacheOtherUnitNumber", partner->ld->number);
    r.set("bLUCacheCachingAlgorithm", ALGORITHM_HASHING);
    r.set("bLUCacheWritePolicy", WRITE_BACK);
    r.set("dwCacheLineSizeBlocks", 128);
}

// RAID levels are compared as exact strings; only these get the parity layout fields.
bool hasParity(const std::string& raid)
{
    return raid == "4" || raid == "5" || raid == "6" || raid == "50" || raid == "60";
}

} // namespace

// An unknown number returns the defaults: 512-byte blocks, offset 0, 0 blocks per drive, 1 data
// drive. Every drive of the array is sized with the wanted drive's member block size.
VolumePlacement placementOf(const ControllerModel& m, unsigned number)
{
    VolumePlacement placement;
    const LogicalDriveInfo* wanted = m.logicalDrive(number);
    if (wanted == nullptr)
        return placement;
    placement.driveBlockSize = memberBlockSize(m, *wanted);
    placement.dataDrives = Derive::dataDrives(wanted->ld->raid, wanted->data.size());
    uint64_t end = 0;
    for (const Model::LogicalDrive& ld : wanted->array->lds) {
        const LogicalDriveInfo* info = m.logicalDrive(ld.number);
        // A drive the controller does not know is skipped and does not move the end.
        if (info == nullptr)
            continue;
        // An offset set in the model is used as given, without alignment. Otherwise the drive
        // starts at the previous drive's end, rounded up to its own alignment. For example, a
        // 1000-block first drive with a 2048-block alignment puts the second at 2048.
        const uint64_t offset = ld.offset ? *ld.offset : roundUp(end, alignmentBlocks(ld, placement.driveBlockSize));
        const uint64_t blocks = blocksPerDrive(*info, placement.driveBlockSize);
        if (ld.number == number) {
            placement.offset = offset;
            placement.blocksPerDrive = blocks;
            break;
        }
        end = offset + blocks;
    }
    return placement;
}

std::vector<unsigned> failedMembers(const ControllerModel& m, const LogicalDriveInfo& ld)
{
    std::vector<unsigned> failed;
    // Members that are not drives, or that are unknown, are skipped. A drive counts as failed when
    // its status says so or when the model lists its id.
    for (unsigned member : ld.data) {
        const PhysicalDevice* p = m.device(member);
        if (p == nullptr || p->drive == nullptr)
            continue;
        const std::vector<std::string>& listed = ld.ld->failedDrives;
        if (p->drive->status == "failed" || std::find(listed.begin(), listed.end(), p->drive->id) != listed.end())
            failed.push_back(member);
    }
    return failed;
}

std::vector<unsigned> drivesBeingRebuilt(const ControllerModel& m, unsigned number)
{
    const LogicalDriveInfo* ld = m.logicalDrive(number);
    // Only rebuilding or recovering drives report anything. The result holds at most one drive:
    // the first member whose status is rebuilding, otherwise the first spare, otherwise none.
    if (ld == nullptr || (ld->ld->status != "rebuilding" && ld->ld->status != "recovering"))
        return {};
    for (unsigned member : ld->data)
        if (const PhysicalDevice* p = m.device(member))
            if (p->drive != nullptr && p->drive->status == "rebuilding")
                return {member};
    return ld->spares.empty() ? std::vector<unsigned>() : std::vector<unsigned>{ld->spares.front()};
}

void setConfigurationDetails(BmicReply& r, const ControllerModel& m, unsigned number)
{
    const LogicalDriveInfo* ld = m.logicalDrive(number);
    if (ld == nullptr)
        return;
    const VolumePlacement placement = placementOf(m, number);
    r.set("dwDataOffset", std::min<uint64_t>(placement.offset, USE_EXTENDED));
    r.set("qwExtendedOffsetToData", placement.offset);
    r.set("dwBlocksPerDrive", std::min<uint64_t>(placement.blocksPerDrive, USE_EXTENDED));
    r.set("qwExtendedBlocksPerDrive", placement.blocksPerDrive);
    r.set("bLogicalDriveAlignment", ld->ld->alignExp);
    // The geometry the host's firmware is given: 255 heads, 32 sectors per track.
    const uint64_t cylinders = ld->blocks / (255 * 32);
    r.set("logicalDriveParamTable.bMaxHeads", 255);
    r.set("logicalDriveParamTable.bSectorsPerTrack", 32);
    r.set("logicalDriveParamTable.wMaxCylinders", std::min<uint64_t>(cylinders, 0xFFFF));
    if (hasParity(ld->ld->raid)) {
        r.set("bParityDistributionMode", 3); // right symmetric
        r.set("bParityShiftFactor", 0);      // every stripe
    }
    // The two helpers OR their bits into property, so they must run before the property is
    // written.
    uint8_t property = ld->blocks > USE_EXTENDED ? BIG_LOGICAL_DRIVE : 0;
    setSplitMirror(r, m, number, property);
    setCache(r, m, number, property);
    r.set("bLogicalDriveProperty", property);
}

void setStatusDetails(BmicReply& r, const ControllerModel& m, unsigned number)
{
    const LogicalDriveInfo* ld = m.logicalDrive(number);
    // These "none" values are set before the null check, so an unknown drive still reports that
    // nothing is rebuilding.
    r.set("bBigDriveRebuilding", NO_DRIVE);
    r.set("wExtendedDriveRebuilding", 0xFFFF);
    if (ld == nullptr)
        return;
    const std::string& status = ld->ld->status;
    const VolumePlacement placement = placementOf(m, number);
    const bool rebuilding = status == "rebuilding" || status == "recovering";
    // A rebuild counts per-drive blocks and any other progress counts the whole drive. Progress is
    // capped at 100. For example, 2,500,096 blocks at 40% leaves 1,500,058. Statuses that are not
    // progressing report 0.
    const uint64_t total = rebuilding || status == "rpi" ? placement.blocksPerDrive : ld->blocks;
    const bool progressing = rebuilding || status == "expanding" || status == "rpi" || status == "ready";
    const uint64_t left = progressing ? total - total * std::min(ld->ld->progress, 100u) / 100 : 0;
    r.set("dwBlocksLeftToRecover", std::min<uint64_t>(left, USE_EXTENDED));
    r.set("qwBigBlocksLeftToRecover", left);
    const std::vector<unsigned> replaced = drivesBeingRebuilt(m, number);
    const std::vector<uint8_t> map = m.driveMap(replaced);
    r.set("dwReplacementDriveMap", mapWord(map));
    r.setBytes("pbBigReplacementDriveMap", map16(map));
    // The basic and the extended layout each report the rebuilt drive in their own field.
    if (!replaced.empty() && !m.extendedPhysical())
        r.set("bBigDriveRebuilding", replaced.front());
    if (!replaced.empty() && m.extendedPhysical())
        r.set("wExtendedDriveRebuilding", replaced.front());
    if (m.extendedPhysical()) {
        // The map goes at the offset stored in the reply's own offset field.
        r.setAt(r.get("wOffsetToExtendedReplacementDriveMap"), map);
        std::vector<uint8_t> percent(m.config().limits.maxPhysical, 0);
        for (unsigned drive : replaced)
            if (drive < percent.size())
                percent[drive] = static_cast<uint8_t>(std::min(ld->ld->progress, 100u));
        // The offset is set before the copy so that the grown reply keeps it. The grown reply
        // holds the old bytes followed by one byte per supported drive, and only the drives being
        // rebuilt have a nonzero percentage.
        r.set("wOffsetToDriveRebuildPercentage", r.size());
        BmicReply grown(r.structure(), r.size() + percent.size());
        grown.setAt(0, r.bytes()).setAt(r.size(), percent);
        grown.set("dwTotalStructureLength", grown.size());
        r = grown;
    }
}

void setMemberDriveDetails(BmicReply& r, const Model::Drive& d)
{
    const uint32_t physical = d.physicalBlockSize != 0 ? d.physicalBlockSize : d.blockSize;
    unsigned exponent = 0;
    // The exponent is log2(physical / logical) for power-of-two ratios, capped at 16. For example,
    // 512 over 4096 gives 3. A missing physical size, or a block size of 0, gives 0.
    while (d.blockSize != 0 && (uint64_t(d.blockSize) << (exponent + 1)) <= physical && exponent < 16)
        ++exponent;
    r.set("wLogicalBlockSize", d.blockSize);
    r.set("bLogicalBlocksPerPhysicalBlock", exponent);
    // Bit 0 is set for any drive whose status is not "failed".
    r.setBit("bDeviceFlags", 0, d.status != "failed");
    r.set("dwReservedBlocks", ControllerModel::RIS_BLOCKS);
}

} // namespace Emu
