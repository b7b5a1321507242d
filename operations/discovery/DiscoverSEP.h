#pragma once

#include "core/OperationDeclarations.h"
#include "core/transports/Transports.h"
#include "core/DeviceOperation.h"
#include "operations/discovery/EnclosureBuses.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Enclosure processors: behind an array controller, those outside any box (box index 255)
// under the controller and those of a box under the enclosure with that box index; behind a
// host-bus adapter, the processor the enclosure discovery kept in the enclosure.
class DiscoverSEP : public Schema::VisitorArrayController,
                    public Schema::VisitorStorageEnclosure,
                    public Core::DeviceOperation {
public:
    QV_OPERATION(DiscoverSEP, Schema::ArrayController, Schema::StorageEnclosure);

    QV_OPERATION_FILTER;
};

// The SEPs of the owning controller whose identify data name the box index, as children of the
// visited device. The first identify that fails ends the walk with its status.
Core::OperationReturn discoverSEPs(Core::Device& visited, BMICDevice& transport, const BoxIndexes& boxIndexes);

} // namespace Operations
