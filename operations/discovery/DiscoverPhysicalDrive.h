#pragma once

#include "core/transports/Transports.h"
#include "core/DeviceOperation.h"
#include "schema/Visitors.h"

#include <string>

namespace Operations {

class DiscoverPhysicalDrive : public Schema::VisitorArrayController,
                              public Schema::VisitorDriveCage,
                              public Core::DeviceOperation {
public:
    DiscoverPhysicalDrive();

    Core::OperationReturn visit(Schema::ArrayController& device) override;
    Core::OperationReturn visit(Schema::DriveCage& device) override;

    std::string pNameImpl() const override;
    int pTypeImpl() const override;
};

// The physical drives of a controller that sit on no enclosure bus, or of a drive cage, each
// with its role among the controller's logical drives, spares and arrays. A failed identify or
// logical-drive command leaves its status on the result and creates no drive.
Core::OperationReturn discoverPhysicalDrives(Core::Device& visited, BMICDevice& transport);

} // namespace Operations
