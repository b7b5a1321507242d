#pragma once

#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

class DiscoverStorageVolume : public Schema::VisitorArrayController,
                              public Schema::VisitorHostBusAdapter,
                              public Core::DeviceOperation {
public:
    DiscoverStorageVolume();

    using Core::DeviceOperation::visit;
    Core::OperationReturn visit(Schema::ArrayController& device) override;
    Core::OperationReturn visit(Schema::HostBusAdapter& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
};

// A new storage volume with what its record tells and what probing its device node finds.
Common::shared_ptr<Core::Device> storageVolumeOf(const std::string& record);

} // namespace Operations
