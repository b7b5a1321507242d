#pragma once

#include "common/Map.h"
#include "common/SharedPtr.h"
#include "core/DeviceAssociationOperation.h"

#include <string>

namespace Operations {

// Links a spare that the controller put to work with the data drive it stands in for: both
// hold "ASSOCIATION_ACTIVE_SPARE" listing the other. The controller tells, per logical drive,
// which spares are active and which drive each replaces. Offered only on spare drives of a
// controller with logical drives.
class AssociationPhysicalDrivePhysicalDrive : public Core::DeviceAssociationOperation {
public:
    QV_ASSOCIATION_OPERATION(AssociationPhysicalDrivePhysicalDrive);

    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

// The active spares of one logical drive, each with the drive it replaces, from its status
// reply; empty when the status cannot be read. Entries outside the reply, and an extended map
// whose offset the reply leaves 0, give none.
Common::map<unsigned short, unsigned short> readActiveSpareMap(const Common::shared_ptr<Core::Device>& logicalDrive);

} // namespace Operations
