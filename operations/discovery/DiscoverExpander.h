#pragma once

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
    DiscoverExpander();

    Core::OperationReturn visit(Schema::ArrayController& device) override;
    Core::OperationReturn visit(Schema::StorageEnclosure& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

// The expanders of the visited device's owning array controller whose identify data name the
// box index, as children of the visited device. The first identify that fails ends the walk
// with its status.
Core::OperationReturn discoverExpanders(Core::Device& visited, BMICDevice& transport, const BoxIndexes& boxIndexes);

} // namespace Operations
