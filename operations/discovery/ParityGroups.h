#pragma once

#include "common/List.h"
#include "common/Map.h"
#include "structures/DriveMap.h"
#include "structures/payloads/TransferPayloads.h"

namespace Operations {

// The drive groups of one logical drive: group number to member drive numbers, groups in
// ascending number.
typedef Common::map<unsigned char, Common::list<unsigned short> > ParityGroupMap;

// The groups of a logical drive's data drives by its mirror-pair reply (little-endian as it
// came). The reply's table has an entry for drives 0 to 255 only: data drives numbered 256 and
// above have none and are left out.
//
// RAID 10: each data drive not yet taken forms a group with the drive its entry names, groups
// numbered in the order of their lower drive. Other levels: the low byte of a drive's entry is
// its group.
ParityGroupMap buildParityGroups(bool mirrorPairs, const PhysicalDriveMap& dataDrives,
                                 const _MIRROR_DRIVE_PAIR_INFO& reply);

} // namespace Operations
