#pragma once

#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

class DiscoverRemoteVolumes : public Schema::VisitorArrayController,
                              public Core::DeviceOperation {
public:
    QV_OPERATION(DiscoverRemoteVolumes, Schema::ArrayController);

    QV_OPERATION_FILTER;
};

// A new remote volume with the identity its external logical device record gives.
Common::shared_ptr<Core::Device> remoteVolumeOf(const std::string& record);

} // namespace Operations
