#pragma once

#include "core/DeviceOperation.h"

#include <string>

namespace Operations {

class WriteCacheSettings : public Core::DeviceOperation {
public:
    WriteCacheSettings();

    Core::OperationReturn visit(Core::Device& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
};

} // namespace Operations
