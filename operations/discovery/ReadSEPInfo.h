#pragma once

#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Reads, on request, what some enclosure processors keep beyond discovery: the expander chip
// revision of an expander card, or the manufacturing and log records of an enclosure's I/O
// module and backplane.
class ReadSEPInfo : public Schema::VisitorSEP, public Core::DeviceOperation {
public:
    ReadSEPInfo();

    using Core::DeviceOperation::visit;
    Core::OperationReturn visit(Schema::SEP& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
    Common::shared_ptr<Core::Filter> pFilterImpl() const override;
};

} // namespace Operations
