#pragma once

#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

// Reads, on request, what some enclosure processors keep beyond discovery: the expander chip
// revision of an expander card, or the manufacturing and log records of an enclosure's I/O
// module and backplane.
class ReadSEPInfo : public Schema::VisitorSEP, public Core::DeviceOperation {
public:
    QV_OPERATION(ReadSEPInfo, Schema::SEP);

    QV_OPERATION_FILTER;
};

} // namespace Operations
