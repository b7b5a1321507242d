#pragma once

#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Makes an array controller reset itself. The reset may drop the link before the controller
// answers, so the outcome of the command is not reported: the result is always a success.
class WriteSoftResetArrayController : public Schema::VisitorArrayController, public Core::DeviceOperation {
public:
    WriteSoftResetArrayController();

    Core::OperationReturn visit(Schema::ArrayController& controller) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
};

} // namespace Operations
