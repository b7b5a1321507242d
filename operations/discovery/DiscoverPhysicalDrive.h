#pragma once

#include "core/OperationDeclarations.h"
#include "core/transports/Transports.h"
#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

class DiscoverPhysicalDrive : public Schema::VisitorArrayController,
                              public Schema::VisitorDriveCage,
                              public Core::DeviceOperation {
public:
    QV_OPERATION(DiscoverPhysicalDrive, Schema::ArrayController, Schema::DriveCage);
};

// The physical drives of a controller that sit on no enclosure bus, or of a drive cage, each
// with its role among the controller's logical drives, spares and arrays. A failed identify or
// logical-drive command leaves its status on the result and creates no drive.
Core::OperationReturn discoverPhysicalDrives(Core::Device& visited, BMICDevice& transport);

} // namespace Operations
