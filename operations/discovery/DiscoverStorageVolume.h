#pragma once

#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

class DiscoverStorageVolume : public Schema::VisitorArrayController,
                              public Schema::VisitorHostBusAdapter,
                              public Core::DeviceOperation {
public:
    QV_OPERATION(DiscoverStorageVolume, Schema::ArrayController, Schema::HostBusAdapter);
};

// A new storage volume with what its record tells and what probing its device node finds.
Common::shared_ptr<Core::Device> storageVolumeOf(const std::string& record);

} // namespace Operations
