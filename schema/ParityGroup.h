#pragma once

#include "schema/DriveGroup.h"
#include "schema/Visitors.h"

namespace Schema {

// A set of data drives of one logical drive that share parity: a mirrored pair of a RAID 10
// drive, or one parity group of the other levels.
class ParityGroup : public DataDriveGroup<ParityGroup, VisitorParityGroup, PARITY_GROUP_NAMES> {
public:
    using DataDriveGroup::DataDriveGroup;
};

} // namespace Schema
