#pragma once

#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

class DiscoverRemoteVolumes : public Schema::VisitorArrayController,
                              public Core::DeviceOperation {
public:
    DiscoverRemoteVolumes();

    using Core::DeviceOperation::visit;
    Core::OperationReturn visit(Schema::ArrayController& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

// A new remote volume with the identity its external logical device record gives.
Common::shared_ptr<Core::Device> remoteVolumeOf(const std::string& record);

} // namespace Operations
