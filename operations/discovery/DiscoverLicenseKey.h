#pragma once

#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

class DiscoverLicenseKey : public Schema::VisitorArrayController,
                           public Core::DeviceOperation {
public:
    DiscoverLicenseKey();

    Core::OperationReturn visit(Schema::ArrayController& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
};

} // namespace Operations
