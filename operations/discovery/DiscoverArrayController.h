#pragma once

#include "core/DeviceOperation.h"
#include "core/OperationDeclarations.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

class DiscoverArrayController : public Core::DeviceOperation,
                                public Schema::VisitorModRoot {
public:
    QV_OPERATION(DiscoverArrayController, Schema::ModRoot);
};

// The firmware version of an identify reply's four firmware characters, up to the first NUL. The
// controllers of one firmware family write four digits without the dot: "0250" reads 2.50 and
// "1234" 12.34.
std::string controllerFirmwareText(const char (&field)[4], const std::string& family);

} // namespace Operations
