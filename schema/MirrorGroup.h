#pragma once

#include "schema/DriveGroup.h"
#include "schema/Visitors.h"

namespace Schema {

// One side of a mirrored logical drive: the data drives that hold one copy of its data.
// Its number lives only in its number attribute.
class MirrorGroup : public DataDriveGroup<MirrorGroup, VisitorMirrorGroup, MIRROR_GROUP_NAMES> {
public:
    using DataDriveGroup::DataDriveGroup;
};

} // namespace Schema
