#pragma once

#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

class DiscoverRemoteVolumes : public Schema::VisitorArrayController,
                              public Core::DeviceOperation {
public:
    DiscoverRemoteVolumes();

    Core::OperationReturn visit(Schema::ArrayController& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
};

} // namespace Operations
