#pragma once

#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Gives a mirrored logical drive its mirror groups from the controller's mirror-pair table: two
// for a two-way mirror (the first drive of each pair, and the partners), three for a three-way
// mirror. Nothing is created, and nothing reported, when the table cannot be read or does not
// describe whole mirror sets.
class DiscoverMirrorGroup : public Schema::VisitorLogicalDrive,
                            public Core::DeviceOperation {
public:
    QV_OPERATION(DiscoverMirrorGroup, Schema::LogicalDrive);
};

} // namespace Operations
