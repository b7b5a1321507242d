#pragma once

#include "core/DeviceOperation.h"
#include "core/OperationCreator.h"
#include "core/OperationReturn.h"

#include <string>

namespace FrameworkTest {

// An operation that serves every device and only has a name.
template <const char* Name>
class NamedOperation : public Core::DeviceOperation {
public:
    NamedOperation() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION) {}

    Core::OperationReturn visit(Core::Device&) override { return Core::OperationReturn(); }

protected:
    std::string pNameImpl() const override { return Name; }
    int pTypeImpl() const override { return 0; }
};

} // namespace FrameworkTest
