#pragma once

#include "core/DeviceAssociationOperation.h"

#include <string>

namespace Operations {

// Lists on a mirror group, under "ASSOCIATION_DATA_DRIVE", the physical drives whose numbers
// are among its data drives.
class AssociationMirrorGroupPhysicalDrive : public Core::DeviceAssociationOperation {
public:
    QV_ASSOCIATION_OPERATION(AssociationMirrorGroupPhysicalDrive);
};

} // namespace Operations
