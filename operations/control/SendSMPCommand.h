#pragma once

#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Exchanges one SMP frame with an expander: a bare request record (ATTR_NAME_SMP_REQUEST, taken
// first), whose response header bytes (frame type, function, function result and the byte after
// it) are copied back into it whatever the outcome, or the caller's command
// (ATTR_NAME_SMP_COMMAND). Publishes SUCCESS or FAILURE only.
class SendSMPCommand : public Schema::VisitorExpander,
                       public Core::DeviceOperation {
public:
    SendSMPCommand();

    Core::OperationReturn visit(Schema::Expander& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
    // Available on expanders the operating system reaches with SMP.
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
