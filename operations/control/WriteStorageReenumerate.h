#pragma once

#include "core/DeviceOperation.h"

#include <string>

namespace Operations {

class WriteStorageReenumerate : public Core::DeviceOperation {
public:
    WriteStorageReenumerate();

    Core::OperationReturn visit(Core::Device& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
};

} // namespace Operations
