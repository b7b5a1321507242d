/*
 * Discovery builds one record per logical drive. findOrAddArrayInfo folds that record into the
 * first listed array that shares a data drive with it, or appends it as a new array. shareDrives
 * and countDrives work byte by byte over the DriveMap storage. emptyLogicalDriveSet sizes a
 * logical-drive map from the controller's limit.
 */
#include "operations/info/ArrayInfoRecord.h"

#include "operations/DriveSets.h"

#include <algorithm>
#include <bitset>

namespace Operations {

namespace {

// 4 bytes hold 32 logical-drive bits and 16 bytes hold 128 physical-drive bits.
const std::uint32_t SMALL_LOGICAL_MAP_BYTES = 4;
const std::uint32_t BIG_PHYSICAL_MAP_BYTES = 16;

void merge(_ArrayInfo& entry, const _ArrayInfo& record)
{
    addDrives(entry.logicalDrives, record.logicalDrives);
    addDrives(entry.dataDrives, record.dataDrives);
    addDrives(entry.transientDataDrives, record.transientDataDrives);
    addDrives(entry.spareDrives, record.spareDrives);
    addDrives(entry.activeSpareDrives, record.activeSpareDrives);
    addDrives(entry.failedDrives, record.failedDrives);
    // Roaming is sticky: once any merged record is roaming, the entry stays roaming.
    if (record.spareRebuildMode == Schema::Array::SPARE_REBUILD_ROAMING)
        entry.spareRebuildMode = Schema::Array::SPARE_REBUILD_ROAMING;
    // This is a logical AND of the two flags. One record without bypass clears it for the whole
    // array.
    entry.ioBypass = entry.ioBypass != 0 && record.ioBypass != 0 ? 1 : 0;
}

} // namespace

_ArrayInfo::_ArrayInfo()
    : logicalDrives(SMALL_LOGICAL_MAP_BYTES), dataDrives(BIG_PHYSICAL_MAP_BYTES),
      transientDataDrives(BIG_PHYSICAL_MAP_BYTES), spareDrives(BIG_PHYSICAL_MAP_BYTES),
      activeSpareDrives(BIG_PHYSICAL_MAP_BYTES), failedDrives(BIG_PHYSICAL_MAP_BYTES), logicalDriveAddresses(),
      spareRebuildMode(Schema::Array::SPARE_REBUILD_DEDICATED), ioBypass(0)
{
}

ArrayInfoIterator findOrAddArrayInfo(const _ArrayInfo& record, ArrayInfoList& arrays)
{
    for (ArrayInfoIterator entry = arrays.begin(); entry != arrays.end(); ++entry) {
        // Only data drives decide membership, so spares or failed drives held in common never
        // merge arrays. Only the first matching entry takes the record in.
        if (shareDrives(entry->dataDrives, record.dataDrives)) {
            merge(*entry, record);
            return entry;
        }
    }
    arrays.push_back(record);
    // The end iterator is stepped back once so that it points at the record just appended.
    ArrayInfoIterator added = arrays.end();
    return --added;
}

LogicalDriveMap emptyLogicalDriveSet(BMICDevice& transport)
{
    const std::uint32_t count = transport.getMaxLogicalDevices();
    // For example, 64 logical devices give (64 + 7) / 8 = 8 bytes and 33 give 5. Any count up to
    // REGULAR_MAX_LOGICAL_DEVICES keeps 4 bytes.
    return LogicalDriveMap(count > BMICDevice::REGULAR_MAX_LOGICAL_DEVICES ? (count + 7) / 8 : SMALL_LOGICAL_MAP_BYTES);
}

bool shareDrives(const DriveMap& set, const DriveMap& other)
{
    // Bytes past the shorter map are not compared.
    const std::uint32_t bytes = std::min(set.getLength(), other.getLength());
    for (std::uint32_t i = 0; i < bytes; ++i)
        if ((set.data()[i] & other.data()[i]) != 0)
            return true;
    return false;
}

std::uint32_t countDrives(const DriveMap& set)
{
    std::uint32_t count = 0;
    for (std::uint32_t i = 0; i < set.getLength(); ++i)
        count += static_cast<std::uint32_t>(std::bitset<8>(set.data()[i]).count());
    return count;
}

} // namespace Operations
