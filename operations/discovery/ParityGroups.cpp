/*
 * Builds the parity or mirror groups of a logical drive from its data-drive map and its
 * mirror-pair reply. buildParityGroups either pairs drives for RAID 10 or groups each drive by the
 * low byte of its entry. Both paths read entries through entryOf, which converts them from the
 * reply's byte order, and both look only at the drives the table covers.
 */
#include "operations/discovery/ParityGroups.h"

#include "structures/ByteOrder.h"

#include <vector>

namespace Operations {

namespace {

const unsigned PAIR_TABLE_ENTRIES = sizeof(_MIRROR_DRIVE_PAIR_INFO::pwPairedDrive) / sizeof(std::uint16_t);

std::uint16_t entryOf(const _MIRROR_DRIVE_PAIR_INFO& reply, unsigned drive)
{
    return byteOrder16(reply.pwPairedDrive[drive]);
}

// The drives of the map that the pair table covers.
unsigned coveredDrives(const PhysicalDriveMap& map)
{
    const unsigned capacity = map.getEntryCount();
    // A map of 512 entries against a 256-entry table gives 256 covered drives.
    return capacity < PAIR_TABLE_ENTRIES ? capacity : PAIR_TABLE_ENTRIES;
}

void appendTo(ParityGroupMap& groups, unsigned char group, unsigned short drive)
{
    groups[group].push_back(drive);
}

ParityGroupMap groupsByEntry(const PhysicalDriveMap& dataDrives, const _MIRROR_DRIVE_PAIR_INFO& reply)
{
    ParityGroupMap groups;
    const unsigned drives = coveredDrives(dataDrives);
    for (unsigned k = 0; k < drives; ++k)
        if (dataDrives.isSet(k))
            appendTo(groups, static_cast<unsigned char>(entryOf(reply, k) & 0xFF), static_cast<unsigned short>(k));
    return groups;
}

ParityGroupMap pairGroups(const PhysicalDriveMap& dataDrives, const _MIRROR_DRIVE_PAIR_INFO& reply)
{
    ParityGroupMap groups;
    const unsigned capacity = dataDrives.getEntryCount();
    // untaken covers the whole map, so that a partner numbered up to the map's capacity can be
    // marked taken.
    std::vector<bool> untaken(capacity, false);
    for (unsigned k = 0; k < capacity; ++k)
        untaken[k] = dataDrives.isSet(k);
    unsigned char group = 0;
    const unsigned drives = coveredDrives(dataDrives);
    for (unsigned k = 0; k < drives; ++k) {
        if (!untaken[k])
            continue;
        const std::uint16_t partner = entryOf(reply, k);
        // Data drives 0 to 3 with entries 1, 0, 3 and 2 give group 0 with drives 0 and 1, and
        // group 1 with drives 2 and 3. Drives 1 and 3 are skipped as already taken.
        appendTo(groups, group, static_cast<unsigned short>(k));
        appendTo(groups, group, partner);
        untaken[k] = false;
        // A partner at or beyond the map's capacity is still listed in the group, but it is not
        // marked, which keeps the vector index in range.
        if (partner < capacity)
            untaken[partner] = false;
        ++group;
    }
    return groups;
}

} // namespace

ParityGroupMap buildParityGroups(bool mirrorPairs, const PhysicalDriveMap& dataDrives,
                                 const _MIRROR_DRIVE_PAIR_INFO& reply)
{
    return mirrorPairs ? pairGroups(dataDrives, reply) : groupsByEntry(dataDrives, reply);
}

} // namespace Operations
