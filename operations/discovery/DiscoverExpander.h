#pragma once

#include "core/OperationDeclarations.h"
#include "core/transports/Transports.h"
#include "core/DeviceOperation.h"
#include "operations/discovery/EnclosureBuses.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// SAS expanders behind an array controller: under the controller those outside any box (box
// index 255), under an enclosure those of its box index.
class DiscoverExpander : public Schema::VisitorArrayController,
                         public Schema::VisitorStorageEnclosure,
                         public Core::DeviceOperation {
public:
    QV_OPERATION(DiscoverExpander, Schema::ArrayController, Schema::StorageEnclosure);

    QV_OPERATION_FILTER;
};

// The expanders of the visited device's owning array controller whose identify data name the
// box index, as children of the visited device. The first identify that fails ends the walk
// with its status.
Core::OperationReturn discoverExpanders(Core::Device& visited, BMICDevice& transport, const BoxIndexes& boxIndexes);

} // namespace Operations
