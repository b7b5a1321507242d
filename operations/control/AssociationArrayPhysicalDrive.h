#pragma once

#include "core/DeviceAssociationOperation.h"

#include <string>

namespace Operations {

// Links an array and its physical drives both ways, one association per role:
// "ASSOCIATION_DATA_DRIVE", "ASSOCIATION_SPARE_DRIVE" and "ASSOCIATION_TRANSIENT_DATA_DRIVE",
// from the array's data, spare and transient data-drive maps.
class AssociationArrayPhysicalDrive : public Core::DeviceAssociationOperation {
public:
    QV_ASSOCIATION_OPERATION(AssociationArrayPhysicalDrive);
};

} // namespace Operations
