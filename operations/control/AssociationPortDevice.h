#pragma once

#include "core/DeviceAssociationOperation.h"

#include <string>

namespace Operations {

// Links a controller port and the physical drives attached to it, both ways, under
// "ASSOCIATION_PORT_DEVICE". On a controller with mixed HBA support a drive belongs to the
// port whose connection number one of its phys reports (the drive's identify data); otherwise,
// and for 4K-native drives, to the port whose name is the drive's port.
class AssociationPortDevice : public Core::DeviceAssociationOperation {
public:
    QV_ASSOCIATION_OPERATION(AssociationPortDevice);
};

} // namespace Operations
