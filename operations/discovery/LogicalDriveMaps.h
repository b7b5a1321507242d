#pragma once

#include "core/transports/Transports.h"
#include "core/OperationReturn.h"
#include "structures/DriveMap.h"
#include "structures/payloads/IdentifyControllerPayload.h"

namespace Operations {

// What the configured logical drives of a controller say of its drives, merged over all of them.
struct LogicalDriveSets {
    PhysicalDriveMap data;       // data drives of the current configurations
    PhysicalDriveMap original;   // data drives of the original configurations of drives in transformation
    PhysicalDriveMap spares;     // spares of the current configurations
    PhysicalDriveMap activeSpares; // spares in use
};

// Reads the configuration and status of logical drives 0, 1, ... until as many configured ones
// as the identify reply counts were found (or the controller's maximum was reached), and adds
// their drive sets to `sets`. A failed command leaves its status on the result and ends the walk.
void collectLogicalDriveMaps(BMICDevice& transport, const _IDENTIFY_CONTROLLER& identify, LogicalDriveSets& sets,
                             Core::OperationReturn& result);

} // namespace Operations
