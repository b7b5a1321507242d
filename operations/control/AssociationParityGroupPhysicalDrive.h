#pragma once

#include "core/DeviceAssociationOperation.h"

#include <string>

namespace Operations {

// Lists on a parity group, under "ASSOCIATION_DATA_DRIVE", the physical drives whose numbers
// are among its data drives.
class AssociationParityGroupPhysicalDrive : public Core::DeviceAssociationOperation {
public:
    QV_ASSOCIATION_OPERATION(AssociationParityGroupPhysicalDrive);
};

} // namespace Operations
