#pragma once

#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

class SendSMPCommand : public Schema::VisitorExpander,
                       public Core::DeviceOperation {
public:
    SendSMPCommand();

    Core::OperationReturn visit(Schema::Expander& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
};

} // namespace Operations
