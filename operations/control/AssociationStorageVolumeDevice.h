#pragma once

#include "core/DeviceAssociationOperation.h"

#include <string>

namespace Operations {

// Links an operating-system volume and what it is made of, both ways, under
// "ASSOCIATION_STORAGE_VOLUME_DEVICE". Below a host-bus adapter: its drives. Below an array
// controller, by its mode: in RAID mode its logical drives, in HBA mode its physical drives, in
// mixed mode both; then its remote volumes when no logical drive (or, in HBA mode, no drive)
// matched. Logical drives and remote volumes match by unique identifier, drives by trimmed
// model and serial number, else by world wide name.
class AssociationStorageVolumeDevice : public Core::DeviceAssociationOperation {
public:
    QV_ASSOCIATION_OPERATION(AssociationStorageVolumeDevice);
};

} // namespace Operations
