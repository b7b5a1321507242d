#pragma once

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
    DiscoverSEP();

    Core::OperationReturn visit(Schema::ArrayController& device) override;
    Core::OperationReturn visit(Schema::StorageEnclosure& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

// The SEPs of the owning controller whose identify data name the box index, as children of the
// visited device. The first identify that fails ends the walk with its status.
Core::OperationReturn discoverSEPs(Core::Device& visited, BMICDevice& transport, const BoxIndexes& boxIndexes);

} // namespace Operations
