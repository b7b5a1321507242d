#pragma once

#include "core/AttributeSource.h"
#include "structures/payloads/MonitoringPayloads.h"
#include "structures/payloads/PhysicalDriveStatusPayload.h"

namespace Schema {
class PhysicalDrive;
}

namespace Operations {

// The controller's monitoring counters of one of its drives (SENSE MNP STATISTICS), published
// on the drive, for a drive the controller has stamped. A failed read publishes nothing.
void publishMNPStatistics(Schema::PhysicalDrive& drive, const _PHYSICAL_DRIVE_STATUS& identify);

// The counters of a reply in host order. A counter with every bit set is one the controller
// does not keep: its attribute is left out (the service hours and predictive failures always
// go out).
void publishMNPCounters(Core::AttributeSource& drive, const _SENSE_MNP_STATISTICS& statistics);

} // namespace Operations
