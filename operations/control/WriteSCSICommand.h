#pragma once

#include "core/DeviceOperation.h"

#include <string>

namespace Operations {

class WriteSCSICommand : public Core::DeviceOperation {
public:
    WriteSCSICommand();

    Core::OperationReturn visit(Core::Device& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
};

} // namespace Operations
