#pragma once

#include "core/DeviceAssociationOperation.h"

#include <string>

namespace Operations {

// Lists on an array controller, under "ASSOCIATION_UNASSIGNED_PHYSICAL_DRIVE", the physical
// drives anywhere below it whose drive type is unassigned. Offered only while the controller's
// status is OK.
class AssociationArrayControllerPhysicalDrive : public Core::DeviceAssociationOperation {
public:
    QV_ASSOCIATION_OPERATION(AssociationArrayControllerPhysicalDrive);
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
