#pragma once

#include "core/OperationDeclarations.h"
#include "core/transports/Transports.h"
#include "core/DeviceOperation.h"
#include "schema/StorageEnclosure.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

class DiscoverDriveCage : public Schema::VisitorStorageEnclosure,
                          public Core::DeviceOperation {
public:
    QV_OPERATION(DiscoverDriveCage, Schema::StorageEnclosure);
};

// The drive cage of one box entry, with its inquiry identity, bays and the drives on its bus;
// empty when the box's bus parameters cannot be sensed.
Common::shared_ptr<Core::Device> driveCageOfBox(BMICDevice& transport, const Schema::StorageEnclosure::Box& box);

} // namespace Operations
