#pragma once

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "core/OperationReturn.h"
#include "core/transports/Transports.h"
#include "schema/Visitors.h"
#include "structures/DriveMap.h"

#include <string>

namespace Operations {

// Makes the identify LEDs of physical drives blink, adds drives to a blink running already, or
// stops it for some drives. Each kind it runs on names drives of its owning controller: a
// controller all of its drives, an array its data and spare drives, a logical drive its array's
// data drives (and spares unless it is RAID 0), a cage and an enclosure the drives in them, a
// drive itself. The controller's maintenance record is read, the chosen entries changed and the
// record written back. Arguments: the interval in seconds (0 or absent: none) and whether to
// join a running blink. Drives on ports in HBA mode are left out.
class WriteDeviceBlink : public Schema::VisitorArrayController,
                         public Schema::VisitorArray,
                         public Schema::VisitorDriveCage,
                         public Schema::VisitorLogicalDrive,
                         public Schema::VisitorPhysicalDrive,
                         public Schema::VisitorStorageEnclosure,
                         public Core::DeviceOperation,
                         public Core::CapabilityPublisher {
public:
    QV_OPERATION(WriteDeviceBlink, Schema::ArrayController, Schema::Array, Schema::DriveCage, Schema::LogicalDrive,
                 Schema::PhysicalDrive, Schema::StorageEnclosure);

    QV_OPERATION_CAPABILITY;
    // Refuses devices of a controller in HBA mode (or going to it), of one whose ports are all
    // in HBA mode, and drives, cages and enclosures on a port in HBA mode or whose port is not
    // known.
    QV_OPERATION_FILTER;

    // The common step: reads the maintenance record through the transport, marks the selected
    // drives (bit i of the selection is drive index i) and writes the record back.
    Core::OperationReturn blinkDrives(BMICDevice& transport, const PhysicalDriveMap& selection);
    // The selection without the drives that sit on a port in HBA mode, when the device's
    // controller supports mixed mode; the input is left alone.
    static void removeHBAPortDrives(const Common::shared_ptr<Core::Device>& device, const PhysicalDriveMap& in,
                                    PhysicalDriveMap& out);
};

} // namespace Operations
