#pragma once

#include "common/CopyPtr.h"
#include "core/OperationReturn.h"
#include "core/transports/Transports.h"
#include "structures/DriveMapTemplates.h"
#include "structures/payloads/DriveOperationPayloads.h"

#include <cstdint>

// A controller's maintenance record, which drives the identify LEDs of its physical drives: the
// identification's duration and time elapsed, and one entry byte per drive index (bit 0: the
// LED identifies the drive), kept in the basic area at byte 8 or, beyond 128 drives, in an
// extended area the record places.
namespace Operations {

typedef Common::copy_ptr<_MAINTENANCE_OPERATION> MaintenanceRecord;
typedef PhysicalDriveByteArrayTemplate2<MaintenanceRecord, 8u, 256u, 264u, 2u> MaintenanceDriveEntries;

// SENSE MAINTENANCE, always fresh from the controller and never kept in the reply cache. False
// with the failure published on the result when it fails; the record is then left alone.
bool senseMaintenance(BMICDevice& transport, MaintenanceRecord& record, Core::OperationReturn& result);

// SET MAINTENANCE of the whole record, past the reply cache; the failure is published.
bool setMaintenance(BMICDevice& transport, const MaintenanceRecord& record, Core::OperationReturn& result);

// Whether the drive entries of a controller with that many drives lie within the record: the
// basic area, and any extended area it names, must hold them all; beyond 128 drives the
// extended area is the only one and must be placed (a 0 offset would read the record's own
// head). Otherwise the result is marked FAILURE.
bool maintenanceEntriesFit(const MaintenanceRecord& record, std::uint16_t maxPhysical, Core::OperationReturn& result);

} // namespace Operations
